#include "host/host.h"
#include "host/sdl/image_store.h"

#include <cstdint>

namespace host {
namespace {

struct DrawingPhase {
  sdl::HostImage* image = nullptr;
  uintptr_t context = 0;      // the current phase's device context, 0 outside a phase
  uintptr_t lastContext = 0;  // every phase gets a new one, so a stale context never matches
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
  Phase().context = ++Phase().lastContext;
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
  Phase().context = 0;
}

sdl::HostImage* sdl::DrawingImage() {
  return Phase().image;
}

bool sdl::IsDrawingContext(HDC dc) {
  return Phase().context != 0 && reinterpret_cast<uintptr_t>(dc) == Phase().context;
}

void sdl::ForgetDrawing(const HostImage* image) {
  if (Phase().image == image) StopImageDrawing();
}

}  // namespace host
