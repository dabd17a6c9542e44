// SPDX-License-Identifier: MIT
// Pictures from any bytes through D3DX: what holds for every answer, success or failure.
#include <d3dx9.h>

#include <iterator>

#include "engine/engine.h"
#include "entries/entries.h"
#include "entries/rule.h"

namespace fuzzentries {
namespace {

// The first limit is for the sides the image reader may report, the second for the sides of a
// texture that was made, so a valid picture can be larger than its texture.
constexpr UINT kLargestSide = 16384;
constexpr UINT kLargestTexture = 8192;

// The request, read from the last bytes of the input.
struct Request {
  UINT width = D3DX_DEFAULT, height = D3DX_DEFAULT, mipLevels = D3DX_DEFAULT;
  DWORD usage = 0;
  D3DFORMAT format = D3DFMT_UNKNOWN;
  D3DPOOL pool = D3DPOOL_MANAGED;
  DWORD filter = D3DX_DEFAULT, mipFilter = D3DX_DEFAULT;
  D3DCOLOR colourKey = 0;
};

// Lowest byte first: the bytes 34 12 give 0x1234. A count above 4 would push the high bytes out of
// the result.
uint32_t Le(const uint8_t* bytes, int count) {
  uint32_t value = 0;
  for (int i = count - 1; i >= 0; --i) value = (value << 8) | bytes[i];
  return value;
}

// The top four 16-bit values stand for D3DX's special sizes, so mutations reach them.
UINT SideOf(uint32_t raw) {
  constexpr uint32_t kSpecial = 0xFFFC;
  // Keeps the distance from the top: 0xFFFF becomes 0xFFFFFFFF, which is D3DX_DEFAULT, and 0xFFFD
  // becomes 0xFFFFFFFD, D3DX_FROM_FILE. 0xFFFB stays 65531.
  return raw >= kSpecial ? 0xFFFFFFFFu - (0xFFFFu - raw) : raw;
}

UINT LevelsOf(uint32_t raw) {
  if (raw == 0xFF) return D3DX_DEFAULT;
  if (raw == 0xFE) return D3DX_FROM_FILE;
  return raw;
}

// Reads exactly r[0] to r[19], so a new field must also raise kTextureRequestBytes. Reordering the
// tables changes what stored inputs ask for.
Request ReadRequest(const uint8_t* r) {
  static constexpr D3DFORMAT kFormats[] = {
      D3DFMT_UNKNOWN, D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_R5G6B5, D3DFMT_A1R5G5B5,
      D3DFMT_L8,      D3DFMT_A8,       D3DFMT_P8,       D3DFMT_DXT1,   D3DFMT_FROM_FILE,
  };
  static constexpr DWORD kUsages[] = {0, D3DUSAGE_DYNAMIC, D3DUSAGE_AUTOGENMIPMAP,
                                      D3DUSAGE_RENDERTARGET};
  static constexpr D3DPOOL kPools[] = {D3DPOOL_MANAGED, D3DPOOL_DEFAULT, D3DPOOL_SYSTEMMEM,
                                       D3DPOOL_SCRATCH};
  Request request;
  request.width = SideOf(Le(r, 2));
  request.height = SideOf(Le(r + 2, 2));
  request.mipLevels = LevelsOf(r[4]);
  request.format = kFormats[r[5] % std::size(kFormats)];
  request.usage = kUsages[r[6] % std::size(kUsages)];
  request.pool = kPools[r[7] % std::size(kPools)];
  request.filter = Le(r + 8, 4);
  request.mipFilter = Le(r + 12, 4);
  request.colourKey = Le(r + 16, 4);
  return request;
}

// A failure code outside this list breaks the rule in FeedTexture.
bool IsDocumentedFailure(HRESULT hr) {
  return hr == D3DERR_INVALIDCALL || hr == D3DERR_NOTAVAILABLE || hr == D3DERR_OUTOFVIDEOMEMORY ||
         hr == D3DXERR_INVALIDDATA || hr == E_OUTOFMEMORY;
}

// A texture that was made has the size the device can hold and goes with its last reference.
void CheckTexture(IDirect3DTexture9* texture) {
  FUZZ_RULE(texture != nullptr);
  D3DSURFACE_DESC top{};
  FUZZ_RULE(texture->GetLevelDesc(0, &top) == D3D_OK);
  FUZZ_RULE(top.Width >= 1 && top.Width <= kLargestTexture);
  FUZZ_RULE(top.Height >= 1 && top.Height <= kLargestTexture);
  FUZZ_RULE(texture->GetLevelCount() >= 1);
  // Release returns the references left, so zero shows that the caller held the only one.
  FUZZ_RULE(texture->Release() == 0);
}

}  // namespace

void FeedImageInfo(const uint8_t* data, size_t size) {
  D3DXIMAGE_INFO info{};
  const HRESULT hr = D3DXGetImageInfoFromFileInMemory(data, static_cast<UINT>(size), &info);
  // Null data may fail with any code; other input only with D3DXERR_INVALIDDATA.
  FUZZ_RULE(hr == D3D_OK || hr == D3DXERR_INVALIDDATA || (data == nullptr && FAILED(hr)));
  // The fields of info are checked only after a success.
  if (hr != D3D_OK) return;
  FUZZ_RULE(info.Width >= 1 && info.Width <= kLargestSide);
  FUZZ_RULE(info.Height >= 1 && info.Height <= kLargestSide);
  FUZZ_RULE(info.Depth == 1 && info.MipLevels == 1);
}

void FeedTexture(const uint8_t* data, size_t size) {
  PrepareEngine();
  if (size < kTextureRequestBytes) return;
  // The picture comes first and the request last, so a plain picture file with 20 bytes appended
  // is a valid input. An input of exactly 20 bytes asks for a texture from an empty picture.
  const size_t pictureSize = size - kTextureRequestBytes;
  const Request ask = ReadRequest(data + pictureSize);
  IDirect3DTexture9* texture = nullptr;
  D3DXIMAGE_INFO info{};
  const HRESULT hr = D3DXCreateTextureFromFileInMemoryEx(
      engine::Engine().device, data, static_cast<UINT>(pictureSize), ask.width, ask.height,
      ask.mipLevels, ask.usage, ask.format, ask.pool, ask.filter, ask.mipFilter, ask.colourKey,
      &info, nullptr, &texture);
  if (FAILED(hr)) {
    FUZZ_RULE(IsDocumentedFailure(hr));
    // A failed call must leave the pointer null, or a texture would leak.
    FUZZ_RULE(texture == nullptr);
    // Bytes the image reader accepts make a texture: they are never refused as bad data.
    if (hr == D3DXERR_INVALIDDATA) {
      D3DXIMAGE_INFO read{};
      // Both calls get the same bytes, without the request, so their verdicts can be compared.
      FUZZ_RULE(D3DXGetImageInfoFromFileInMemory(data, static_cast<UINT>(pictureSize), &read) ==
                D3DXERR_INVALIDDATA);
    }
    return;
  }
  FUZZ_RULE(info.Width >= 1 && info.Height >= 1);
  // Also releases the texture, so nothing is left for the next input.
  CheckTexture(texture);
}

}  // namespace fuzzentries
