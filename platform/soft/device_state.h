// SPDX-License-Identifier: MIT
// What the software device keeps between calls and hands to its pipeline: render, sampler and
// texture-stage states, transforms, lights, material, bound textures, the viewport, and the
// render target (back buffer and 16-bit depth buffer). The device object (device.cpp) owns one
// DeviceState; the pipeline (pipeline/) only reads it; the D3DX sprite batcher saves and
// restores it around Begin/End.
#pragma once

#include <d3d9.h>

#include <array>
#include <cstdint>
#include <vector>

#include "soft/pixel_storage.h"
#include "soft/rect.h"

namespace soft {

constexpr int kRenderStateCount = 256;  // D3DRENDERSTATETYPE values are below this
constexpr int kSamplerCount = 16;       // sampler 0…15
constexpr int kSamplerStateCount = 14;  // D3DSAMPLERSTATETYPE values are below this
constexpr int kTextureStageCount = 8;   // texture stage 0…7
constexpr int kStageStateCount = 33;    // D3DTEXTURESTAGESTATETYPE values are below this
constexpr int kMaxActiveLights = 8;     // D3DCAPS9::MaxActiveLights of the device

// One level of a texture or the pixels of a plain surface: always 32 bits a texel, laid out as
// D3DFMT_A8R8G8B8 / D3DFMT_X8R8G8B8 (alpha or unused in bits 24–31, red 16–23, green 8–15,
// blue 0–7), rows top first, no padding (pitch = width × 4 bytes).
struct PixelLevel {
  int width = 0;
  int height = 0;
  PixelVector<uint32_t> texels;
  uint64_t version = 0;  // changes whenever the pixels may have been written (a lock)
};

// A texture's storage as the pipeline samples it. For X8R8G8B8 the alpha byte reads as 255.
struct TextureData {
  D3DFORMAT format = D3DFMT_A8R8G8B8;
  D3DPOOL pool = D3DPOOL_MANAGED;
  std::vector<PixelLevel> levels;
  uint64_t id = 0;  // unique in the process and never reused, as storage addresses are
};

// Where drawing lands: the back buffer (X8R8G8B8) and the depth buffer (D16: 0 nearest,
// 65535 farthest). Pitches are in elements, not bytes. Drawing touches only the pixels inside
// the clip rectangle, each exactly as it would without the clip (the device redraws damaged parts
// of a frame through it).
struct RenderTarget {
  uint32_t* color = nullptr;
  int colorPitch = 0;
  uint16_t* depth = nullptr;  // none when the device has no depth buffer
  int depthPitch = 0;
  int width = 0;
  int height = 0;
  Rect clip{0, 0, INT32_MAX, INT32_MAX};
};

struct LightSlot {
  D3DLIGHT9 light{};
  bool enabled = false;
};

struct DeviceState {
  std::array<DWORD, kRenderStateCount> renderStates{};
  std::array<std::array<DWORD, kSamplerStateCount>, kSamplerCount> samplerStates{};
  std::array<std::array<DWORD, kStageStateCount>, kTextureStageCount> stageStates{};
  D3DMATRIX world{};
  D3DMATRIX view{};
  D3DMATRIX projection{};
  // Indexed by the light's number; grows as lights are set. Lights never set are absent.
  std::vector<LightSlot> lights;
  D3DMATERIAL9 material{};
  std::array<const TextureData*, kSamplerCount> textures{};
  D3DVIEWPORT9 viewport{};
  DWORD fvf = 0;
};

// Every state at the value Direct3D 9 documents for a freshly created or reset device
// (D3DRS_ZENABLE follows whether the device has an automatic depth buffer).
void ResetToDefaults(DeviceState& state, bool hasDepthBuffer, int backBufferWidth,
                     int backBufferHeight);

// Vertices as the application laid them out: stride bytes apart, in flexible vertex format fvf.
struct VertexInput {
  const uint8_t* data = nullptr;
  UINT stride = 0;
  DWORD fvf = 0;
  UINT count = 0;  // number of vertices readable from data; indices beyond it draw nothing
};

// Indices of an indexed draw: 16 or 32 bits each.
struct IndexInput {
  const void* data = nullptr;
  bool is32Bit = false;
  UINT count = 0;  // number of indices readable from data
};

// The fixed-function pipeline: transform, lighting, clipping, viewport mapping, rasterization
// (solid or wireframe), texturing, alpha test, blending and the depth test, all from state.
void DrawIndexedPrimitive(const DeviceState& state, const RenderTarget& target,
                          D3DPRIMITIVETYPE type, const VertexInput& vertices, INT baseVertexIndex,
                          const IndexInput& indices, UINT startIndex, UINT primitiveCount);
void DrawPrimitive(const DeviceState& state, const RenderTarget& target, D3DPRIMITIVETYPE type,
                   const VertexInput& vertices, UINT startVertex, UINT primitiveCount);

// A screen-space textured quad as ID3DXSprite draws it: the source rectangle of texture level 0
// (right and bottom exclusive) mapped by the affine transform (x' = x·m11 + y·m21 + m41,
// y' = x·m12 + y·m22 + m42, where x = u − centreX and y = v − centreY for the texel offset (u, v)
// from the rectangle's top left), at constant depth z, tinted by colour (a multiplier, A8R8G8B8),
// under the current render and sampler states of sampler 0 (alpha blending, alpha test, depth test
// and write, filter and addressing). Unscaled, unrotated quads at whole-pixel positions copy
// texels exactly.
struct SpriteQuad {
  const TextureData* texture = nullptr;
  RECT source{};
  float centreX = 0, centreY = 0;
  float m11 = 1, m12 = 0, m21 = 0, m22 = 1, m41 = 0, m42 = 0;
  float z = 0;
  D3DCOLOR color = 0xFFFFFFFF;
};
void DrawSpriteQuad(const DeviceState& state, const RenderTarget& target, const SpriteQuad& quad);

}  // namespace soft
