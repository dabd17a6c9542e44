// SPDX-License-Identifier: MIT
// Reading an index list, 16 or 32 bits an index, from memory that need not be aligned for it:
// the one way the pipeline, the frame recording and D3DX's meshes read indices.
#pragma once

#include <cstdint>
#include <cstring>

#include "soft/device_state.h"

namespace soft {

// Index i of the list (i < indices.count).
inline int64_t IndexAt(const IndexInput& indices, uint64_t i) {
  const auto* bytes = static_cast<const uint8_t*>(indices.data);
  if (indices.is32Bit) {
    uint32_t value;
    std::memcpy(&value, bytes + i * sizeof value, sizeof value);
    return value;
  }
  uint16_t value;
  std::memcpy(&value, bytes + i * sizeof value, sizeof value);
  return value;
}

}  // namespace soft
