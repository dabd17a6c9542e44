// SPDX-License-Identifier: MIT
#include "jpeg_codec.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

namespace assetgen {

namespace {

// Turns RGB pictures into JPEG bytes in memory, and decodes such bytes again to see how dark they
// come out. The encoder fixes the libjpeg settings first, then starts compression, writes the
// metadata segments and feeds the rows one at a time. The check runs one full decode per inverse
// DCT and keeps the highest count. Both directions use libjpeg's standard error handler, which
// ends the process on a fatal error, so neither returns a failure.
constexpr int kComponents = 3;

void WriteSegment(jpeg_compress_struct& cinfo, int marker, const Bytes& payload) {
  // An empty payload writes no marker at all. libjpeg refuses one above 65533 bytes, the most a
  // single segment holds; the ICC profile goes through its own call, which splits it over several.
  if (payload.empty()) return;
  jpeg_write_marker(&cinfo, marker, payload.data(), static_cast<unsigned>(payload.size()));
}

// The APP segments come first in the order Exif, XMP, ICC, Photoshop, Adobe; JFIF is left out
// because Exif asks to be the first segment.
void WriteSegments(jpeg_compress_struct& cinfo, const JpegOptions& options) {
  WriteSegment(cinfo, JPEG_APP0 + 1, options.exif);
  WriteSegment(cinfo, JPEG_APP0 + 1, options.xmp);
  if (!options.icc.empty()) {
    jpeg_write_icc_profile(&cinfo, options.icc.data(), static_cast<unsigned>(options.icc.size()));
  }
  WriteSegment(cinfo, JPEG_APP0 + 13, options.photoshop);
  WriteSegment(cinfo, JPEG_APP0 + 14, options.adobe);
}

}  // namespace

Bytes EncodeJpeg(const Image& rgb, const JpegOptions& options) {
  jpeg_compress_struct cinfo;
  jpeg_error_mgr errors;
  cinfo.err = jpeg_std_error(&errors);
  jpeg_create_compress(&cinfo);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  // Given a null buffer, libjpeg allocates one itself and leaves freeing it to the caller.
  jpeg_mem_dest(&cinfo, &buffer, &size);
  cinfo.image_width = rgb.width;
  cinfo.image_height = rgb.height;
  cinfo.input_components = kComponents;
  cinfo.in_color_space = JCS_RGB;
  // Needs in_color_space to be set already and resets the other parameters, so each override has
  // to come after it.
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, options.quality, TRUE);
  // With factors of 1 an MCU is a single 8 × 8 block, so a restart interval of 25 spans 200 pixels
  // of a row.
  for (int i = 0; i < kComponents; ++i) {
    cinfo.comp_info[i].h_samp_factor = 1;
    cinfo.comp_info[i].v_samp_factor = 1;
  }
  cinfo.restart_interval = options.restartInterval;
  cinfo.optimize_coding = TRUE;
  cinfo.dct_method = JDCT_ISLOW;
  // Both automatic headers are off because WriteSegments supplies the APP segments, Adobe's
  // included.
  cinfo.write_JFIF_header = FALSE;
  cinfo.write_Adobe_marker = FALSE;
  jpeg_start_compress(&cinfo, TRUE);
  // Markers are accepted only between the start of compression and the first scanline.
  WriteSegments(cinfo, options);
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(rgb.At(0, cinfo.next_scanline));
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  // Buffer and size are final only once compression has finished, and the bytes must be copied
  // before the free below.
  Bytes out(buffer, buffer + size);
  jpeg_destroy_compress(&cinfo);
  std::free(buffer);
  return out;
}

namespace {

int CountDarkPixels(const Bytes& jpeg, J_DCT_METHOD method, int level) {
  jpeg_decompress_struct cinfo;
  jpeg_error_mgr errors;
  cinfo.err = jpeg_std_error(&errors);
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
  jpeg_read_header(&cinfo, TRUE);
  // Reading the header fills in default decode settings, so colour space and DCT method are chosen
  // after it.
  cinfo.out_color_space = JCS_RGB;
  cinfo.dct_method = method;
  jpeg_start_decompress(&cinfo);
  Bytes row(static_cast<size_t>(cinfo.output_width) * cinfo.output_components);
  int dark = 0;
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW rowPointer = row.data();
    jpeg_read_scanlines(&cinfo, &rowPointer, 1);
    for (size_t i = 0; i + 2 < row.size(); i += 3) {
      // The comparison is strict and needs all three channels: at level 8, (7, 7, 7) counts and
      // (8, 0, 0) does not.
      if (row[i] < level && row[i + 1] < level && row[i + 2] < level) ++dark;
    }
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return dark;
}

}  // namespace

int CountDarkPixelsAfterDecoding(const Bytes& jpeg, int level) {
  int worst = 0;
  for (J_DCT_METHOD method : {JDCT_ISLOW, JDCT_IFAST, JDCT_FLOAT}) {
    worst = std::max(worst, CountDarkPixels(jpeg, method, level));
  }
  return worst;
}

}  // namespace assetgen
