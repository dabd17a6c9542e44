// SPDX-License-Identifier: MIT
// The numbered images and the drawing phase, shared by the image operations.
#pragma once

#include <windows.h>

namespace host::win32 {

// A 24-bit device-independent bitmap, black when created.
struct HostImage {
  int width = 0;
  int height = 0;
  HBITMAP bitmap = nullptr;
};

// The image with this number, or nullptr.
const HostImage* FindImage(int number);
// Ends the drawing phase if it is on image; called before an image goes away.
void ForgetDrawing(const HostImage* image);
// Deletes the drawing phases' device context; the end step calls it after freeing the images.
void CloseDrawingContext();

}  // namespace host::win32
