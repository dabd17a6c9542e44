// SPDX-License-Identifier: MIT
#include "host/sdl/window_frame.h"

#include <SDL2/SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace host::sdl {
namespace {

// The Motif window-manager hints, which most window managers still honour for the buttons.
constexpr long kMotifFunctions = 1L << 0;
constexpr long kMotifDecorations = 1L << 1;
constexpr long kMotifFunctionMove = 1L << 2;
// These bits go into the functions field; kMotifFunctions in the flags field is what makes that
// field count.
constexpr long kMotifFunctionClose = 1L << 5;
// Same value as kMotifDecorations but for another field: that one marks the decorations field as
// filled in, this one asks for a border.
constexpr long kMotifDecorBorder = 1L << 1;
constexpr long kMotifDecorTitle = 1L << 3;
constexpr long kMotifDecorMenu = 1L << 4;
constexpr int kMotifHintFields = 5;

void FixSize(Display* display, Window window, int width, int height) {
  XSizeHints* hints = XAllocSizeHints();
  if (hints == nullptr) return;
  long supplied = 0;
  // XSetWMNormalHints replaces the whole property, so the hints already on the window are read
  // first and kept. XAllocSizeHints zeroes the structure, so a window without any starts from
  // empty flags.
  XGetWMNormalHints(display, window, hints, &supplied);
  hints->flags |= PMinSize | PMaxSize;
  hints->min_width = hints->max_width = width;
  hints->min_height = hints->max_height = height;
  XSetWMNormalHints(display, window, hints);
  XFree(hints);
}

void OfferOnlyMoveAndClose(Display* display, Window window) {
  const Atom motif = XInternAtom(display, "_MOTIF_WM_HINTS", False);
  if (motif == None) return;
  // Format 32 data is handed to Xlib as an array of long, even where a long has 64 bits. The first
  // field says which of the next two count: here 1 | 2 = 3, then functions 4 | 32 = 36 and
  // decorations 2 | 8 | 16 = 26.
  long hints[kMotifHintFields] = {
      kMotifFunctions | kMotifDecorations,
      kMotifFunctionMove | kMotifFunctionClose,
      kMotifDecorBorder | kMotifDecorTitle | kMotifDecorMenu,
      0,
      0,
  };
  XChangeProperty(display, window, motif, motif, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(hints), kMotifHintFields);
}

}  // namespace

void FixWindowFrame(SDL_Window* window, int width, int height) {
  SDL_SysWMinfo info;
  // SDL_GetWindowWMInfo reads the version the caller was built with and fails without it.
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  Display* display = info.info.x11.display;
  const Window xWindow = info.info.x11.window;
  FixSize(display, xWindow, width, height);
  OfferOnlyMoveAndClose(display, xWindow);
  // Xlib only buffers the property changes; this sends them without waiting for the next event
  // call.
  XFlush(display);
}

}  // namespace host::sdl
