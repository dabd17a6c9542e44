#pragma once

#include "image.h"

namespace assetgen {

struct JpegOptions {
  int quality = 92;
  int restartInterval = 0;  // in MCUs; 0 writes no restart markers
  Bytes exif, xmp, icc, photoshop, adobe;  // segment payloads; empty ones are left out
};

// Baseline JPEG of an RGB picture, YCbCr without chroma subsampling, through libjpeg.
Bytes EncodeJpeg(const Image& rgb, const JpegOptions& options);

// Decodes with each of libjpeg's inverse DCTs, since players may use any of them, and counts
// the pixels that come out pure black in the worst of them.
int CountPureBlackAfterDecoding(const Bytes& jpeg);

}  // namespace assetgen
