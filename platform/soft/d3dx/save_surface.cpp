// SPDX-License-Identifier: MIT
// D3DXSaveSurfaceToFileInMemory: a surface (or a rectangle of it) encoded as PNG (our own fast
// writer) or BMP (SDL). A8R8G8B8 keeps its alpha (RGBA PNG); X8R8G8B8 is written as colour only.
#include <SDL.h>

#include <d3dx9tex.h>

#include <cstring>
#include <memory>

#include "soft/d3dx/buffer.h"
#include "soft/d3dx/memory_stream.h"
#include "soft/d3dx/png_encoder.h"

namespace soft::d3dx {
namespace {

// Encodes a 32-bit surface, or a rectangle of it, into a caller-owned buffer.
// D3DXSaveSurfaceToFileInMemory checks its arguments, then takes one of two paths: EncodePngOf
// runs the encoder directly over the locked pixels, while CopyPixels first copies them into an SDL
// surface for EncodeBmp. Both paths fill the same byte vector, which MakeBuffer turns into the
// result.
struct SurfaceFree {
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFree>;

// Right and bottom are exclusive, so a surface 64 wide accepts right = 64. Empty and inverted
// rectangles are refused. The casts to unsigned cannot wrap, because left >= 0 and left < right
// already make right positive, and likewise for bottom.
bool RectInside(const RECT& rect, const D3DSURFACE_DESC& desc) {
  return rect.left >= 0 && rect.top >= 0 && rect.left < rect.right && rect.top < rect.bottom &&
         static_cast<UINT>(rect.right) <= desc.Width &&
         static_cast<UINT>(rect.bottom) <= desc.Height;
}

// The surface's pixels inside rect, copied into an SDL surface of the matching layout.
SurfacePtr CopyPixels(IDirect3DSurface9* surface, D3DFORMAT format, const RECT& rect) {
  int width = rect.right - rect.left, height = rect.bottom - rect.top;
  Uint32 layout = format == D3DFMT_A8R8G8B8 ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_RGB888;
  SurfacePtr copy(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, layout));
  if (!copy) return nullptr;
  D3DLOCKED_RECT locked{};
  if (FAILED(surface->LockRect(&locked, &rect, D3DLOCK_READONLY))) return nullptr;
  const auto* from = static_cast<const uint8_t*>(locked.pBits);
  auto* to = static_cast<uint8_t*>(copy->pixels);
  // Rows are copied one by one because the two pitches may differ and either may exceed width × 4.
  // Locking with rect makes pBits point at the rectangle's top-left pixel, so no offset is added
  // here.
  for (int y = 0; y < height; ++y)
    std::memcpy(to + static_cast<ptrdiff_t>(y) * copy->pitch,
                from + static_cast<ptrdiff_t>(y) * locked.Pitch,
                static_cast<size_t>(width) * sizeof(uint32_t));
  surface->UnlockRect();
  return copy;
}

bool EncodeBmp(SDL_Surface* pixels, std::vector<uint8_t>& bytes) {
  SDL_RWops* stream = OpenMemoryWriter(bytes);
  if (stream == nullptr) return false;
  // The last argument, 0, tells SDL not to close the stream, so the close below is the only one,
  // whether or not the save succeeded.
  const int result = SDL_SaveBMP_RW(pixels, stream, 0);
  SDL_RWclose(stream);
  return result == 0 && !bytes.empty();
}

bool EncodePngOf(IDirect3DSurface9* surface, D3DFORMAT format, const RECT& rect,
                 std::vector<uint8_t>& bytes) {
  D3DLOCKED_RECT locked{};
  if (FAILED(surface->LockRect(&locked, &rect, D3DLOCK_READONLY))) return false;
  // Reads straight from the locked memory, so the unlock has to wait until encoding is done.
  EncodePng(static_cast<const uint8_t*>(locked.pBits), locked.Pitch, rect.right - rect.left,
            rect.bottom - rect.top, format == D3DFMT_A8R8G8B8, bytes);
  surface->UnlockRect();
  return true;
}

}  // namespace
}  // namespace soft::d3dx

HRESULT WINAPI D3DXSaveSurfaceToFileInMemory(LPD3DXBUFFER* ppDestBuf,
                                             D3DXIMAGE_FILEFORMAT DestFormat,
                                             LPDIRECT3DSURFACE9 pSrcSurface,
                                             CONST PALETTEENTRY* /*pSrcPalette: no palettes*/,
                                             CONST RECT* pSrcRect) {
  using namespace soft::d3dx;
  if (ppDestBuf == nullptr || pSrcSurface == nullptr) return D3DERR_INVALIDCALL;
  *ppDestBuf = nullptr;
  // The result pointer is already null here, so a refusal below leaves the caller nothing to
  // release.
  if (DestFormat != D3DXIFF_PNG && DestFormat != D3DXIFF_BMP) return D3DERR_INVALIDCALL;
  D3DSURFACE_DESC desc{};
  if (FAILED(pSrcSurface->GetDesc(&desc))) return D3DERR_INVALIDCALL;
  // Both formats take four bytes a pixel, which the row copy and the encoder's input depend on.
  if (desc.Format != D3DFMT_A8R8G8B8 && desc.Format != D3DFMT_X8R8G8B8) return D3DERR_INVALIDCALL;
  RECT whole{0, 0, static_cast<LONG>(desc.Width), static_cast<LONG>(desc.Height)};
  RECT rect = pSrcRect != nullptr ? *pSrcRect : whole;
  // Both paths get width and height by subtracting the rectangle's sides, so it must be known to
  // be non-empty and inside the surface first.
  if (!RectInside(rect, desc)) return D3DERR_INVALIDCALL;

  std::vector<uint8_t> bytes;
  if (DestFormat == D3DXIFF_PNG) {
    if (!EncodePngOf(pSrcSurface, desc.Format, rect, bytes)) return D3DERR_INVALIDCALL;
    return MakeBuffer(std::move(bytes), ppDestBuf);
  }
  SurfacePtr pixels = CopyPixels(pSrcSurface, desc.Format, rect);
  // A failed SDL allocation and a failed lock both arrive here as null and share one error code,
  // while a failed encoding gives E_FAIL.
  if (!pixels) return D3DERR_INVALIDCALL;
  if (!EncodeBmp(pixels.get(), bytes)) return E_FAIL;
  return MakeBuffer(std::move(bytes), ppDestBuf);
}
