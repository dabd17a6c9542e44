// SPDX-License-Identifier: MIT
// Transforms and the viewport.
#include "soft/device.h"

namespace soft {
namespace {

// Stores and returns transforms and the viewport, checking arguments before anything changes. The
// first world matrix, the view and the projection live in state_, which the pipeline reads, and
// setting one is reported to the recorder; the other accepted transforms go to a separate map and
// are merely remembered. A viewport is accepted only if it fits the current back buffer.
constexpr DWORD kFirstWorld = 256;  // D3DTS_WORLDMATRIX(0)
constexpr DWORD kWorldMatrices = 256;

// World matrices occupy 256 to 511, so 255 and 512 are both refused.
bool IsTransform(D3DTRANSFORMSTATETYPE state) {
  const DWORD value = static_cast<DWORD>(state);
  return value == D3DTS_VIEW || value == D3DTS_PROJECTION ||
         (value >= D3DTS_TEXTURE0 && value <= D3DTS_TEXTURE7) ||
         (value >= kFirstWorld && value < kFirstWorld + kWorldMatrices);
}

D3DMATRIX Identity() {
  D3DMATRIX identity{};
  identity._11 = identity._22 = identity._33 = identity._44 = 1.0f;
  return identity;
}

bool IsDepth(float z) {
  return z >= 0.0f && z <= 1.0f;
}  // false for NaN too

}  // namespace

HRESULT Device::SetTransform(D3DTRANSFORMSTATETYPE State, CONST D3DMATRIX* pMatrix) {
  if (pMatrix == nullptr || !IsTransform(State)) return D3DERR_INVALIDCALL;
  switch (static_cast<DWORD>(State)) {
    case kFirstWorld:
      state_.world = *pMatrix;
      recorder_.NoteStateSet();
      break;
    case D3DTS_VIEW:
      state_.view = *pMatrix;
      recorder_.NoteStateSet();
      break;
    case D3DTS_PROJECTION:
      state_.projection = *pMatrix;
      recorder_.NoteStateSet();
      break;
    default:
      // DeviceState has no field for these, so drawing cannot depend on them and the recorder is
      // not told.
      otherTransforms_[State] = *pMatrix;
  }
  return D3D_OK;
}

HRESULT Device::GetTransform(D3DTRANSFORMSTATETYPE State, D3DMATRIX* pMatrix) {
  if (pMatrix == nullptr || !IsTransform(State)) return D3DERR_INVALIDCALL;
  switch (static_cast<DWORD>(State)) {
    case kFirstWorld:
      *pMatrix = state_.world;
      break;
    case D3DTS_VIEW:
      *pMatrix = state_.view;
      break;
    case D3DTS_PROJECTION:
      *pMatrix = state_.projection;
      break;
    default: {
      // Uses find instead of the index operator, so asking for a transform that was never set adds
      // no entry; the answer is then the identity.
      const auto found = otherTransforms_.find(State);
      *pMatrix = found != otherTransforms_.end() ? found->second : Identity();
    }
  }
  return D3D_OK;
}

HRESULT Device::SetViewport(CONST D3DVIEWPORT9* pViewport) {
  if (pViewport == nullptr) return D3DERR_INVALIDCALL;
  const D3DVIEWPORT9& v = *pViewport;
  // The viewport must lie inside the render target and have an area and a valid depth range.
  const uint64_t right = static_cast<uint64_t>(v.X) + v.Width;
  // Summed in 64 bits because a DWORD sum could wrap: Y = 4294967295 with Height = 2 would come
  // out as 1 and seem to fit.
  const uint64_t bottom = static_cast<uint64_t>(v.Y) + v.Height;
  // The two depths are checked separately and not against each other, so MinZ = 1 with MaxZ = 0 is
  // accepted.
  if (v.Width == 0 || v.Height == 0 || right > static_cast<uint64_t>(backBuffer_.width) ||
      bottom > static_cast<uint64_t>(backBuffer_.height) || !IsDepth(v.MinZ) || !IsDepth(v.MaxZ)) {
    return D3DERR_INVALIDCALL;
  }
  state_.viewport = v;
  recorder_.NoteStateSet();
  return D3D_OK;
}

HRESULT Device::GetViewport(D3DVIEWPORT9* pViewport) {
  if (pViewport == nullptr) return D3DERR_INVALIDCALL;
  *pViewport = state_.viewport;
  return D3D_OK;
}

}  // namespace soft
