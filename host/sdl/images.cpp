// SPDX-License-Identifier: MIT
#include "host/host.h"
#include "host/sdl/host_state.h"
#include "host/sdl/image_store.h"

#include <map>
#include <memory>
#include <new>

namespace host {
namespace {

// Beyond this an image is surely a mistake; refusing it beats exhausting memory.
constexpr int64_t kMaxPixels = int64_t{1} << 26;

using sdl::HostImage;

std::map<int, std::unique_ptr<HostImage>>& Images() {
  static std::map<int, std::unique_ptr<HostImage>> images;
  return images;
}

const HostImage* Find(int number) {
  const auto found = Images().find(number);
  return found != Images().end() ? found->second.get() : nullptr;
}

}  // namespace

int CreateHostImage(int number, int width, int height) {
  // Multiplied in 64 bits so that large sizes cannot overflow: 8192 × 8192 is exactly the limit
  // and passes, 8193 × 8192 is refused.
  if (width <= 0 || height <= 0 || int64_t{width} * height > kMaxPixels) return 0;
  auto image = std::make_unique<HostImage>();
  image->width = width;
  image->height = height;
  try {
    image->bgr.assign(static_cast<size_t>(width) * height * sdl::kBytesPerPixel, 0);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  // The old image goes only once the new pixels are allocated, so a refused size or failed pixel
  // allocation leaves it in place.
  FreeHostImage(number);
  Images()[number] = std::move(image);
  return 1;
}

void FreeHostImage(int number) {
  const auto found = Images().find(number);
  if (found == Images().end()) return;
  sdl::ForgetDrawing(found->second.get());
  Images().erase(found);
}

int IsHostImage(int number) {
  return Find(number) != nullptr ? 1 : 0;
}

int HostImageWidth(int number) {
  const HostImage* image = Find(number);
  return image != nullptr ? image->width : 0;
}

int HostImageHeight(int number) {
  const HostImage* image = Find(number);
  return image != nullptr ? image->height : 0;
}

// The bitmap handle is the image record itself, opaque to callers and checked on every use.
HBITMAP HostImageBitmap(int number) {
  return reinterpret_cast<HBITMAP>(const_cast<HostImage*>(Find(number)));
}

const HostImage* sdl::ImageOfBitmap(HBITMAP bitmap) {
  if (bitmap == nullptr) return nullptr;
  // Handles are compared with the live records and not dereferenced, so an unknown one just finds
  // nothing.
  for (const auto& [number, image] : Images())
    if (reinterpret_cast<HBITMAP>(image.get()) == bitmap) return image.get();
  return nullptr;
}

void sdl::FreeAllImages() {
  // Must run before clear, while the records still exist.
  for (const auto& [number, image] : Images()) ForgetDrawing(image.get());
  Images().clear();
  CloseDrawingContext();
}

HostImage* sdl::FindImageForDrawing(int number) {
  return const_cast<HostImage*>(Find(number));
}

}  // namespace host
