// SPDX-License-Identifier: MIT
// Frames as PNG files on Windows, where there is no PNG library: stored, uncompressed PNG.
#include <fstream>

#include "scene_renderer.h"
#include "stored_png.h"

namespace shot {

bool SavePng(const Frame& frame, const std::string& path) {
  const std::vector<uint8_t> png = EncodeStoredPng(frame);
  if (png.empty()) return false;
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  return static_cast<bool>(out.flush());
}

}  // namespace shot
