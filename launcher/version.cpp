// SPDX-License-Identifier: MIT
#include "launcher/version.h"

#include "assets/texts.h"

// Set by the build from git; see cmake/build_commit.cmake.
#ifndef ZANTOLO_COMMIT
#define ZANTOLO_COMMIT "unknown"
#endif

namespace launcher {

std::string_view BuildCommit() {
  return ZANTOLO_COMMIT;
}

std::string VersionText() {
  return std::string(assets::kWindowTitle) + " (commit " + std::string(BuildCommit()) + ")";
}

}  // namespace launcher
