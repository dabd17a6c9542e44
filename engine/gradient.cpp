// SPDX-License-Identifier: MIT
#include <cmath>

#include "engine/textures.h"

namespace engine {
namespace {

// Fills a host image with a blend of four corner colours. The first row runs from c1 towards c2,
// and the rows move towards c3 on the left and c4 on the right. CreateGradientImage works out the
// two ends of each row, and PlotRow blends between them.
constexpr int kComponents = 3;  // red, green, blue: the low three bytes of a Color

// k counts bytes from the lowest: for 0x00FF8040, k = 1 gives 0x80, which is 128.
float Component(host::Color color, int k) {
  return static_cast<float>((color >> (8 * k)) & 0xFFu);
}

struct RowEnds {
  float left[kComponents];
  float right[kComponents];
};

// Every intermediate is a 32-bit float, and rounding takes halves to the even neighbour.
void PlotRow(int y, int width, const RowEnds& ends) {
  float columnStep[kComponents];
  for (int k = 0; k < kComponents; ++k) {
    // Dividing by width, not width - 1, leaves the last column one step short of the right end.
    // From 0 to 255 over 4 columns the step is -63.75 and the values are 0, 64, 128 (from 127.5)
    // and 191.
    columnStep[k] = (ends.left[k] - ends.right[k]) / static_cast<float>(width);
  }
  for (int x = 0; x < width; ++x) {
    int value[kComponents];
    for (int k = 0; k < kComponents; ++k) {
      const float v = ends.left[k] - static_cast<float>(x) * columnStep[k];
      value[k] = static_cast<int>(std::nearbyint(v));
    }
    host::PlotPixel(x, y, host::PackColor(value[0], value[1], value[2]));
  }
}

}  // namespace

int32_t CreateGradientImage(int32_t image, int32_t /*mode*/, host::Color c1, host::Color c2,
                            host::Color c3, host::Color c4) {
  const int width = host::HostImageWidth(image);
  const int height = host::HostImageHeight(image);
  // Also keeps the divisions by height and width below from dividing by zero.
  if (width <= 0 || height <= 0) return 0;
  float leftStep[kComponents], rightStep[kComponents];
  for (int k = 0; k < kComponents; ++k) {
    leftStep[k] = (Component(c1, k) - Component(c3, k)) / static_cast<float>(height);
    rightStep[k] = (Component(c2, k) - Component(c4, k)) / static_cast<float>(height);
  }
  if (!host::StartImageDrawing(image)) return 0;
  for (int y = 0; y < height; ++y) {
    RowEnds ends;
    for (int k = 0; k < kComponents; ++k) {
      ends.left[k] = Component(c1, k) - static_cast<float>(y) * leftStep[k];
      ends.right[k] = Component(c2, k) - static_cast<float>(y) * rightStep[k];
    }
    PlotRow(y, width, ends);
  }
  host::StopImageDrawing();
  return 0;
}

}  // namespace engine
