// SPDX-License-Identifier: MIT
#include "input/key_codes.h"
#include "input/keyboard_source.h"

#include <X11/Xlib.h>

namespace platform::input {
namespace {

// X keycodes are the kernel's key codes shifted up by 8.
constexpr int kX11KeycodeOffset = 8;
constexpr int kKeymapBytes = 32;

// A connection of our own: it lives as long as the device, whatever happens to the window's.
class X11KeyboardSource final : public KeyboardSource {
 public:
  explicit X11KeyboardSource(Display* display) : display_(display) {
    // Should the server go away, Xlib must not end the program: it calls OnBroken instead, and
    // the host's own handler ends the frame loop the orderly way.
    XSetIOErrorExitHandler(display_, OnBroken, this);
  }
  ~X11KeyboardSource() override { XCloseDisplay(display_); }
  X11KeyboardSource(const X11KeyboardSource&) = delete;
  X11KeyboardSource& operator=(const X11KeyboardSource&) = delete;

  bool Read(KeyStates& keys) override {
    char keymap[kKeymapBytes] = {};
    // On a broken connection XQueryKeymap still answers, with whatever was in its reply buffer.
    if (broken_ || !XQueryKeymap(display_, keymap) || broken_) return false;
    keys.fill(0);
    for (int keycode = 0; keycode < kKeymapBytes * 8; ++keycode) {
      if (!(static_cast<unsigned char>(keymap[keycode / 8]) & (1u << (keycode % 8)))) continue;
      const int dik = DikFromEvdev(keycode - kX11KeycodeOffset);
      if (dik != 0) keys[dik] = kKeyDown;
    }
    return true;
  }

 private:
  static void OnBroken(Display*, void* source) {
    static_cast<X11KeyboardSource*>(source)->broken_ = true;
  }

  Display* display_;
  bool broken_ = false;
};

}  // namespace

std::unique_ptr<KeyboardSource> OpenX11KeyboardSource(const char* displayName) {
  Display* display = XOpenDisplay(displayName);
  if (display == nullptr) return nullptr;
  return std::make_unique<X11KeyboardSource>(display);
}

}  // namespace platform::input
