// SPDX-License-Identifier: MIT
// The sprite work of one title-screen frame through the software pipeline: about a thousand
// one-pixel-wide glyph columns, fifty 16 × 16 stars and two full-window pictures into a
// 1000 × 504 target, under the states the sprite batcher draws with.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "soft/device_state.h"

namespace {

// Times soft::DrawSpriteQuad on made-up pictures that imitate the title screen's load, with no
// window or device behind it. Frame owns the pictures, the two target buffers and the state, and
// its layer methods all go through Draw, which turns a position into a quad and sets the blend
// factors. One benchmark runs the layers together, front ones first and the overlay last, and the
// others run a single layer or the clear, to show where the time goes.
constexpr int kWidth = 1000;
constexpr int kHeight = 504;

// The texel callback is a plain function pointer, so the lambdas passed here cannot capture
// anything.
soft::TextureData Picture(int w, int h, uint32_t (*texel)(int x, int y)) {
  soft::TextureData t;
  soft::PixelLevel level{w, h, soft::PixelVector<uint32_t>(size_t(w) * h)};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) level.texels[size_t(y) * w + x] = texel(x, y);
  t.levels.push_back(std::move(level));
  return t;
}

// Unsigned arithmetic wraps, so the pattern is the same on each run and timings stay comparable.
uint32_t Hash(int x, int y) {
  return (uint32_t(x) * 73856093u ^ uint32_t(y) * 19349663u) * 2654435761u;
}

struct Frame {
  // The hash's low two bits depend only on those of x and y, so exactly one texel in four is
  // clear: a 16-row glyph column has 12 opaque texels and 4 empty ones.
  soft::TextureData glyphs = Picture(320, 48, [](int x, int y) {
    return (Hash(x, y) & 3) == 0 ? 0x00000000u : 0xFFFFE000u | (Hash(x, y) & 0xFF);
  });
  // Each of the eight frames holds the same disc around (8, 8), at alpha 0xC0, so that its pixels
  // need real blending: offset (6, 1) gives 37 and is inside, (6, 2) gives 40 and is not.
  soft::TextureData stars = Picture(128, 16, [](int x, int y) {
    const int dx = x % 16 - 8, dy = y - 8;
    return dx * dx + dy * dy < 40 ? 0xC04080FFu : 0x00000000u;
  });
  soft::TextureData background = Picture(kWidth, kHeight, [](int x, int y) {
    return (Hash(x, y) % 97) == 0 ? 0x00000000u : 0xFF000000u | (Hash(x, y) & 0xFFFFFF);
  });
  // Black at alpha 96 on odd rows: under the overlay's factors the source adds nothing and the
  // target keeps 159/255 of its value. Even rows have alpha 0, which the alpha test rejects.
  soft::TextureData overlay =
      Picture(kWidth, kHeight, [](int, int y) { return y % 2 ? 0x60000000u : 0x00000000u; });
  std::vector<uint32_t> colour = std::vector<uint32_t>(size_t(kWidth) * kHeight, 0xFF04000F);
  std::vector<uint16_t> depth = std::vector<uint16_t>(size_t(kWidth) * kHeight, 0xFFFF);
  soft::DeviceState state;

  Frame() {
    soft::ResetToDefaults(state, true, kWidth, kHeight);
    auto& rs = state.renderStates;
    rs[D3DRS_CULLMODE] = D3DCULL_NONE;
    rs[D3DRS_ALPHABLENDENABLE] = TRUE;
    rs[D3DRS_ALPHATESTENABLE] = TRUE;
    rs[D3DRS_ALPHAFUNC] = D3DCMP_GREATER;
    rs[D3DRS_ALPHAREF] = 0;
    for (auto s : {D3DSAMP_MINFILTER, D3DSAMP_MAGFILTER, D3DSAMP_MIPFILTER})
      state.samplerStates[0][s] = D3DTEXF_LINEAR;
  }

  soft::RenderTarget Target() {
    return {colour.data(), kWidth, depth.data(), kWidth, kWidth, kHeight};
  }

  // Places the source's top left corner at (x, y) for any vertical scale. The centre is the whole
  // texture's, not the source's, and is scaled before it is added: a glyph at y = 460 stretched by
  // 1.37 gets m42 = 460 + 24 × 1.37 = 492.88, and taking the scaled centre off again gives 460.
  void Draw(const soft::TextureData& t, RECT source, float x, float y, float z, DWORD src,
            DWORD dest, float scaleY = 1) {
    state.renderStates[D3DRS_SRCBLEND] = src;
    state.renderStates[D3DRS_DESTBLEND] = dest;
    soft::SpriteQuad q;
    q.texture = &t;
    q.source = source;
    q.centreX = t.levels[0].width / 2.0f;
    q.centreY = t.levels[0].height / 2.0f;
    q.m22 = scaleY;
    q.m41 = x + q.centreX;
    q.m42 = y + q.centreY * scaleY;
    q.z = z;
    const soft::RenderTarget target = Target();
    soft::DrawSpriteQuad(state, target, q);
  }

  // Column 320 starts again at the sheet's first column. The offsets come out as 0, 7 or 14, so
  // the lowest column starts at 474 and, even stretched by 1.37, ends near 496, inside the 504
  // rows.
  void Glyphs(float scaleY) {
    for (int column = 0; column < 1000; ++column) {
      const LONG sx = column % 320;
      Draw(glyphs, {sx, 16, sx + 1, 32}, float(column), float(460 + (column * 7) % 21), 0.0f,
           D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, scaleY);
    }
  }
  // The moduli are the window's size less 16, so each star lies wholly inside: star 5 goes to (1,
  // 77).
  void Stars() {
    for (int i = 0; i < 50; ++i) {
      const LONG frame = 16 * (i % 8);
      Draw(stars, {frame, 0, frame + 16, 16}, float((i * 197) % 984), float((i * 113) % 488), 0.0f,
           D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA);
    }
  }
  void Background() {
    Draw(background, {0, 0, kWidth, kHeight}, 0, 0, 0.88978f, D3DBLEND_SRCALPHA,
         D3DBLEND_INVSRCALPHA);
  }
  void Overlay() {
    Draw(overlay, {0, 0, kWidth, kHeight}, 0, 0, 0.0f, D3DBLEND_INVSRCCOLOR, D3DBLEND_INVSRCALPHA);
  }
  void Clear() {
    std::fill(colour.begin(), colour.end(), 0xFF04000F);
    std::fill(depth.begin(), depth.end(), uint16_t(0xFFFF));
  }
};

// The background comes after the glyphs and stars although it lies deeper, so the depth they wrote
// decides which of its pixels are drawn.
void BM_WholeFrame(benchmark::State& st) {
  Frame f;
  for (auto _ : st) {
    f.Clear();
    f.Glyphs(1.0f);
    f.Stars();
    f.Background();
    f.Overlay();
    benchmark::DoNotOptimize(f.colour.data());
  }
}
BENCHMARK(BM_WholeFrame)->Unit(benchmark::kMicrosecond);

// The share to take off the whole-frame and background figures, which both include a clear.
void BM_ClearOnly(benchmark::State& st) {
  Frame f;
  for (auto _ : st) {
    f.Clear();
    benchmark::DoNotOptimize(f.colour.data());
  }
}
BENCHMARK(BM_ClearOnly)->Unit(benchmark::kMicrosecond);

void BM_GlyphColumns(benchmark::State& st) {
  Frame f;
  for (auto _ : st) {
    f.Glyphs(1.0f);
    benchmark::DoNotOptimize(f.colour.data());
  }
}
BENCHMARK(BM_GlyphColumns)->Unit(benchmark::kMicrosecond);

// The wave's zoom mode stretches every column: the sampled path instead of the copy.
void BM_GlyphColumnsStretched(benchmark::State& st) {
  Frame f;
  for (auto _ : st) {
    f.Glyphs(1.37f);
    benchmark::DoNotOptimize(f.colour.data());
  }
}
BENCHMARK(BM_GlyphColumnsStretched)->Unit(benchmark::kMicrosecond);

void BM_Stars(benchmark::State& st) {
  Frame f;
  for (auto _ : st) {
    f.Stars();
    benchmark::DoNotOptimize(f.colour.data());
  }
}
BENCHMARK(BM_Stars)->Unit(benchmark::kMicrosecond);

// Behind the stars and glyphs: depth test against a cleared buffer, nearly all opaque.
void BM_BackgroundPicture(benchmark::State& st) {
  Frame f;
  for (auto _ : st) {
    f.Clear();
    f.Background();
    benchmark::DoNotOptimize(f.colour.data());
  }
}
BENCHMARK(BM_BackgroundPicture)->Unit(benchmark::kMicrosecond);

// Nothing is cleared between passes, so the odd rows darken towards black while the number of
// blended pixels stays the same.
void BM_OverlayPicture(benchmark::State& st) {
  Frame f;
  for (auto _ : st) {
    f.Overlay();
    benchmark::DoNotOptimize(f.colour.data());
  }
}
BENCHMARK(BM_OverlayPicture)->Unit(benchmark::kMicrosecond);

}  // namespace
