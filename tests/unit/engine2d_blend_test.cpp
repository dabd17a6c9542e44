// SPDX-License-Identifier: MIT
// Every D3DBLEND factor a sprite can be given, applied with the add operation on a known source
// and destination, read back from the software device. All cases share one frame, so each
// request must also be drawn with its own factors.
#include <algorithm>
#include <cmath>
#include <string>

#include "support/engine2d_fixture.h"

namespace engine2dtest {
namespace {

// The source texel (alpha 0.6) and the opaque destination beneath it.
constexpr uint32_t kSource = Argb(0x99, 0x40, 0xC0, 0x90);
constexpr uint32_t kDestination = Argb(255, 0x60, 0xA0, 0x30);
constexpr int kCell = 4;
// The back buffer has no alpha of its own: destination alpha reads as 1.
constexpr float kDestinationAlpha = 1.0f;

float Channel(uint32_t argb, int shift) {
  return static_cast<float>((argb >> shift) & 0xFF) / 255.0f;
}

// The factor for one colour channel (shift 16, 8 or 0).
float Factor(int blend, int shift) {
  const float sourceAlpha = Channel(kSource, 24);
  switch (blend) {
    case D3DBLEND_ZERO:
      return 0.0f;
    case D3DBLEND_ONE:
      return 1.0f;
    case D3DBLEND_SRCCOLOR:
      return Channel(kSource, shift);
    case D3DBLEND_INVSRCCOLOR:
      return 1.0f - Channel(kSource, shift);
    case D3DBLEND_SRCALPHA:
      return sourceAlpha;
    case D3DBLEND_INVSRCALPHA:
      return 1.0f - sourceAlpha;
    case D3DBLEND_DESTALPHA:
      return kDestinationAlpha;
    case D3DBLEND_INVDESTALPHA:
      return 1.0f - kDestinationAlpha;
    case D3DBLEND_DESTCOLOR:
      return Channel(kDestination, shift);
    case D3DBLEND_INVDESTCOLOR:
      return 1.0f - Channel(kDestination, shift);
    case D3DBLEND_SRCALPHASAT:
      return std::min(sourceAlpha, 1.0f - kDestinationAlpha);
  }
  ADD_FAILURE() << "no plain factor " << blend;
  return 0.0f;
}

struct BlendCase {
  int source;
  int destination;
};

// The source factor and the destination factor as the device applies them: the two obsolete
// "both" factors set the destination factor as well.
std::pair<float, float> Factors(const BlendCase& c, int shift) {
  const float sourceAlpha = Channel(kSource, 24);
  if (c.source == D3DBLEND_BOTHSRCALPHA) return {sourceAlpha, 1.0f - sourceAlpha};
  if (c.source == D3DBLEND_BOTHINVSRCALPHA) return {1.0f - sourceAlpha, sourceAlpha};
  return {Factor(c.source, shift), Factor(c.destination, shift)};
}

uint32_t Expected(const BlendCase& c) {
  uint32_t rgb = 0;
  for (const int shift : {16, 8, 0}) {
    const auto [fs, fd] = Factors(c, shift);
    const float value = Channel(kSource, shift) * fs + Channel(kDestination, shift) * fd;
    const auto byte = static_cast<uint32_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
    rgb |= byte << shift;
  }
  return rgb;
}

std::vector<BlendCase> Cases() {
  std::vector<BlendCase> cases;
  for (int source = 1; source <= 13; ++source) cases.push_back({source, D3DBLEND_ZERO});
  for (int destination = 1; destination <= 11; ++destination)
    cases.push_back({D3DBLEND_ZERO, destination});
  // The launcher's overlay, a new sprite's default, a saturating sum and a product.
  cases.push_back({D3DBLEND_INVSRCCOLOR, D3DBLEND_INVSRCALPHA});
  cases.push_back({D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA});
  cases.push_back({D3DBLEND_ONE, D3DBLEND_ONE});
  cases.push_back({D3DBLEND_DESTCOLOR, D3DBLEND_SRCCOLOR});
  return cases;
}

using BlendTest = Engine2dTest;

TEST_F(BlendTest, EveryFactorFollowsTheAddFormula) {
  const engine::Handle below = Load(Picture(kCell, kCell, Solid(kDestination)).Png());
  const engine::Handle above = Load(Picture(kCell, kCell, Solid(kSource)).Png());
  const std::vector<BlendCase> cases = Cases();
  for (size_t i = 0; i < cases.size(); ++i) {
    const int x = static_cast<int>(i) * 2 * kCell;
    engine2d::DrawSprite(below, x, 100);
    ASSERT_EQ(engine2d::SetSpriteBlend(above, cases[i].source, cases[i].destination), 1);
    engine2d::DrawSprite(above, x, 100);
  }
  const auto frame = DrawFrame();
  for (size_t i = 0; i < cases.size(); ++i) {
    const uint32_t got = frame.At(static_cast<int>(i) * 2 * kCell + 1, 101);
    const uint32_t want = Expected(cases[i]);
    for (const int shift : {16, 8, 0}) {
      EXPECT_NEAR(static_cast<int>((got >> shift) & 0xFF), static_cast<int>((want >> shift) & 0xFF),
                  1)
          << "source " << cases[i].source << ", destination " << cases[i].destination << ": got "
          << std::hex << got << ", want " << want;
    }
  }
}

TEST_F(BlendTest, TwoRequestsOfOneSpriteKeepTheirOwnFactors) {
  const engine::Handle below = Load(Picture(kCell, kCell, Solid(kDestination)).Png());
  const engine::Handle above = Load(Picture(kCell, kCell, Solid(kSource)).Png());
  engine2d::DrawSprite(below, 10, 10);
  engine2d::DrawSprite(below, 20, 10);
  engine2d::SetSpriteBlend(above, D3DBLEND_ONE, D3DBLEND_ZERO);
  engine2d::DrawSprite(above, 10, 10);
  engine2d::SetSpriteBlend(above, D3DBLEND_ONE, D3DBLEND_ONE);
  engine2d::DrawSprite(above, 20, 10);
  const auto frame = DrawFrame();
  EXPECT_EQ(frame.At(11, 11), Expected({D3DBLEND_ONE, D3DBLEND_ZERO}));
  EXPECT_EQ(frame.At(11, 11), kSource & kRgbMask);
  EXPECT_EQ(frame.At(21, 11), Expected({D3DBLEND_ONE, D3DBLEND_ONE}));
  EXPECT_NE(frame.At(11, 11), frame.At(21, 11));
}

}  // namespace
}  // namespace engine2dtest
