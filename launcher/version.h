// SPDX-License-Identifier: MIT
// The program's name and version, and the commit it was built from.
#pragma once

#include <string>
#include <string_view>

namespace launcher {

// The commit's short hash, "unknown" for a build outside a git checkout.
std::string_view BuildCommit();

// "Zantolo V0.9A (commit 0123456789ab)": what --version prints.
std::string VersionText();

}  // namespace launcher
