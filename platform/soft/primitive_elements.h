// SPDX-License-Identifier: MIT
// How many elements (vertices, or indices) n primitives of a type take, for the device's checks
// of a draw call and the pipeline's assembly of its primitives.
#pragma once

#include <d3d9.h>

#include <cstdint>

namespace soft {

// Strips and fans share their vertices: n triangles take n + 2. Types that are no primitive
// type take none.
inline uint64_t ElementsForPrimitives(D3DPRIMITIVETYPE type, uint64_t n) {
  switch (type) {
    case D3DPT_POINTLIST:
      return n;
    case D3DPT_LINELIST:
      return 2 * n;
    case D3DPT_LINESTRIP:
      return n + 1;
    case D3DPT_TRIANGLELIST:
      return 3 * n;
    case D3DPT_TRIANGLESTRIP:
    case D3DPT_TRIANGLEFAN:
      return n + 2;
    default:
      return 0;
  }
}

}  // namespace soft
