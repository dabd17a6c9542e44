// SPDX-License-Identifier: MIT
// A vertex after transform and lighting, in homogeneous clip space, with the attributes the
// rasterizer interpolates. Attributes live in one flat array so that clipping and triangle
// setup treat them alike: diffuse rgba, specular rgba, then (u, v) of each texture set in use.
#pragma once

#include "soft/pipeline/vertex_fetch.h"

namespace soft::pipeline {

constexpr int kDiffuseAttr = 0;
constexpr int kSpecularAttr = 4;
constexpr int kTexAttr = 8;
constexpr int kMaxAttrs = kTexAttr + 2 * kMaxTexCoordSets;

struct ClipVertex {
  float pos[4] = {};  // x, y, z, w
  float attr[kMaxAttrs] = {};
};

// a + (b − a)·t for the position and the first attrCount attributes.
inline ClipVertex LerpVertex(const ClipVertex& a, const ClipVertex& b, float t, int attrCount) {
  ClipVertex out;
  for (int i = 0; i < 4; ++i) out.pos[i] = a.pos[i] + (b.pos[i] - a.pos[i]) * t;
  for (int i = 0; i < attrCount; ++i) out.attr[i] = a.attr[i] + (b.attr[i] - a.attr[i]) * t;
  return out;
}

}  // namespace soft::pipeline
