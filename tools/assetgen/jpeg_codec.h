// SPDX-License-Identifier: MIT
#pragma once

#include "image.h"

namespace assetgen {

struct JpegOptions {
  int quality = 92;
  int restartInterval = 0;                 // in MCUs; 0 writes no restart markers
  Bytes exif, xmp, icc, photoshop, adobe;  // segment payloads; empty ones are left out
};

// Baseline JPEG of an RGB picture, YCbCr without chroma subsampling, through libjpeg.
Bytes EncodeJpeg(const Image& rgb, const JpegOptions& options);

// Decodes with each of libjpeg's inverse DCTs, since decoders differ in theirs, and counts the
// pixels whose every channel comes out below `level` in the worst of them.
int CountDarkPixelsAfterDecoding(const Bytes& jpeg, int level);

}  // namespace assetgen
