// SPDX-License-Identifier: MIT
// Fixed-function vertex lighting in camera space: ambient, diffuse and (with
// D3DRS_SPECULARENABLE) Blinn–Phong specular from up to kMaxActiveLights enabled lights, plus
// the emissive colour, with each material colour taken from the material or the vertex as
// D3DRS_COLORVERTEX and the *MATERIALSOURCE states say.
#pragma once

#include <array>

#include "soft/device_state.h"
#include "soft/pipeline/colour.h"
#include "soft/pipeline/transform.h"

namespace soft::pipeline {

struct CameraLight {
  D3DLIGHTTYPE type = D3DLIGHT_DIRECTIONAL;
  Colour4 diffuse, specular, ambient;
  float position[3] = {};
  float direction[3] = {};  // unit vector the light shines along
  float range = 0;
  float falloff = 0;
  float attenuation[3] = {};
  float cosHalfTheta = 1;
  float cosHalfPhi = 1;
};

struct LightingSetup {
  std::array<CameraLight, kMaxActiveLights> lights{};
  int lightCount = 0;
  Colour4 globalAmbient;
  D3DMATERIAL9 material{};
  DWORD diffuseSource = D3DMCS_COLOR1;
  DWORD ambientSource = D3DMCS_MATERIAL;
  DWORD specularSource = D3DMCS_COLOR2;
  DWORD emissiveSource = D3DMCS_MATERIAL;
  bool colourVertex = true;
  bool specularEnable = false;
  bool localViewer = true;
};

LightingSetup MakeLightingSetup(const DeviceState& state, const Mat4& view);

struct LitColours {
  Colour4 diffuse;
  Colour4 specular;
};

// position and normal in camera space; the vertex colours and whether the format has them.
LitColours LightVertex(const LightingSetup& setup, const float position[3], const float normal[3],
                       uint32_t vertexDiffuse, bool hasDiffuse, uint32_t vertexSpecular,
                       bool hasSpecular);

}  // namespace soft::pipeline
