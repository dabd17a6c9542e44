// SPDX-License-Identifier: MIT
// A render target over plain vectors and a device state at its defaults, for driving the
// software pipeline directly in tests, plus vertex records in the formats the tests draw.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "soft/device_state.h"

namespace pipeline_test {

struct Canvas {
  int width, height;
  int depthPitch;  // depthPad more than the width: the two buffers' rows may differ in length
  std::vector<uint32_t> colour;
  std::vector<uint16_t> depth;

  Canvas(int w, int h, uint32_t clearColour = 0xFF000000, uint16_t clearDepth = 0xFFFF,
         int depthPad = 0)
      : width(w),
        height(h),
        depthPitch(w + depthPad),
        colour(size_t(w) * h, clearColour),
        depth(size_t(depthPitch) * h, clearDepth) {}

  soft::RenderTarget Target() {
    return soft::RenderTarget{colour.data(), width, depth.data(), depthPitch, width, height};
  }
  uint32_t At(int x, int y) const { return colour[size_t(y) * width + x]; }
  uint16_t DepthAt(int x, int y) const { return depth[size_t(y) * depthPitch + x]; }
  int CountNot(uint32_t value) const {
    int n = 0;
    for (uint32_t c : colour) n += c != value;
    return n;
  }
};

// Defaults of a device with a depth buffer, drawing unlit and without culling, so that a
// pretransformed triangle shows its vertex colour.
inline soft::DeviceState PlainState(int width, int height) {
  soft::DeviceState s;
  soft::ResetToDefaults(s, true, width, height);
  s.renderStates[D3DRS_LIGHTING] = FALSE;
  s.renderStates[D3DRS_CULLMODE] = D3DCULL_NONE;
  return s;
}

// D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1
struct ScreenVertex {
  float x, y, z, rhw;
  uint32_t diffuse;
  float u, v;
};
constexpr DWORD kScreenFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;

// D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_TEX1, the engine's format
struct MeshVertex {
  float x, y, z;
  float nx, ny, nz;
  uint32_t diffuse;
  float u, v;
};
constexpr DWORD kMeshFvf = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_TEX1;

template <typename V>
soft::VertexInput Input(const std::vector<V>& v, DWORD fvf) {
  return soft::VertexInput{reinterpret_cast<const uint8_t*>(v.data()), UINT(sizeof(V)), fvf,
                           UINT(v.size())};
}

template <typename V>
void DrawList(const soft::DeviceState& s, Canvas& c, const std::vector<V>& v, DWORD fvf,
              D3DPRIMITIVETYPE type = D3DPT_TRIANGLELIST) {
  soft::RenderTarget t = c.Target();
  UINT count = 0;
  switch (type) {
    case D3DPT_TRIANGLELIST:
      count = UINT(v.size() / 3);
      break;
    case D3DPT_TRIANGLESTRIP:
    case D3DPT_TRIANGLEFAN:
      count = UINT(v.size() - 2);
      break;
    case D3DPT_LINELIST:
      count = UINT(v.size() / 2);
      break;
    case D3DPT_LINESTRIP:
      count = UINT(v.size() - 1);
      break;
    default:
      count = UINT(v.size());
      break;
  }
  soft::DrawPrimitive(s, t, type, Input(v, fvf), 0, count);
}

// A screen-space triangle in one colour at depth z.
inline std::vector<ScreenVertex> Tri(float x0, float y0, float x1, float y1, float x2, float y2,
                                     uint32_t colour, float z = 0.5f) {
  return {{x0, y0, z, 1, colour, 0, 0}, {x1, y1, z, 1, colour, 0, 0}, {x2, y2, z, 1, colour, 0, 0}};
}

// Two triangles covering the rectangle [x0, x1) × [y0, y1).
inline std::vector<ScreenVertex> Rect(float x0, float y0, float x1, float y1, uint32_t colour,
                                      float z = 0.5f) {
  return {{x0, y0, z, 1, colour, 0, 0}, {x1, y0, z, 1, colour, 1, 0}, {x1, y1, z, 1, colour, 1, 1},
          {x0, y0, z, 1, colour, 0, 0}, {x1, y1, z, 1, colour, 1, 1}, {x0, y1, z, 1, colour, 0, 1}};
}

inline DWORD FloatBits(float f) {
  DWORD d;
  std::memcpy(&d, &f, sizeof d);
  return d;
}

}  // namespace pipeline_test
