// SPDX-License-Identifier: MIT
// Everything a draw call needs, resolved from the device state once per call so that the
// per-vertex and per-pixel work reads plain fields instead of state tables.
#pragma once

#include "soft/device_state.h"
#include "soft/pipeline/clipping.h"
#include "soft/pipeline/pixel_ops.h"
#include "soft/pipeline/pixel_path.h"
#include "soft/pipeline/texture_stages.h"
#include "soft/pipeline/vertex_processing.h"
#include "soft/pipeline/viewport.h"

namespace soft::pipeline {

struct DrawContext {
  const RenderTarget* target = nullptr;
  Viewport viewport;
  VertexSetup vertex;
  ClipSetup clip;
  PixelOps ops;
  StagesSetup stages;
  DWORD fillMode = D3DFILL_SOLID;
  DWORD cullMode = D3DCULL_CCW;
  bool flat = false;
  bool lastPixel = true;
  bool lodNeeded = false;  // some stage samples with a filter or mip choice that depends on it
  PixelPath path;
};

DrawContext MakeDrawContext(const DeviceState& state, const RenderTarget& target, DWORD fvf);

}  // namespace soft::pipeline
