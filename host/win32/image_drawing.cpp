// SPDX-License-Identifier: MIT
// The drawing phase: the image's bitmap selected into the toolkit's memory device context. The
// context outlives the phase, so that GetDIBits can read the bitmap with it once the phase has
// ended and the bitmap is no longer selected, as GDI requires.
#include "host/host.h"
#include "host/win32/image_store.h"

namespace host {
namespace {

struct DrawingPhase {
  HDC context = nullptr;  // made on first use, kept until the end step
  const win32::HostImage* image = nullptr;
  HGDIOBJ replaced = nullptr;  // what the context held before the image's bitmap
};

DrawingPhase& Phase() {
  static DrawingPhase phase;
  return phase;
}

}  // namespace

HDC StartImageDrawing(int number) {
  const win32::HostImage* image = win32::FindImage(number);
  if (image == nullptr) return nullptr;
  StopImageDrawing();
  DrawingPhase& phase = Phase();
  if (phase.context == nullptr) phase.context = CreateCompatibleDC(nullptr);
  if (phase.context == nullptr) return nullptr;
  phase.replaced = SelectObject(phase.context, image->bitmap);
  if (phase.replaced == nullptr) return nullptr;
  phase.image = image;
  return phase.context;
}

void PlotPixel(int x, int y, Color color) {
  const DrawingPhase& phase = Phase();
  const win32::HostImage* image = phase.image;
  if (image == nullptr || x < 0 || y < 0 || x >= image->width || y >= image->height) return;
  // A Color is laid out as a COLORREF; a 24-bit section takes it without any colour matching.
  SetPixelV(phase.context, x, y, static_cast<COLORREF>(color));
}

void StopImageDrawing() {
  DrawingPhase& phase = Phase();
  if (phase.image == nullptr) return;
  SelectObject(phase.context, phase.replaced);
  GdiFlush();
  phase.image = nullptr;
  phase.replaced = nullptr;
}

void win32::ForgetDrawing(const HostImage* image) {
  if (Phase().image == image) StopImageDrawing();
}

void win32::CloseDrawingContext() {
  StopImageDrawing();
  if (Phase().context != nullptr) DeleteDC(Phase().context);
  Phase().context = nullptr;
}

}  // namespace host
