// SPDX-License-Identifier: MIT
// Typed reads of the device's state tables: render states, sampler and texture-stage states are
// stored as raw DWORDs (floats by their bits), indexed by their Direct3D enumeration values.
#pragma once

#include "soft/device_state.h"

namespace soft::pipeline {

inline DWORD RenderState(const DeviceState& s, D3DRENDERSTATETYPE type) {
  return s.renderStates[static_cast<size_t>(type) % kRenderStateCount];
}

inline bool RenderStateOn(const DeviceState& s, D3DRENDERSTATETYPE type) {
  return RenderState(s, type) != FALSE;
}

inline DWORD SamplerState(const DeviceState& s, int sampler, D3DSAMPLERSTATETYPE type) {
  return s.samplerStates[sampler % kSamplerCount][static_cast<size_t>(type) % kSamplerStateCount];
}

inline DWORD StageState(const DeviceState& s, int stage, D3DTEXTURESTAGESTATETYPE type) {
  return s.stageStates[stage % kTextureStageCount][static_cast<size_t>(type) % kStageStateCount];
}

}  // namespace soft::pipeline
