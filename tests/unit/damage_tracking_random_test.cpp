// SPDX-License-Identifier: MIT
// Randomised scenes on two devices sharing one window, one redrawing only what changed and one
// drawing everything: sprites moved, added and removed, textures and vertex buffers locked and
// changed (also between a draw that reads them and the Present), render states and viewports
// changed, partial clears, a back buffer written by hand, device loss and Reset in between.
// Beside those, one input at a time of what the comparison of two frames reads is toggled while
// everything else of its item stays (Tweak): a sampler state, the index bytes, the count of
// primitives, a clear's colour or depth, and each field of a quad drawn straight through the
// device, all nine of its geometry floats among them. A comparison that left any of them out
// would keep stale pixels. After every Present both back buffers must hold the same pixels.
#include <gtest/gtest.h>

#include <d3d9.h>
#include <d3dx9.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "soft/soft_device.h"
#include "support/device_fixture.h"
#include "support/device_recovery.h"

namespace devicetest {
namespace {

// One seeded generator feeds NextPlan, which edits a standing sprite list and returns a FramePlan.
// The test gives that same plan to two Side objects, each owning its own sprite object, textures
// and buffers on its own device, so the two differ only in the tracking switch. Side::Draw carries
// out the plan in a fixed order: resource changes, viewport, clear, states, cube, triangle,
// sprites, late texture write, hand painting, Present. Sprites, render states and resource
// contents carry over between frames, so a frame's picture depends on the plans before it.
constexpr int kFrames = 400;
constexpr int kTextures = 4;
constexpr int kTextureSide = 32;
constexpr DWORD kScreenFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE;
constexpr DWORD kWorldFvf = D3DFVF_XYZ | D3DFVF_DIFFUSE;

// Field order and size must match kScreenFvf, because sizeof(ScreenVertex) is passed as the
// stride. With XYZRHW the positions are already in pixels and skip the transforms; WorldVertex
// goes through them.
struct ScreenVertex {
  float x, y, z, rhw;
  D3DCOLOR colour;
};
struct WorldVertex {
  float x, y, z;
  D3DCOLOR colour;
};

struct SpriteSpec {
  int texture = 0;
  float x = 0, y = 0, z = 0, scale = 1, angle = 0;
  D3DCOLOR colour = 0xFFFFFFFF;
  // 0: the batch's blend; otherwise one of kOwnBlends, flushed on its own (as a program that
  // blends each sprite its own way does), so that sprites of one frame differ in their states.
  int blend = 0;
};

struct Blend {
  DWORD source, destination;
};
constexpr Blend kOwnBlends[] = {{D3DBLEND_ONE, D3DBLEND_ONE},
                                {D3DBLEND_INVSRCCOLOR, D3DBLEND_INVSRCALPHA},
                                {D3DBLEND_SRCALPHA, D3DBLEND_ONE}};
constexpr int kOwnBlendCount = static_cast<int>(sizeof kOwnBlends / sizeof kOwnBlends[0]);

// The inputs toggled one at a time; kQuadField is one of the quad fields below.
enum class Tweak {
  kNone,
  kSamplerFilter,
  kIndexWinding,
  kPrimitiveCount,
  kClearColour,
  kClearDepth,
  kQuadField,
};
constexpr int kTweakKinds = 7;

// Quads drawn straight through the device, each over a backing quad (the middle one over the
// cube too), in front of it or, at kFarZ, behind it, magnified so that the filter and every
// subtexel of their placement shows.
constexpr int kQuads = 3;
constexpr float kQuadScale = 2.5f;
constexpr int kQuadSpacing = 320;  // the middle one over the cube
constexpr float kFarZ = 0.95f;
constexpr float kBackingZ = 0.5f;
constexpr D3DCOLOR kClearColours[] = {0xFF101020, 0xFF102010};
constexpr float kClearDepths[] = {1.0f, 0.9f};

// Each field of a quad, and what toggling it adds to (or, for the source rectangle and the
// colour, puts in place of) its standing value.
enum QuadField {
  kCentreX,
  kCentreY,
  kM11,
  kM12,
  kM21,
  kM22,
  kM41,
  kM42,
  kZ,
  kColour,
  kSource,
  kQuadFieldCount,
};

// What one frame does, drawn from the random stream once and then done on both devices.
struct FramePlan {
  int clear = 0;  // 0 everything, 1 a rectangle, 2 none
  D3DRECT clearRect{};
  bool ownViewport = false;
  D3DVIEWPORT9 viewport{};
  std::vector<std::pair<D3DRENDERSTATETYPE, DWORD>> states;
  std::vector<SpriteSpec> sprites;
  bool triangle = false;
  ScreenVertex corners[3]{};
  bool cube = false;
  float cubeAngle = 0;
  int lockTexture = -1;      // changed before the frame's drawing…
  int lateLockTexture = -1;  // …or after the sprites that read it were drawn
  RECT lockRect{};
  uint32_t lockColour = 0;
  bool changeVertices = false;
  D3DCOLOR vertexColour = 0;
  bool paintBackBuffer = false;
  RECT paintRect{};
  bool lose = false;
  Tweak tweak = Tweak::kNone;
  int quad = 0;       // kQuadField: which quad…
  int quadField = 0;  // …and which of its fields
};

// The inputs a tweak toggles, standing from frame to frame.
struct Toggles {
  bool inputs[kTweakKinds] = {};  // by Tweak; the quads' fields beside
  bool quadFields[kQuads][kQuadFieldCount] = {};

  bool operator[](Tweak tweak) const { return inputs[static_cast<int>(tweak)]; }
  void Apply(const FramePlan& plan) {
    bool& input = plan.tweak == Tweak::kQuadField ? quadFields[plan.quad][plan.quadField]
                                                  : inputs[static_cast<int>(plan.tweak)];
    input = !input;
  }
};

// Both ends are included, and low must not exceed high.
int Uniform(std::mt19937& random, int low, int high) {
  return std::uniform_int_distribution<int>(low, high)(random);
}

// The draw lies in [0, 1), so p = 0 never succeeds and p = 1 always does.
bool Chance(std::mt19937& random, double p) {
  return std::uniform_real_distribution<double>(0, 1)(random) < p;
}

// The rectangle is never empty and stays inside width by height, both of which must be at least 2.
// For width 32, left is at most 30 and right then 31 or 32. The braces fix the order of the draws
// from left to right, which keeps the random stream repeatable.
RECT RandomRect(std::mt19937& random, int width, int height) {
  const int left = Uniform(random, 0, width - 2), top = Uniform(random, 0, height - 2);
  return RECT{left, top, Uniform(random, left + 1, width), Uniform(random, top + 1, height)};
}

SpriteSpec RandomSprite(std::mt19937& random) {
  SpriteSpec s;
  s.texture = Uniform(random, 0, kTextures - 1);
  s.x = static_cast<float>(Uniform(random, -40, kWindowWidth));
  s.y = static_cast<float>(Uniform(random, -40, kWindowHeight));
  s.z = Uniform(random, 0, 10) / 10.0f;
  if (Chance(random, 0.3)) s.scale = Uniform(random, 5, 30) / 10.0f;
  if (Chance(random, 0.2)) s.angle = Uniform(random, 0, 628) / 100.0f;
  if (Chance(random, 0.3)) s.x += 0.5f;
  s.colour = Chance(random, 0.7) ? 0xFFFFFFFF : static_cast<D3DCOLOR>(random());
  if (Chance(random, 0.3)) s.blend = Uniform(random, 1, kOwnBlendCount);
  return s;
}

// The last frame again with one input toggled and nothing else changed, so that nothing but
// that input can make its pixels differ.
FramePlan TweakedPlan(std::mt19937& random, const FramePlan& last) {
  FramePlan plan = last;
  // Every quad field as often as each of the other inputs.
  const int pick = Uniform(random, 1, kTweakKinds - 2 + kQuadFieldCount);
  plan.tweak = static_cast<Tweak>(std::min(pick, kTweakKinds - 1));
  plan.quad = Uniform(random, 0, kQuads - 1);
  plan.quadField = pick - (kTweakKinds - 1);
  plan.lockTexture = plan.lateLockTexture = -1;
  plan.changeVertices = plan.paintBackBuffer = plan.lose = false;
  return plan;
}

// Moves, adds and removes sprites of the standing list, then makes the rest of the frame; or
// toggles one input of the last frame's.
FramePlan NextPlan(std::mt19937& random, std::vector<SpriteSpec>& sprites, const FramePlan& last) {
  if (Chance(random, 0.5)) return TweakedPlan(random, last);
  FramePlan plan;
  for (SpriteSpec& s : sprites)
    if (Chance(random, 0.2)) {
      s.x += static_cast<float>(Uniform(random, -6, 6));
      s.y += static_cast<float>(Uniform(random, -6, 6));
    }
  if (sprites.size() < 40 && Chance(random, 0.4)) sprites.push_back(RandomSprite(random));
  if (!sprites.empty() && Chance(random, 0.3))
    sprites.erase(sprites.begin() + Uniform(random, 0, static_cast<int>(sprites.size()) - 1));
  if (!sprites.empty() && Chance(random, 0.1)) std::swap(sprites.front(), sprites.back());
  plan.sprites = sprites;

  plan.clear = Chance(random, 0.85) ? 0 : Uniform(random, 1, 2);
  const RECT c = RandomRect(random, kWindowWidth, kWindowHeight);
  plan.clearRect = D3DRECT{c.left, c.top, c.right, c.bottom};
  if (Chance(random, 0.15)) {
    const RECT v = RandomRect(random, kWindowWidth, kWindowHeight);
    plan.ownViewport = true;
    plan.viewport = D3DVIEWPORT9{static_cast<DWORD>(v.left),
                                 static_cast<DWORD>(v.top),
                                 static_cast<DWORD>(v.right - v.left),
                                 static_cast<DWORD>(v.bottom - v.top),
                                 0.0f,
                                 1.0f};
  }
  if (Chance(random, 0.2)) plan.states.push_back({D3DRS_ALPHATESTENABLE, Chance(random, 0.5)});
  if (Chance(random, 0.2))
    plan.states.push_back({D3DRS_ALPHAREF, static_cast<DWORD>(Uniform(random, 0, 255))});
  if (Chance(random, 0.1)) plan.states.push_back({D3DRS_ZENABLE, Chance(random, 0.5)});
  if (Chance(random, 0.1))
    plan.states.push_back({D3DRS_COLORWRITEENABLE, static_cast<DWORD>(Uniform(random, 1, 15))});
  if (Chance(random, 0.1))
    plan.states.push_back(
        {D3DRS_FILLMODE, Chance(random, 0.5) ? D3DFILL_WIREFRAME : D3DFILL_SOLID});
  plan.triangle = Chance(random, 0.5);
  for (ScreenVertex& v : plan.corners) {
    v = ScreenVertex{static_cast<float>(Uniform(random, -50, kWindowWidth + 50)) + 0.25f,
                     static_cast<float>(Uniform(random, -50, kWindowHeight + 50)), 0.5f, 1.0f,
                     static_cast<D3DCOLOR>(random())};
  }
  plan.cube = Chance(random, 0.7);
  plan.cubeAngle = static_cast<float>(Uniform(random, 0, 20)) * 0.05f;
  if (Chance(random, 0.1)) plan.lockTexture = Uniform(random, 0, kTextures - 1);
  if (Chance(random, 0.1)) plan.lateLockTexture = Uniform(random, 0, kTextures - 1);
  plan.lockRect = RandomRect(random, kTextureSide, kTextureSide);
  plan.lockColour = static_cast<uint32_t>(random());
  plan.changeVertices = Chance(random, 0.1);
  plan.vertexColour = static_cast<D3DCOLOR>(random());
  plan.paintBackBuffer = Chance(random, 0.03);
  plan.paintRect = RandomRect(random, kWindowWidth, kWindowHeight);
  plan.lose = Chance(random, 0.03);
  return plan;
}

// A null rect fills the whole texture, which must be kTextureSide square.
void Fill(IDirect3DTexture9* texture, const RECT* rect, uint32_t colour) {
  D3DLOCKED_RECT locked{};
  ASSERT_EQ(texture->LockRect(0, &locked, rect, 0), D3D_OK);
  const RECT whole{0, 0, kTextureSide, kTextureSide};
  const RECT& r = rect != nullptr ? *rect : whole;
  for (LONG y = 0; y < r.bottom - r.top; ++y) {
    // pBits points at the locked rectangle's corner, so rows count from 0 there. Pitch is in
    // bytes, hence the step on a byte pointer.
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch);
    // x alters only green and blue, y only alpha. At x = 1, y = 1 the colour is XORed with
    // 0x07000305, so neighbouring texels differ and a shifted or stale region shows.
    for (LONG x = 0; x < r.right - r.left; ++x)
      row[x] = colour ^ static_cast<uint32_t>(x * 0x0305u + y * 0x07000000u);
  }
  texture->UnlockRect(0);
}

// One device with everything the scenes draw with.
class Side {
 public:
  Side(IDirect3DDevice9* device, bool tracking) : device_(device) {
    soft::SetDamageTracking(device, tracking);
    EXPECT_EQ(D3DXCreateSprite(device, &sprite_), D3D_OK);
    for (int i = 0; i < kTextures; ++i) {
      IDirect3DTexture9* texture = nullptr;
      EXPECT_EQ(device->CreateTexture(kTextureSide, kTextureSide, 1, 0, D3DFMT_A8R8G8B8,
                                      D3DPOOL_MANAGED, &texture, nullptr),
                D3D_OK);
      Fill(texture, nullptr, 0x80402010u * static_cast<uint32_t>(i + 1) | 0x20000000u);
      textures_.push_back(texture);
    }
    EXPECT_EQ(device->CreateVertexBuffer(8 * sizeof(WorldVertex), 0, kWorldFvf, D3DPOOL_MANAGED,
                                         &vertices_, nullptr),
              D3D_OK);
    EXPECT_EQ(device->CreateIndexBuffer(36 * sizeof(uint16_t), 0, D3DFMT_INDEX16, D3DPOOL_MANAGED,
                                        &indices_, nullptr),
              D3D_OK);
    WriteCube(0xFF20C040);
    WriteIndices(false);
  }

  ~Side() {
    device_->SetStreamSource(0, nullptr, 0, 0);  // bound buffers would hold the device
    device_->SetIndices(nullptr);
    for (IDirect3DTexture9* texture : textures_) texture->Release();
    if (vertices_ != nullptr) vertices_->Release();
    if (indices_ != nullptr) indices_->Release();
    if (sprite_ != nullptr) sprite_->Release();
  }

  void WriteCube(D3DCOLOR colour) {
    WorldVertex* v = nullptr;
    ASSERT_EQ(vertices_->Lock(0, 0, reinterpret_cast<void**>(&v), 0), D3D_OK);
    for (int i = 0; i < 8; ++i) {
      // Bits 0, 1 and 2 of the index choose the sign of x, y and z, so vertex 5 is (1, -1, 1). The
      // index list in the constructor relies on this numbering.
      v[i] = WorldVertex{(i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f,
                         colour ^ static_cast<D3DCOLOR>(i * 0x202020)};
    }
    vertices_->Unlock();
  }

  // The cube's faces, wound so that the front ones show or, reversed, the back ones; the same
  // vertices either way.
  void WriteIndices(bool reversed) {
    uint16_t* index = nullptr;
    ASSERT_EQ(indices_->Lock(0, 0, reinterpret_cast<void**>(&index), 0), D3D_OK);
    const uint16_t faces[36] = {0, 1, 2, 2, 1, 3, 4, 6, 5, 5, 6, 7, 0, 4, 1, 1, 4, 5,
                                2, 3, 6, 6, 3, 7, 0, 2, 4, 4, 2, 6, 1, 5, 3, 3, 5, 7};
    std::copy(std::begin(faces), std::end(faces), index);
    if (reversed)
      for (int i = 0; i < 36; i += 3) std::swap(index[i + 1], index[i + 2]);
    indices_->Unlock();
  }

  // The frame's drawing and its Present; answers what Present answered.
  HRESULT Draw(const FramePlan& plan, D3DPRESENT_PARAMETERS& parameters) {
    IDirect3DDevice9* d = device_;
    toggles_.Apply(plan);
    if (plan.lockTexture >= 0) Fill(textures_[plan.lockTexture], &plan.lockRect, plan.lockColour);
    if (plan.changeVertices) WriteCube(plan.vertexColour);
    if (plan.tweak == Tweak::kIndexWinding) WriteIndices(toggles_[Tweak::kIndexWinding]);
    const D3DVIEWPORT9 whole{0, 0, kWindowWidth, kWindowHeight, 0.0f, 1.0f};
    d->SetViewport(plan.ownViewport ? &plan.viewport : &whole);
    if (plan.clear == 0)
      d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER,
               kClearColours[toggles_[Tweak::kClearColour]],
               kClearDepths[toggles_[Tweak::kClearDepth]], 0);
    if (plan.clear == 1) d->Clear(1, &plan.clearRect, D3DCLEAR_TARGET, 0xFF602010, 1.0f, 0);
    d->BeginScene();
    for (const auto& [state, value] : plan.states) d->SetRenderState(state, value);
    DrawCube(plan);
    if (plan.triangle) {
      d->SetFVF(kScreenFvf);
      d->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, plan.corners, sizeof(ScreenVertex));
    }
    DrawQuads();
    DrawSprites(plan);
    if (plan.lateLockTexture >= 0)
      Fill(textures_[plan.lateLockTexture], &plan.lockRect, ~plan.lockColour);
    d->EndScene();
    if (plan.paintBackBuffer) PaintBackBuffer(d, plan.paintRect, 0xFF00FFFF);
    if (plan.lose) soft::ForceDeviceLoss(d, 1);
    const HRESULT presented = d->Present(nullptr, nullptr, nullptr, nullptr);
    if (presented == D3DERR_DEVICELOST) devicetest::RecoverWithSprite(device_, sprite_, parameters);
    return presented;
  }

 private:
  void DrawCube(const FramePlan& plan) {
    if (!plan.cube) return;
    D3DXMATRIX world, view, projection;
    D3DXMatrixRotationYawPitchRoll(&world, plan.cubeAngle, plan.cubeAngle * 0.5f, 0.0f);
    const D3DXVECTOR3 eye(0, 0, -5), at(0, 0, 0), up(0, 1, 0);
    D3DXMatrixLookAtLH(&view, &eye, &at, &up);
    D3DXMatrixPerspectiveFovLH(&projection, 0.8f, 1000.0f / 504.0f, 1.0f, 100.0f);
    device_->SetTransform(D3DTS_WORLD, &world);
    device_->SetTransform(D3DTS_VIEW, &view);
    device_->SetTransform(D3DTS_PROJECTION, &projection);
    device_->SetRenderState(D3DRS_LIGHTING, FALSE);
    device_->SetFVF(kWorldFvf);
    device_->SetStreamSource(0, vertices_, 0, sizeof(WorldVertex));
    device_->SetIndices(indices_);
    // The last two triangles reach no vertex the others do not: the same vertices either way.
    device_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 8, 0,
                                  toggles_[Tweak::kPrimitiveCount] ? 10 : 12);
  }

  // Each field toggled between two values that give other pixels where the quad lies, mostly
  // within the same bounds: a quarter pixel or a fiftieth of its size, a colour, the other half
  // of the texture, in front of the cube or behind it.
  soft::SpriteQuad Quad(int i) const {
    const bool* on = toggles_.quadFields[i];
    soft::SpriteQuad q;
    q.texture = soft::DataOf(textures_[i % kTextures]);
    q.source = on[kSource] ? RECT{16, 0, 32, 32} : RECT{0, 0, 16, 32};
    q.centreX = on[kCentreX] ? 0.25f : 0.0f;
    q.centreY = on[kCentreY] ? 0.25f : 0.0f;
    q.m11 = kQuadScale + (on[kM11] ? 0.03f : 0.0f);
    q.m12 = on[kM12] ? 0.03f : 0.0f;
    q.m21 = on[kM21] ? 0.03f : 0.0f;
    q.m22 = kQuadScale + (on[kM22] ? 0.03f : 0.0f);
    q.m41 = static_cast<float>(kWindowWidth / 2 - 20 + (i - 1) * kQuadSpacing) +
            (on[kM41] ? 0.25f : 0.0f);
    q.m42 = static_cast<float>(kWindowHeight / 2 - 40) + (on[kM42] ? 0.25f : 0.0f);
    q.z = on[kZ] ? kFarZ : 0.1f;
    q.color = on[kColour] ? 0xFFFF8040 : 0xFFFFFFFF;
    return q;
  }

  soft::SpriteQuad Backing(int i) const {
    soft::SpriteQuad q;
    q.texture = soft::DataOf(textures_[(i + 1) % kTextures]);
    q.source = RECT{0, 0, 32, 32};
    q.m11 = q.m22 = kQuadScale;
    q.m41 = static_cast<float>(kWindowWidth / 2 - 40 + (i - 1) * kQuadSpacing);
    q.m42 = static_cast<float>(kWindowHeight / 2 - 40);
    q.z = kBackingZ;
    return q;
  }

  // Under states of their own: every texel written, the depth test, so that z shows, and the
  // filter the toggle says; no texture bound, so that the one the last frame's sprites left bound
  // does not tell their states apart.
  void DrawQuads() {
    device_->SetTexture(0, nullptr);
    device_->SetRenderState(D3DRS_ZENABLE, TRUE);
    device_->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
    device_->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    device_->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
    device_->SetRenderState(D3DRS_COLORWRITEENABLE, 0xF);
    const DWORD filter = toggles_[Tweak::kSamplerFilter] ? D3DTEXF_POINT : D3DTEXF_LINEAR;
    device_->SetSamplerState(0, D3DSAMP_MAGFILTER, filter);
    device_->SetSamplerState(0, D3DSAMP_MINFILTER, filter);
    // Each behind a backing of its own, which it hides at its near depth and not at kFarZ.
    soft::SpriteQuad quads[2 * kQuads];
    for (int i = 0; i < kQuads; ++i) {
      quads[2 * i] = Backing(i);
      quads[2 * i + 1] = Quad(i);
    }
    soft::DrawSprites(device_, quads, 2 * kQuads);
  }

  void DrawSprites(const FramePlan& plan) {
    if (sprite_->Begin(D3DXSPRITE_ALPHABLEND) != D3D_OK) return;
    for (const SpriteSpec& s : plan.sprites) {
      D3DXMATRIX transform;
      const D3DXVECTOR2 scaling(s.scale, s.scale), centre(16, 16), position(s.x, s.y);
      D3DXMatrixTransformation2D(&transform, nullptr, 0.0f, &scaling, &centre, s.angle, &position);
      sprite_->SetTransform(&transform);
      const D3DXVECTOR3 origin(0, 0, s.z);
      if (s.blend != 0) {
        sprite_->Flush();
        device_->SetRenderState(D3DRS_SRCBLEND, kOwnBlends[s.blend - 1].source);
        device_->SetRenderState(D3DRS_DESTBLEND, kOwnBlends[s.blend - 1].destination);
      }
      sprite_->Draw(textures_[s.texture], nullptr, nullptr, &origin, s.colour);
      if (s.blend != 0) {
        sprite_->Flush();
        device_->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        device_->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
      }
    }
    sprite_->End();
  }

  IDirect3DDevice9* device_;
  ID3DXSprite* sprite_ = nullptr;
  std::vector<IDirect3DTexture9*> textures_;
  IDirect3DVertexBuffer9* vertices_ = nullptr;
  IDirect3DIndexBuffer9* indices_ = nullptr;
  Toggles toggles_;
};

using DamageTrackingRandom = DeviceTest;

TEST_F(DamageTrackingRandom, EveryFrameEqualsTheWholeRedraw) {
  DevicePair devices = CreateDevicePair();
  IDirect3DDevice9* trackedDevice = devices.tracked;
  IDirect3DDevice9* wholeDevice = devices.whole;
  ASSERT_NE(trackedDevice, nullptr);
  ASSERT_NE(wholeDevice, nullptr);
  {
    Side tracked(trackedDevice, true), whole(wholeDevice, false);
    std::mt19937 random(20261218);
    std::vector<SpriteSpec> sprites;
    FramePlan plan;
    int differing = 0, firstDiffering = 0, partial = 0;
    for (int frame = 1; frame <= kFrames; ++frame) {
      plan = NextPlan(random, sprites, plan);
      EXPECT_EQ(tracked.Draw(plan, devices.trackedParameters),
                whole.Draw(plan, devices.wholeParameters));
      if (ReadBackBuffer(trackedDevice, D3DLOCK_READONLY).pixels !=
              ReadBackBuffer(wholeDevice, D3DLOCK_READONLY).pixels &&
          differing++ == 0)
        firstDiffering = frame;
      partial += soft::RedrawnArea(trackedDevice) < int64_t{kWindowWidth} * kWindowHeight;
    }
    EXPECT_EQ(differing, 0) << "the first of them: frame " << firstDiffering;
    EXPECT_GT(partial, kFrames / 4);  // the scenes did exercise the tracking
  }
}

}  // namespace
}  // namespace devicetest
