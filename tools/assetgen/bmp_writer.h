// SPDX-License-Identifier: MIT
#pragma once

#include "image.h"

namespace assetgen {

// Windows bitmap with the 40-byte information header: 24 bits per pixel, uncompressed,
// bottom-up rows padded to four bytes.
Bytes EncodeBmp(const Image& rgb);

}  // namespace assetgen
