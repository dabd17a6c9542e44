// SPDX-License-Identifier: MIT
// A texture written while the frame that reads it is still deferred must reach the draws of
// that frame with its old texels: the device draws what it deferred before the write lands.
// Each frame draws a triangle under texture A, one under texture B and two sprites of texture S
// (or the sprites alone, with no texture bound), then rewrites one texture before Present. The
// tracking device's back buffer must equal that of a device drawing at once, in every frame: the
// textures of a frame are noted afresh after the one before, when the same ones are bound again.
#include <gtest/gtest.h>

#include <d3d9.h>
#include <d3dx9.h>

#include "soft/soft_device.h"
#include "support/device_fixture.h"
#include "support/texture_pattern.h"

namespace devicetest {
namespace {

constexpr int kFrames = 3;
constexpr int kSide = 8;
constexpr DWORD kTexturedFvf = D3DFVF_XYZRHW | D3DFVF_TEX1;

struct TexturedVertex {
  float x, y, z, rhw, u, v;
};

enum class Rewritten { kFirstBound, kSecondBound, kSprites };

struct Case {
  const char* name;
  Rewritten which;
  bool triangles;
};

const Case kCases[] = {
    {"the first triangle's texture, bound before another one", Rewritten::kFirstBound, true},
    {"the second triangle's texture", Rewritten::kSecondBound, true},
    {"the sprites' texture", Rewritten::kSprites, true},
    {"the texture of sprites alone, the last one noted in the frame before", Rewritten::kSprites,
     false},
};

void Write(IDirect3DTexture9* texture, uint32_t seed) {
  WritePattern(texture, kSide, 0xFF000000u, seed);
}

class Scene {
 public:
  Scene(IDirect3DDevice9* device, bool tracking) : device_(device) {
    soft::SetDamageTracking(device, tracking);
    EXPECT_EQ(D3DXCreateSprite(device, &sprite_), D3D_OK);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(device->CreateTexture(kSide, kSide, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED,
                                      &textures_[i], nullptr),
                D3D_OK);
      if (textures_[i] != nullptr) Write(textures_[i], static_cast<uint32_t>(i + 1));
    }
  }

  ~Scene() {
    device_->SetTexture(0, nullptr);
    for (IDirect3DTexture9* t : textures_)
      if (t != nullptr) t->Release();
    if (sprite_ != nullptr) sprite_->Release();
  }

  bool Ready() const { return sprite_ != nullptr && textures_[2] != nullptr; }

  void Draw(int frame, const Case& c) {
    IDirect3DDevice9* d = device_;
    d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF102030, 1.0f, 0);
    d->BeginScene();
    d->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
    d->SetRenderState(D3DRS_LIGHTING, FALSE);
    d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    d->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    d->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
    d->SetTexture(0, nullptr);
    if (c.triangles) {
      d->SetTexture(0, textures_[0]);
      Triangle(40);
      d->SetTexture(0, textures_[1]);
      Triangle(300);
    }
    for (float x : {600.0f, 700.0f}) DrawSprite(x);
    Write(textures_[static_cast<int>(c.which)], static_cast<uint32_t>(10 + frame));
    d->EndScene();
    d->Present(nullptr, nullptr, nullptr, nullptr);
  }

 private:
  void Triangle(float x) {
    const TexturedVertex corners[3] = {
        {x, 60, 0.5f, 1, 0, 0}, {x + 200, 80, 0.5f, 1, 1, 0}, {x + 40, 300, 0.5f, 1, 0, 1}};
    device_->SetFVF(kTexturedFvf);
    device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, corners, sizeof(TexturedVertex));
  }

  void DrawSprite(float x) {
    if (sprite_->Begin(0) != D3D_OK) return;
    D3DXMATRIX transform;
    const D3DXVECTOR2 scaling(8.0f, 8.0f), position(x, 320);
    D3DXMatrixTransformation2D(&transform, nullptr, 0.0f, &scaling, nullptr, 0.0f, &position);
    sprite_->SetTransform(&transform);
    sprite_->Draw(textures_[2], nullptr, nullptr, nullptr, 0xFFFFFFFF);
    sprite_->End();
  }

  IDirect3DDevice9* device_;
  ID3DXSprite* sprite_ = nullptr;
  IDirect3DTexture9* textures_[3] = {};
};

using DamageTrackingPending = DeviceTest;

TEST_F(DamageTrackingPending, ATextureWrittenWhileItsFrameIsDeferredShowsItsOldTexels) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    DevicePair devices = CreateDevicePair();
    IDirect3DDevice9* trackedDevice = devices.tracked;
    IDirect3DDevice9* wholeDevice = devices.whole;
    ASSERT_NE(trackedDevice, nullptr);
    ASSERT_NE(wholeDevice, nullptr);
    Scene tracked(trackedDevice, true), whole(wholeDevice, false);
    ASSERT_TRUE(tracked.Ready() && whole.Ready());
    for (int frame = 1; frame <= kFrames; ++frame) {
      tracked.Draw(frame, c);
      whole.Draw(frame, c);
      EXPECT_TRUE(ReadBackBuffer(trackedDevice, D3DLOCK_READONLY).pixels ==
                  ReadBackBuffer(wholeDevice, D3DLOCK_READONLY).pixels)
          << "frame " << frame;
    }
  }
}

}  // namespace
}  // namespace devicetest
