// SPDX-License-Identifier: MIT
// The D3DXIMAGE_INFO of a picture file, from its header.
#pragma once

#include <d3dx9tex.h>

#include "soft/d3dx/picture_header.h"

namespace soft::d3dx {

// The format D3DX reports for the file's pixels (R8G8B8 for 24-bit colour, X8R8G8B8 for JPEG
// colour and BI_RGB 32-bit BMPs, A8R8G8B8 for colour with alpha, L8, P8, …).
D3DFORMAT FileFormatOf(const PictureHeader& header);
D3DXIMAGE_INFO ImageInfoOf(const PictureHeader& header);

// Whether a texture format keeps an alpha channel.
bool FormatHasAlpha(D3DFORMAT format);

}  // namespace soft::d3dx
