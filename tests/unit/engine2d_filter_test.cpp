// SPDX-License-Identifier: MIT
// Sprites are filtered linearly whatever the batcher's Begin chooses: a batcher that picks a
// wider filter (as some implementations pick anisotropic) stands in front of the software
// device's, and the filters are read back through the device whenever a batch is flushed.
#include <d3dx9.h>

#include <vector>

#include "engine2d/sprite_lookup.h"
#include "support/engine2d_fixture.h"

namespace engine2dtest {
namespace {

struct Filters {
  DWORD minification = 0;
  DWORD magnification = 0;
};

// Hands every call to the real batcher; Begin then widens the filters, Flush notes them.
class WideFilterSprite : public ID3DXSprite {
 public:
  WideFilterSprite(ID3DXSprite* inner, IDirect3DDevice9* device) : inner_(inner), device_(device) {}
  ~WideFilterSprite() override = default;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override {
    return inner_->QueryInterface(riid, object);
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE GetDevice(LPDIRECT3DDEVICE9* device) override {
    return inner_->GetDevice(device);
  }
  HRESULT STDMETHODCALLTYPE GetTransform(D3DXMATRIX* transform) override {
    return inner_->GetTransform(transform);
  }
  HRESULT STDMETHODCALLTYPE SetTransform(CONST D3DXMATRIX* transform) override {
    return inner_->SetTransform(transform);
  }
  HRESULT STDMETHODCALLTYPE Begin(DWORD flags) override {
    const HRESULT result = inner_->Begin(flags);
    device_->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_ANISOTROPIC);
    device_->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_ANISOTROPIC);
    return result;
  }
  HRESULT STDMETHODCALLTYPE Draw(LPDIRECT3DTEXTURE9 texture, CONST RECT* source,
                                 CONST D3DXVECTOR3* centre, CONST D3DXVECTOR3* position,
                                 D3DCOLOR color) override {
    return inner_->Draw(texture, source, centre, position, color);
  }
  HRESULT STDMETHODCALLTYPE Flush() override {
    Filters filters;
    device_->GetSamplerState(0, D3DSAMP_MINFILTER, &filters.minification);
    device_->GetSamplerState(0, D3DSAMP_MAGFILTER, &filters.magnification);
    seen.push_back(filters);
    return inner_->Flush();
  }
  HRESULT STDMETHODCALLTYPE End() override { return inner_->End(); }
  HRESULT STDMETHODCALLTYPE OnLostDevice() override { return inner_->OnLostDevice(); }
  HRESULT STDMETHODCALLTYPE OnResetDevice() override { return inner_->OnResetDevice(); }

  std::vector<Filters> seen;

 private:
  ID3DXSprite* inner_;
  IDirect3DDevice9* device_;
};

using SpriteFilterTest = Engine2dTest;

TEST_F(SpriteFilterTest, EveryFlushedRequestIsFilteredLinearlyAfterBegin) {
  const engine::Handle sprite = Load(Picture(4, 4, Solid(Argb(255, 200, 40, 40))).Png());
  engine::Sprite* record = engine2d::FindSprite(sprite);
  ASSERT_NE(record, nullptr);
  ID3DXSprite* real = record->batcher;
  WideFilterSprite wide(real, Device());
  record->batcher = &wide;
  engine2d::DrawSprite(sprite, 10, 10);
  engine2d::DrawSprite(sprite, 30, 10);
  const auto frame = DrawFrame();
  record->batcher = real;

  EXPECT_EQ(frame.At(11, 11), 0xC82828u);  // and the sprites were drawn
  ASSERT_EQ(wide.seen.size(), 2u);
  for (const Filters& filters : wide.seen) {
    EXPECT_EQ(filters.minification, static_cast<DWORD>(D3DTEXF_LINEAR));
    EXPECT_EQ(filters.magnification, static_cast<DWORD>(D3DTEXF_LINEAR));
  }
}

}  // namespace
}  // namespace engine2dtest
