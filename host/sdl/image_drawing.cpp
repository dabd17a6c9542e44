// SPDX-License-Identifier: MIT
#include "host/host.h"
#include "host/sdl/image_store.h"

#include <cstdint>

namespace host {
namespace {

// As on Windows, the phases share one device context, made by the first phase and kept until
// the end step; GetDIBits reads with it once the phase has ended.
constexpr uintptr_t kToolkitContext = 0x1DC;

struct DrawingPhase {
  sdl::HostImage* image = nullptr;
  uintptr_t context = 0;  // 0 until the first phase and after the end step
};

DrawingPhase& Phase() {
  static DrawingPhase phase;
  return phase;
}

}  // namespace

HDC StartImageDrawing(int number) {
  sdl::HostImage* image = sdl::FindImageForDrawing(number);
  if (image == nullptr) return nullptr;
  Phase().image = image;
  Phase().context = kToolkitContext;
  return reinterpret_cast<HDC>(Phase().context);
}

void PlotPixel(int x, int y, Color color) {
  sdl::HostImage* image = Phase().image;
  if (image == nullptr || x < 0 || y < 0 || x >= image->width || y >= image->height) return;
  uint8_t* pixel =
      image->bgr.data() + (static_cast<size_t>(y) * image->width + x) * sdl::kBytesPerPixel;
  pixel[0] = static_cast<uint8_t>(color >> 16);  // blue
  pixel[1] = static_cast<uint8_t>(color >> 8);   // green
  pixel[2] = static_cast<uint8_t>(color);        // red
}

void StopImageDrawing() {
  Phase().image = nullptr;
}

sdl::HostImage* sdl::DrawingImage() {
  return Phase().image;
}

bool sdl::IsToolkitContext(HDC dc) {
  return Phase().context != 0 && reinterpret_cast<uintptr_t>(dc) == Phase().context;
}

void sdl::CloseDrawingContext() {
  StopImageDrawing();
  Phase().context = 0;
}

void sdl::ForgetDrawing(const HostImage* image) {
  if (Phase().image == image) StopImageDrawing();
}

}  // namespace host
