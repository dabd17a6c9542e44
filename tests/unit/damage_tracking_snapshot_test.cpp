// SPDX-License-Identifier: MIT
// A frame that starts with the same items as the one before has its damaged rectangles start
// from a snapshot of those items drawn whole. Two devices on one window, one tracking and one
// drawing everything, draw a scene whose beginning stands still (a clear, a depth-writing
// triangle, a blended picture) under a triangle and a sprite that move; in each case something
// happens once that must make the snapshot go (a texture of the beginning rewritten, before
// the frame or while it is pending, a standing item moved, the clear changed, a Reset, tracking
// switched off, the back buffer written). After every Present both back buffers must hold the
// same pixels, and the snapshot must have served the frames around it.
#include <gtest/gtest.h>

#include <d3d9.h>
#include <d3dx9.h>

#include <vector>

#include "soft/soft_device.h"
#include "support/device_fixture.h"
#include "support/device_recovery.h"
#include "support/texture_pattern.h"

namespace devicetest {
namespace {

constexpr int kFrames = 14;
constexpr int kEventFrame = 6;
constexpr int kPictureSide = 64;
constexpr int kSpriteSide = 16;
constexpr DWORD kScreenFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE;

struct ScreenVertex {
  float x, y, z, rhw;
  D3DCOLOR colour;
};

enum class Event {
  kNone,
  kPictureRewritten,         // locked and written between frames
  kPictureRewrittenPending,  // written after the frame drew it, before its Present
  kPictureMoved,
  kStandingTriangleMoved,  // a depth-writing item of the beginning
  kClearChanged,
  kBackBufferWrittenAndPictureMoved,
  kReset,
  kTrackingOffWhilePictureMoves,
};

struct Case {
  const char* name;
  Event event;
};

const Case kCases[] = {
    {"nothing happens", Event::kNone},
    {"the picture's texture is rewritten", Event::kPictureRewritten},
    {"the picture's texture is rewritten while the frame is pending",
     Event::kPictureRewrittenPending},
    {"the picture moves a pixel", Event::kPictureMoved},
    {"the standing triangle moves", Event::kStandingTriangleMoved},
    {"the clear colour changes", Event::kClearChanged},
    {"the back buffer is written in the frame the picture moves",
     Event::kBackBufferWrittenAndPictureMoved},
    {"the device is lost and Reset", Event::kReset},
    {"tracking is off in the frame the picture moves", Event::kTrackingOffWhilePictureMoves},
};

// What a frame of the scene looks like: the standing beginning, changed by the case's event
// from its frame on, and the moving end.
struct Frame {
  int number = 0;
  D3DCOLOR clear = 0xFF102030;
  float pictureX = 100, standingX = 300;
  bool rewriteBefore = false, rewriteLate = false, paint = false, lose = false, untracked = false;
};

Frame PlanFrame(int number, Event event) {
  Frame f;
  f.number = number;
  const bool after = number >= kEventFrame, at = number == kEventFrame;
  switch (event) {
    case Event::kNone:
      break;
    case Event::kPictureRewritten:
      f.rewriteBefore = at;
      break;
    case Event::kPictureRewrittenPending:
      f.rewriteLate = at;
      break;
    case Event::kPictureMoved:
      if (after) f.pictureX += 1;
      break;
    case Event::kStandingTriangleMoved:
      if (after) f.standingX += 5;
      break;
    case Event::kClearChanged:
      if (after) f.clear = 0xFF302010;
      break;
    case Event::kBackBufferWrittenAndPictureMoved:
      f.paint = at;
      if (after) f.pictureX += 1;
      break;
    case Event::kReset:
      f.lose = at;
      break;
    case Event::kTrackingOffWhilePictureMoves:
      f.untracked = at;
      if (after) f.pictureX += 1;
      break;
  }
  return f;
}

IDirect3DTexture9* MakeTexture(IDirect3DDevice9* device, int side) {
  IDirect3DTexture9* texture = nullptr;
  EXPECT_EQ(
      device->CreateTexture(side, side, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr),
      D3D_OK);
  return texture;
}

// Half-transparent texels, so that the picture blends with what lies under it.
void Write(IDirect3DTexture9* texture, int side, uint32_t seed) {
  WritePattern(texture, side, 0x80000000u, seed);
}

class Scene {
 public:
  Scene(IDirect3DDevice9* device, bool tracking) : device_(device), tracking_(tracking) {
    soft::SetDamageTracking(device, tracking);
    EXPECT_EQ(D3DXCreateSprite(device, &sprite_), D3D_OK);
    picture_ = MakeTexture(device, kPictureSide);
    mover_ = MakeTexture(device, kSpriteSide);
    Write(picture_, kPictureSide, 1);
    Write(mover_, kSpriteSide, 2);
  }

  ~Scene() {
    if (picture_ != nullptr) picture_->Release();
    if (mover_ != nullptr) mover_->Release();
    if (sprite_ != nullptr) sprite_->Release();
  }

  // Draws and presents the frame; answers what Present answered.
  HRESULT Draw(const Frame& f, D3DPRESENT_PARAMETERS& parameters) {
    IDirect3DDevice9* d = device_;
    if (f.rewriteBefore) Write(picture_, kPictureSide, 7);
    if (tracking_) soft::SetDamageTracking(d, !f.untracked);
    d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, f.clear, 1.0f, 0);
    d->BeginScene();
    d->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
    Triangle(f.standingX, 80, 0.3f, 0xFF40C080);
    DrawSprite(picture_, f.pictureX, 60, 6.0f);
    // The moving triangle passes behind the standing one, and a little further back each frame:
    // it reads the depth the beginning left, and would fail on its own from the frame before.
    Triangle(200 + 9.0f * f.number, 120, 0.5f + 0.02f * f.number, 0xFFC04040);
    DrawSprite(mover_, 150 + 7.0f * f.number, 300, 2.0f);
    if (f.rewriteLate) Write(picture_, kPictureSide, 9);
    d->EndScene();
    if (f.paint) PaintBackBuffer(d, RECT{0, 0, 500, 300}, 0xFF00FFFF);
    if (f.lose) soft::ForceDeviceLoss(d, 1);
    const HRESULT presented = d->Present(nullptr, nullptr, nullptr, nullptr);
    if (presented == D3DERR_DEVICELOST) devicetest::RecoverWithSprite(device_, sprite_, parameters);
    return presented;
  }

 private:
  void Triangle(float x, float y, float z, D3DCOLOR colour) {
    const ScreenVertex corners[3] = {{x, y, z, 1, colour},
                                     {x + 220, y + 40, z, 1, colour ^ 0x00FF00FF},
                                     {x + 60, y + 260, z, 1, colour ^ 0x0000FFFF}};
    device_->SetFVF(kScreenFvf);
    device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, corners, sizeof(ScreenVertex));
  }

  void DrawSprite(IDirect3DTexture9* texture, float x, float y, float scale) {
    if (sprite_->Begin(D3DXSPRITE_ALPHABLEND) != D3D_OK) return;
    D3DXMATRIX transform;
    const D3DXVECTOR2 scaling(scale, scale), position(x, y);
    D3DXMatrixTransformation2D(&transform, nullptr, 0.0f, &scaling, nullptr, 0.0f, &position);
    sprite_->SetTransform(&transform);
    sprite_->Draw(texture, nullptr, nullptr, nullptr, 0xFFFFFFFF);
    sprite_->End();
  }

  IDirect3DDevice9* device_;
  bool tracking_;
  ID3DXSprite* sprite_ = nullptr;
  IDirect3DTexture9* picture_ = nullptr;
  IDirect3DTexture9* mover_ = nullptr;
};

using DamageTrackingSnapshot = DeviceTest;

TEST_F(DamageTrackingSnapshot, FramesFromTheSnapshotEqualTheWholeRedraw) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    DevicePair devices = CreateDevicePair();
    IDirect3DDevice9* trackedDevice = devices.tracked;
    IDirect3DDevice9* wholeDevice = devices.whole;
    ASSERT_NE(trackedDevice, nullptr);
    ASSERT_NE(wholeDevice, nullptr);
    Scene tracked(trackedDevice, true), whole(wholeDevice, false);
    int fromSnapshotBefore = 0, fromSnapshotAfter = 0;
    for (int number = 1; number <= kFrames; ++number) {
      const Frame f = PlanFrame(number, c.event);
      EXPECT_EQ(tracked.Draw(f, devices.trackedParameters), whole.Draw(f, devices.wholeParameters));
      EXPECT_TRUE(ReadBackBuffer(trackedDevice, D3DLOCK_READONLY).pixels ==
                  ReadBackBuffer(wholeDevice, D3DLOCK_READONLY).pixels)
          << "frame " << number;
      // The clear, the standing triangle and the picture.
      const bool served = soft::ItemsFromSnapshot(trackedDevice) == 3;
      (number < kEventFrame ? fromSnapshotBefore : fromSnapshotAfter) += served;
    }
    // Built after two frames that agree, used until the event and again once it has passed.
    EXPECT_GE(fromSnapshotBefore, kEventFrame - 4);
    EXPECT_GE(fromSnapshotAfter, kFrames - kEventFrame - 4);
  }
}

}  // namespace
}  // namespace devicetest
