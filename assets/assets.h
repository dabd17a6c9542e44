// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

namespace assets {

// One embedded picture: its complete file, unchanged, and its exact length in bytes.
struct EmbeddedFile {
  const unsigned char* data;
  uint32_t size;
};

// The title screen's pictures, laid out one after another in this order.
EmbeddedFile BackgroundPicture();  // baseline JPEG, 1000 × 504
EmbeddedFile OverlayPicture();     // PNG RGBA scanlines, 1000 × 504
EmbeddedFile FontSheet();          // PNG RGB glyph sheet, 320 × 48
EmbeddedFile StarStrip();          // BMP, eight 16 × 16 bubble frames

// The window's icon: PNG RGBA, 48 × 48 (the larger sizes are installed for the desktop).
EmbeddedFile WindowIcon();

}  // namespace assets
