// SPDX-License-Identifier: MIT
#include "soft/pipeline/lighting.h"

#include <cmath>

#include "soft/pipeline/render_states.h"

namespace soft::pipeline {
namespace {

Colour4 FromValue(const D3DCOLORVALUE& c) {
  return {c.r, c.g, c.b, c.a};
}

float Dot(const float a[3], const float b[3]) {
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// Unit length, or all zero for a zero or non-finite vector.
void Normalize(float v[3]) {
  const float length = std::sqrt(Dot(v, v));
  // Written as a negation so that a NaN length, which fails every comparison, also ends in the
  // zero vector.
  if (!(length > 0.0f) || !std::isfinite(length)) {
    v[0] = v[1] = v[2] = 0.0f;
    return;
  }
  for (int i = 0; i < 3; ++i) v[i] /= length;
}

CameraLight ToCameraSpace(const D3DLIGHT9& light, const Mat4& view) {
  CameraLight out;
  out.type = light.Type;
  out.diffuse = FromValue(light.Diffuse);
  out.specular = FromValue(light.Specular);
  out.ambient = FromValue(light.Ambient);
  // w is 1 so that the view's translation moves the position; the direction below goes through
  // TransformDirection instead and is made unit length again afterwards.
  const float position[4] = {light.Position.x, light.Position.y, light.Position.z, 1.0f};
  float cameraPosition[4];
  TransformPoint(view, position, cameraPosition);
  for (int i = 0; i < 3; ++i) out.position[i] = cameraPosition[i];
  const float direction[3] = {light.Direction.x, light.Direction.y, light.Direction.z};
  TransformDirection(view, direction, out.direction);
  Normalize(out.direction);
  out.range = light.Range;
  out.falloff = light.Falloff;
  out.attenuation[0] = light.Attenuation0;
  out.attenuation[1] = light.Attenuation1;
  out.attenuation[2] = light.Attenuation2;
  // Theta and Phi are full cone angles, hence the halving. LightReach compares cosines, which
  // spares it an arc cosine per vertex: a Phi of 90 degrees is stored as about 0.707.
  out.cosHalfTheta = std::cos(light.Theta * 0.5f);
  out.cosHalfPhi = std::cos(light.Phi * 0.5f);
  return out;
}

Colour4 PickColour(DWORD source, bool colourVertex, uint32_t diffuse, bool hasDiffuse,
                   uint32_t specular, bool hasSpecular, const D3DCOLORVALUE& material) {
  // A source that names a vertex colour the format lacks falls through to the material, as does
  // every source when colourVertex is off.
  if (colourVertex && source == D3DMCS_COLOR1 && hasDiffuse) return UnpackColour(diffuse);
  if (colourVertex && source == D3DMCS_COLOR2 && hasSpecular) return UnpackColour(specular);
  return FromValue(material);
}

// How much of the light reaches the vertex (attenuation × spot factor), and the unit vector
// from the vertex towards the light. Zero when the vertex is out of range or outside the cone.
float LightReach(const CameraLight& light, const float position[3], float toLight[3]) {
  if (light.type == D3DLIGHT_DIRECTIONAL) {
    // The stored direction is the way the light travels, so the way towards it is the opposite.
    // Range and attenuation play no part for directional lights.
    for (int i = 0; i < 3; ++i) toLight[i] = -light.direction[i];
    return 1.0f;
  }
  for (int i = 0; i < 3; ++i) toLight[i] = light.position[i] - position[i];
  const float distance = std::sqrt(Dot(toLight, toLight));
  // The negated test also turns away a NaN distance.
  if (!(distance <= light.range)) return 0.0f;
  // The distance has to be taken before this, while toLight still has its full length. A vertex
  // exactly at a point light gets a zero vector, so that light adds only its ambient part.
  Normalize(toLight);
  // With attenuation 1, 0.5, 0 and a distance of 2 the denominator is 2, so half the light
  // arrives.
  const float denominator = light.attenuation[0] + light.attenuation[1] * distance +
                            light.attenuation[2] * distance * distance;
  // All-zero attenuation is invalid in Direct3D; such a light lights nothing here.
  if (!(denominator > 0.0f)) return 0.0f;
  float reach = 1.0f / denominator;
  if (light.type == D3DLIGHT_SPOT) {
    // Cosine of the angle between the cone's axis and the ray to the vertex. It shrinks as the
    // angle grows, so a small rho means far off the axis.
    const float rho = -Dot(toLight, light.direction);
    if (rho <= light.cosHalfPhi) return 0.0f;
    if (rho <= light.cosHalfTheta) {
      // t runs from 0 at the outer cone to 1 at the inner: with cosines 0.5 and 0.9, a rho of 0.7
      // gives 0.5, and a falloff of 2 makes that 0.25. The two tests above ensure the divisor is
      // positive.
      const float t = (rho - light.cosHalfPhi) / (light.cosHalfTheta - light.cosHalfPhi);
      reach *= light.falloff == 1.0f ? t : std::pow(t, light.falloff);
    }
  }
  return std::isfinite(reach) ? reach : 0.0f;
}

// Leaves alpha alone; LightVertex sets it from the material colours at the end.
void AddScaled(Colour4& sum, const Colour4& a, const Colour4& b, float scale) {
  sum.r += a.r * b.r * scale;
  sum.g += a.g * b.g * scale;
  sum.b += a.b * b.b * scale;
}

}  // namespace

LightingSetup MakeLightingSetup(const DeviceState& state, const Mat4& view) {
  LightingSetup setup;
  for (const LightSlot& slot : state.lights) {
    // Disabled lights take no slot, and enabled ones past the limit are dropped in the order of
    // state.lights.
    if (!slot.enabled || setup.lightCount == kMaxActiveLights) continue;
    setup.lights[setup.lightCount++] = ToCameraSpace(slot.light, view);
  }
  setup.globalAmbient = UnpackColour(RenderState(state, D3DRS_AMBIENT));
  setup.material = state.material;
  setup.diffuseSource = RenderState(state, D3DRS_DIFFUSEMATERIALSOURCE);
  setup.ambientSource = RenderState(state, D3DRS_AMBIENTMATERIALSOURCE);
  setup.specularSource = RenderState(state, D3DRS_SPECULARMATERIALSOURCE);
  setup.emissiveSource = RenderState(state, D3DRS_EMISSIVEMATERIALSOURCE);
  setup.colourVertex = RenderStateOn(state, D3DRS_COLORVERTEX);
  setup.specularEnable = RenderStateOn(state, D3DRS_SPECULARENABLE);
  setup.localViewer = RenderStateOn(state, D3DRS_LOCALVIEWER);
  return setup;
}

LitColours LightVertex(const LightingSetup& setup, const float position[3], const float normal[3],
                       uint32_t vertexDiffuse, bool hasDiffuse, uint32_t vertexSpecular,
                       bool hasSpecular) {
  const auto pick = [&](DWORD source, const D3DCOLORVALUE& material) {
    return PickColour(source, setup.colourVertex, vertexDiffuse, hasDiffuse, vertexSpecular,
                      hasSpecular, material);
  };
  const D3DMATERIAL9& m = setup.material;
  const Colour4 cd = pick(setup.diffuseSource, m.Diffuse);
  const Colour4 ca = pick(setup.ambientSource, m.Ambient);
  const Colour4 cs = pick(setup.specularSource, m.Specular);
  const Colour4 ce = pick(setup.emissiveSource, m.Emissive);

  Colour4 ambientLight = setup.globalAmbient;
  // The emissive colour starts the sum because no light scales it.
  Colour4 diffuse = ce;
  Colour4 specular;
  // Without a local viewer every vertex uses this one direction, as if the camera were infinitely
  // far away. With it, the camera sits at the origin of camera space, so the way to it is
  // -position.
  float toViewer[3] = {0.0f, 0.0f, -1.0f};
  if (setup.localViewer) {
    for (int i = 0; i < 3; ++i) toViewer[i] = -position[i];
    Normalize(toViewer);
  }
  for (int i = 0; i < setup.lightCount; ++i) {
    const CameraLight& light = setup.lights[i];
    float toLight[3];
    const float reach = LightReach(light, position, toLight);
    if (reach == 0.0f) continue;
    // Added before the facing test, so a surface turned away from the light still receives its
    // ambient part.
    ambientLight.r += light.ambient.r * reach;
    ambientLight.g += light.ambient.g * reach;
    ambientLight.b += light.ambient.b * reach;
    const float nDotL = Dot(normal, toLight);
    // A surface facing away gets no highlight either, even if the half vector would allow one.
    if (nDotL <= 0.0f) continue;
    AddScaled(diffuse, cd, light.diffuse, nDotL * reach);
    if (!setup.specularEnable) continue;
    float half[3] = {toLight[0] + toViewer[0], toLight[1] + toViewer[1], toLight[2] + toViewer[2]};
    Normalize(half);
    const float nDotH = Dot(normal, half);
    if (nDotH <= 0.0f) continue;
    AddScaled(specular, cs, light.specular, std::pow(nDotH, m.Power) * reach);
  }
  // The ambient material colour is applied once, to the global ambient and all lights' ambient
  // together. The sums are not clamped here and may exceed 1.
  diffuse.r += ca.r * ambientLight.r;
  diffuse.g += ca.g * ambientLight.g;
  diffuse.b += ca.b * ambientLight.b;
  diffuse.a = cd.a;
  specular.a = cs.a;
  return {diffuse, specular};
}

}  // namespace soft::pipeline
