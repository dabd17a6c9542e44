// SPDX-License-Identifier: MIT
// Alpha test, alpha blending with every D3DBLEND factor, blend operations and the colour
// write mask, on the real draw path.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "soft/pipeline/pixel_ops.h"
#include "soft/pipeline/instruction_set.h"
#include "soft/pipeline/quads_avx2.h"
#include "soft/pipeline/sprite_row_quads.h"
#include "support/pipeline_canvas.h"

namespace {

using namespace pipeline_test;

// Source: alpha 0x80, red 200, green 100, blue 50. Destination: red 40, green 80, blue 160.
constexpr uint32_t kSource = 0x80C86432;
constexpr uint32_t kDest = 0xFF2850A0;
// This is the alpha byte of kSource, and the factor table and the expected values are built from
// it. If one changes, the other must change with it.
constexpr uint32_t kSa = 0x80;

// Fills a 4×4 canvas with destPixel, draws a kSource rectangle over all of it and returns an inner
// pixel. Expected() works from kDest, so its results only apply to calls that leave destPixel at
// the default.
uint32_t DrawBlended(DWORD src, DWORD dest, DWORD op = D3DBLENDOP_ADD, uint32_t destPixel = kDest) {
  soft::DeviceState s = PlainState(4, 4);
  s.renderStates[D3DRS_ALPHABLENDENABLE] = TRUE;
  s.renderStates[D3DRS_SRCBLEND] = src;
  s.renderStates[D3DRS_DESTBLEND] = dest;
  s.renderStates[D3DRS_BLENDOP] = op;
  Canvas c(4, 4, destPixel);
  DrawList(s, c, Rect(0, 0, 4, 4, kSource), kScreenFvf);
  return c.At(2, 2);
}

uint32_t Channel(uint32_t c, int shift) {
  return (c >> shift) & 0xFF;
}

// round((s·fs + d·fd) / 255), clamped: the add operation with factors out of 255.
uint32_t Expected(const uint32_t fs[3], const uint32_t fd[3]) {
  // The unused byte of a drawn pixel comes back as 0xFF, so the expected value starts with it set
  // and only the three colour channels are computed.
  uint32_t out = 0xFF000000;
  const int shifts[3] = {16, 8, 0};
  for (int i = 0; i < 3; ++i) {
    // The two products are summed before the single division, so rounding happens once per
    // channel. INVSRCCOLOR/ONE in green: (100·155 + 80·255)/255 = 140.8 → 141. Rounding each
    // product by itself could end one step away.
    const double v =
        (Channel(kSource, shifts[i]) * double(fs[i]) + Channel(kDest, shifts[i]) * double(fd[i])) /
        255.0;
    // 255 is odd, so no integer sum over 255 falls exactly on a half, and the exact comparisons do
    // not depend on how ties are rounded. The largest sum these two colours give is red with
    // ONE/ONE, 200 + 40 = 240; BlendOperations covers saturation with a white destination.
    const uint32_t r = v > 255 ? 255 : uint32_t(v + 0.5);
    out |= r << shifts[i];
  }
  return out;
}

// The colour factors are worked out by hand from kSource and kDest, for example INVSRCCOLOR red =
// 255 − 200 = 55, so the rows must be redone if either constant changes.
struct Factor {
  DWORD blend;
  uint32_t rgb[3];  // the factor for red, green, blue, out of 255
};

// The back buffer is X8R8G8B8: its alpha reads as 1.0, so DESTALPHA is 255, INVDESTALPHA 0
// and SRCALPHASAT min(As, 1 − Ad) is 0.
const Factor kFactors[] = {
    {D3DBLEND_ZERO, {0, 0, 0}},
    {D3DBLEND_ONE, {255, 255, 255}},
    {D3DBLEND_SRCCOLOR, {200, 100, 50}},
    {D3DBLEND_INVSRCCOLOR, {55, 155, 205}},
    {D3DBLEND_SRCALPHA, {kSa, kSa, kSa}},
    {D3DBLEND_INVSRCALPHA, {255 - kSa, 255 - kSa, 255 - kSa}},
    {D3DBLEND_DESTALPHA, {255, 255, 255}},
    {D3DBLEND_INVDESTALPHA, {0, 0, 0}},
    {D3DBLEND_DESTCOLOR, {40, 80, 160}},
    {D3DBLEND_INVDESTCOLOR, {215, 175, 95}},
    {D3DBLEND_SRCALPHASAT, {0, 0, 0}},
};

// Runs all 11 × 11 pairs, each on a fresh canvas, and compares exactly, with no tolerance for a
// channel that is off by one.
TEST(PipelineBlend, EverySourceFactorWithEveryDestinationFactor) {
  for (const Factor& src : kFactors) {
    for (const Factor& dest : kFactors) {
      EXPECT_EQ(DrawBlended(src.blend, dest.blend), Expected(src.rgb, dest.rgb))
          << "src " << src.blend << " dest " << dest.blend;
    }
  }
}

TEST(PipelineBlend, BothSrcAlphaFactorsSetTheDestinationToo) {
  const uint32_t sa[3] = {kSa, kSa, kSa};
  const uint32_t inv[3] = {255 - kSa, 255 - kSa, 255 - kSa};
  // The destination factor given is ignored.
  for (DWORD ignored : {DWORD(D3DBLEND_ZERO), DWORD(D3DBLEND_ONE), DWORD(D3DBLEND_DESTCOLOR)}) {
    // If ONE were honoured as the destination factor, red would be 200·128/255 + 40 = 140 instead
    // of 120.
    EXPECT_EQ(DrawBlended(D3DBLEND_BOTHSRCALPHA, ignored), Expected(sa, inv));
    EXPECT_EQ(DrawBlended(D3DBLEND_BOTHINVSRCALPHA, ignored), Expected(inv, sa));
  }
}

// The results are written out as literals, so a mistake in Expected() cannot hide a matching one
// in the blend.
TEST(PipelineBlend, KnownValuesOfTheLaunchersFactors) {
  // SRCALPHA/INVSRCALPHA: (200·128 + 40·127)/255 = 120.3 → 120; (100·128 + 80·127)/255 = 90.0;
  // (50·128 + 160·127)/255 = 104.8 → 105.
  EXPECT_EQ(DrawBlended(D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA), 0xFF785A69u);
  // INVSRCCOLOR/INVSRCALPHA: (200·55 + 40·127)/255 = 63.06; (100·155 + 80·127)/255 = 100.6;
  // (50·205 + 160·127)/255 = 119.9.
  EXPECT_EQ(DrawBlended(D3DBLEND_INVSRCCOLOR, D3DBLEND_INVSRCALPHA), 0xFF3F6578u);
}

TEST(PipelineBlend, DestinationAlphaReadsOpaqueWhateverTheStoredByte) {
  // The unused byte of the destination is 0 here; DESTALPHA still counts as 1.0.
  EXPECT_EQ(DrawBlended(D3DBLEND_DESTALPHA, D3DBLEND_ZERO, D3DBLENDOP_ADD, 0x002850A0),
            0xFFC86432u);
  // The source factor is 1 − 1.0 = 0, so the destination colour stays. Had the stored 0 been used,
  // the whole source would be added and red would be 240. The unused byte is written as 0xFF
  // although it held 0.
  EXPECT_EQ(DrawBlended(D3DBLEND_INVDESTALPHA, D3DBLEND_ONE, D3DBLENDOP_ADD, 0x002850A0),
            0xFF2850A0u);
}

TEST(PipelineBlend, BlendOperations) {
  // ONE/ONE: s and d as they are.
  EXPECT_EQ(DrawBlended(D3DBLEND_ONE, D3DBLEND_ONE, D3DBLENDOP_ADD), 0xFFF0B4D2u);
  // Source minus destination, clamped at 0 per channel: 200 − 40 = 160, 100 − 80 = 20, 50 − 160 →
  // 0.
  EXPECT_EQ(DrawBlended(D3DBLEND_ONE, D3DBLEND_ONE, D3DBLENDOP_SUBTRACT), 0xFFA01400u);
  // Destination minus source: red and green go below zero and become 0, blue is 160 − 50 = 110.
  EXPECT_EQ(DrawBlended(D3DBLEND_ONE, D3DBLEND_ONE, D3DBLENDOP_REVSUBTRACT), 0xFF00006Eu);
  EXPECT_EQ(DrawBlended(D3DBLEND_ONE, D3DBLEND_ONE, D3DBLENDOP_MIN), 0xFF285032u);
  EXPECT_EQ(DrawBlended(D3DBLEND_ONE, D3DBLEND_ONE, D3DBLENDOP_MAX), 0xFFC864A0u);
  // The add clamps at 255.
  EXPECT_EQ(DrawBlended(D3DBLEND_ONE, D3DBLEND_ONE, D3DBLENDOP_ADD, 0xFFFFFFFF), 0xFFFFFFFFu);
}

// The source alpha of 0x80 neither scales the colour nor reaches the stored pixel.
TEST(PipelineBlend, BlendingOffWritesTheSourceWithAnOpaqueUnusedByte) {
  soft::DeviceState s = PlainState(4, 4);
  Canvas c(4, 4, kDest);
  DrawList(s, c, Rect(0, 0, 4, 4, kSource), kScreenFvf);
  EXPECT_EQ(c.At(1, 1), 0xFFC86432u);
}

TEST(PipelineBlend, AlphaTestGreaterThanZeroDiscardsColourAndDepth) {
  soft::DeviceState s = PlainState(4, 4);
  s.renderStates[D3DRS_ALPHATESTENABLE] = TRUE;
  s.renderStates[D3DRS_ALPHAFUNC] = D3DCMP_GREATER;
  s.renderStates[D3DRS_ALPHAREF] = 0;
  Canvas c(4, 4, kDest);
  DrawList(s, c, Rect(0, 0, 4, 4, 0x00FF0000, 0.25f), kScreenFvf);
  EXPECT_EQ(c.At(1, 1), kDest);
  // 65535 is the depth the canvas starts with, so the rejected pixel left no depth behind either.
  EXPECT_EQ(c.DepthAt(1, 1), 65535);
  // The same rectangle with alpha 1, the smallest value above the reference, shows that alpha
  // alone caused the rejection. Depth 0.25 is stored as 0.25·65535 = 16383.75 → 16384.
  DrawList(s, c, Rect(0, 0, 4, 4, 0x01FF0000, 0.25f), kScreenFvf);
  EXPECT_EQ(c.At(1, 1), 0xFFFF0000u);
  EXPECT_EQ(c.DepthAt(1, 1), 16384);
}

TEST(PipelineBlend, AlphaTestComparesWithTheReference) {
  const struct {
    DWORD func;
    uint32_t ref;
    uint32_t alpha;
    bool passes;
  } cases[] = {
      {D3DCMP_LESS, 0x80, 0x7F, true},          {D3DCMP_LESS, 0x80, 0x80, false},
      {D3DCMP_EQUAL, 0x80, 0x80, true},         {D3DCMP_GREATEREQUAL, 0x80, 0x80, true},
      {D3DCMP_GREATEREQUAL, 0x80, 0x7F, false}, {D3DCMP_NEVER, 0, 0xFF, false},
      {D3DCMP_NOTEQUAL, 0xFF, 0xFF, false},     {D3DCMP_ALWAYS, 0xFF, 0, true},
  };
  for (const auto& k : cases) {
    soft::DeviceState s = PlainState(4, 4);
    s.renderStates[D3DRS_ALPHATESTENABLE] = TRUE;
    s.renderStates[D3DRS_ALPHAFUNC] = k.func;
    s.renderStates[D3DRS_ALPHAREF] = k.ref;
    Canvas c(4, 4, kDest);
    // The test alpha goes into the top byte. The colour differs from kDest in every channel, so a
    // pass and a rejection cannot be confused.
    DrawList(s, c, Rect(0, 0, 4, 4, (k.alpha << 24) | 0x00112233), kScreenFvf);
    EXPECT_EQ(c.At(1, 1), k.passes ? 0xFF112233u : kDest) << k.func << " " << k.alpha;
  }
}

TEST(PipelineBlend, ColourWriteMaskKeepsMaskedChannels) {
  soft::DeviceState s = PlainState(4, 4);
  s.renderStates[D3DRS_COLORWRITEENABLE] = D3DCOLORWRITEENABLE_RED | D3DCOLORWRITEENABLE_BLUE;
  Canvas c(4, 4, kDest);
  DrawList(s, c, Rect(0, 0, 4, 4, kSource, 0.25f), kScreenFvf);
  // Red 0xC8 and blue 0x32 come from the source, while green keeps the destination's 0x50.
  EXPECT_EQ(c.At(1, 1), 0xFFC85032u);
  EXPECT_EQ(c.DepthAt(1, 1), 16384);  // depth is written whatever the colour mask
}

}  // namespace

namespace {

TEST(PipelineBlend, TwoChannelSrcAlphaBlendMatchesTheGeneralBlendEverywhere) {
  // Every alpha, every source and destination channel value, in all three channels.
  for (uint32_t a = 0; a < 256; ++a)
    for (uint32_t s = 0; s < 256; ++s)
      for (uint32_t d = 0; d < 256; d += 1) {
        // Each channel is a one-to-one function of s, and likewise of d below, so every channel
        // meets all 256 × 256 value pairs at each alpha. Neighbouring channels hold different
        // values, so one spilling into another would show.
        const uint32_t src = a << 24 | s << 16 | (255 - s) << 8 | (s ^ 0x5A);
        const uint32_t dest = d << 16 | (d ^ 0xA5) << 8 | (255 - d);
        ASSERT_EQ(soft::pipeline::BlendSrcAlpha(src, dest),
                  soft::pipeline::Blend(D3DBLENDOP_ADD, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, 0,
                                        src, dest))
            << a << " " << s << " " << d;
      }
}

}  // namespace

namespace {

#if defined(__SSE2__)
using soft::pipeline::AlphaTestPath;
using soft::pipeline::BlendPath;
using soft::pipeline::DepthTestPath;
namespace quad = soft::pipeline::quad;

// The quad rows of the sprite path against the one-pixel blend, over all alphas and channel
// values (sources and destinations spread over every lane), including the sums past 65025 that
// INVSRCCOLOR / INVSRCALPHA must clamp.
TEST(PipelineBlend, SpriteRowQuadsMatchTheGeneralBlend) {
  std::vector<uint32_t> src, dest;
  for (uint32_t a = 0; a < 256; ++a)
    for (uint32_t s = 0; s < 256; s += 3)
      for (uint32_t d = 0; d < 256; d += 5) {
        src.push_back(a << 24 | s << 16 | (255 - s) << 8 | (s * 7 & 0xFF));
        dest.push_back((d * 3 & 0xFF) << 24 | d << 16 | (255 - d) << 8 | (d ^ 0x3C));
      }
  const int count = int(src.size());
  const struct {
    BlendPath mode;
    DWORD srcFactor, destFactor;
  } cases[] = {{BlendPath::kSourceAlpha, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA},
               {BlendPath::kInvSourceColour, D3DBLEND_INVSRCCOLOR, D3DBLEND_INVSRCALPHA}};
  for (const auto& k : cases) {
    std::vector<uint32_t> out = dest;
    std::vector<uint16_t> depth(out.size(), 100);
    const int done = k.mode == BlendPath::kSourceAlpha
                         ? quad::SpriteRow<true, true, BlendPath::kSourceAlpha>(
                               src.data(), 0, 0, 50, out.data(), depth.data(), count)
                         : quad::SpriteRow<true, true, BlendPath::kInvSourceColour>(
                               src.data(), 0, 0, 50, out.data(), depth.data(), count);
    ASSERT_EQ(done, count / quad::kWideLanes * quad::kWideLanes);
    for (int i = 0; i < done; ++i) {
      const bool passes = (src[i] >> 24) > 0;  // alpha test "greater than 0"
      const uint32_t want = passes ? soft::pipeline::Blend(D3DBLENDOP_ADD, k.srcFactor,
                                                           k.destFactor, 0, src[i], dest[i])
                                   : dest[i];
      ASSERT_EQ(out[i], want) << i << " src " << std::hex << src[i] << " dest " << dest[i];
      ASSERT_EQ(depth[i], passes ? 50 : 100) << i;
    }
  }
}

// The quad rows' division: every 16-bit sum, packed to a byte as the rows pack it.
TEST(PipelineBlend, SpriteRowDivisionRoundsLikeTheOnePixelBlend) {
  for (uint32_t x = 0; x < 65536; x += 8) {
    alignas(16) uint16_t lanes[8];
    for (uint32_t k = 0; k < 8; ++k) lanes[k] = uint16_t(x + k);
    const __m128i q =
        quad::DivideRounded255(_mm_load_si128(reinterpret_cast<const __m128i*>(lanes)));
    alignas(16) uint8_t bytes[16];
    _mm_store_si128(reinterpret_cast<__m128i*>(bytes), _mm_packus_epi16(q, q));
    for (uint32_t k = 0; k < 8; ++k) {
      const uint32_t want = std::min<uint32_t>((x + k + 127) / 255, 255);
      ASSERT_EQ(bytes[k], want) << x + k;
    }
  }
}
// Rows of a block: a width that leaves four and three pixels over, and pitches beyond it (one
// for each buffer) whose pixels no row may touch.
constexpr int kBlockRows = 7;
constexpr int kBlockWidth = 8 * 140 + 7;
constexpr int kSrcPitch = kBlockWidth + 2, kColourPitch = kBlockWidth + 5,
              kDepthPitch = kBlockWidth + 9;
constexpr int kBlockSize = kBlockRows * kDepthPitch;  // enough for every buffer

// One combination of the sprite rows: a block in their AVX2 build eight at a time, then each
// row's rest four at a time in their SSE2 build, must leave colour and depth as four at a time
// alone does, row by row.
template <bool kAlphaTest, bool kDepth, BlendPath kBlend>
void ExpectEightLikeFour(const std::vector<uint32_t>& src, const std::vector<uint32_t>& dest,
                         const std::vector<uint16_t>& depth) {
  SCOPED_TRACE(testing::Message() << "alpha test " << kAlphaTest << ", depth " << kDepth
                                  << ", blend " << static_cast<int>(kBlend));
  constexpr uint32_t kAlphaRef = 0x40;
  constexpr uint16_t kZ = 30000;
  std::vector<uint32_t> fourColour = dest, eightColour = dest;
  std::vector<uint16_t> fourDepth = depth, eightDepth = depth;
  for (int row = 0; row < kBlockRows; ++row) {
    ASSERT_EQ(
        (quad::SpriteRow<kAlphaTest, kDepth, kBlend>(
            src.data() + row * kSrcPitch, 0, kAlphaRef, kZ, fourColour.data() + row * kColourPitch,
            fourDepth.data() + row * kDepthPitch, kBlockWidth)),
        kBlockWidth / 4 * 4);
  }
  soft::pipeline::SpriteRowBlock block;
  block.src = src.data();
  block.srcPitch = kSrcPitch;
  block.colour = eightColour.data();
  block.colourPitch = kColourPitch;
  block.depth = eightDepth.data();
  block.depthPitch = kDepthPitch;
  block.count = kBlockWidth;
  block.rows = kBlockRows;
  block.alphaRef = kAlphaRef;
  block.z = kZ;
  const int eight = soft::pipeline::DrawSpriteRowsInAvx2(
      kAlphaTest ? AlphaTestPath::kGreater : AlphaTestPath::kOff,
      kDepth ? DepthTestPath::kLessEqualWrite : DepthTestPath::kOff, kBlend, block);
  ASSERT_EQ(eight, kBlockWidth / 8 * 8);
  for (int row = 0; row < kBlockRows; ++row) {
    quad::SpriteRow<kAlphaTest, kDepth, kBlend>(src.data() + row * kSrcPitch + eight, 0, kAlphaRef,
                                                kZ, eightColour.data() + row * kColourPitch + eight,
                                                eightDepth.data() + row * kDepthPitch + eight,
                                                kBlockWidth - eight);
  }
  EXPECT_TRUE(eightColour == fourColour);
  EXPECT_TRUE(eightDepth == fourDepth);
}

template <bool kAlphaTest, bool kDepth>
void ExpectEveryBlend(const std::vector<uint32_t>& src, const std::vector<uint32_t>& dest,
                      const std::vector<uint16_t>& depth) {
  ExpectEightLikeFour<kAlphaTest, kDepth, BlendPath::kReplace>(src, dest, depth);
  ExpectEightLikeFour<kAlphaTest, kDepth, BlendPath::kSourceAlpha>(src, dest, depth);
  ExpectEightLikeFour<kAlphaTest, kDepth, BlendPath::kInvSourceColour>(src, dest, depth);
}

// Texels, pixels and depths in no order, with runs of opaque and of transparent texels among
// them (the rows' shortcuts).
TEST(PipelineBlend, SpriteRowsInAvx2MatchTheSse2Rows) {
  if (!soft::pipeline::QuadsInAvx2()) GTEST_SKIP() << "the quad loops run in their SSE2 build";
  constexpr int kCount = kBlockSize;
  std::vector<uint32_t> src(kCount), dest(kCount);
  std::vector<uint16_t> depth(kCount);
  uint32_t seed = 12345;
  const auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
  for (int i = 0; i < kCount; ++i) {
    const uint32_t run = static_cast<uint32_t>(i / 16) % 4;  // mixed, opaque, transparent, mixed
    const uint32_t alpha = run == 1 ? 0xFFu : run == 2 ? 0u : next() >> 24;
    src[i] = alpha << 24 | (next() >> 8);
    dest[i] = next();
    depth[i] = static_cast<uint16_t>(next() >> 16);
  }
  ExpectEveryBlend<false, false>(src, dest, depth);
  ExpectEveryBlend<false, true>(src, dest, depth);
  ExpectEveryBlend<true, false>(src, dest, depth);
  ExpectEveryBlend<true, true>(src, dest, depth);
}

#endif

}  // namespace
