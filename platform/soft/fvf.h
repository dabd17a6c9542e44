// SPDX-License-Identifier: MIT
// What a flexible vertex format says about its texture sets, shared by the D3DX vertex layouts
// and the pipeline's vertex fetch.
#pragma once

#include <d3d9.h>

namespace soft {

// How many floats texture set `set` (0…7) of fvf holds: D3DFVF_TEXCOORDSIZEn gives 1, 3 or 4,
// and the format's default is 2.
inline int TextureCoordinateCount(DWORD fvf, int set) {
  constexpr int kTextureFormatShift = 16;
  constexpr DWORD kTextureFormatMask = 3;
  switch ((fvf >> (kTextureFormatShift + 2 * set)) & kTextureFormatMask) {
    case D3DFVF_TEXTUREFORMAT1:
      return 1;
    case D3DFVF_TEXTUREFORMAT3:
      return 3;
    case D3DFVF_TEXTUREFORMAT4:
      return 4;
    default:
      return 2;
  }
}

}  // namespace soft
