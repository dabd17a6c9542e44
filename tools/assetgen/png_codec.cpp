// SPDX-License-Identifier: MIT
#include "png_codec.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <png.h>

namespace assetgen {

namespace {

// Encodes a picture as PNG into a byte vector through libpng. The vector is registered as the I/O
// pointer, and libpng hands each finished piece of output to a callback that appends it, so the
// result is complete only after the closing write. Header and optional chunks are set on the info
// struct before it is written, then the rows follow from the top. A fatal error ends the process,
// so callers never see a partial result.
void AppendToBytes(png_structp png, png_bytep data, png_size_t length) {
  Bytes* out = static_cast<Bytes*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

// Passed explicitly because libpng would otherwise install its default flush, which treats the I/O
// pointer as a FILE.
void NoFlush(png_structp) {}

void SetChunks(png_structp png, png_infop info, const PngChunks& chunks) {
  if (chunks.pixelsPerMetre) {
    png_set_pHYs(png, info, chunks.pixelsPerMetre, chunks.pixelsPerMetre, PNG_RESOLUTION_METER);
  }
  if (!chunks.iccProfile.empty()) {
    png_set_iCCP(png, info, chunks.iccName.c_str(), PNG_COMPRESSION_TYPE_BASE,
                 chunks.iccProfile.data(), static_cast<png_uint_32>(chunks.iccProfile.size()));
  }
  if (chunks.srgbChromaticities) {
    // White point first, then red, green and blue, each as x and y.
    png_set_cHRM(png, info, 0.3127, 0.3290, 0.64, 0.33, 0.30, 0.60, 0.15, 0.06);
  }
  if (!chunks.textKeyword.empty()) {
    png_text text{};
    text.compression = PNG_ITXT_COMPRESSION_NONE;
    text.key = const_cast<char*>(chunks.textKeyword.c_str());
    text.text = const_cast<char*>(chunks.text.c_str());
    text.itxt_length = chunks.text.size();
    text.lang = const_cast<char*>("");
    text.lang_key = const_cast<char*>("");
    // libpng copies the strings, so the local struct and the borrowed pointers need not outlive
    // this call.
    png_set_text(png, info, &text, 1);
  }
}

// libpng reports fatal errors by longjmp; a tool has nothing to recover, so it stops.
void Fail(png_structp, png_const_charp message) {
  std::fprintf(stderr, "assetgen: PNG encoding failed: %s\n", message);
  std::exit(1);
}

void Warn(png_structp, png_const_charp message) {
  std::fprintf(stderr, "assetgen: PNG warning: %s\n", message);
}

}  // namespace

Bytes EncodePng(const Image& image, const PngChunks* chunks) {
  Bytes out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, Fail, Warn);
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(png, &out, AppendToBytes, NoFlush);
  png_set_compression_level(png, 9);
  // Anything but four channels is written as RGB, so the image must have three or four for its
  // rows to match.
  const int colorType = image.channels == 4 ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB;
  png_set_IHDR(png, info, image.width, image.height, 8, colorType, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
  // Has to precede png_write_info, which writes the chunks stored in the info struct.
  if (chunks) SetChunks(png, info, *chunks);
  png_write_info(png, info);
  for (int y = 0; y < image.height; ++y) {
    png_write_row(png, image.At(0, y));
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return out;
}

}  // namespace assetgen
