// SPDX-License-Identifier: MIT
// The damage-tracking device records each draw with a snapshot of the states it runs under and
// takes the one before again when nothing was set in between, or when what was set holds the
// values it held. Each case draws a lit, textured triangle, sets one kind of state so that the
// second triangle must look different, and draws it; a device that missed the change would draw the
// second triangle under the first one's states. Both frames are checked against a device that
// draws at once (tracking off), and the two triangles must differ where they do in that one.
#include <gtest/gtest.h>

#include <d3d9.h>

#include <cstring>
#include <functional>

#include "soft/soft_device.h"
#include "support/device_fixture.h"

namespace devicetest {
namespace {

constexpr DWORD kLitFvf = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_TEX1;
constexpr int kFrames = 3;
// The two triangles' left corners, in clip space: one in each half of the window.
constexpr float kFirstX = -0.9f, kSecondX = 0.1f;

struct LitVertex {
  float x, y, z, nx, ny, nz;
  D3DCOLOR colour;
  float u, v;
};

// Four texels, magnified over the triangles: filtering and addressing show.
IDirect3DTexture9* MakeTexture(IDirect3DDevice9* device) {
  IDirect3DTexture9* texture = nullptr;
  EXPECT_EQ(device->CreateTexture(2, 2, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr),
            D3D_OK);
  D3DLOCKED_RECT locked{};
  if (texture == nullptr || FAILED(texture->LockRect(0, &locked, nullptr, 0))) return texture;
  const uint32_t texels[2][2] = {{0xFFFF0000, 0xFF00FF00}, {0xFF0000FF, 0xFFFFFFFF}};
  for (int y = 0; y < 2; ++y)
    std::memcpy(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch, texels[y],
                sizeof texels[y]);
  texture->UnlockRect(0);
  return texture;
}

D3DLIGHT9 WhiteLight() {
  D3DLIGHT9 light{};
  light.Type = D3DLIGHT_DIRECTIONAL;
  light.Diffuse = {1, 1, 1, 1};
  light.Direction = {0, 0, 1};
  return light;
}

D3DMATERIAL9 Material(float red) {
  D3DMATERIAL9 material{};
  material.Diffuse = {red, 0.5f, 0.25f, 1};
  material.Ambient = {0.1f, 0.1f, 0.1f, 1};
  return material;
}

// Every state the cases touch, at the value the first triangle is drawn with.
void SetUpStates(IDirect3DDevice9* d) {
  D3DMATRIX identity{};
  for (int i = 0; i < 4; ++i) identity.m[i][i] = 1;
  for (D3DTRANSFORMSTATETYPE t : {D3DTS_WORLD, D3DTS_VIEW, D3DTS_PROJECTION})
    d->SetTransform(t, &identity);
  D3DVIEWPORT9 viewport{0, 0, kWindowWidth, kWindowHeight, 0, 1};
  d->SetViewport(&viewport);
  d->SetRenderState(D3DRS_LIGHTING, TRUE);
  d->SetRenderState(D3DRS_COLORVERTEX, FALSE);  // the material's colours, not the vertices'
  d->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
  d->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  d->SetRenderState(D3DRS_COLORWRITEENABLE, 0xF);
  const D3DLIGHT9 light = WhiteLight();
  d->SetLight(0, &light);
  d->LightEnable(0, TRUE);
  const D3DMATERIAL9 material = Material(1.0f);
  d->SetMaterial(&material);
  d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  d->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  d->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
  d->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
  d->SetFVF(kLitFvf);
}

struct Case {
  const char* name;
  std::function<void(IDirect3DDevice9*)> change;
};

const Case kCases[] = {
    {"a render state", [](IDirect3DDevice9* d) { d->SetRenderState(D3DRS_COLORWRITEENABLE, 0x1); }},
    {"a texture stage state",
     [](IDirect3DDevice9* d) { d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2); }},
    {"a sampler state",
     [](IDirect3DDevice9* d) { d->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR); }},
    {"the world transform",
     [](IDirect3DDevice9* d) {
       D3DMATRIX moved{};
       for (int i = 0; i < 4; ++i) moved.m[i][i] = 1;
       moved.m[3][1] = -0.3f;
       d->SetTransform(D3DTS_WORLD, &moved);
     }},
    {"the viewport",
     [](IDirect3DDevice9* d) {
       D3DVIEWPORT9 viewport{0, 0, kWindowWidth, kWindowHeight / 2, 0, 1};
       d->SetViewport(&viewport);
     }},
    {"the material",
     [](IDirect3DDevice9* d) {
       const D3DMATERIAL9 material = Material(0.0f);
       d->SetMaterial(&material);
     }},
    {"a light",
     [](IDirect3DDevice9* d) {
       D3DLIGHT9 light = WhiteLight();
       light.Diffuse = {0, 1, 0, 1};
       d->SetLight(0, &light);
     }},
    {"a light switched off", [](IDirect3DDevice9* d) { d->LightEnable(0, FALSE); }},
    {"lighting switched off",
     [](IDirect3DDevice9* d) { d->SetRenderState(D3DRS_LIGHTING, FALSE); }},
    {"more states set than the device lists",
     [](IDirect3DDevice9* d) {
       for (int i = 0; i < 100; ++i) d->SetRenderState(D3DRS_LIGHTING, TRUE);
       d->SetRenderState(D3DRS_COLORWRITEENABLE, 0x4);
     }},
    {"a render state set and set back",
     [](IDirect3DDevice9* d) {
       d->SetRenderState(D3DRS_LIGHTING, FALSE);
       d->SetRenderState(D3DRS_LIGHTING, TRUE);
       d->SetRenderState(D3DRS_COLORWRITEENABLE, 0x2);
     }},
};

void DrawTriangle(IDirect3DDevice9* d, float left) {
  const LitVertex corners[3] = {{left, -0.5f, 0.5f, 0, 0, -1, 0xFF3080C0, 0, 1},
                                {left + 0.7f, -0.4f, 0.5f, 0, 0, -1, 0xFFC08030, 1, 1},
                                {left + 0.2f, 0.6f, 0.5f, 0, 0, -1, 0xFF80C030, 0, 0}};
  d->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, corners, sizeof(LitVertex));
}

void DrawFrame(IDirect3DDevice9* d, const Case& c) {
  d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF101010, 1.0f, 0);
  d->BeginScene();
  SetUpStates(d);
  DrawTriangle(d, kFirstX);
  c.change(d);
  DrawTriangle(d, kSecondX);
  d->EndScene();
  d->Present(nullptr, nullptr, nullptr, nullptr);
}

// Whether the right half differs from the left half moved onto it.
bool HalvesDiffer(const Pixels& p) {
  const int shift = static_cast<int>((kSecondX - kFirstX) / 2 * kWindowWidth);
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x + shift < p.width; ++x)
      if (p.At(x, y) != p.At(x + shift, y)) return true;
  return false;
}

using DamageTrackingStates = DeviceTest;

TEST_F(DamageTrackingStates, ADrawAfterAStateChangeRunsUnderTheNewState) {
  D3DPRESENT_PARAMETERS parameters = EngineParameters(window_);
  parameters.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    D3DPRESENT_PARAMETERS trackedParameters = parameters, wholeParameters = parameters;
    IDirect3DDevice9* tracked = CreateDevice(trackedParameters);
    IDirect3DDevice9* whole = CreateDevice(wholeParameters);
    ASSERT_NE(tracked, nullptr);
    ASSERT_NE(whole, nullptr);
    soft::SetDamageTracking(tracked, true);
    soft::SetDamageTracking(whole, false);
    IDirect3DTexture9* trackedTexture = MakeTexture(tracked);
    IDirect3DTexture9* wholeTexture = MakeTexture(whole);
    tracked->SetTexture(0, trackedTexture);
    whole->SetTexture(0, wholeTexture);
    for (int frame = 1; frame <= kFrames; ++frame) {
      DrawFrame(tracked, c);
      DrawFrame(whole, c);
      const Pixels expected = ReadBackBuffer(whole, D3DLOCK_READONLY);
      ASSERT_TRUE(HalvesDiffer(expected)) << "the change shows in no pixel";
      EXPECT_TRUE(ReadBackBuffer(tracked, D3DLOCK_READONLY).pixels == expected.pixels)
          << "frame " << frame;
    }
    for (IDirect3DDevice9* d : {tracked, whole}) d->SetTexture(0, nullptr);
    for (IDirect3DTexture9* t : {trackedTexture, wholeTexture})
      if (t != nullptr) t->Release();
  }
}

}  // namespace
}  // namespace devicetest
