// SPDX-License-Identifier: MIT
#include "soft/d3dx/image_info.h"

namespace soft::d3dx {
namespace {

// Maps an already parsed picture header to the Direct3D format and image record reported for it.
// ImageInfoOf fills the record and takes its format from FileFormatOf, which settles JPEG itself
// and hands BMP and PNG to rules of their own. Pixel data is not looked at, so the answer is only
// as good as the header's layout and depth. FormatHasAlpha stands apart: it classifies texture
// formats, not files.
constexpr int kPaletteBits = 8;
constexpr int kShortColourBits = 16;
constexpr int kColourBits = 24;

D3DFORMAT BmpFormat(const PictureHeader& header) {
  bool alpha = LayoutHasAlpha(header.layout);
  // Shallower palettes share the 8-bit format, so a 4-bit BMP reports P8 as well.
  if (header.bitsPerPixel <= kPaletteBits) return D3DFMT_P8;
  if (header.bitsPerPixel == kShortColourBits) return alpha ? D3DFMT_A1R5G5B5 : D3DFMT_X1R5G5B5;
  if (header.bitsPerPixel == kColourBits) return D3DFMT_R8G8B8;
  // The layout decides here, not the depth: 32 bits per pixel alone does not mean the fourth byte
  // is alpha.
  return alpha ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8;
}

D3DFORMAT PngFormat(const PictureHeader& header) {
  switch (header.layout) {
    case PixelLayout::kGrey:
      return header.bitsPerPixel > kPaletteBits ? D3DFMT_L16 : D3DFMT_L8;
    case PixelLayout::kGreyAlpha:
      return D3DFMT_A8L8;
    case PixelLayout::kPalette:
    // P8 says nothing about palette alpha, and FormatHasAlpha answers false for it, so a caller
    // who needs to know must ask the layout.
    case PixelLayout::kPaletteAlpha:
      return D3DFMT_P8;
    case PixelLayout::kRgb:
      return D3DFMT_R8G8B8;
    // Direct3D 9 has no three-channel format with 16 bits each, so RGB takes the four-channel one
    // too, and FormatHasAlpha then answers true.
    case PixelLayout::kRgb16:
    case PixelLayout::kRgba16:
      return D3DFMT_A16B16G16R16;
    default:
      return D3DFMT_A8R8G8B8;
  }
}

}  // namespace

D3DFORMAT FileFormatOf(const PictureHeader& header) {
  switch (header.file) {
    case PictureFile::kBmp:
      return BmpFormat(header);
    case PictureFile::kJpeg:
      return header.layout == PixelLayout::kGrey ? D3DFMT_L8 : D3DFMT_X8R8G8B8;
    case PictureFile::kPng:
      return PngFormat(header);
  }
  return D3DFMT_UNKNOWN;
}

D3DXIMAGE_INFO ImageInfoOf(const PictureHeader& header) {
  D3DXIMAGE_INFO info{};
  info.Width = static_cast<UINT>(header.width);
  info.Height = static_cast<UINT>(header.height);
  info.Depth = 1;
  info.MipLevels = 1;
  info.Format = FileFormatOf(header);
  info.ResourceType = D3DRTYPE_TEXTURE;
  switch (header.file) {
    case PictureFile::kBmp:
      info.ImageFileFormat = D3DXIFF_BMP;
      break;
    case PictureFile::kJpeg:
      info.ImageFileFormat = D3DXIFF_JPG;
      break;
    case PictureFile::kPng:
      info.ImageFileFormat = D3DXIFF_PNG;
      break;
  }
  return info;
}

bool FormatHasAlpha(D3DFORMAT format) {
  // Formats not listed, P8 and DXT1 among them, count as having no alpha.
  switch (format) {
    case D3DFMT_A8R8G8B8:
    case D3DFMT_A1R5G5B5:
    case D3DFMT_A4R4G4B4:
    case D3DFMT_A8:
    case D3DFMT_A8R3G3B2:
    case D3DFMT_A2B10G10R10:
    case D3DFMT_A8B8G8R8:
    case D3DFMT_A2R10G10B10:
    case D3DFMT_A16B16G16R16:
    case D3DFMT_A8P8:
    case D3DFMT_A8L8:
    case D3DFMT_A4L4:
    case D3DFMT_DXT2:
    case D3DFMT_DXT3:
    case D3DFMT_DXT4:
    case D3DFMT_DXT5:
    case D3DFMT_A16B16G16R16F:
    case D3DFMT_A32B32G32R32F:
      return true;
    default:
      return false;
  }
}

}  // namespace soft::d3dx
