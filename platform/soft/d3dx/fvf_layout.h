// SPDX-License-Identifier: MIT
// Where each component of a flexible-vertex-format vertex lives, and the conversion of a
// vertex from one format to another, as mesh cloning needs it.
#pragma once

#include <d3d9.h>

#include <cstdint>

namespace soft::d3dx {

constexpr int kMaxTextureSets = 8;
constexpr int kAbsent = -1;

struct FvfLayout {
  UINT stride = 0;
  DWORD positionType = 0;  // the D3DFVF_POSITION_MASK bits
  UINT positionBytes = 0;  // at offset 0
  int normal = kAbsent;    // byte offsets, or kAbsent
  int pointSize = kAbsent;
  int diffuse = kAbsent;
  int specular = kAbsent;
  int textureSets = 0;
  int textureOffset[kMaxTextureSets] = {};
  int textureFloats[kMaxTextureSets] = {};  // 1 to 4 coordinates per set
};

FvfLayout LayoutOf(DWORD fvf);

// Writes one vertex of layout `to` from one of layout `from`: components both formats have are
// copied (the common part of texture sets of different sizes), the others become zero.
void ConvertVertex(const uint8_t* source, const FvfLayout& from, uint8_t* target,
                   const FvfLayout& to);

}  // namespace soft::d3dx
