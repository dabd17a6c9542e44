// SPDX-License-Identifier: MIT
// Fixed-function vertex lighting: numbers for each light type and material source, and the
// lit colour arriving on the screen.
#include <gtest/gtest.h>

#include <cmath>

#include "soft/pipeline/lighting.h"
#include "support/pipeline_canvas.h"

namespace {

using namespace pipeline_test;
using soft::pipeline::LightVertex;
using soft::pipeline::LitColours;
using soft::pipeline::MakeLightingSetup;
using soft::pipeline::Mat4;
using soft::pipeline::ToMat4;

D3DCOLORVALUE Value(float r, float g, float b, float a = 1) {
  return {r, g, b, a};
}

soft::DeviceState LitState() {
  soft::DeviceState s;
  soft::ResetToDefaults(s, true, 8, 8);
  s.material.Diffuse = Value(0.5f, 0.25f, 1.0f, 0.75f);
  return s;
}

D3DLIGHT9 Light(D3DLIGHTTYPE type) {
  D3DLIGHT9 l{};
  l.Type = type;
  l.Diffuse = Value(1, 1, 1);
  l.Specular = Value(1, 1, 1);
  l.Range = 1000;
  l.Attenuation0 = 1;
  return l;
}

void AddLight(soft::DeviceState& s, const D3DLIGHT9& l, bool enabled = true) {
  s.lights.push_back({l, enabled});
}

LitColours Lit(const soft::DeviceState& s, const float position[3], const float normal[3],
               uint32_t diffuse = 0, bool hasDiffuse = false, uint32_t specular = 0,
               bool hasSpecular = false) {
  const auto setup = MakeLightingSetup(s, ToMat4(s.view));
  return LightVertex(setup, position, normal, diffuse, hasDiffuse, specular, hasSpecular);
}

const float kOrigin[3] = {0, 0, 5};
const float kFacingCamera[3] = {0, 0, -1};

TEST(PipelineLighting, DirectionalLightScalesWithTheCosine) {
  soft::DeviceState s = LitState();
  D3DLIGHT9 l = Light(D3DLIGHT_DIRECTIONAL);
  l.Direction = {0, -1, 1};  // 45° to the normal: N·L = 0.7071
  AddLight(s, l);
  const LitColours c = Lit(s, kOrigin, kFacingCamera);
  EXPECT_NEAR(c.diffuse.r, 0.5f * std::sqrt(0.5f), 1e-5);
  EXPECT_NEAR(c.diffuse.g, 0.25f * std::sqrt(0.5f), 1e-5);
  EXPECT_NEAR(c.diffuse.b, std::sqrt(0.5f), 1e-5);
  EXPECT_FLOAT_EQ(c.diffuse.a, 0.75f);  // the material's diffuse alpha
  EXPECT_FLOAT_EQ(c.specular.r, 0.0f);  // specular off by default
}

TEST(PipelineLighting, BackFacingNormalGetsOnlyAmbientAndEmissive) {
  soft::DeviceState s = LitState();
  s.material.Ambient = Value(1, 0.5f, 0);
  s.material.Emissive = Value(0, 0, 0.25f);
  s.renderStates[D3DRS_AMBIENT] = 0x00404040;  // 64/255 grey
  D3DLIGHT9 l = Light(D3DLIGHT_DIRECTIONAL);
  l.Direction = {0, 0, -1};  // shines towards the camera: the facing normal is lit from behind
  l.Ambient = Value(0.1f, 0.1f, 0.1f);
  AddLight(s, l);
  const LitColours c = Lit(s, kOrigin, kFacingCamera);
  const float ambient = 64 / 255.0f + 0.1f;
  EXPECT_NEAR(c.diffuse.r, ambient, 1e-5);
  EXPECT_NEAR(c.diffuse.g, 0.5f * ambient, 1e-5);
  EXPECT_NEAR(c.diffuse.b, 0.25f, 1e-5);
}

TEST(PipelineLighting, PointLightAttenuatesAndStopsAtItsRange) {
  soft::DeviceState s = LitState();
  D3DLIGHT9 l = Light(D3DLIGHT_POINT);
  l.Position = {0, 0, 1};  // 4 units in front of the vertex, on its normal
  l.Attenuation0 = 0.5f;
  l.Attenuation1 = 0.25f;
  l.Attenuation2 = 0.125f;
  AddLight(s, l);
  // 1 / (0.5 + 0.25·4 + 0.125·16) = 1 / 3.5
  EXPECT_NEAR(Lit(s, kOrigin, kFacingCamera).diffuse.r, 0.5f / 3.5f, 1e-6);
  s.lights[0].light.Range = 3.9f;
  EXPECT_FLOAT_EQ(Lit(s, kOrigin, kFacingCamera).diffuse.r, 0.0f);
}

TEST(PipelineLighting, SpotLightConeAndFalloff) {
  const float pi = 3.14159265f;
  D3DLIGHT9 l = Light(D3DLIGHT_SPOT);
  l.Position = {0, 0, 0};
  l.Theta = 20 * pi / 180;  // full inner angle
  l.Phi = 60 * pi / 180;    // full outer angle
  l.Falloff = 2;
  const float normal[3] = {0, 0, -1};
  auto litAt = [&](float angleDegrees) {
    soft::DeviceState s = LitState();
    s.material.Diffuse = Value(1, 1, 1);
    D3DLIGHT9 spot = l;
    spot.Direction = {0, 0, 1};
    AddLight(s, spot);
    const float a = angleDegrees * pi / 180;
    // On a sphere of radius 5 around the light: distance constant, the angle varies; the
    // normal points back at the light so N·L = 1.
    const float p[3] = {5 * std::sin(a), 0, 5 * std::cos(a)};
    const float n[3] = {-std::sin(a), 0, -std::cos(a)};
    (void)normal;
    return Lit(s, p, n).diffuse.r;
  };
  EXPECT_NEAR(litAt(0), 1.0f, 1e-5);
  EXPECT_NEAR(litAt(9), 1.0f, 1e-5);  // inside theta / 2
  EXPECT_FLOAT_EQ(litAt(31), 0.0f);   // outside phi / 2
  const float rho = std::cos(20 * pi / 180);
  const float expected = std::pow(
      (rho - std::cos(30 * pi / 180)) / (std::cos(10 * pi / 180) - std::cos(30 * pi / 180)), 2.0f);
  EXPECT_NEAR(litAt(20), expected, 1e-4);
}

TEST(PipelineLighting, SpecularOnlyWithSpecularEnable) {
  soft::DeviceState s = LitState();
  s.material.Specular = Value(1, 0.5f, 0.25f);
  s.material.Power = 8;
  D3DLIGHT9 l = Light(D3DLIGHT_DIRECTIONAL);
  l.Direction = {0, 0, 1};  // straight at the facing normal: H = N, N·H = 1
  AddLight(s, l);
  EXPECT_FLOAT_EQ(Lit(s, kOrigin, kFacingCamera).specular.g, 0.0f);
  s.renderStates[D3DRS_SPECULARENABLE] = TRUE;
  const LitColours c = Lit(s, kOrigin, kFacingCamera);
  EXPECT_NEAR(c.specular.r, 1.0f, 1e-5);
  EXPECT_NEAR(c.specular.g, 0.5f, 1e-5);
  EXPECT_NEAR(c.specular.b, 0.25f, 1e-5);
  // Off the mirror direction the highlight falls with (N·H)^Power.
  s.lights[0].light.Direction = {0, -1, 1};
  const float nDotH = std::cos(22.5f * 3.14159265f / 180);
  EXPECT_NEAR(Lit(s, kOrigin, kFacingCamera).specular.r, std::pow(nDotH, 8.0f), 1e-4);
}

TEST(PipelineLighting, MaterialSourcesFollowColorVertex) {
  soft::DeviceState s = LitState();
  s.material.Specular = Value(0, 0, 1);
  s.material.Power = 1;
  s.renderStates[D3DRS_SPECULARENABLE] = TRUE;
  D3DLIGHT9 l = Light(D3DLIGHT_DIRECTIONAL);
  l.Direction = {0, 0, 1};
  AddLight(s, l);
  const uint32_t vertexDiffuse = 0x40FF0000, vertexSpecular = 0xFF00FF00;
  // COLOR1 diffuse and COLOR2 specular come from the vertex while COLORVERTEX is on …
  LitColours c = Lit(s, kOrigin, kFacingCamera, vertexDiffuse, true, vertexSpecular, true);
  EXPECT_NEAR(c.diffuse.r, 1.0f, 1e-5);
  EXPECT_NEAR(c.diffuse.a, 64 / 255.0f, 1e-6);
  EXPECT_NEAR(c.specular.g, 1.0f, 1e-5);
  // … from the material when the vertex lacks the colour …
  c = Lit(s, kOrigin, kFacingCamera, 0, false, 0, false);
  EXPECT_NEAR(c.diffuse.b, 1.0f, 1e-5);
  EXPECT_NEAR(c.specular.b, 1.0f, 1e-5);
  // … and from the material when COLORVERTEX is off.
  s.renderStates[D3DRS_COLORVERTEX] = FALSE;
  c = Lit(s, kOrigin, kFacingCamera, vertexDiffuse, true, vertexSpecular, true);
  EXPECT_NEAR(c.diffuse.r, 0.5f, 1e-5);
  EXPECT_NEAR(c.diffuse.a, 0.75f, 1e-6);
  // Ambient and emissive may come from the vertex too.
  s.renderStates[D3DRS_COLORVERTEX] = TRUE;
  s.renderStates[D3DRS_EMISSIVEMATERIALSOURCE] = D3DMCS_COLOR1;
  s.lights.clear();
  c = Lit(s, kOrigin, kFacingCamera, vertexDiffuse, true, vertexSpecular, true);
  EXPECT_NEAR(c.diffuse.r, 1.0f, 1e-5);
  EXPECT_NEAR(c.diffuse.g, 0.0f, 1e-5);
}

TEST(PipelineLighting, DisabledAndSurplusLightsDoNotCount) {
  soft::DeviceState s = LitState();
  s.material.Diffuse = Value(0.01f, 0, 0);
  D3DLIGHT9 l = Light(D3DLIGHT_DIRECTIONAL);
  l.Direction = {0, 0, 1};
  AddLight(s, l, false);
  EXPECT_FLOAT_EQ(Lit(s, kOrigin, kFacingCamera).diffuse.r, 0.0f);
  for (int i = 0; i < 12; ++i) AddLight(s, l);
  EXPECT_NEAR(Lit(s, kOrigin, kFacingCamera).diffuse.r, 0.08f, 1e-5);  // 8 active lights
}

TEST(PipelineLighting, LitCubeFaceOnScreenAndLightingOffPassesColours) {
  // A face at z = 0.5 in front of an identity camera; its normal faces the camera.
  soft::DeviceState s = LitState();
  s.renderStates[D3DRS_CULLMODE] = D3DCULL_NONE;
  s.material.Diffuse = Value(0.5f, 0.25f, 1.0f, 1.0f);
  D3DLIGHT9 l = Light(D3DLIGHT_DIRECTIONAL);
  l.Direction = {0, 0, 1};
  AddLight(s, l);
  std::vector<MeshVertex> v = {{-1, -1, 0.5f, 0, 0, -1, 0x00FFFFFF, 0, 0},
                               {-1, 3, 0.5f, 0, 0, -1, 0x00FFFFFF, 0, 0},
                               {3, -1, 0.5f, 0, 0, -1, 0x00FFFFFF, 0, 0}};
  s.renderStates[D3DRS_DIFFUSEMATERIALSOURCE] = D3DMCS_MATERIAL;
  Canvas c(8, 8);
  DrawList(s, c, v, kMeshFvf);
  EXPECT_EQ(c.At(4, 4), 0xFF8040FFu);
  EXPECT_EQ(c.DepthAt(4, 4), 32768);
  // Unlit: the vertex colour unchanged.
  s.renderStates[D3DRS_LIGHTING] = FALSE;
  Canvas d(8, 8);
  for (auto& p : v) p.diffuse = 0xFF336699;
  DrawList(s, d, v, kMeshFvf);
  EXPECT_EQ(d.At(4, 4), 0xFF336699u);
}

TEST(PipelineLighting, NormalsFollowTheWorldMatrix) {
  soft::DeviceState s = LitState();
  s.material.Diffuse = Value(1, 1, 1);
  D3DLIGHT9 l = Light(D3DLIGHT_DIRECTIONAL);
  l.Direction = {-1, 0, 0};  // shines along −x: lights normals pointing +x
  AddLight(s, l);
  // World: rotate 90° about y (x → −z), then scale by 2; NORMALIZENORMALS keeps N unit.
  D3DMATRIX w{};
  w._13 = -2;
  w._22 = 2;
  w._31 = 2;
  w._44 = 1;
  s.world = w;
  s.renderStates[D3DRS_NORMALIZENORMALS] = TRUE;
  const auto setup = MakeLightingSetup(s, ToMat4(s.view));
  const Mat4 normalMatrix = soft::pipeline::NormalMatrix(ToMat4(s.world));
  const float modelNormal[3] = {0, 0, 1};  // z → x after the rotation
  float n[3];
  soft::pipeline::TransformDirection(normalMatrix, modelNormal, n);
  const float len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
  for (float& x : n) x /= len;
  EXPECT_NEAR(n[0], 1.0f, 1e-6);
  EXPECT_NEAR(LightVertex(setup, kOrigin, n, 0, false, 0, false).diffuse.r, 1.0f, 1e-5);
}

}  // namespace
