// SPDX-License-Identifier: MIT
// Reading one vertex out of application memory by its flexible vertex format: where each
// component sits, and what a vertex without it reads as (opaque white diffuse, no specular).
#pragma once

#include <cstdint>

#include "soft/device_state.h"

namespace soft::pipeline {

constexpr int kMaxTexCoordSets = 8;

struct FvfLayout {
  bool valid = false;
  bool pretransformed = false;  // D3DFVF_XYZRHW: screen position and 1/w, no transform or light
  bool hasW = false;            // D3DFVF_XYZW
  int size = 0;                 // bytes a vertex occupies
  int normalOffset = -1;
  int diffuseOffset = -1;
  int specularOffset = -1;
  int texCount = 0;
  int texOffset[kMaxTexCoordSets] = {};
  int texDimensions[kMaxTexCoordSets] = {};
};

FvfLayout DescribeFvf(DWORD fvf);

struct InputVertex {
  float position[4] = {0, 0, 0, 1};  // x, y, z and w (XYZW), or rhw (XYZRHW)
  float normal[3] = {0, 0, 0};
  uint32_t diffuse = 0xFFFFFFFF;
  uint32_t specular = 0;
  float tex[kMaxTexCoordSets][2] = {};
};

// False when vertex `index` lies beyond what `input` says is readable.
bool FetchVertex(const VertexInput& input, const FvfLayout& layout, int64_t index,
                 InputVertex& out);

}  // namespace soft::pipeline
