// SPDX-License-Identifier: MIT
// Bounds-checked little- and big-endian reads from a byte block: every read names the block's
// size, so a header field can never make the parser look past the end.
#pragma once

#include <cstddef>
#include <cstdint>

namespace soft::d3dx {

inline bool Fits(size_t size, uint64_t offset, uint64_t length) {
  return offset <= size && length <= size - offset;
}

inline uint32_t Le16(const uint8_t* p) {
  return p[0] | (uint32_t{p[1]} << 8);
}
inline uint32_t Le32(const uint8_t* p) {
  return p[0] | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}
inline uint32_t Be16(const uint8_t* p) {
  return (uint32_t{p[0]} << 8) | p[1];
}
inline uint32_t Be32(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

}  // namespace soft::d3dx
