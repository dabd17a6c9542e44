// SPDX-License-Identifier: MIT
// Material and lights. Light numbers are the application's own and may leave gaps; a slot whose
// light was never set keeps Type 0, which no light type has.
#include "soft/device.h"

namespace soft {
namespace {

// Light numbers above this are refused rather than growing the light table without bound.
constexpr DWORD kMaxLightIndex = 4095;

bool IsLightType(D3DLIGHTTYPE type) {
  return type == D3DLIGHT_POINT || type == D3DLIGHT_SPOT || type == D3DLIGHT_DIRECTIONAL;
}

bool IsSet(const LightSlot& slot) {
  return slot.light.Type != 0;
}

// The light LightEnable makes for a number that was never set: white, directional, along +z.
D3DLIGHT9 DefaultLight() {
  D3DLIGHT9 light{};
  light.Type = D3DLIGHT_DIRECTIONAL;
  light.Diffuse = {1.0f, 1.0f, 1.0f, 0.0f};
  light.Direction = {0.0f, 0.0f, 1.0f};
  return light;
}

}  // namespace

HRESULT Device::SetMaterial(CONST D3DMATERIAL9* pMaterial) {
  if (pMaterial == nullptr) return D3DERR_INVALIDCALL;
  state_.material = *pMaterial;
  recorder_.NoteStateSet();
  return D3D_OK;
}

HRESULT Device::GetMaterial(D3DMATERIAL9* pMaterial) {
  if (pMaterial == nullptr) return D3DERR_INVALIDCALL;
  *pMaterial = state_.material;
  return D3D_OK;
}

HRESULT Device::SetLight(DWORD Index, CONST D3DLIGHT9* pLight) {
  if (pLight == nullptr || Index > kMaxLightIndex || !IsLightType(pLight->Type) ||
      !(pLight->Range >= 0.0f)) {
    return D3DERR_INVALIDCALL;
  }
  if (state_.lights.size() <= Index) state_.lights.resize(Index + 1);
  state_.lights[Index].light = *pLight;
  recorder_.NoteStateSet();
  return D3D_OK;
}

HRESULT Device::GetLight(DWORD Index, D3DLIGHT9* pLight) {
  if (pLight == nullptr || Index >= state_.lights.size() || !IsSet(state_.lights[Index])) {
    return D3DERR_INVALIDCALL;
  }
  *pLight = state_.lights[Index].light;
  return D3D_OK;
}

HRESULT Device::LightEnable(DWORD Index, BOOL Enable) {
  if (Index > kMaxLightIndex) return D3DERR_INVALIDCALL;
  if (state_.lights.size() <= Index) state_.lights.resize(Index + 1);
  LightSlot& slot = state_.lights[Index];
  if (!IsSet(slot)) slot.light = DefaultLight();
  slot.enabled = Enable != FALSE;
  recorder_.NoteStateSet();
  return D3D_OK;
}

HRESULT Device::GetLightEnable(DWORD Index, BOOL* pEnable) {
  if (pEnable == nullptr || Index >= state_.lights.size() || !IsSet(state_.lights[Index])) {
    return D3DERR_INVALIDCALL;
  }
  *pEnable = state_.lights[Index].enabled ? TRUE : FALSE;
  return D3D_OK;
}

}  // namespace soft
