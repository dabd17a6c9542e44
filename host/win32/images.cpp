// SPDX-License-Identifier: MIT
#include "host/host.h"
#include "host/win32/host_state.h"
#include "host/win32/image_store.h"

#include <map>

namespace host {
namespace {

// Beyond this an image is surely a mistake; refusing it beats exhausting memory.
constexpr int64_t kMaxPixels = int64_t{1} << 26;
constexpr WORD kBitsPerPixel = 24;

using win32::HostImage;

// A std::map keeps its entries at fixed addresses, so a HostImage pointer held by the drawing
// phase survives other images being added or erased.
std::map<int, HostImage>& Images() {
  static std::map<int, HostImage> images;
  return images;
}

// Rows bottom first, as GDI keeps them; a new section's memory is zero, so the image is black.
HBITMAP CreateSection(int width, int height) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = kBitsPerPixel;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  // With DIB_RGB_COLORS no device context is needed, and with no file mapping given the system
  // allocates the pixel memory itself and frees it in DeleteObject.
  return CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
}

}  // namespace

int CreateHostImage(int number, int width, int height) {
  // The product is taken in 64 bits: 65536 x 65536 would overflow an int. The limit itself is
  // allowed, for example 8192 x 8192 = 2^26.
  if (width <= 0 || height <= 0 || int64_t{width} * height > kMaxPixels) return 0;
  HBITMAP bitmap = CreateSection(width, height);
  if (bitmap == nullptr) return 0;
  // The old image goes only once the new bitmap exists, so a failed creation leaves it untouched.
  FreeHostImage(number);
  Images()[number] = HostImage{width, height, bitmap};
  return 1;
}

void FreeHostImage(int number) {
  const auto found = Images().find(number);
  if (found == Images().end()) return;
  // GDI does not delete a bitmap that is still selected into a device context, so a drawing phase
  // on this image ends first.
  win32::ForgetDrawing(&found->second);
  DeleteObject(found->second.bitmap);
  Images().erase(found);
}

int IsHostImage(int number) {
  return win32::FindImage(number) != nullptr ? 1 : 0;
}

int HostImageWidth(int number) {
  const HostImage* image = win32::FindImage(number);
  return image != nullptr ? image->width : 0;
}

int HostImageHeight(int number) {
  const HostImage* image = win32::FindImage(number);
  return image != nullptr ? image->height : 0;
}

HBITMAP HostImageBitmap(int number) {
  const HostImage* image = win32::FindImage(number);
  return image != nullptr ? image->bitmap : nullptr;
}

// The pointer holds until this image is freed or its number is created again.
const HostImage* win32::FindImage(int number) {
  const auto found = Images().find(number);
  return found != Images().end() ? &found->second : nullptr;
}

void win32::FreeAllImages() {
  for (auto& [number, image] : Images()) {
    ForgetDrawing(&image);
    DeleteObject(image.bitmap);
  }
  Images().clear();
  // Last, since ForgetDrawing above still needs the context to deselect a bitmap.
  CloseDrawingContext();
}

}  // namespace host
