// SPDX-License-Identifier: MIT
// The numbered images and the drawing phase, shared by the image operations and GetDIBits.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

namespace host::sdl {

// 24-bit pixels, blue-green-red, rows from the top; black when created.
struct HostImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> bgr;
};

constexpr int kBytesPerPixel = 3;

// The image a bitmap handle stands for, or nullptr when it names no image (any more).
const HostImage* ImageOfBitmap(HBITMAP bitmap);
// The image with this number, for a drawing phase to begin on.
HostImage* FindImageForDrawing(int number);
// The image being drawn on, or nullptr outside a drawing phase.
HostImage* DrawingImage();
// Whether dc is the drawing phases' device context (valid from the first phase to the end step).
bool IsToolkitContext(HDC dc);
// Ends the phase and the device context; the end step calls it after freeing the images.
void CloseDrawingContext();
// Ends the drawing phase if it is on image; called before an image goes away.
void ForgetDrawing(const HostImage* image);

}  // namespace host::sdl
