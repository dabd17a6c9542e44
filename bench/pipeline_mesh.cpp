// SPDX-License-Identifier: MIT
// The 3D work of one title-screen frame through the software pipeline: the textured unit cube
// in the engine's vertex format, turned and drawn as wireframe (lighting off) with linear
// filtering into a 1000 × 504 target; and the same cube solid and lit, for comparison.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "soft/device_state.h"

namespace {

// Times soft::DrawPrimitive on a cube of 36 vertices, with no window or device behind it. The
// scene owns the texture, the vertices, both target buffers and the pipeline state, and sets
// everything but the world matrix once, outside the timed loop. Each pass then turns the cube a
// little further and draws it into the same buffers. The state and the target hold plain pointers
// into the scene, so it must outlive every draw.
constexpr int kWidth = 1000;
constexpr int kHeight = 504;

// The field order must match the vertex format code 0x152 given in Draw: position (0x002), normal
// (0x010), diffuse (0x040) and one texture coordinate pair (0x100), 36 bytes in all.
struct Vertex {
  float x, y, z, nx, ny, nz;
  uint32_t diffuse;
  float u, v;
};

struct Scene {
  soft::TextureData skin;
  std::vector<Vertex> cube;
  std::vector<uint32_t> colour = std::vector<uint32_t>(size_t(kWidth) * kHeight, 0xFF04000F);
  std::vector<uint16_t> depth = std::vector<uint16_t>(size_t(kWidth) * kHeight, 0xFFFF);
  soft::DeviceState state;

  explicit Scene(bool wireframe) {
    skin.levels.push_back({256, 256, soft::PixelVector<uint32_t>(256 * 256)});
    // The product wraps at 32 bits and the shift leaves 24 for the colour under a full alpha: i =
    // 1 gives 0x9E3779B1, so the texel is 0xFF9E3779.
    for (int i = 0; i < 256 * 256; ++i)
      skin.levels[0].texels[i] = 0xFF000000u | uint32_t(i * 2654435761u >> 8);
    soft::ResetToDefaults(state, true, kWidth, kHeight);
    auto& rs = state.renderStates;
    // The face list winds opposite sides the same way in x and y, so culling by winding would drop
    // faces that look at the camera.
    rs[D3DRS_CULLMODE] = D3DCULL_NONE;
    rs[D3DRS_LIGHTING] = wireframe ? FALSE : TRUE;
    rs[D3DRS_FILLMODE] = wireframe ? D3DFILL_WIREFRAME : D3DFILL_SOLID;
    for (auto s : {D3DSAMP_MINFILTER, D3DSAMP_MAGFILTER, D3DSAMP_MIPFILTER})
      state.samplerStates[0][s] = D3DTEXF_LINEAR;
    state.textures[0] = &skin;
    state.material.Diffuse = {1, 1, 1, 1};
    state.lights.push_back({D3DLIGHT9{D3DLIGHT_DIRECTIONAL,
                                      {1, 1, 1, 0},
                                      {1, 1, 1, 0},
                                      {0.1f, 0.1f, 0.1f, 0},
                                      {0, 0, 0},
                                      {0.57735f, 0.57735f, 0.57735f},
                                      1000,
                                      0,
                                      1,
                                      0,
                                      0,
                                      0,
                                      0},
                            true});
    // A perspective camera: 45° vertical field, near 1, far 1000; the cube 3.5 ahead.
    const float yScale = 1 / std::tan(3.14159265f / 8), zn = 1, zf = 1000;
    // With _34 = 1, w becomes the view depth, so the divided depth is 0 at z = 1 and 1 at z =
    // 1000; the cube's centre at 3.5 lands near 0.715. Scaling _11 by 504/1000 keeps the cube from
    // being stretched sideways.
    state.projection = {};
    state.projection._11 = yScale * kHeight / kWidth;
    state.projection._22 = yScale;
    state.projection._33 = zf / (zf - zn);
    state.projection._34 = 1;
    state.projection._43 = -zn * zf / (zf - zn);
    const float corner[8][3] = {{-.5f, -.5f, -.5f}, {.5f, -.5f, -.5f}, {-.5f, .5f, -.5f},
                                {.5f, .5f, -.5f},   {-.5f, -.5f, .5f}, {.5f, -.5f, .5f},
                                {-.5f, .5f, .5f},   {.5f, .5f, .5f}};
    const int faces[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4},
                             {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
    const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // Each face becomes two triangles that share the diagonal from its first to its third corner.
    // The normals are the corner doubled, so they point out along the cube's diagonals and are the
    // same for all the faces that meet there.
    for (const auto& f : faces)
      for (int k : {0, 1, 2, 0, 2, 3}) {
        const float* p = corner[f[k]];
        cube.push_back(
            {p[0], p[1], p[2], p[0] * 2, p[1] * 2, p[2] * 2, 0x00FFFFFF, uv[k][0], uv[k][1]});
      }
  }

  // Turns about the y axis, then moves 3.5 ahead, in Direct3D's row-vector layout. The matrix is
  // zeroed first, so _22 and _44 must be set again.
  void Draw(float angle) {
    state.world = {};
    state.world._11 = std::cos(angle);
    state.world._13 = -std::sin(angle);
    state.world._22 = 1;
    state.world._31 = std::sin(angle);
    state.world._33 = std::cos(angle);
    state.world._43 = 3.5f;
    state.world._44 = 1;
    const soft::RenderTarget target{colour.data(), kWidth, depth.data(), kWidth, kWidth, kHeight};
    const soft::VertexInput input{reinterpret_cast<const uint8_t*>(cube.data()), sizeof(Vertex),
                                  0x152, UINT(cube.size())};
    soft::DrawPrimitive(state, target, D3DPT_TRIANGLELIST, input, 0, UINT(cube.size() / 3));
  }
};

// The step of 0.01 radians makes a full turn in about 628 passes, so the time averages over many
// views of the cube.
void BM_WireframeCube(benchmark::State& st) {
  Scene scene(true);
  float angle = 0;
  for (auto _ : st) {
    scene.Draw(angle += 0.01f);
    benchmark::DoNotOptimize(scene.colour.data());
  }
}
BENCHMARK(BM_WireframeCube)->Unit(benchmark::kMicrosecond);

void BM_SolidLitCube(benchmark::State& st) {
  Scene scene(false);
  float angle = 0;
  for (auto _ : st) {
    // Without this the depths of earlier turns would stay and could hide faces of the new one. The
    // refill of 504,000 values is part of the measured time.
    std::fill(scene.depth.begin(), scene.depth.end(), uint16_t(0xFFFF));
    scene.Draw(angle += 0.01f);
    benchmark::DoNotOptimize(scene.colour.data());
  }
}
BENCHMARK(BM_SolidLitCube)->Unit(benchmark::kMicrosecond);

}  // namespace
