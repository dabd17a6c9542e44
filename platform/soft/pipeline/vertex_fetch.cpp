// SPDX-License-Identifier: MIT
#include "soft/pipeline/vertex_fetch.h"

#include "soft/fvf.h"

#include <cstring>

namespace soft::pipeline {
namespace {

// Turns a vertex format code into byte offsets, then uses them to pull single vertices out of raw
// memory. DescribeFvf walks the components in their fixed order with a running offset, so each
// position depends on the ones before it. FetchVertex takes that layout and an index, checks the
// range and fills an InputVertex. The layout must come first: while its valid flag is false, every
// fetch fails.
constexpr int kFloat = 4;

int BlendWeightCount(DWORD position) {
  switch (position) {
    case D3DFVF_XYZB1:
      return 1;
    case D3DFVF_XYZB2:
      return 2;
    case D3DFVF_XYZB3:
      return 3;
    case D3DFVF_XYZB4:
      return 4;
    case D3DFVF_XYZB5:
      return 5;
    default:
      return 0;
  }
}

// Copied bytewise because a packed vertex may put a float at any address; reading through a float
// pointer would need alignment and break the aliasing rules.
float ReadFloat(const uint8_t* p) {
  float v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

uint32_t ReadColour(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

}  // namespace

FvfLayout DescribeFvf(DWORD fvf) {
  FvfLayout layout;
  const DWORD position = fvf & D3DFVF_POSITION_MASK;
  int offset = 0;
  if (position == D3DFVF_XYZRHW) {
    layout.pretransformed = true;
    offset = 4 * kFloat;
  } else if (position == D3DFVF_XYZW) {
    layout.hasW = true;
    offset = 4 * kFloat;
  } else if (position == D3DFVF_XYZ || BlendWeightCount(position) > 0) {
    // Blend weights are stepped over, not read: XYZB2 gives (3 + 2) * 4 = 20, so a normal would
    // start at byte 20.
    offset = (3 + BlendWeightCount(position)) * kFloat;
  } else {
    return layout;  // no position: nothing can be drawn from it
  }
  if (fvf & D3DFVF_NORMAL) {
    layout.normalOffset = offset;
    offset += 3 * kFloat;
  }
  if (fvf & D3DFVF_PSIZE) offset += kFloat;
  if (fvf & D3DFVF_DIFFUSE) {
    layout.diffuseOffset = offset;
    offset += 4;
  }
  if (fvf & D3DFVF_SPECULAR) {
    layout.specularOffset = offset;
    offset += 4;
  }
  const int texCount = static_cast<int>((fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT);
  layout.texCount = texCount < kMaxTexCoordSets ? texCount : kMaxTexCoordSets;
  for (int set = 0; set < layout.texCount; ++set) {
    layout.texOffset[set] = offset;
    layout.texDimensions[set] = TextureCoordinateCount(fvf, set);
    offset += layout.texDimensions[set] * kFloat;
  }
  layout.size = offset;
  layout.valid = true;
  return layout;
}

bool FetchVertex(const VertexInput& input, const FvfLayout& layout, int64_t index,
                 InputVertex& out) {
  if (!layout.valid || input.data == nullptr || index < 0 || index >= input.count) return false;
  const int64_t start = index * static_cast<int64_t>(input.stride);
  const int64_t readable = static_cast<int64_t>(input.count) * input.stride;
  // With a stride of at least the size, index < count already keeps the vertex inside. With a
  // smaller one, vertices overlap and the last can run out: stride 12, size 16 and count 4 make 48
  // bytes, so index 2 ends at 40 and passes, while index 3 ends at 52 and fails.
  if (input.stride < static_cast<UINT>(layout.size) && start + layout.size > readable) {
    return false;
  }
  const uint8_t* v = input.data + start;
  // Reset first, so components the format lacks keep their defaults whatever the caller's vertex
  // held before.
  out = InputVertex{};
  const int positionFloats = (layout.pretransformed || layout.hasW) ? 4 : 3;
  for (int i = 0; i < positionFloats; ++i) out.position[i] = ReadFloat(v + i * kFloat);
  if (layout.normalOffset >= 0) {
    for (int i = 0; i < 3; ++i) out.normal[i] = ReadFloat(v + layout.normalOffset + i * kFloat);
  }
  if (layout.diffuseOffset >= 0) out.diffuse = ReadColour(v + layout.diffuseOffset);
  if (layout.specularOffset >= 0) out.specular = ReadColour(v + layout.specularOffset);
  for (int set = 0; set < layout.texCount; ++set) {
    const uint8_t* t = v + layout.texOffset[set];
    out.tex[set][0] = ReadFloat(t);
    // A one-float set has no second coordinate; reading on would take bytes of whatever follows
    // it.
    out.tex[set][1] = layout.texDimensions[set] > 1 ? ReadFloat(t + kFloat) : 0.0f;
  }
  return true;
}

}  // namespace soft::pipeline
