// SPDX-License-Identifier: MIT
#include "engine/lights.h"

#include <d3dx9.h>

namespace engine {
namespace {

// Creates light records and switches them on in the device. CreateLight fills a whole D3DLIGHT9
// with defaults before submitting it; later moves and turns change the record and submit it again
// under the same index.
constexpr int32_t kPointLightArgument = 2;
constexpr int32_t kSpotLightArgument = 3;
constexpr float kRange = 1000.0f;
constexpr float kAmbientGrey = 0.1f;

// Argument 1 has no case of its own and reaches directional through the default, like any unknown
// value.
D3DLIGHTTYPE LightTypeOf(int32_t lightType) {
  switch (lightType) {
    case kPointLightArgument:
      return D3DLIGHT_POINT;
    case kSpotLightArgument:
      return D3DLIGHT_SPOT;
    default:
      return D3DLIGHT_DIRECTIONAL;
  }
}

// Only red, green and blue are set: the alpha components stay 0.
void SetGrey(D3DCOLORVALUE& colour, float level) {
  colour.r = level;
  colour.g = level;
  colour.b = level;
}

}  // namespace

Handle CreateLight(int32_t lightType) {
  EngineState& state = Engine();
  if (!state.device) return 0;
  state.lights.push_back(LightEntity{});
  // The reference is good only until the next light is added, as the vector may then move its
  // records.
  LightEntity& entity = state.lights.back();
  entity.handle = NextHandle();
  D3DLIGHT9& light = entity.light;
  light.Type = LightTypeOf(lightType);
  SetGrey(light.Diffuse, 1.0f);
  SetGrey(light.Specular, 1.0f);
  SetGrey(light.Ambient, kAmbientGrey);
  light.Range = kRange;
  // Numbers start at 1 and are never reused, since lights are never removed.
  entity.index = static_cast<int32_t>(state.lights.size());
  light.Position.x = light.Position.y = light.Position.z = 0.0f;
  light.Attenuation0 = 1.0f;
  entity.kind = kKindLight;
  const D3DXVECTOR3 diagonal(1.0f, 1.0f, 1.0f);
  D3DXVECTOR3 direction;
  // Each component becomes about 0.577. The direction stays so until the light is first turned.
  D3DXVec3Normalize(&direction, &diagonal);
  light.Direction = direction;
  // SetLight copies the structure, so every field has to be filled in by now.
  state.device->SetLight(static_cast<DWORD>(entity.index), &light);
  state.device->LightEnable(static_cast<DWORD>(entity.index), TRUE);
  return entity.handle;
}

}  // namespace engine
