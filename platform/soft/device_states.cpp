// SPDX-License-Identifier: MIT
// Render, sampler and texture-stage states and the vertex format: stored as given, read by the
// pipeline.
#include "soft/device.h"

namespace soft {
namespace {

// The highest number accepted is 255, the last slot of renderStates. Zero is refused although the
// array has a slot for it, because Direct3D numbers its render states from above zero.
bool IsRenderState(D3DRENDERSTATETYPE state) {
  return state > 0 && static_cast<int>(state) < kRenderStateCount;
}

// Both indexes are checked because samplerStates is an array of arrays: samplers 0…15 and types
// 1…13 pass. The special vertex and displacement samplers of Direct3D 9, numbered from 256, fail
// here.
bool IsSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type) {
  return sampler < static_cast<DWORD>(kSamplerCount) && type > 0 &&
         static_cast<int>(type) < kSamplerStateCount;
}

// Stages 0…7 and types 1…32 pass, so a pair that passes can index stageStates directly.
bool IsStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type) {
  return stage < static_cast<DWORD>(kTextureStageCount) && type > 0 &&
         static_cast<int>(type) < kStageStateCount;
}

}  // namespace

HRESULT Device::SetRenderState(D3DRENDERSTATETYPE State, DWORD Value) {
  if (!IsRenderState(State)) return D3DERR_INVALIDCALL;
  // A state set to the value it holds changes nothing a draw could see: a sprite batch sets
  // its blend factors for every request, mostly to what they were.
  if (state_.renderStates[State] == Value) return D3D_OK;
  state_.renderStates[State] = Value;
  recorder_.NoteStateSet();
  return D3D_OK;
}

// On failure *pValue keeps what it held, so a caller must look at the result before using it.
HRESULT Device::GetRenderState(D3DRENDERSTATETYPE State, DWORD* pValue) {
  if (pValue == nullptr || !IsRenderState(State)) return D3DERR_INVALIDCALL;
  *pValue = state_.renderStates[State];
  return D3D_OK;
}

HRESULT Device::SetSamplerState(DWORD Sampler, D3DSAMPLERSTATETYPE Type, DWORD Value) {
  if (!IsSamplerState(Sampler, Type)) return D3DERR_INVALIDCALL;
  if (state_.samplerStates[Sampler][Type] == Value) return D3D_OK;
  state_.samplerStates[Sampler][Type] = Value;
  recorder_.NoteStateSet();
  return D3D_OK;
}

HRESULT Device::GetSamplerState(DWORD Sampler, D3DSAMPLERSTATETYPE Type, DWORD* pValue) {
  if (pValue == nullptr || !IsSamplerState(Sampler, Type)) return D3DERR_INVALIDCALL;
  *pValue = state_.samplerStates[Sampler][Type];
  return D3D_OK;
}

HRESULT Device::SetTextureStageState(DWORD Stage, D3DTEXTURESTAGESTATETYPE Type, DWORD Value) {
  if (!IsStageState(Stage, Type)) return D3DERR_INVALIDCALL;
  if (state_.stageStates[Stage][Type] == Value) return D3D_OK;
  state_.stageStates[Stage][Type] = Value;
  recorder_.NoteStateSet();
  return D3D_OK;
}

HRESULT Device::GetTextureStageState(DWORD Stage, D3DTEXTURESTAGESTATETYPE Type, DWORD* pValue) {
  if (pValue == nullptr || !IsStageState(Stage, Type)) return D3DERR_INVALIDCALL;
  *pValue = state_.stageStates[Stage][Type];
  return D3D_OK;
}

HRESULT Device::SetFVF(DWORD FVF) {
  state_.fvf = FVF;
  recorder_.NoteStateSet();
  return D3D_OK;
}

HRESULT Device::GetFVF(DWORD* pFVF) {
  if (pFVF == nullptr) return D3DERR_INVALIDCALL;
  *pFVF = state_.fvf;
  return D3D_OK;
}

}  // namespace soft
