// SPDX-License-Identifier: MIT
#include "soft/d3dx/resample.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace soft::d3dx {
namespace {

// Resizes pictures by copying, by picking nearest texels or by weighted filtering. For filtering,
// BuildTaps works out once per axis which source texels feed each destination texel and with what
// weight. Filtered then unpacks the texels to floats, runs AlongRows and AlongColumns in the
// cheaper order and packs the result. Indices are folded into the source while the tables are
// built, so the two passes index their input without edge checks.
struct Tap {
  int index;
  float weight;
};
using TapTable = std::vector<std::vector<Tap>>;  // per destination texel along one axis

// The second modulo is there because the C++ remainder keeps the sign of a negative index. With
// count 4, index -1 wraps to 3. Mirrored, the period is 8, so -1 becomes 7 and then 8 - 1 - 7 = 0,
// while 4 becomes 3: the edge texel is repeated.
int EdgeIndex(int index, int count, bool mirror) {
  if (index >= 0 && index < count) return index;
  if (!mirror) return ((index % count) + count) % count;
  int period = 2 * count;
  int m = ((index % period) + period) % period;
  return m < count ? m : period - 1 - m;
}

// Weight falls in a straight line from 1 at centre to 0 at radius, and texels exactly at the ends
// are dropped. Centre 0.5 with radius 1 gives texels 0 and 1 a weight of 0.5 each.
void AddTent(std::vector<Tap>& taps, double centre, double radius) {
  for (int x = static_cast<int>(std::ceil(centre - radius));
       x <= static_cast<int>(std::floor(centre + radius)); ++x) {
    double weight = 1.0 - std::fabs(x - centre) / radius;
    if (weight > 0) taps.push_back({x, static_cast<float>(weight)});
  }
}

// Each weight is the length of the texel's span [x, x + 1) that lies inside [lo, hi). For 1.5 to
// 3, texel 1 weighs 0.5 and texel 2 weighs 1.
void AddArea(std::vector<Tap>& taps, double lo, double hi) {
  for (int x = static_cast<int>(std::floor(lo)); x < static_cast<int>(std::ceil(hi)); ++x) {
    double weight = std::min(hi, x + 1.0) - std::max(lo, static_cast<double>(x));
    if (weight > 0) taps.push_back({x, static_cast<float>(weight)});
  }
}

TapTable BuildTaps(int sourceCount, int count, ResizeFilter filter, bool mirror) {
  TapTable table(count);
  double scale = static_cast<double>(sourceCount) / count;
  for (int i = 0; i < count; ++i) {
    std::vector<Tap>& taps = table[i];
    // Texel centres lie at half units, hence the two shifts by 0.5. Halving 4 texels to 2 has
    // scale 2, so destination 0 is centred at 0.5, midway between source texels 0 and 1.
    double centre = (i + 0.5) * scale - 0.5;
    switch (filter) {
      case ResizeFilter::kLinear:
        AddTent(taps, centre, 1.0);
        break;
      case ResizeFilter::kTriangle:
        // The radius grows with the scale when shrinking but stays at 1 when enlarging, where this
        // filter gives the same taps as kLinear.
        AddTent(taps, centre, std::max(1.0, scale));
        break;
      default:
        AddArea(taps, i * scale, (i + 1) * scale);
        break;
    }
    // Guarantees one tap, so the total divided by below is not zero.
    if (taps.empty()) taps.push_back({static_cast<int>(std::lround(centre)), 1.0f});
    float total = 0;
    for (const Tap& tap : taps) total += tap.weight;
    for (Tap& tap : taps) {
      // Scaling the weights to a sum of 1 keeps a flat colour at its value. The index is folded
      // only now because the weights depend on distances to unfolded positions. Two taps may fold
      // onto one texel, and their shares then simply add up.
      tap.weight /= total;
      tap.index = EdgeIndex(tap.index, sourceCount, mirror);
    }
  }
  return table;
}

using Channels = std::array<float, 4>;

Channels Unpack(uint32_t texel) {
  return {static_cast<float>(texel >> 24), static_cast<float>((texel >> 16) & 0xFF),
          static_cast<float>((texel >> 8) & 0xFF), static_cast<float>(texel & 0xFF)};
}

// Rounds half away from zero as lround does: for a float in 0…255, adding 0.5 in double is
// exact and truncation is the floor, without a library call per channel.
uint32_t Pack(const Channels& c) {
  // Shifting before each channel leaves the first one in the top byte, the order Unpack produced.
  uint32_t texel = 0;
  for (float v : c)
    texel = (texel << 8) |
            static_cast<uint32_t>(static_cast<double>(std::clamp(v, 0.0f, 255.0f)) + 0.5);
  return texel;
}

Picture CopyTopLeft(const Picture& source, int width, int height) {
  Picture out = MakePicture(width, height, 0);
  for (int y = 0; y < std::min(height, source.height); ++y)
    for (int x = 0; x < std::min(width, source.width); ++x) out.At(x, y) = source.At(x, y);
  return out;
}

Picture Nearest(const Picture& source, int width, int height) {
  Picture out = MakePicture(width, height);
  for (int y = 0; y < height; ++y) {
    // The destination texel's centre in source units, rounded down, in integers only. Going from 4
    // rows to 2 picks rows 1 and 3. The result stays below source.height because 2y + 1 is less
    // than 2 × height, and 64 bits keep the product from overflowing.
    int sy = static_cast<int>((2LL * y + 1) * source.height / (2LL * height));
    for (int x = 0; x < width; ++x) {
      int sx = static_cast<int>((2LL * x + 1) * source.width / (2LL * width));
      out.At(x, y) = source.At(sx, sy);
    }
  }
  return out;
}

std::vector<Channels> UnpackAll(const Picture& picture) {
  std::vector<Channels> channels(picture.texels.size());
  std::transform(picture.texels.begin(), picture.texels.end(), channels.begin(), Unpack);
  return channels;
}

// Resamples `lines` rows of `width` texels along x: `taps.size()` texels a row come out.
std::vector<Channels> AlongRows(const std::vector<Channels>& in, int width, int lines,
                                const TapTable& taps) {
  const size_t outWidth = taps.size();
  std::vector<Channels> out(outWidth * lines);
  for (int y = 0; y < lines; ++y) {
    const Channels* row = in.data() + static_cast<size_t>(y) * width;
    Channels* target = out.data() + static_cast<size_t>(y) * outWidth;
    for (size_t x = 0; x < outWidth; ++x) {
      Channels sum{};
      for (const Tap& tap : taps[x])
        for (int k = 0; k < 4; ++k) sum[k] += row[tap.index][k] * tap.weight;
      target[x] = sum;
    }
  }
  return out;
}

// Resamples columns of `width` texels along y: `taps.size()` rows come out.
std::vector<Channels> AlongColumns(const std::vector<Channels>& in, int width,
                                   const TapTable& taps) {
  // The vector starts at zero, which the sums below rely on. Whole source rows are added at a
  // time, so memory is read in sequence instead of being strided down each column.
  std::vector<Channels> out(static_cast<size_t>(width) * taps.size());
  for (size_t y = 0; y < taps.size(); ++y) {
    Channels* target = out.data() + y * width;
    for (const Tap& tap : taps[y]) {
      const Channels* row = in.data() + static_cast<size_t>(tap.index) * width;
      for (int x = 0; x < width; ++x)
        for (int k = 0; k < 4; ++k) target[x][k] += row[x][k] * tap.weight;
    }
  }
  return out;
}

// Separable: the axis whose pass leaves the smaller picture in between goes first, so a tall
// thin picture made wide and flat never needs the wide and tall one on the way.
Picture Filtered(const Picture& source, int width, int height, const ResizeOptions& options) {
  TapTable across = BuildTaps(source.width, width, options.filter, options.mirrorU);
  TapTable down = BuildTaps(source.height, height, options.filter, options.mirrorV);
  std::vector<Channels> channels = UnpackAll(source);
  // Compares the texel counts of the two possible in-between pictures. Taking 10 × 1000 to 1000 ×
  // 10, rows first would need 1,000,000 texels and columns first needs 100.
  if (int64_t{width} * source.height <= int64_t{source.width} * height) {
    channels = AlongRows(channels, source.width, source.height, across);
    channels = AlongColumns(channels, width, down);
  } else {
    channels = AlongColumns(channels, source.width, down);
    channels = AlongRows(channels, source.width, height, across);
  }
  Picture out = MakePicture(width, height);
  std::transform(channels.begin(), channels.end(), out.texels.begin(), Pack);
  return out;
}

}  // namespace

Picture Resize(const Picture& source, int width, int height, const ResizeOptions& options) {
  if (width <= 0 || height <= 0) return Picture{};
  // Has to come before the filters, since EdgeIndex takes a remainder by the source size and a
  // zero size would divide by zero.
  if (source.texels.empty()) return MakePicture(width, height, 0);
  if (options.filter == ResizeFilter::kNone) return CopyTopLeft(source, width, height);
  // Besides saving work, this spares a same-size picture the trip through float weights.
  if (width == source.width && height == source.height) return source;
  if (options.filter == ResizeFilter::kPoint) return Nearest(source, width, height);
  return Filtered(source, width, height, options);
}

}  // namespace soft::d3dx
