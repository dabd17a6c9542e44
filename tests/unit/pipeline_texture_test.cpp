// SPDX-License-Identifier: MIT
// Texture sampling (filters, addressing, mip levels) and the texture stages.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "soft/pipeline/exact_floor.h"
#include "soft/pipeline/texture_sampler.h"
#include "soft/pipeline/texture_stages.h"
#include "support/pipeline_canvas.h"

namespace {

using namespace pipeline_test;
using soft::pipeline::SampleLevel;

// 4 × 2 texels: red = 10 + 20·x, green = 100 + 50·y, blue 0, alpha 255.
soft::PixelLevel Level() {
  // The level starts without texels and is filled row by row, so texel (x, y) ends up at index y ·
  // 4 + x, the order the tests below rely on.
  soft::PixelLevel l{4, 2, {}};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x)
      l.texels.push_back(0xFF000000 | (10 + 20 * x) << 16 | (100 + 50 * y) << 8);
  return l;
}

uint32_t Red(uint32_t c) {
  return (c >> 16) & 0xFF;
}
uint32_t Green(uint32_t c) {
  return (c >> 8) & 0xFF;
}

TEST(PipelineTexture, PointSamplesTheTexelContainingTheCoordinate) {
  const soft::PixelLevel l = Level();
  // Coordinates are in texels, not in 0…1, and are floored: 0.99 still belongs to texel 0, while
  // exactly 1.0 already belongs to texel 1.
  const struct {
    double s, t;
    uint32_t red, green;
  } cases[] = {{0.0, 0.0, 10, 100},
               {0.99, 0.99, 10, 100},
               {1.0, 1.0, 30, 150},
               {3.5, 1.5, 70, 150},
               {2.01, 0.2, 50, 100}};
  for (const auto& k : cases) {
    const uint32_t c =
        SampleLevel(l, false, k.s, k.t, D3DTEXF_POINT, D3DTADDRESS_WRAP, D3DTADDRESS_WRAP, 0);
    EXPECT_EQ(Red(c), k.red) << k.s;
    EXPECT_EQ(Green(c), k.green) << k.t;
  }
}

TEST(PipelineTexture, LinearIsExactOnTexelCentresAndBlendsBetween) {
  const soft::PixelLevel l = Level();
  // Texel centres lie at half coordinates, so these samples give one texel the full weight and the
  // filter must return it unchanged, alpha included.
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x)
      EXPECT_EQ(SampleLevel(l, false, x + 0.5, y + 0.5, D3DTEXF_LINEAR, D3DTADDRESS_CLAMP,
                            D3DTADDRESS_CLAMP, 0),
                l.texels[y * 4 + x]);
  // Half way between texel 1 and 2 of row 0: red (30 + 50) / 2.
  EXPECT_EQ(
      Red(SampleLevel(l, false, 2.0, 0.5, D3DTEXF_LINEAR, D3DTADDRESS_CLAMP, D3DTADDRESS_CLAMP, 0)),
      40u);
  // A quarter: 30 + 0.25 · 20.
  EXPECT_EQ(Red(SampleLevel(l, false, 1.75, 0.5, D3DTEXF_LINEAR, D3DTADDRESS_CLAMP,
                            D3DTADDRESS_CLAMP, 0)),
            35u);
  // Between rows: green (100 + 150) / 2.
  EXPECT_EQ(Green(SampleLevel(l, false, 0.5, 1.0, D3DTEXF_LINEAR, D3DTADDRESS_CLAMP,
                              D3DTADDRESS_CLAMP, 0)),
            125u);
}

TEST(PipelineTexture, AddressingModesAtTheEdges) {
  const soft::PixelLevel l = Level();
  const uint32_t border = 0x12345678;
  // Linear at s = 0 (half a texel left of texel 0's centre): texel −1 and texel 0 at half.
  const struct {
    // The + 1 in the two mixed rows rounds halves up. The sums 80 and 62 are even, so the results
    // are simply 40 and 31.
    DWORD mode;
    uint32_t red;  // red at s = 0.0, t = 0.5
  } cases[] = {
      {D3DTADDRESS_WRAP, (70 + 10 + 1) / 2},  // texel 3
      {D3DTADDRESS_MIRROR, 10},               // texel 0 again
      {D3DTADDRESS_CLAMP, 10},
      {D3DTADDRESS_MIRRORONCE, 10},
      {D3DTADDRESS_BORDER, (0x34 + 10 + 1) / 2},
  };
  for (const auto& k : cases) {
    const uint32_t c =
        SampleLevel(l, false, 0.0, 0.5, D3DTEXF_LINEAR, k.mode, D3DTADDRESS_CLAMP, border);
    EXPECT_EQ(Red(c), k.red) << k.mode;
  }
  // Point sampling far outside.
  auto point = [&](double s, DWORD mode) {
    // The second coordinate stays at 0.5, in row 0, so the red value alone tells which column was
    // read.
    return Red(SampleLevel(l, false, s, 0.5, D3DTEXF_POINT, mode, D3DTADDRESS_CLAMP, border));
  };
  // 5.5 floors to 5, and 5 modulo 4 is 1.
  EXPECT_EQ(point(5.5, D3DTADDRESS_WRAP), 30u);    // texel 1
  // −0.5 must floor to −1, which wraps to 3. Truncating towards zero would give texel 0 and red
  // 10.
  EXPECT_EQ(point(-0.5, D3DTADDRESS_WRAP), 70u);   // texel 3
  EXPECT_EQ(point(5.5, D3DTADDRESS_MIRROR), 50u);  // 5 → 8 − 1 − 5 = texel 2
  EXPECT_EQ(point(9.5, D3DTADDRESS_CLAMP), 70u);
  EXPECT_EQ(point(-7.5, D3DTADDRESS_CLAMP), 10u);
  EXPECT_EQ(point(-2.5, D3DTADDRESS_MIRRORONCE), 50u);  // texel −3 mirrors onto texel 2
  EXPECT_EQ(point(6.5, D3DTADDRESS_MIRRORONCE), 70u);   // then clamps
  EXPECT_EQ(point(4.5, D3DTADDRESS_BORDER), 0x34u);
}

TEST(PipelineTexture, GarbageCoordinatesStayInsideTheTexture) {
  const soft::PixelLevel l = Level();
  const double bad[] = {std::numeric_limits<double>::quiet_NaN(), 1e30, -1e30,
                        std::numeric_limits<double>::infinity()};
  // The numbers 1 to 5 are the D3DTADDRESS values from WRAP to MIRRORONCE. The samples are thrown
  // away because such coordinates have no right colour; what counts is that the lookups stay
  // inside the texel array. 1e30 is too large even for a 64-bit integer.
  for (double v : bad)
    for (DWORD mode : {1u, 2u, 3u, 4u, 5u}) {
      SampleLevel(l, false, v, v, D3DTEXF_LINEAR, mode, mode, 0);
      SampleLevel(l, false, v, 0.5, D3DTEXF_POINT, mode, mode, 0);
    }
}

TEST(PipelineTexture, FormatWithoutAlphaReadsOpaque) {
  soft::PixelLevel l{1, 1, {0x00112233}};
  // The second argument forces the alpha to 255 whatever the texel stores; the colour bytes pass
  // through unchanged.
  EXPECT_EQ(SampleLevel(l, true, 0.5, 0.5, D3DTEXF_POINT, 1, 1, 0), 0xFF112233u);
  EXPECT_EQ(SampleLevel(l, false, 0.5, 0.5, D3DTEXF_POINT, 1, 1, 0), 0x00112233u);
}

// A 4 × 4 texture drawn over a 4 × 4 square with u, v from 0 to 1.
std::vector<ScreenVertex> TexturedSquare(float size) {
  // Two triangles share the diagonal from the top left to the bottom right, and both run clockwise
  // on the screen. The texture always spans the whole square, so size alone sets how many texels
  // fall on a pixel.
  return {{0, 0, 0.5f, 1, 0xFFFFFFFF, 0, 0},       {size, 0, 0.5f, 1, 0xFFFFFFFF, 1, 0},
          {size, size, 0.5f, 1, 0xFFFFFFFF, 1, 1}, {0, 0, 0.5f, 1, 0xFFFFFFFF, 0, 0},
          {size, size, 0.5f, 1, 0xFFFFFFFF, 1, 1}, {0, size, 0.5f, 1, 0xFFFFFFFF, 0, 1}};
}

// Callers that pass the same colour twice get a flat texture. With size 1 there is just the texel
// (0, 0), which takes colour a.
soft::TextureData Checker(int size, uint32_t a, uint32_t b) {
  soft::TextureData t;
  soft::PixelLevel l{size, size, {}};
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) l.texels.push_back(((x + y) & 1) ? b : a);
  t.levels.push_back(l);
  return t;
}

TEST(PipelineTexture, TopLeftTexelLandsOnTheTopLeftPixel) {
  soft::TextureData t;
  t.levels.push_back(Level());
  t.levels[0] = {4, 4, {}};
  // The factor adds 15 to every channel per step. The largest value is 15 · 15 = 225, so no
  // channel carries into the next and all 16 greys differ.
  for (uint32_t i = 0; i < 16; ++i) t.levels[0].texels.push_back(0xFF000000 | i * 0x0F0F0F);
  soft::DeviceState s = PlainState(4, 4);
  s.textures[0] = &t;
  Canvas c(4, 4);
  DrawList(s, c, TexturedSquare(4), kScreenFvf);
  // With pixel centres on integers, pixel (x, y) samples u = x / 4: texel x under POINT.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x)
      EXPECT_EQ(c.At(x, y), t.levels[0].texels[y * 4 + x]) << x << "," << y;
}

TEST(PipelineTexture, ModulateWithTheVertexColourAndNullTexture) {
  const soft::TextureData t = Checker(4, 0xFF808080, 0xFF808080);
  soft::DeviceState s = PlainState(4, 4);
  s.textures[0] = &t;
  auto v = TexturedSquare(4);
  // Multiplying by the texture's 128/255 gives red 128, green 128 · 128 / 255 ≈ 64 and blue 64 ·
  // 128 / 255 ≈ 32. The diffuse alpha of 0x80 must not appear in this first result.
  for (auto& p : v) p.diffuse = 0x80FF8040;
  Canvas c(4, 4);
  DrawList(s, c, v, kScreenFvf);
  // colour: texture × diffuse; alpha: SELECTARG1 = the texture's
  EXPECT_EQ(c.At(1, 1), 0xFF804020u);
  // Without a texture the stage leaves the vertex colour and alpha as they are.
  s.textures[0] = nullptr;
  // Blending over black makes the vertex alpha visible in the colour, which the first draw could
  // not show.
  s.renderStates[D3DRS_ALPHABLENDENABLE] = TRUE;
  s.renderStates[D3DRS_SRCBLEND] = D3DBLEND_SRCALPHA;
  s.renderStates[D3DRS_DESTBLEND] = D3DBLEND_INVSRCALPHA;
  Canvas d(4, 4, 0xFF000000);
  DrawList(s, d, v, kScreenFvf);
  EXPECT_EQ(d.At(1, 1), 0xFF804020u);  // (255, 128, 64) · 128/255
}

TEST(PipelineTexture, MipLevelFollowsTheScreenFootprint) {
  soft::TextureData t;
  t.levels.push_back({8, 8, soft::PixelVector<uint32_t>(64, 0xFFFF0000)});
  t.levels.push_back({4, 4, soft::PixelVector<uint32_t>(16, 0xFF00FF00)});
  t.levels.push_back({2, 2, soft::PixelVector<uint32_t>(4, 0xFF0000FF)});
  soft::DeviceState s = PlainState(16, 16);
  s.textures[0] = &t;
  s.samplerStates[0][D3DSAMP_MIPFILTER] = D3DTEXF_POINT;
  // The 8-texel base level gives 1 texel per pixel at size 8, 2 at size 4 and 4 at size 2, hence
  // levels 0, 1 and 2. Size 16 has half a texel per pixel and stays on level 0, as there is
  // nothing finer.
  const struct {
    float size;
    uint32_t colour;
  } cases[] = {{8, 0xFFFF0000}, {16, 0xFFFF0000}, {4, 0xFF00FF00}, {2, 0xFF0000FF}};
  for (const auto& k : cases) {
    Canvas c(16, 16);
    DrawList(s, c, TexturedSquare(k.size), kScreenFvf);
    EXPECT_EQ(c.At(0, 0), k.colour) << k.size;
  }
  // With no mip filter the base level is used even at 4 texels per pixel, where the loop above
  // expected the third level.
  s.samplerStates[0][D3DSAMP_MIPFILTER] = D3DTEXF_NONE;
  Canvas c(16, 16);
  DrawList(s, c, TexturedSquare(2), kScreenFvf);
  EXPECT_EQ(c.At(0, 0), 0xFFFF0000u);
}

soft::pipeline::Colour4 C(float r, float g, float b, float a) {
  return {r, g, b, a};
}

TEST(PipelineTexture, StageOperations) {
  using soft::pipeline::Colour4;
  const Colour4 tex = C(0.5f, 0.25f, 1.0f, 0.5f);
  const Colour4 diffuse = C(0.5f, 0.5f, 0.25f, 1.0f);
  // Results outside 0…1 are clamped: ADD gives blue 1.25 → 1, SUBTRACT gives green −0.25 → 0.
  // ADDSIGNED takes 0.5 off the sum, and ADDSMOOTH takes off the product, so its green is 0.75 −
  // 0.125 = 0.625. BLENDTEXTUREALPHA weighs both arguments by the texture's alpha of 0.5, so its
  // green is 0.375.
  const struct {
    DWORD op;
    float r, g, b;
  } cases[] = {
      {D3DTOP_SELECTARG1, 0.5f, 0.25f, 1.0f},
      {D3DTOP_SELECTARG2, 0.5f, 0.5f, 0.25f},
      {D3DTOP_MODULATE, 0.25f, 0.125f, 0.25f},
      {D3DTOP_MODULATE2X, 0.5f, 0.25f, 0.5f},
      {D3DTOP_MODULATE4X, 1.0f, 0.5f, 1.0f},
      {D3DTOP_ADD, 1.0f, 0.75f, 1.0f},
      {D3DTOP_ADDSIGNED, 0.5f, 0.25f, 0.75f},
      {D3DTOP_ADDSIGNED2X, 1.0f, 0.5f, 1.0f},
      {D3DTOP_SUBTRACT, 0.0f, 0.0f, 0.75f},
      {D3DTOP_ADDSMOOTH, 0.75f, 0.625f, 1.0f},
      {D3DTOP_BLENDTEXTUREALPHA, 0.5f, 0.375f, 0.625f},
  };
  for (const auto& k : cases) {
    soft::DeviceState s;
    soft::ResetToDefaults(s, true, 4, 4);
    // A texture has to be bound, since a stage without one passes the vertex colour on. Its own
    // texels do not matter: the sampled colour is handed to CombineStages directly.
    soft::TextureData t = Checker(1, 0, 0);
    s.textures[0] = &t;
    s.stageStates[0][D3DTSS_COLOROP] = k.op;
    s.stageStates[0][D3DTSS_COLORARG2] = D3DTA_DIFFUSE;
    const auto setup = soft::pipeline::MakeStagesSetup(s);
    // Entry 0 is the colour sampled for stage 0; the other seven are zero.
    const Colour4 textures[8] = {tex};
    const Colour4 out = soft::pipeline::CombineStages(setup, diffuse, C(0, 0, 0, 0), textures);
    EXPECT_FLOAT_EQ(out.r, k.r) << k.op;
    EXPECT_FLOAT_EQ(out.g, k.g) << k.op;
    EXPECT_FLOAT_EQ(out.b, k.b) << k.op;
    EXPECT_FLOAT_EQ(out.a, 0.5f) << k.op;  // ALPHAOP SELECTARG1: the texture's alpha
  }
}

TEST(PipelineTexture, ArgumentsModifiersSecondStageAndSpecularAdd) {
  using soft::pipeline::Colour4;
  soft::DeviceState s;
  soft::ResetToDefaults(s, true, 4, 4);
  soft::TextureData t = Checker(1, 0, 0);
  s.textures[0] = &t;
  s.renderStates[D3DRS_TEXTUREFACTOR] = 0x80FF0000;
  // Stage 0: texture alpha replicated, complemented; stage 1: add the texture factor.
  s.stageStates[0][D3DTSS_COLOROP] = D3DTOP_SELECTARG1;
  // The alpha 0.75 is copied to all three channels and then complemented to 0.25. The texture's
  // own 0.1, 0.2 and 0.3 must leave no trace.
  s.stageStates[0][D3DTSS_COLORARG1] = D3DTA_TEXTURE | D3DTA_ALPHAREPLICATE | D3DTA_COMPLEMENT;
  // Adding the factor's (1, 0, 0) to 0.25 everywhere gives red 1.25, clamped to 1, and leaves
  // green and blue at 0.25.
  s.stageStates[1][D3DTSS_COLOROP] = D3DTOP_ADD;
  s.stageStates[1][D3DTSS_COLORARG1] = D3DTA_CURRENT;
  s.stageStates[1][D3DTSS_COLORARG2] = D3DTA_TFACTOR;
  s.stageStates[1][D3DTSS_ALPHAOP] = D3DTOP_SELECTARG1;
  s.stageStates[1][D3DTSS_ALPHAARG1] = D3DTA_TFACTOR;
  s.renderStates[D3DRS_SPECULARENABLE] = TRUE;
  const auto setup = soft::pipeline::MakeStagesSetup(s);
  // Stage 2 keeps its default operation, DISABLE, which ends the cascade after two stages.
  EXPECT_EQ(setup.count, 2);
  const Colour4 textures[8] = {C(0.1f, 0.2f, 0.3f, 0.75f)};
  const Colour4 out =
      soft::pipeline::CombineStages(setup, C(1, 1, 1, 1), C(0, 0.5f, 0, 0), textures);
  EXPECT_FLOAT_EQ(out.r, 1.0f);
  EXPECT_FLOAT_EQ(out.g, 0.75f);  // 0.25 + specular 0.5
  EXPECT_FLOAT_EQ(out.b, 0.25f);
  // Stage 1 replaces the alpha with that of the texture factor, 0x80, so the texture's 0.75 is
  // gone.
  EXPECT_NEAR(out.a, 128 / 255.0f, 1e-6);
}

}  // namespace

namespace {

TEST(PipelineTexture, StageShortcutsGiveWhatTheGeneralCascadeGives) {
  using soft::pipeline::StageShortcut;
  soft::TextureData t = Checker(1, 0, 0);
  // At stage 0 CURRENT means the diffuse colour, so the first two rows must pick the same
  // shortcut. Without a texture the stage reduces to the diffuse colour, and the texture factor as
  // second argument has no shortcut.
  struct Case {
    bool texture;
    DWORD arg2;
    StageShortcut expected;
  } cases[] = {{true, D3DTA_CURRENT, StageShortcut::kModulateTexture},
               {true, D3DTA_DIFFUSE, StageShortcut::kModulateTexture},
               {false, D3DTA_CURRENT, StageShortcut::kDiffuse},
               {true, D3DTA_TFACTOR, StageShortcut::kGeneral}};
  for (const Case& k : cases) {
    for (bool specular : {false, true}) {
      soft::DeviceState s;
      soft::ResetToDefaults(s, true, 4, 4);
      s.textures[0] = k.texture ? &t : nullptr;
      s.stageStates[0][D3DTSS_COLORARG2] = k.arg2;
      s.renderStates[D3DRS_SPECULARENABLE] = specular;
      const auto fast = soft::pipeline::MakeStagesSetup(s);
      EXPECT_EQ(fast.shortcut, k.expected);
      // The copy differs from the original in the shortcut field alone, so both calls combine the
      // same state by different routes.
      auto general = fast;
      general.shortcut = StageShortcut::kGeneral;
      // The seed is fixed and the unsigned arithmetic wraps, so every run sees the same inputs and
      // a failure can be repeated.
      uint32_t seed = 12345;
      auto next = [&] {
        seed = seed * 1664525 + 1013904223;
        // The upper 24 bits fit a float exactly and give a value in 0…1; scaling and shifting turn
        // that into about −0.1 to 1.1, so clamping is exercised at both ends.
        return (seed >> 8) / float(1 << 24) * 1.2f - 0.1f;  // a little outside 0…1 too
      };
      for (int i = 0; i < 2000; ++i) {
        const soft::pipeline::Colour4 d{next(), next(), next(), next()};
        const soft::pipeline::Colour4 sp{next(), next(), next(), next()};
        const soft::pipeline::Colour4 tex[8] = {{next(), next(), next(), next()}};
        const auto a = soft::pipeline::CombineStages(fast, d, sp, tex);
        const auto b = soft::pipeline::CombineStages(general, d, sp, tex);
        // The comparison is exact, without tolerance: a shortcut that rounds differently from the
        // general cascade fails.
        ASSERT_EQ(a.r, b.r);
        ASSERT_EQ(a.g, b.g);
        ASSERT_EQ(a.b, b.b);
        ASSERT_EQ(a.a, b.a);
      }
    }
  }
}

}  // namespace

namespace {

// The bilinear filter against its definition, one channel at a time: 8-bit weights from the
// fixed-point position, the four texels around it wrapped, the sum rounded.
TEST(PipelineTexture, BilinearIsTheRoundedWeightedSumOfFourTexels) {
  // Neither size is a power of two, so wrapping with a bit mask instead of a true modulo would be
  // caught.
  constexpr int kW = 7, kH = 5;
  soft::PixelLevel level{kW, kH, soft::PixelVector<uint32_t>(kW * kH)};
  for (int i = 0; i < kW * kH; ++i) level.texels[i] = uint32_t(i + 1) * 2654435761u;
  // In C++ the remainder takes the sign of the dividend, so one modulo is not enough: −1 % 7 is
  // −1, and adding 7 before the second modulo gives 6.
  const auto wrap = [](int64_t i, int64_t n) { return ((i % n) + n) % n; };
  uint32_t seed = 99;
  for (int k = 0; k < 5000; ++k) {
    seed = seed * 1664525u + 1013904223u;
    // s runs from −12 to 18 and t from −9 to 15, so the samples reach beyond the texture on both
    // sides and cross several repeats.
    const double s = (seed >> 8) / double(1 << 24) * 30 - 12;
    seed = seed * 1664525u + 1013904223u;
    const double t = (seed >> 8) / double(1 << 24) * 24 - 9;
    const uint32_t got = soft::pipeline::SampleLevel(level, false, s, t, D3DTEXF_LINEAR,
                                                     D3DTADDRESS_WRAP, D3DTADDRESS_WRAP, 0);
    // Subtracting 0.5 measures from texel centres, and the result counts 1/256 steps. For s = 1.75
    // that is 1.25 · 256 = 320: texel 1 with fx = 64, a quarter of the way to texel 2.
    const int64_t fs = int64_t(std::floor((s - 0.5) * 256));
    const int64_t ft = int64_t(std::floor((t - 0.5) * 256));
    // Mask and shift also fit together below zero. For s = 0.25, fs is −64: the shift gives texel
    // −1 and the mask 192, so texel 0 gets three quarters of the weight. This relies on >> keeping
    // the sign.
    const uint32_t fx = uint32_t(fs & 255), fy = uint32_t(ft & 255);
    const int64_t x0 = wrap(fs >> 8, kW), x1 = wrap((fs >> 8) + 1, kW);
    const int64_t y0 = wrap(ft >> 8, kH), y1 = wrap((ft >> 8) + 1, kH);
    uint32_t want = 0;
    for (int shift = 0; shift < 32; shift += 8) {
      const auto c = [&](int64_t x, int64_t y) {
        return (level.texels[size_t(y * kW + x)] >> shift) & 0xFF;
      };
      // The four weights add up to 65536, so the sum is at most 255 · 65536 and fits 32 bits with
      // the rounding term added.
      const uint32_t sum = c(x0, y0) * (256 - fx) * (256 - fy) + c(x1, y0) * fx * (256 - fy) +
                           c(x0, y1) * (256 - fx) * fy + c(x1, y1) * fx * fy;
      // Adding 32768, half of 65536, rounds to nearest. The largest result is still 255, so a
      // channel cannot spill into the next.
      want |= ((sum + 32768) >> 16) << shift;
    }
    ASSERT_EQ(got, want) << s << ", " << t;
  }
}

TEST(PipelineTexture, ExactFloorAgreesWithTheLibrary) {
  // The negative fractions separate flooring from truncation: −0.5 and even −1e-300 must give −1,
  // not 0. 4.5e15 lies just below 2^52, where a double can still hold halves.
  const double values[] = {0.0,      -0.0,      0.5,          -0.5,         1.0,       -1.0,
                           2.999999, -2.999999, 1e-300,       -1e-300,      123456.75, -123456.75,
                           4.5e15,   -4.5e15,   2147483647.0, -2147483648.0};
  for (double v : values) {
    EXPECT_EQ(soft::pipeline::FloorToInt64(v), int64_t(std::floor(v))) << v;
    // FloorToInt is checked just for values that fit an int with room to spare; 4.5e15 would not
    // fit at all.
    if (std::fabs(v) < 2e9) {
      EXPECT_EQ(soft::pipeline::FloorToInt(v), int(std::floor(v))) << v;
    }
  }
}

}  // namespace
