// SPDX-License-Identifier: MIT
// Reset and loss of the software device: what blocks a Reset, what survives it, what it puts
// back, and the states a forced loss goes through.
#include <gtest/gtest.h>

#include <d3d9.h>

#include "support/device_fixture.h"
#include "soft/soft_device.h"

namespace devicetest {
namespace {

using ResetTest = DeviceTest;

// Holds one texture of each pool across a Reset. The first attempt must fail because of the
// default-pool texture; once that is released, the second must succeed with the managed one still
// alive and its contents unchanged.
TEST_F(ResetTest, DefaultPoolResourceBlocksResetManagedSurvives) {
  IDirect3DDevice9* device = CreateEngineDevice();
  ASSERT_NE(device, nullptr);
  IDirect3DTexture9* managed = nullptr;
  IDirect3DTexture9* deviceMemory = nullptr;
  ASSERT_EQ(device->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &managed, nullptr),
            D3D_OK);
  ASSERT_EQ(device->CreateTexture(4, 4, 1, D3DUSAGE_DYNAMIC, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT,
                                  &deviceMemory, nullptr),
            D3D_OK);
  D3DLOCKED_RECT locked{};
  ASSERT_EQ(managed->LockRect(0, &locked, nullptr, 0), D3D_OK);
  // A recognisable value in one texel; with four texels of 4 bytes to a row and no padding, index
  // 5 is column 1 of row 1. The same index is read after the Reset.
  static_cast<uint32_t*>(locked.pBits)[5] = 0xFEEDBEEF;
  ASSERT_EQ(managed->UnlockRect(0), D3D_OK);

  EXPECT_EQ(device->Reset(&parameters_), D3DERR_INVALIDCALL);
  // A failed Reset leaves the device waiting for a successful one.
  EXPECT_EQ(device->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
  EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);

  // A count of 0 confirms that this was the last reference, so nothing in the default pool is left
  // to block the next Reset.
  EXPECT_EQ(deviceMemory->Release(), 0u);
  ASSERT_EQ(device->Reset(&parameters_), D3D_OK);
  EXPECT_EQ(device->TestCooperativeLevel(), D3D_OK);
  ASSERT_EQ(managed->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
  EXPECT_EQ(static_cast<uint32_t*>(locked.pBits)[5], 0xFEEDBEEFu);
  ASSERT_EQ(managed->UnlockRect(0), D3D_OK);
  EXPECT_EQ(managed->Release(), 0u);
}

// Each resource is created, seen to block a Reset and released before the next one, so that each
// refusal has a single cause. The successful Reset at the end shows that none of them left a block
// behind.
TEST_F(ResetTest, EveryKindOfDeviceMemoryBlocksReset) {
  IDirect3DDevice9* device = CreateEngineDevice();
  ASSERT_NE(device, nullptr);
  IDirect3DVertexBuffer9* vertices = nullptr;
  ASSERT_EQ(device->CreateVertexBuffer(16, 0, 0, D3DPOOL_DEFAULT, &vertices, nullptr), D3D_OK);
  EXPECT_EQ(device->Reset(&parameters_), D3DERR_INVALIDCALL);
  EXPECT_EQ(vertices->Release(), 0u);

  // The refused Reset above leaves the device waiting for a successful one; creating resources has
  // to work in that state all the same.
  IDirect3DSurface9* plain = nullptr;
  ASSERT_EQ(
      device->CreateOffscreenPlainSurface(8, 8, D3DFMT_X8R8G8B8, D3DPOOL_DEFAULT, &plain, nullptr),
      D3D_OK);
  EXPECT_EQ(device->Reset(&parameters_), D3DERR_INVALIDCALL);
  EXPECT_EQ(plain->Release(), 0u);

  // So does a reference to the back buffer.
  IDirect3DSurface9* backBuffer = nullptr;
  ASSERT_EQ(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &backBuffer), D3D_OK);
  EXPECT_EQ(device->Reset(&parameters_), D3DERR_INVALIDCALL);
  backBuffer->Release();

  // System-memory resources are no device memory.
  IDirect3DVertexBuffer9* system = nullptr;
  ASSERT_EQ(device->CreateVertexBuffer(16, 0, 0, D3DPOOL_SYSTEMMEM, &system, nullptr), D3D_OK);
  // Succeeds while the system-memory buffer is still held, so it is the pool that decides, not
  // whether a resource is alive.
  EXPECT_EQ(device->Reset(&parameters_), D3D_OK);
  EXPECT_EQ(system->Release(), 0u);
}

// Moves one or more states of each kind away from their defaults, resets, and reads them back. A
// new kind of state in the device should be changed before the Reset and checked after it here.
TEST_F(ResetTest, ResetPutsEveryStateBackAndUnbinds) {
  IDirect3DDevice9* device = CreateEngineDevice();
  ASSERT_NE(device, nullptr);
  DWORD lighting = 0;
  ASSERT_EQ(device->GetRenderState(D3DRS_LIGHTING, &lighting), D3D_OK);
  // Flips whatever the default is instead of assuming it, so the value is sure to differ before
  // the Reset and the comparison with it means something.
  ASSERT_EQ(device->SetRenderState(D3DRS_LIGHTING, !lighting), D3D_OK);
  ASSERT_EQ(device->SetRenderState(D3DRS_FILLMODE, D3DFILL_WIREFRAME), D3D_OK);
  ASSERT_EQ(device->LightEnable(0, TRUE), D3D_OK);
  D3DMATRIX scaled{};
  // A 2 on the diagonal tells this matrix from the identity by _11 alone: 2 if the Reset left it,
  // 1 if it was put back.
  scaled._11 = scaled._22 = scaled._33 = 2;
  scaled._44 = 1;
  ASSERT_EQ(device->SetTransform(D3DTS_VIEW, &scaled), D3D_OK);
  ASSERT_EQ(device->SetTransform(D3DTS_TEXTURE0, &scaled), D3D_OK);
  const D3DVIEWPORT9 viewport{10, 20, 100, 50, 0.0f, 1.0f};
  ASSERT_EQ(device->SetViewport(&viewport), D3D_OK);
  IDirect3DTexture9* texture = nullptr;
  ASSERT_EQ(device->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr),
            D3D_OK);
  ASSERT_EQ(device->SetTexture(0, texture), D3D_OK);
  // Left open on purpose: in Direct3D 9 a second BeginScene inside a scene fails, so the one after
  // the Reset can succeed just when the Reset closed this scene.
  ASSERT_EQ(device->BeginScene(), D3D_OK);

  ASSERT_EQ(device->Reset(&parameters_), D3D_OK);

  DWORD value = 0;
  ASSERT_EQ(device->GetRenderState(D3DRS_LIGHTING, &value), D3D_OK);
  EXPECT_EQ(value, lighting);
  ASSERT_EQ(device->GetRenderState(D3DRS_FILLMODE, &value), D3D_OK);
  EXPECT_EQ(value, static_cast<DWORD>(D3DFILL_SOLID));
  ASSERT_EQ(device->GetRenderState(D3DRS_ZENABLE, &value), D3D_OK);
  EXPECT_EQ(value, static_cast<DWORD>(D3DZB_TRUE));  // the automatic depth buffer
  D3DLIGHT9 light{};
  // In Direct3D 9, enabling a light that was not set creates one with default values. Light 0
  // therefore existed before the Reset, and the refusal shows that its definition is gone, not
  // merely switched off.
  EXPECT_EQ(device->GetLight(0, &light), D3DERR_INVALIDCALL);
  D3DMATRIX m{};
  ASSERT_EQ(device->GetTransform(D3DTS_VIEW, &m), D3D_OK);
  EXPECT_EQ(m._11, 1.0f);
  ASSERT_EQ(device->GetTransform(D3DTS_TEXTURE0, &m), D3D_OK);
  EXPECT_EQ(m._11, 1.0f);
  D3DVIEWPORT9 now{};
  ASSERT_EQ(device->GetViewport(&now), D3D_OK);
  EXPECT_EQ(now.X, 0u);
  EXPECT_EQ(now.Width, 1000u);
  EXPECT_EQ(now.Height, 504u);
  IDirect3DBaseTexture9* bound = nullptr;
  ASSERT_EQ(device->GetTexture(0, &bound), D3D_OK);
  EXPECT_EQ(bound, nullptr);
  // Looks at the state the device draws from as well, since GetTexture alone would not show a
  // pointer left behind there.
  EXPECT_EQ(soft::StateOf(device)->textures[0], nullptr);
  EXPECT_EQ(device->BeginScene(), D3D_OK);  // the scene ended with the Reset
  EXPECT_EQ(device->EndScene(), D3D_OK);
  EXPECT_EQ(texture->Release(), 0u);  // the binding's reference went with the Reset
}

TEST_F(ResetTest, NewSizeFromTheParameters) {
  IDirect3DDevice9* device = CreateEngineDevice();
  ASSERT_NE(device, nullptr);
  // A copy, so that parameters_ keeps the full size for the window and the last Reset below.
  D3DPRESENT_PARAMETERS smaller = parameters_;
  smaller.BackBufferWidth = 640;
  smaller.BackBufferHeight = 360;
  ASSERT_EQ(device->Reset(&smaller), D3D_OK);
  EXPECT_EQ(ReadBackBuffer(device).width, 640);
  D3DVIEWPORT9 viewport{};
  ASSERT_EQ(device->GetViewport(&viewport), D3D_OK);
  EXPECT_EQ(viewport.Width, 640u);
  EXPECT_EQ(viewport.Height, 360u);
  ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFFFF0000, 1.0f, 0),
            D3D_OK);
  ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
  // Shown stretched over the whole window.
  EXPECT_EQ(ReadWindow(window_).At(990, 500), 0x00FF0000u);

  // Zero sizes mean the client area again, written back.
  D3DPRESENT_PARAMETERS client = parameters_;
  client.BackBufferWidth = 0;
  client.BackBufferHeight = 0;
  ASSERT_EQ(device->Reset(&client), D3D_OK);
  EXPECT_EQ(client.BackBufferWidth, 1000u);
  EXPECT_EQ(client.BackBufferHeight, 504u);
  EXPECT_EQ(soft::TargetOf(device).width, 1000);

  D3DPRESENT_PARAMETERS invalid = parameters_;
  // Multisampling is refused, and so is a null pointer. Both failed attempts leave the device
  // waiting, and the valid Reset that follows shows it can still recover.
  invalid.MultiSampleType = D3DMULTISAMPLE_2_SAMPLES;
  EXPECT_EQ(device->Reset(&invalid), D3DERR_INVALIDCALL);
  EXPECT_EQ(device->Reset(nullptr), D3DERR_INVALIDCALL);
  EXPECT_EQ(device->Reset(&parameters_), D3D_OK);
}

// The calls of a recovery loop and what each answers while a forced loss runs its course.
struct Step {
  enum Call { kPresent, kTest, kReset } call;
  HRESULT expected;
};

TEST_F(ResetTest, ForcedLossRunsThroughLostAndNotReset) {
  IDirect3DDevice9* device = CreateEngineDevice();
  ASSERT_NE(device, nullptr);
  // The 2 is the number of presentations the loss lasts.
  soft::ForceDeviceLoss(device, 2);
  // Just Present counts the loss down; the tests and the early Reset in between do not. After the
  // second Present the test's answer turns from "lost" to "not reset", and from then on a Reset is
  // accepted. Present itself keeps answering "lost" in both stages, so a caller has to use
  // TestCooperativeLevel to learn when to reset.
  const Step steps[] = {
      {Step::kTest, D3DERR_DEVICELOST},
      {Step::kPresent, D3DERR_DEVICELOST},
      {Step::kReset, D3DERR_DEVICELOST},
      {Step::kTest, D3DERR_DEVICELOST},
      {Step::kPresent, D3DERR_DEVICELOST},
      {Step::kTest, D3DERR_DEVICENOTRESET},
      {Step::kPresent, D3DERR_DEVICELOST},
      {Step::kTest, D3DERR_DEVICENOTRESET},
      {Step::kReset, D3D_OK},
      {Step::kTest, D3D_OK},
      {Step::kPresent, D3D_OK},
  };
  int index = 0;
  for (const Step& step : steps) {
    HRESULT result = D3D_OK;
    switch (step.call) {
      case Step::kPresent:
        result = device->Present(nullptr, nullptr, nullptr, nullptr);
        break;
      case Step::kTest:
        result = device->TestCooperativeLevel();
        break;
      case Step::kReset:
        result = device->Reset(&parameters_);
        break;
    }
    EXPECT_EQ(result, step.expected) << "step " << index;
    ++index;
  }
}

// The lower end of the count: with no presentation to wait for, the "lost" stage is skipped and
// the first Reset already succeeds.
TEST_F(ResetTest, ForcedLossOfNoPresentationsWaitsForResetAtOnce) {
  IDirect3DDevice9* device = CreateEngineDevice();
  ASSERT_NE(device, nullptr);
  soft::ForceDeviceLoss(device, 0);
  EXPECT_EQ(device->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
  EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
  EXPECT_EQ(device->Reset(&parameters_), D3D_OK);
  EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
}

TEST_F(ResetTest, DrawingStillWorksWhileLost) {
  IDirect3DDevice9* device = CreateEngineDevice();
  ASSERT_NE(device, nullptr);
  // One presentation would be needed to move the loss on, and none is made, so the device stays
  // lost through all the calls below.
  soft::ForceDeviceLoss(device, 1);
  EXPECT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF00FF00, 1.0f, 0), D3D_OK);
  EXPECT_EQ(device->BeginScene(), D3D_OK);
  EXPECT_EQ(device->EndScene(), D3D_OK);
  // Success codes alone could hide a skipped clear, so the pixel itself is read; the alpha byte is
  // part of the comparison because this is the back buffer, not the window.
  EXPECT_EQ(ReadBackBuffer(device).At(0, 0), 0xFF00FF00u);
}

}  // namespace
}  // namespace devicetest
