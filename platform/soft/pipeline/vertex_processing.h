// SPDX-License-Identifier: MIT
// From application vertices to clip-space vertices: fetch, transform (or undo the viewport
// mapping of pretransformed vertices), lighting or pass-through colours.
#pragma once

#include "soft/pipeline/clip_vertex.h"
#include "soft/pipeline/lighting.h"
#include "soft/pipeline/transform.h"
#include "soft/pipeline/viewport.h"

namespace soft::pipeline {

struct VertexSetup {
  FvfLayout layout;
  TransformSetup transform;
  LightingSetup lighting;
  Viewport viewport;
  bool lightingOn = false;
  bool normalizeNormals = false;
  int texSetCount = 0;  // texture coordinate sets carried to the rasterizer
  int attrCount = kTexAttr;
};

VertexSetup MakeVertexSetup(const DeviceState& state, const Viewport& viewport, DWORD fvf);

// False when the vertex cannot be read or its position is not a finite number.
bool ProcessVertex(const VertexSetup& setup, const VertexInput& input, int64_t index,
                   ClipVertex& out);

}  // namespace soft::pipeline
