// SPDX-License-Identifier: MIT
#include "soft/pipeline/vertex_processing.h"

#include <cmath>

#include "soft/pipeline/render_states.h"

namespace soft::pipeline {
namespace {

// Carries one application vertex to clip space with its colours and texture coordinates.
// MakeVertexSetup gathers what stays the same for a draw: layout, matrices, lights and attribute
// count. ProcessVertex then uses that setup for each index: it fetches, finds the clip position,
// drops positions that are not finite, and writes lit or unpacked colours ahead of the texture
// coordinates. The setup has to be made anew when the device state, viewport or vertex format
// changes, because it is a snapshot of them.
void StoreColour(float* attr, const Colour4& c) {
  attr[0] = Saturate(c.r);
  attr[1] = Saturate(c.g);
  attr[2] = Saturate(c.b);
  attr[3] = Saturate(c.a);
}

bool Finite(const float v[4]) {
  return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]) && std::isfinite(v[3]);
}

// Screen position and 1/w back to clip space, so that pretransformed vertices share clipping
// and rasterization with everything else; their z is already the final depth.
bool UnmapPretransformed(const Viewport& vp, const float in[4], float out[4]) {
  const float rhw = in[3];
  // Written as a negated comparison so that a NaN rhw is refused along with zero and negative
  // ones.
  if (!(rhw > 0.0f) || vp.width <= 0 || vp.height <= 0) return false;
  const float w = 1.0f / rhw;
  // The inverse of ToScreen's mapping. With x = 0 and width = 640, a screen x of 480 gives 480 /
  // 640 * 2 - 1 = 0.5; with rhw 0.5, w is 2 and the clip x is 1.
  const float ndcX = (in[0] - vp.x) / vp.width * 2.0f - 1.0f;
  const float ndcY = 1.0f - (in[1] - vp.y) / vp.height * 2.0f;
  out[0] = ndcX * w;
  out[1] = ndcY * w;
  out[2] = in[2] * w;
  out[3] = w;
  return true;
}

}  // namespace

VertexSetup MakeVertexSetup(const DeviceState& state, const Viewport& viewport, DWORD fvf) {
  VertexSetup setup;
  setup.layout = DescribeFvf(fvf);
  setup.transform = MakeTransformSetup(state);
  setup.viewport = viewport;
  // Pretransformed vertices are never lit, whatever the render state says; the lighting setup then
  // keeps its defaults and ProcessVertex doesn't read it.
  setup.lightingOn = RenderStateOn(state, D3DRS_LIGHTING) && !setup.layout.pretransformed;
  if (setup.lightingOn) setup.lighting = MakeLightingSetup(state, ToMat4(state.view));
  setup.normalizeNormals = RenderStateOn(state, D3DRS_NORMALIZENORMALS);
  setup.texSetCount = setup.layout.texCount;
  // Two floats per set, even for sets of one dimension: three sets give kTexAttr + 6.
  setup.attrCount = kTexAttr + 2 * setup.texSetCount;
  return setup;
}

bool ProcessVertex(const VertexSetup& setup, const VertexInput& input, int64_t index,
                   ClipVertex& out) {
  InputVertex v;
  if (!FetchVertex(input, setup.layout, index, v)) return false;
  // From here on a false return leaves the output reset or partly filled, so callers must not use
  // it.
  out = ClipVertex{};
  if (setup.layout.pretransformed) {
    if (!UnmapPretransformed(setup.viewport, v.position, out.pos)) return false;
  } else {
    TransformPoint(setup.transform.worldViewProj, v.position, out.pos);
  }
  if (!Finite(out.pos)) return false;

  if (setup.lightingOn) {
    float cameraPos[4];
    TransformPoint(setup.transform.worldView, v.position, cameraPos);
    float normal[3];
    TransformDirection(setup.transform.normalToView, v.normal, normal);
    if (setup.normalizeNormals) {
      const float length =
          std::sqrt(normal[0] * normal[0] + normal[1] * normal[1] + normal[2] * normal[2]);
      // A zero-length normal becomes zero instead of dividing into NaN.
      for (float& n : normal) n = length > 0.0f ? n / length : 0.0f;
    }
    // The two flags tell a colour the vertex really has from the default that FetchVertex fills
    // in; the values alone could not.
    const LitColours lit =
        LightVertex(setup.lighting, cameraPos, normal, v.diffuse, setup.layout.diffuseOffset >= 0,
                    v.specular, setup.layout.specularOffset >= 0);
    StoreColour(out.attr + kDiffuseAttr, lit.diffuse);
    StoreColour(out.attr + kSpecularAttr, lit.specular);
  } else {
    StoreColour(out.attr + kDiffuseAttr, UnpackColour(v.diffuse));
    StoreColour(out.attr + kSpecularAttr, UnpackColour(v.specular));
  }
  for (int set = 0; set < setup.texSetCount; ++set) {
    out.attr[kTexAttr + 2 * set] = v.tex[set][0];
    out.attr[kTexAttr + 2 * set + 1] = v.tex[set][1];
  }
  return true;
}

}  // namespace soft::pipeline
