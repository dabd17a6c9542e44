// SPDX-License-Identifier: MIT
// ID3DXFont: a font description and a glyph cache in default-pool device memory, given up at
// OnLostDevice and made again at OnResetDevice. No text is drawn: the program never queues
// any, so DrawTextA measures nothing, draws nothing and answers 0.
#include <d3dx9core.h>

#include <new>

#include "com/com_object.h"
#include "soft/d3dx/com_ptr.h"
#include "soft/soft_device.h"

namespace soft::d3dx {
namespace {

constexpr UINT kGlyphCacheSide = 256;
constexpr UINT kMaxWeight = 1000;

class Font final : public com::ComObject<ID3DXFont, IID_ID3DXFont> {
 public:
  Font(IDirect3DDevice9* device, const D3DXFONT_DESCA& desc) : device_(Share(device)), desc_(desc) {
    desc_.FaceName[LF_FACESIZE - 1] = '\0';
  }

  HRESULT CreateGlyphCache() {
    if (glyphs_) return D3D_OK;
    IDirect3DTexture9* texture = nullptr;
    HRESULT hr = device_->CreateTexture(kGlyphCacheSide, kGlyphCacheSide, 1, 0, D3DFMT_A8R8G8B8,
                                        D3DPOOL_DEFAULT, &texture, nullptr);
    if (FAILED(hr)) return hr;
    glyphs_.reset(texture);
    return D3D_OK;
  }

  HRESULT STDMETHODCALLTYPE GetDevice(LPDIRECT3DDEVICE9* device) override {
    if (device == nullptr) return D3DERR_INVALIDCALL;
    device_->AddRef();
    *device = device_.get();
    return D3D_OK;
  }

  HRESULT STDMETHODCALLTYPE GetDescA(D3DXFONT_DESCA* desc) override {
    if (desc == nullptr) return D3DERR_INVALIDCALL;
    *desc = desc_;
    return D3D_OK;
  }

  INT STDMETHODCALLTYPE DrawTextA(LPD3DXSPRITE, LPCSTR, INT, LPRECT, DWORD, D3DCOLOR) override {
    return 0;
  }

  HRESULT STDMETHODCALLTYPE OnLostDevice() override {
    Journal(device_.get(), "ID3DXFont::OnLostDevice");
    glyphs_.reset();
    return D3D_OK;
  }

  HRESULT STDMETHODCALLTYPE OnResetDevice() override {
    Journal(device_.get(), "ID3DXFont::OnResetDevice");
    return CreateGlyphCache();
  }

 private:
  ComPtr<IDirect3DDevice9> device_;
  ComPtr<IDirect3DTexture9> glyphs_;
  D3DXFONT_DESCA desc_;
};

// GDI's rules for a font request: a height of 0 asks for the default height and a negative
// one for a character height, both fine; weights run from 0 (any) to 1000.
bool DescriptionFits(const D3DXFONT_DESCA& desc) {
  return desc.Weight <= kMaxWeight;
}

}  // namespace
}  // namespace soft::d3dx

HRESULT WINAPI D3DXCreateFontIndirectA(LPDIRECT3DDEVICE9 pDevice, CONST D3DXFONT_DESCA* pDesc,
                                       LPD3DXFONT* ppFont) {
  using soft::d3dx::Font;
  if (ppFont != nullptr) *ppFont = nullptr;
  if (pDevice == nullptr || pDesc == nullptr || ppFont == nullptr ||
      !soft::d3dx::DescriptionFits(*pDesc))
    return D3DERR_INVALIDCALL;
  auto* font = new (std::nothrow) Font(pDevice, *pDesc);
  if (font == nullptr) return E_OUTOFMEMORY;
  HRESULT hr = font->CreateGlyphCache();
  if (FAILED(hr)) {
    font->Release();
    return hr;
  }
  *ppFont = font;
  return D3D_OK;
}
