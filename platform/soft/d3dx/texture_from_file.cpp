// SPDX-License-Identifier: MIT
// Pictures in memory to textures: D3DXGetImageInfoFromFileInMemory and
// D3DXCreateTextureFromFileInMemory(Ex).
#include <d3dx9tex.h>

#include <algorithm>

#include "soft/d3dx/com_ptr.h"
#include "soft/d3dx/image_info.h"
#include "soft/d3dx/kept_decode.h"
#include "soft/d3dx/picture_decode.h"
#include "soft/d3dx/texture_fill.h"
#include "soft/d3dx/texture_plan.h"

namespace soft::d3dx {
namespace {

const uint8_t* BytesOf(LPCVOID data) {
  return static_cast<const uint8_t*>(data);
}

// Level 0 is the picture resized with the image filter; each further level is the one above
// it resized with the mip filter.
std::vector<Picture> BuildLevels(const Picture& picture, const TexturePlan& plan) {
  std::vector<Picture> levels;
  levels.push_back(
      Resize(picture, static_cast<int>(plan.width), static_cast<int>(plan.height), plan.filter));
  for (UINT level = 1; level < plan.levels; ++level) {
    int width = std::max(1, static_cast<int>(plan.width >> level));
    int height = std::max(1, static_cast<int>(plan.height >> level));
    levels.push_back(Resize(levels.back(), width, height, plan.mipFilter));
  }
  return levels;
}

}  // namespace
}  // namespace soft::d3dx

HRESULT WINAPI D3DXGetImageInfoFromFileInMemory(LPCVOID pSrcData, UINT SrcDataSize,
                                                D3DXIMAGE_INFO* pSrcInfo) {
  using namespace soft::d3dx;
  if (pSrcData == nullptr) return D3DERR_INVALIDCALL;
  // The header is read strictly and the picture decoded in full, so bytes that pass here also
  // make a texture; the decoded picture is kept for the texture that usually follows.
  std::optional<PictureHeader> header = ReadPictureHeader(BytesOf(pSrcData), SrcDataSize);
  if (!header) return D3DXERR_INVALIDDATA;
  std::optional<Picture> picture = DecodePicture(BytesOf(pSrcData), SrcDataSize, *header);
  if (!picture) return D3DXERR_INVALIDDATA;
  if (pSrcInfo != nullptr) *pSrcInfo = ImageInfoOf(*header);
  KeepDecodedPicture(BytesOf(pSrcData), SrcDataSize, std::move(*picture));
  return D3D_OK;
}

HRESULT WINAPI D3DXCreateTextureFromFileInMemoryEx(LPDIRECT3DDEVICE9 pDevice, LPCVOID pSrcData,
                                                   UINT SrcDataSize, UINT Width, UINT Height,
                                                   UINT MipLevels, DWORD Usage, D3DFORMAT Format,
                                                   D3DPOOL Pool, DWORD Filter, DWORD MipFilter,
                                                   D3DCOLOR ColorKey, D3DXIMAGE_INFO* pSrcInfo,
                                                   PALETTEENTRY* /*pPalette: 32-bit textures only*/,
                                                   LPDIRECT3DTEXTURE9* ppTexture) {
  using namespace soft::d3dx;
  if (ppTexture != nullptr) *ppTexture = nullptr;
  if (pDevice == nullptr || pSrcData == nullptr || ppTexture == nullptr) return D3DERR_INVALIDCALL;
  // The header alone says what the texture needs: a request too large for the device is
  // refused before the picture is decoded.
  std::optional<PictureHeader> header = ReadPictureHeader(BytesOf(pSrcData), SrcDataSize);
  if (!header) return D3DXERR_INVALIDDATA;
  D3DXIMAGE_INFO info = ImageInfoOf(*header);

  TexturePlan plan;
  TextureAsk ask{Width, Height, MipLevels, Format, Filter, MipFilter};
  HRESULT hr = PlanTexture(pDevice, info, ask, &plan);
  if (FAILED(hr)) return hr;

  std::optional<Picture> picture = DecodePicture(BytesOf(pSrcData), SrcDataSize, *header);
  if (!picture) return D3DXERR_INVALIDDATA;
  ApplyColourKey(*picture, ColorKey);
  std::vector<Picture> levels = BuildLevels(*picture, plan);
  picture.reset();

  IDirect3DTexture9* created = nullptr;
  hr = pDevice->CreateTexture(plan.width, plan.height, plan.levels, Usage, plan.format, Pool,
                              &created, nullptr);
  if (FAILED(hr)) return hr;
  ComPtr<IDirect3DTexture9> texture(created);
  hr = FillTexture(texture.get(), plan.format, levels);
  if (FAILED(hr)) return hr;

  if (pSrcInfo != nullptr) *pSrcInfo = info;
  *ppTexture = texture.release();
  return D3D_OK;
}

HRESULT WINAPI D3DXCreateTextureFromFileInMemory(LPDIRECT3DDEVICE9 pDevice, LPCVOID pSrcData,
                                                 UINT SrcDataSize, LPDIRECT3DTEXTURE9* ppTexture) {
  return D3DXCreateTextureFromFileInMemoryEx(
      pDevice, pSrcData, SrcDataSize, D3DX_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT, 0, D3DFMT_UNKNOWN,
      D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr, nullptr, ppTexture);
}
