// SPDX-License-Identifier: MIT
// Vertex layouts follow the fixed order Direct3D gives the flexible-vertex-format components:
// position (with its blend weights), normal, point size, diffuse, specular, texture sets.
#include "soft/d3dx/fvf_layout.h"

#include "soft/fvf.h"

#include <d3dx9mesh.h>

#include <algorithm>
#include <cstring>

namespace soft::d3dx {
namespace {

constexpr UINT kFloat = sizeof(FLOAT);
constexpr UINT kXyzBytes = 3 * kFloat;

UINT PositionBytes(DWORD positionType) {
  switch (positionType) {
    case 0:
      return 0;
    case D3DFVF_XYZ:
      return kXyzBytes;
    case D3DFVF_XYZRHW:
    case D3DFVF_XYZW:
      return 4 * kFloat;
    default:
      // D3DFVF_XYZB1…B5: x, y, z and one 32-bit weight more per step of 2 from B1 (6) up.
      return kXyzBytes + (positionType - D3DFVF_XYZRHW) / 2 * kFloat;
  }
}

int Take(UINT& cursor, UINT bytes) {
  int offset = static_cast<int>(cursor);
  cursor += bytes;
  return offset;
}

void CopyComponent(const uint8_t* source, int from, uint8_t* target, int to, UINT bytes) {
  if (from != kAbsent && to != kAbsent) std::memcpy(target + to, source + from, bytes);
}

}  // namespace

FvfLayout LayoutOf(DWORD fvf) {
  FvfLayout layout;
  layout.positionType = fvf & D3DFVF_POSITION_MASK;
  layout.positionBytes = PositionBytes(layout.positionType);
  UINT cursor = layout.positionBytes;
  if (fvf & D3DFVF_NORMAL) layout.normal = Take(cursor, kXyzBytes);
  if (fvf & D3DFVF_PSIZE) layout.pointSize = Take(cursor, kFloat);
  if (fvf & D3DFVF_DIFFUSE) layout.diffuse = Take(cursor, sizeof(D3DCOLOR));
  if (fvf & D3DFVF_SPECULAR) layout.specular = Take(cursor, sizeof(D3DCOLOR));
  layout.textureSets = std::min<int>(
      static_cast<int>((fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT), kMaxTextureSets);
  for (int set = 0; set < layout.textureSets; ++set) {
    layout.textureFloats[set] = TextureCoordinateCount(fvf, set);
    layout.textureOffset[set] = Take(cursor, layout.textureFloats[set] * kFloat);
  }
  layout.stride = cursor;
  return layout;
}

void ConvertVertex(const uint8_t* source, const FvfLayout& from, uint8_t* target,
                   const FvfLayout& to) {
  std::memset(target, 0, to.stride);
  // x, y, z mean the same in every position type; the rest (w, rhw, weights) only in the same.
  UINT positionBytes = from.positionType == to.positionType
                           ? to.positionBytes
                           : std::min({from.positionBytes, to.positionBytes, kXyzBytes});
  std::memcpy(target, source, positionBytes);
  CopyComponent(source, from.normal, target, to.normal, kXyzBytes);
  CopyComponent(source, from.pointSize, target, to.pointSize, kFloat);
  CopyComponent(source, from.diffuse, target, to.diffuse, sizeof(D3DCOLOR));
  CopyComponent(source, from.specular, target, to.specular, sizeof(D3DCOLOR));
  for (int set = 0; set < std::min(from.textureSets, to.textureSets); ++set) {
    UINT floats = std::min(from.textureFloats[set], to.textureFloats[set]);
    CopyComponent(source, from.textureOffset[set], target, to.textureOffset[set], floats * kFloat);
  }
}

}  // namespace soft::d3dx

UINT WINAPI D3DXGetFVFVertexSize(DWORD FVF) {
  return soft::d3dx::LayoutOf(FVF).stride;
}
