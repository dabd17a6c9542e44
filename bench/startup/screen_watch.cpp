// SPDX-License-Identifier: MIT
#include "screen_watch.h"

#include <X11/Xutil.h>

#include <algorithm>
#include <cstdlib>

namespace startup {
namespace {

// Finds a window by its title and scores how closely the screen at its position matches an
// expected frame. FindViewable starts a recursive search at the root window, and the window it
// returns is what MatchingShare takes. Both work through the one connection the constructor opens
// and neither tests it for null, so ok() has to hold before either is called.
constexpr int kSampleColumns = 20;
constexpr int kSampleRows = 10;
// Window managers put a client two or three levels below the root.
constexpr int kSearchDepth = 4;

bool Within(unsigned long seen, uint32_t expected, int tolerance) {
  for (int shift : {0, 8, 16}) {
    // Both bytes become int before the subtraction, so 10 against 20 gives -10 instead of
    // wrapping. The top byte is not compared.
    const int d =
        static_cast<int>((seen >> shift) & 0xFF) - static_cast<int>((expected >> shift) & 0xFF);
    if (std::abs(d) > tolerance) return false;
  }
  return true;
}

// X errors (a window gone between two requests) are expected while a program starts and ends.
int IgnoreErrors(Display*, XErrorEvent*) {
  return 0;
}

}  // namespace

ScreenWatch::ScreenWatch() : display_(XOpenDisplay(nullptr)) {
  // The handler holds for the whole process. Xlib's default one would exit on the first error;
  // with this one the failed request shows up as a zero or null result.
  XSetErrorHandler(IgnoreErrors);
}

ScreenWatch::~ScreenWatch() {
  if (display_) XCloseDisplay(display_);
}

Window ScreenWatch::FindViewable(const std::string& title) {
  return FindBelow(DefaultRootWindow(display_), title, kSearchDepth);
}

Window ScreenWatch::FindBelow(Window parent, const std::string& title, int depth) {
  Window root = 0, up = 0, *children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(display_, parent, &root, &up, &children, &count)) return 0;
  Window found = 0;
  for (unsigned int i = 0; i < count && !found; ++i) {
    char* name = nullptr;
    XWindowAttributes attributes{};
    // Attributes are requested only once the title matches. A titled window that is not viewable
    // is passed over, but its children are still searched.
    if (XFetchName(display_, children[i], &name) && name && title == name &&
        XGetWindowAttributes(display_, children[i], &attributes) &&
        attributes.map_state == IsViewable) {
      found = children[i];
    }
    if (name) XFree(name);
    if (!found && depth > 1) found = FindBelow(children[i], title, depth - 1);
  }
  if (children) XFree(children);
  return found;
}

double ScreenWatch::MatchingShare(Window window, const shot::Frame& expected, int tolerance) {
  XWindowAttributes attributes{};
  Window child = 0;
  int left = 0, top = 0;
  // The attributes give a position relative to the parent, so the window's origin is translated to
  // root coordinates for the screen grab.
  if (!XGetWindowAttributes(display_, window, &attributes) ||
      !XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &left, &top,
                             &child)) {
    return 0.0;
  }
  const int width = std::min(attributes.width, expected.width);
  const int height = std::min(attributes.height, expected.height);
  // What the user sees: the screen where the window is, whatever draws into it.
  XImage* image = XGetImage(display_, DefaultRootWindow(display_), left, top, width, height,
                            AllPlanes, ZPixmap);
  // A window reaching past the edge of the screen also ends here, since XGetImage refuses a
  // rectangle not wholly inside the root.
  if (!image) return 0.0;
  int matching = 0;
  for (int row = 0; row < kSampleRows; ++row) {
    for (int column = 0; column < kSampleColumns; ++column) {
      // Samples the middle of each grid cell: at width 1000 the columns run from 25 to 975, so x
      // stays below width.
      const int x = (2 * column + 1) * width / (2 * kSampleColumns);
      const int y = (2 * row + 1) * height / (2 * kSampleRows);
      if (Within(XGetPixel(image, x, y), expected.At(x, y), tolerance)) ++matching;
    }
  }
  XDestroyImage(image);
  return static_cast<double>(matching) / (kSampleColumns * kSampleRows);
}

}  // namespace startup
