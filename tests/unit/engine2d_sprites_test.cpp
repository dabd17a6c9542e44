// SPDX-License-Identifier: MIT
// Sprites on the real software device: loading, the draw queue, depth, transparency, alpha,
// scale, read back through the back buffer.
#include <cmath>

#include "assets/assets.h"
#include "support/engine2d_fixture.h"

namespace engine2dtest {
namespace {

// All four colours are opaque and no channel is 0, so none can be mistaken for the pure black that
// the loader keys out.
constexpr uint32_t kRed = Argb(255, 220, 30, 40);
constexpr uint32_t kGreen = Argb(255, 30, 200, 60);
constexpr uint32_t kBlue = Argb(255, 20, 40, 210);
constexpr uint32_t kMagenta = Argb(255, 200, 20, 180);

// Strips the alpha so that a source colour can be compared with a pixel from frame.At, which comes
// back without it: Argb(255, 1, 0, 0) is read as 0x010000.
uint32_t Rgb(uint32_t argb) {
  return argb & kRgbMask;
}

// Every texel different and none black.
uint32_t Pattern(int x, int y) {
  // Tests that read pixels back through this pattern use at most 7 by 5 texels, where the largest
  // values are 220, 210 and 110. From x = 8 or y = 6 on, a channel sum exceeds 255, so larger
  // pictures made with it serve only for sizes, records and queue contents.
  return Argb(255, 40 + x * 30, 50 + y * 40, 100 + x + y);
}

using SpriteTest = Engine2dTest;

TEST_F(SpriteTest, UnscaledSpriteLandsTexelForTexel) {
  Picture picture(7, 5, Pattern);
  const engine::Handle sprite = Load(picture.Png());
  ASSERT_NE(sprite, 0u);
  // Covers columns 123 to 129 and rows 45 to 49.
  ASSERT_EQ(engine2d::DrawSprite(sprite, 123, 45), 1);
  ASSERT_EQ(engine2d::DrawSprite(sprite, -3, -2), 1);  // partly off the screen
  const auto frame = DrawFrame();
  for (int v = 0; v < 5; ++v)
    for (int u = 0; u < 7; ++u)
      EXPECT_EQ(frame.At(123 + u, 45 + v), Rgb(Pattern(u, v))) << u << "," << v;
  // At position (-3, -2) the first three columns and two rows are cut off, so texel (3, 2) must
  // land on pixel (0, 0).
  for (int v = 2; v < 5; ++v)
    for (int u = 3; u < 7; ++u) EXPECT_EQ(frame.At(u - 3, v - 2), Rgb(Pattern(u, v)));
  // Nothing beyond the sprite's own size.
  for (int u = 122; u <= 130; ++u) {
    // Rows 44 and 50 touch the sprite above and below. A filtered or half-pixel-shifted draw would
    // spill into one of them.
    EXPECT_EQ(frame.At(u, 44), clearRgb_);
    EXPECT_EQ(frame.At(u, 50), clearRgb_);
  }
  EXPECT_EQ(frame.At(122, 47), clearRgb_);
  EXPECT_EQ(frame.At(130, 47), clearRgb_);
  // DrawFrame flushes the queue, so both requests must be used up by now.
  EXPECT_TRUE(Queue().empty());
}

// Several sizes are not powers of two, such as 1000 by 504 and 5 by 3. A loader that rounded the
// texture up and reported the rounded size would fail here.
TEST_F(SpriteTest, SizesAreThePictures) {
  struct Case {
    const char* what;
    Bytes bytes;
    int width, height;
  };
  const Case cases[] = {
      {"jpeg", Picture(1000, 504, Pattern).Jpeg(), 1000, 504},
      {"png", Picture(320, 48, Pattern).Png(), 320, 48},
      {"bmp", Picture(128, 16, Pattern).Bmp(), 128, 16},
      {"png without alpha", Picture(5, 3, Pattern).OpaquePng(), 5, 3},
  };
  for (const Case& c : cases) {
    const engine::Handle sprite = Load(c.bytes);
    ASSERT_NE(sprite, 0u) << c.what;
    EXPECT_EQ(engine2d::SpriteWidth(sprite), c.width) << c.what;
    EXPECT_EQ(engine2d::SpriteHeight(sprite), c.height) << c.what;
  }
}

// The expected sizes are written out by hand, so replacing an embedded picture with one of other
// dimensions means changing this table too.
TEST_F(SpriteTest, EmbeddedPicturesGiveTheirSizes) {
  struct Case {
    assets::EmbeddedFile file;
    int width, height;
  };
  const Case cases[] = {{assets::BackgroundPicture(), 1000, 504},
                        {assets::OverlayPicture(), 1000, 504},
                        {assets::FontSheet(), 320, 48},
                        {assets::StarStrip(), 128, 16}};
  for (const Case& c : cases) {
    const engine::Handle sprite = engine2d::LoadSpriteFromMemory(c.file.data, c.file.size);
    ASSERT_NE(sprite, 0u);
    EXPECT_EQ(engine2d::SpriteWidth(sprite), c.width);
    EXPECT_EQ(engine2d::SpriteHeight(sprite), c.height);
  }
}

// One load must create exactly one sprite record and one texture record, joined by the texture
// handle. Exact comparisons are used for values that are stored as they are.
TEST_F(SpriteTest, NewSpriteHasTheDocumentedSettings) {
  const engine::Handle sprite = Load(Picture(9, 6, Pattern).Png());
  ASSERT_EQ(engine::Engine().sprites.size(), 1u);
  const engine::Sprite& record = engine::Engine().sprites[0];
  EXPECT_EQ(record.handle, sprite);
  EXPECT_NE(record.batcher, nullptr);
  // The centre is half the picture's size: 9 / 2 = 4.5 and 6 / 2 = 3.
  EXPECT_FLOAT_EQ(record.centreX, 4.5f);
  EXPECT_FLOAT_EQ(record.centreY, 3.0f);
  EXPECT_EQ(record.scaleX, 1.0f);
  EXPECT_EQ(record.scaleY, 1.0f);
  EXPECT_EQ(record.batchFlags, static_cast<DWORD>(D3DXSPRITE_ALPHABLEND));
  EXPECT_EQ(record.depth, 0.0f);
  EXPECT_EQ(record.sourceBlend, D3DBLEND_SRCALPHA);
  EXPECT_EQ(record.destinationBlend, D3DBLEND_INVSRCALPHA);
  ASSERT_EQ(engine::Engine().textures.size(), 1u);
  const engine::Texture& texture = engine::Engine().textures[0];
  EXPECT_EQ(record.texture, texture.handle);
  EXPECT_EQ(texture.format, D3DFMT_A8R8G8B8);
  EXPECT_EQ(texture.width, 9);
  EXPECT_EQ(texture.height, 6);
  EXPECT_EQ(texture.material.Diffuse.r, 1.0f);
  EXPECT_EQ(texture.material.Diffuse.a, 1.0f);
  EXPECT_EQ(texture.material.Ambient.a, 0.0f);
  EXPECT_EQ(texture.material.Specular.r, 0.0f);
  EXPECT_EQ(texture.material.Emissive.g, 1.0f);
  EXPECT_EQ(texture.material.Emissive.a, 0.0f);
  EXPECT_EQ(texture.material.Power, 4.0f);
}

// Each failing load must return 0 and leave both lists empty, so a texture record made before the
// failure would be noticed.
TEST_F(SpriteTest, BytesThatAreNoPictureLeaveNoRecord) {
  const Bytes garbage = {'n', 'o', ' ', 'p', 'i', 'c', 't', 'u', 'r', 'e', 0, 1, 2, 3};
  EXPECT_EQ(Load(garbage), 0u);
  // A null pointer with a non-zero size, then a valid pointer with size zero: either one alone
  // must be enough to refuse the load.
  EXPECT_EQ(engine2d::LoadSpriteFromMemory(nullptr, 100), 0u);
  const Bytes png = Picture(4, 4, Pattern).Png();
  EXPECT_EQ(engine2d::LoadSpriteFromMemory(png.data(), 0), 0u);
  // Twenty bytes hold the PNG signature and the start of the header chunk up to the width, so the
  // data looks like a PNG at first but cannot be decoded.
  EXPECT_EQ(engine2d::LoadSpriteFromMemory(png.data(), 20), 0u);  // cut short
  EXPECT_TRUE(engine::Engine().textures.empty());
  EXPECT_TRUE(engine::Engine().sprites.empty());
  EXPECT_EQ(engine2d::CreateSprite(0), 0u);
  EXPECT_EQ(engine2d::CreateSprite(12345), 0u);
}

TEST_F(SpriteTest, UnknownHandlesChangeNothing) {
  const engine::Handle sprite = Load(Picture(4, 4, Pattern).Png());
  // Only one sprite is loaded, so a handle this far above it belongs to nothing.
  const engine::Handle unknown = sprite + 1000;
  for (const engine::Handle handle : {engine::Handle{0}, unknown}) {
    EXPECT_EQ(engine2d::FreeSprite(handle), 0);
    EXPECT_EQ(engine2d::SpriteWidth(handle), 0);
    EXPECT_EQ(engine2d::SpriteHeight(handle), 0);
    EXPECT_EQ(engine2d::DrawSprite(handle, 0, 0), 0);
    EXPECT_EQ(engine2d::QueueSpriteDraw(handle, 0, 0, 255), 0);
    EXPECT_EQ(engine2d::QueueSpriteRect(handle, 0, 0, 0, 0, 1, 1, 255), 0);
    EXPECT_EQ(engine2d::SetSpriteDepth(handle, 9.0f), 0);
    EXPECT_EQ(engine2d::SetSpriteBlend(handle, 2, 2), 0);
    EXPECT_EQ(engine2d::SetSpriteZoom(handle, 50.0f, 50.0f), 0);
  }
  // The two queue calls and DrawSprite must refuse before adding a request, and the failed frees
  // must leave the real sprite in place.
  EXPECT_TRUE(Queue().empty());
  EXPECT_EQ(engine::Engine().sprites.size(), 1u);
}

TEST_F(SpriteTest, RequestsCopyTheSettingsOfTheirMoment) {
  // SetSpriteDepth converts a distance through the camera's projection, so the camera has to exist
  // before the depth is set below.
  engine::CreateCamera();
  const engine::Handle sprite = Load(Picture(8, 8, Pattern).Png());
  // The rectangle is passed as left, top, width and height but stored as edges: 1 + 3 gives right
  // = 4 and 2 + 4 gives bottom = 6.
  ASSERT_EQ(engine2d::QueueSpriteRect(sprite, 10, -20, 1, 2, 3, 4, 300), 1);
  // These changes fall between the two requests. The first must keep the old values and the second
  // must carry the new ones, which fails if a request only refers to its sprite and reads the
  // settings at flush time.
  engine2d::SetSpriteZoom(sprite, 50.0f, -200.0f);
  engine2d::SetSpriteDepth(sprite, 9.0f);
  engine2d::SetSpriteBlend(sprite, D3DBLEND_INVSRCCOLOR, D3DBLEND_ONE);
  ASSERT_EQ(engine2d::QueueSpriteDraw(sprite, 7, 8, -1), 1);
  ASSERT_EQ(Queue().size(), 2u);

  const engine::SpriteDraw& first = Queue()[0];
  EXPECT_EQ(first.sprite, sprite);
  EXPECT_EQ(first.x, 10.0f);
  EXPECT_EQ(first.y, -20.0f);
  EXPECT_EQ(first.scaleX, 1.0f);
  EXPECT_EQ(first.scaleY, 1.0f);
  EXPECT_EQ(first.depth, 0.0f);
  EXPECT_EQ(first.alpha, 44);  // 300 & 255
  EXPECT_EQ(first.sourceBlend, D3DBLEND_SRCALPHA);
  EXPECT_EQ(first.destinationBlend, D3DBLEND_INVSRCALPHA);
  EXPECT_EQ(first.hasRectangle, 1);
  EXPECT_EQ(first.source.left, 1);
  EXPECT_EQ(first.source.top, 2);
  EXPECT_EQ(first.source.right, 4);
  EXPECT_EQ(first.source.bottom, 6);

  const engine::SpriteDraw& second = Queue()[1];
  EXPECT_EQ(second.scaleX, 0.5f);
  EXPECT_EQ(second.scaleY, -2.0f);
  EXPECT_NEAR(second.depth, 0.88978f, 1e-5f);
  EXPECT_EQ(second.alpha, 255);  // -1 & 255
  EXPECT_EQ(second.sourceBlend, D3DBLEND_INVSRCCOLOR);
  EXPECT_EQ(second.destinationBlend, D3DBLEND_ONE);
  EXPECT_EQ(second.hasRectangle, 0);
}

TEST_F(SpriteTest, AlphaKeepsItsLowEightBits) {
  const engine::Handle sprite = Load(Picture(2, 2, Pattern).Png());
  // Negative values follow two's complement: -1 ends in the byte 255 and -256 in the byte 0.
  const struct {
    int32_t given, kept;
  } cases[] = {{0, 0}, {128, 128}, {255, 255}, {256, 0}, {511, 255}, {-1, 255}, {-256, 0}};
  for (const auto& c : cases) {
    // Emptying the queue directly keeps the request under test at index 0 without drawing a frame.
    engine::Engine().drawQueue.clear();
    engine2d::QueueSpriteDraw(sprite, 0, 0, c.given);
    ASSERT_EQ(Queue().size(), 1u);
    EXPECT_EQ(Queue()[0].alpha, c.kept) << c.given;
  }
  engine::Engine().drawQueue.clear();
  // DrawSprite takes no alpha and must queue a fully opaque request.
  engine2d::DrawSprite(sprite, 0, 0);
  EXPECT_EQ(Queue()[0].alpha, 255);
}

TEST_F(SpriteTest, DepthFollowsTheCameraProjection) {
  engine::CreateCamera();
  const engine::Handle sprite = Load(Picture(2, 2, Pattern).Png());
  ASSERT_EQ(engine2d::SetSpriteDepth(sprite, 9.0f), 1);
  EXPECT_NEAR(engine::Engine().sprites[0].depth, 0.88978f, 1e-5f);
  const D3DMATRIX p = Transform(D3DTS_PROJECTION);
  const float distance = 250.0f;
  engine2d::SetSpriteDepth(sprite, distance);
  // The matrix is applied to a point on the view axis: depth is the transformed z divided by the
  // transformed w, with x and y playing no part.
  EXPECT_FLOAT_EQ(engine::Engine().sprites[0].depth,
                  (distance * p._33 + p._43) / (distance * p._34 + p._44));
  ASSERT_EQ(engine2d::SetSpriteDepth(sprite, 0.0f), 1);
  // Negative zero compares equal to 0.0f, so the sign bit needs its own check. With a standard
  // perspective matrix (_34 = 1, _44 = 0) the formula above would divide by zero at distance 0,
  // yet the stored depth must be a plain zero.
  EXPECT_EQ(std::signbit(engine::Engine().sprites[0].depth), false);
  EXPECT_EQ(engine::Engine().sprites[0].depth, 0.0f);
}

TEST_F(SpriteTest, BlendFactorsOutsideOneToThirteenAreIgnoredOneByOne) {
  const engine::Handle sprite = Load(Picture(2, 2, Pattern).Png());
  // The reference is taken once and read after each call, which works because no sprite is added
  // or removed in the loop.
  const engine::Sprite& record = engine::Engine().sprites[0];
  const struct {
    int32_t source, destination, expectSource, expectDestination;
  } cases[] = {
      {0, 14, 5, 6}, {-1, 100, 5, 6}, {1, 13, 1, 13}, {14, 2, 1, 2}, {4, 0, 4, 2}, {13, 1, 13, 1},
  };
  for (const auto& c : cases) {
    // The call reports success even when both factors are ignored; 0 is reserved for an unknown
    // handle.
    EXPECT_EQ(engine2d::SetSpriteBlend(sprite, c.source, c.destination), 1);
    EXPECT_EQ(record.sourceBlend, c.expectSource) << c.source << " " << c.destination;
    EXPECT_EQ(record.destinationBlend, c.expectDestination) << c.source << " " << c.destination;
  }
}

TEST_F(SpriteTest, ZoomIsInPercent) {
  const engine::Handle sprite = Load(Picture(2, 2, Pattern).Png());
  ASSERT_EQ(engine2d::SetSpriteZoom(sprite, 250.0f, -10.0f), 1);
  // 250 percent becomes 2.5, and a negative percentage keeps its sign, which is what mirrors a
  // sprite.
  EXPECT_EQ(engine::Engine().sprites[0].scaleX, 2.5f);
  EXPECT_EQ(engine::Engine().sprites[0].scaleY, -0.1f);
}

// The far sprite lies at the depth of distance 9 under the launcher's camera.
class SpriteDepthTest : public Engine2dTest, public ::testing::WithParamInterface<bool> {};

// The flush draws sprites in the order they were loaded, not queued, so the parameter swaps the
// two loads and leaves the draw calls alone. With the near sprite first, the far one is drawn
// later and must be rejected by the depth test where they overlap.
TEST_P(SpriteDepthTest, NearSpriteHidesFarOneInEitherDrawingOrder) {
  engine::CreateCamera();
  const bool nearFirst = GetParam();
  const Bytes red = Picture(20, 20, Solid(kRed)).Png();
  const Bytes green = Picture(20, 20, Solid(kGreen)).Png();
  engine::Handle nearSprite = 0, farSprite = 0;
  if (nearFirst) {
    nearSprite = Load(red);
    farSprite = Load(green);
  } else {
    farSprite = Load(green);
    nearSprite = Load(red);
  }
  engine2d::SetSpriteDepth(farSprite, 9.0f);
  engine2d::DrawSprite(farSprite, 100, 100);
  engine2d::DrawSprite(nearSprite, 110, 100);  // overlaps the far one's right half
  const auto frame = DrawFrame();
  // The far sprite covers columns 100 to 119 and the near one 110 to 129, so the samples show far
  // alone, the overlap, and near alone.
  EXPECT_EQ(frame.At(105, 110), Rgb(kGreen));
  EXPECT_EQ(frame.At(115, 110), Rgb(kRed));
  EXPECT_EQ(frame.At(125, 110), Rgb(kRed));
}

INSTANTIATE_TEST_SUITE_P(Orders, SpriteDepthTest, ::testing::Bool());

TEST_F(SpriteTest, TransparentTexelsWriteNeitherColourNorDepth) {
  engine::CreateCamera();
  // Left half see-through, right half blue; drawn first, nearest.
  const engine::Handle holed =
      Load(Picture(20, 10, [](int x, int) { return x < 10 ? Argb(0, 90, 90, 90) : kBlue; }).Png());
  const engine::Handle behind = Load(Picture(20, 10, Solid(kGreen)).Png());
  engine2d::SetSpriteDepth(behind, 9.0f);
  engine2d::DrawSprite(holed, 50, 50);
  engine2d::DrawSprite(holed, 300, 50);  // alone: shows the clear colour through the hole
  engine2d::DrawSprite(behind, 50, 50);
  const auto frame = DrawFrame();
  // The holed sprite keeps the default depth 0. Had its transparent texels written that depth, the
  // green sprite behind would be rejected here; had they written colour, grey would show.
  EXPECT_EQ(frame.At(55, 55), Rgb(kGreen));
  EXPECT_EQ(frame.At(65, 55), Rgb(kBlue));
  EXPECT_EQ(frame.At(305, 55), clearRgb_);
  EXPECT_EQ(frame.At(315, 55), Rgb(kBlue));
}

TEST_F(SpriteTest, AlphaZeroDrawsNothingAndLeavesTheDepthAlone) {
  engine::CreateCamera();
  const engine::Handle front = Load(Picture(10, 10, Solid(kRed)).Png());
  const engine::Handle behind = Load(Picture(10, 10, Solid(kGreen)).Png());
  engine2d::SetSpriteDepth(behind, 9.0f);
  // 256 keeps only its low eight bits, so the request's alpha is 0. This first one has nothing
  // behind it and tests the colour; the one at x = 40 tests the depth.
  engine2d::QueueSpriteDraw(front, 20, 20, 256);
  engine2d::QueueSpriteDraw(front, 40, 20, 256);
  engine2d::DrawSprite(behind, 40, 20);
  const auto frame = DrawFrame();
  // The scan runs two pixels past the sprite's columns 20 to 29 on either side.
  for (int x = 18; x < 32; ++x) EXPECT_EQ(frame.At(x, 25), clearRgb_) << x;
  // The front sprite was loaded first and has depth 0, so a depth write from its invisible draw
  // would hide the green one.
  EXPECT_EQ(frame.At(45, 25), Rgb(kGreen));
}

TEST_F(SpriteTest, RequestAlphaScalesTheTexelsAlpha) {
  const engine::Handle sprite = Load(Picture(4, 4, Solid(kRed)).Png());
  engine2d::QueueSpriteDraw(sprite, 10, 10, 128);
  engine2d::QueueSpriteDraw(sprite, 20, 10, 255);
  const auto frame = DrawFrame();
  const uint32_t half = frame.At(11, 11);
  for (const int shift : {16, 8, 0}) {
    const int source = static_cast<int>((kRed >> shift) & 0xFF);
    const int behind = static_cast<int>((clearRgb_ >> shift) & 0xFF);
    // Usual alpha blending with weights 128 and 127 out of 255; adding 127 rounds to nearest. For
    // the red channel 220 over a background of 0 this gives (28160 + 127) / 255 = 110. The check
    // allows one step for the device's own rounding.
    const int want = (source * 128 + behind * 127 + 127) / 255;
    EXPECT_NEAR(static_cast<int>((half >> shift) & 0xFF), want, 1) << shift;
  }
  EXPECT_EQ(frame.At(21, 11), Rgb(kRed));  // the texture unchanged
}

TEST_F(SpriteTest, ZeroAndHugeScalesStayOnTheScreen) {
  const engine::Handle sprite = Load(Picture(2, 2, Solid(kBlue)).Png());
  // Scale 0 collapses the sprite to a point, so no pixel may change. Each scale gets its own frame
  // because a flush uses up the requests.
  engine2d::SetSpriteZoom(sprite, 0.0f, 0.0f);
  engine2d::DrawSprite(sprite, 500, 200);
  const auto nothing = DrawFrame();
  EXPECT_EQ(nothing.At(500, 200), clearRgb_);
  EXPECT_EQ(nothing.At(501, 201), clearRgb_);
  // 100000 percent is a factor of 1000, so the 2 by 2 picture becomes 2000 by 2000 and, starting
  // at -10, reaches past both sampled corners.
  engine2d::SetSpriteZoom(sprite, 100000.0f, 100000.0f);
  engine2d::DrawSprite(sprite, -10, -10);
  const auto everything = DrawFrame();
  EXPECT_EQ(everything.At(0, 0), Rgb(kBlue));
  EXPECT_EQ(everything.At(999, 503), Rgb(kBlue));
}

TEST_F(SpriteTest, PureBlackOfAJpegShowsWhatLiesBehind) {
  // 8 × 8 blocks of one colour each decode exactly; grey keeps the colour planes neutral.
  const auto painting = [](int x, int y) {
    // The hole's edges lie on multiples of 16, so they also match the 16 by 16 units of a JPEG
    // whose colour planes are halved in both directions. A misaligned edge would mix black and
    // grey within a block, and the black would no longer decode to exactly 0.
    const bool hole = x >= 16 && x < 32 && y >= 16 && y < 32;
    return hole ? Argb(255, 0, 0, 0) : Argb(255, 128, 128, 128);
  };
  const engine::Handle behind = Load(Picture(48, 48, Solid(kMagenta)).Png());
  const engine::Handle jpeg = Load(Picture(48, 48, painting).Jpeg());
  ASSERT_NE(jpeg, 0u);
  engine2d::DrawSprite(behind, 0, 0);
  engine2d::DrawSprite(jpeg, 0, 0);
  const auto frame = DrawFrame();
  EXPECT_EQ(frame.At(24, 24), Rgb(kMagenta));
  // A sample close to the hole's corner shows that the black is exact up to its edge and not just
  // in the middle.
  EXPECT_EQ(frame.At(17, 30), Rgb(kMagenta));
  const uint32_t grey = frame.At(5, 5);
  // Two steps of tolerance allow for JPEG rounding. Blue and red are both checked because a colour
  // cast would move them apart.
  EXPECT_NEAR(static_cast<int>(grey & 0xFF), 128, 2);
  EXPECT_NEAR(static_cast<int>((grey >> 16) & 0xFF), 128, 2);
  EXPECT_EQ(frame.At(40, 40), grey);
}

// The two other texels are a single step away from black, so a key with any tolerance would
// wrongly remove them. BMP stores the values without loss, which this needs.
TEST_F(SpriteTest, OnlyExactlyOpaqueBlackIsKeyedOut) {
  const auto painting = [](int x, int) {
    return x == 0 ? Argb(255, 0, 0, 0) : x == 1 ? Argb(255, 1, 0, 0) : Argb(255, 0, 0, 1);
  };
  const engine::Handle behind = Load(Picture(3, 1, Solid(kMagenta)).Png());
  const engine::Handle bmp = Load(Picture(3, 1, painting).Bmp());
  engine2d::DrawSprite(behind, 10, 10);
  engine2d::DrawSprite(bmp, 10, 10);
  const auto frame = DrawFrame();
  EXPECT_EQ(frame.At(10, 10), Rgb(kMagenta));
  EXPECT_EQ(frame.At(11, 10), 0x010000u);
  EXPECT_EQ(frame.At(12, 10), 0x000001u);
}

TEST_F(SpriteTest, NegativeScaleMirrorsAboutTheCorner) {
  const engine::Handle sprite = Load(
      Picture(8, 6, [](int x, int y) { return y < 3 ? (x < 4 ? kRed : kBlue) : kGreen; }).Png());
  // One sprite serves both draws, since each request copies the zoom in force when it is queued.
  engine2d::SetSpriteZoom(sprite, -100.0f, 100.0f);
  engine2d::DrawSprite(sprite, 100, 50);
  engine2d::SetSpriteZoom(sprite, 100.0f, -100.0f);
  engine2d::DrawSprite(sprite, 200, 50);
  const auto frame = DrawFrame();
  // Mirrored left of x = 100: the left half (red) nearest the corner.
  EXPECT_EQ(frame.At(98, 51), Rgb(kRed));
  EXPECT_EQ(frame.At(93, 51), Rgb(kBlue));
  EXPECT_EQ(frame.At(98, 55), Rgb(kGreen));
  EXPECT_EQ(frame.At(101, 51), clearRgb_);
  EXPECT_EQ(frame.At(91, 51), clearRgb_);
  // Mirrored above y = 50: the top rows nearest the corner.
  EXPECT_EQ(frame.At(201, 48), Rgb(kRed));
  EXPECT_EQ(frame.At(206, 48), Rgb(kBlue));
  EXPECT_EQ(frame.At(201, 45), Rgb(kGreen));
  EXPECT_EQ(frame.At(201, 51), clearRgb_);
  EXPECT_EQ(frame.At(201, 43), clearRgb_);
}

TEST_F(SpriteTest, ScaledSpriteKeepsItsTopLeftCorner) {
  const engine::Handle sprite = Load(Picture(4, 4, Solid(kBlue)).Png());
  // 4 by 4 texels become 12 by 8 pixels, covering columns 40 to 51 and rows 30 to 37. A sprite
  // scaled about its centre would spread to the left of 40 and above 30.
  engine2d::SetSpriteZoom(sprite, 300.0f, 200.0f);
  engine2d::DrawSprite(sprite, 40, 30);
  const auto frame = DrawFrame();
  EXPECT_EQ(frame.At(41, 31), Rgb(kBlue));
  EXPECT_EQ(frame.At(50, 36), Rgb(kBlue));
  EXPECT_EQ(frame.At(38, 31), clearRgb_);
  EXPECT_EQ(frame.At(41, 28), clearRgb_);
  EXPECT_EQ(frame.At(53, 31), clearRgb_);
  EXPECT_EQ(frame.At(41, 39), clearRgb_);
}

TEST_F(SpriteTest, SourceRectangleDrawsThatPartAtThePosition) {
  Picture picture(7, 5, Pattern);
  const engine::Handle sprite = Load(picture.Png());
  // Starts at texel (2, 1), three wide and two high. Its first texel must land on the given
  // position itself, without being shifted by the rectangle's offset.
  engine2d::QueueSpriteRect(sprite, 300, 200, 2, 1, 3, 2, 255);
  const auto frame = DrawFrame();
  for (int v = 0; v < 2; ++v)
    for (int u = 0; u < 3; ++u) EXPECT_EQ(frame.At(300 + u, 200 + v), Rgb(Pattern(2 + u, 1 + v)));
  // Texels to the right of and below the rectangle exist in the picture, so these pixels would
  // show them if the rectangle were ignored.
  EXPECT_EQ(frame.At(303, 200), clearRgb_);
  EXPECT_EQ(frame.At(300, 202), clearRgb_);
  EXPECT_EQ(frame.At(299, 200), clearRgb_);
}

// Both sprites have depth 0, so the later draw wins only because the depth test lets equal depths
// pass. Drawing goes through the sprite list in load order: green was loaded second and ends on
// top, even at (0, 0) where red was queued after it.
TEST_F(SpriteTest, SpritesComeOutInListOrderWhateverTheQueueOrder) {
  const engine::Handle first = Load(Picture(10, 10, Solid(kRed)).Png());
  const engine::Handle second = Load(Picture(10, 10, Solid(kGreen)).Png());
  engine2d::DrawSprite(second, 0, 0);
  engine2d::DrawSprite(first, 0, 0);
  engine2d::DrawSprite(first, 20, 0);
  engine2d::DrawSprite(second, 25, 0);
  const auto frame = DrawFrame();
  EXPECT_EQ(frame.At(5, 5), Rgb(kGreen));
  // Red covers columns 20 to 29 and green 25 to 34, so 27 lies in the overlap and 22 is red alone.
  EXPECT_EQ(frame.At(27, 5), Rgb(kGreen));
  EXPECT_EQ(frame.At(22, 5), Rgb(kRed));
  EXPECT_TRUE(Queue().empty());
}

TEST_F(SpriteTest, FlushEmptiesTheQueueAndKeepsItsRoom) {
  const engine::Handle sprite = Load(Picture(2, 2, Pattern).Png());
  // Enough requests to make the queue grow well past a small initial size; the modulo keeps x
  // below 1000.
  for (int i = 0; i < 1500; ++i) engine2d::QueueSpriteRect(sprite, i % 1000, 400, 0, 0, 1, 2, 255);
  const size_t room = engine::Engine().drawQueue.capacity();
  DrawFrame();
  EXPECT_TRUE(Queue().empty());
  // Unchanged capacity means the next frame can queue as many requests without allocating again.
  EXPECT_EQ(engine::Engine().drawQueue.capacity(), room);
  // A request queued after the flush waits for the next one.
  engine2d::DrawSprite(sprite, 0, 0);
  EXPECT_EQ(Queue().size(), 1u);
}

TEST_F(SpriteTest, FreeSpriteDropsItsRequestsAndKeepsTheOthersInOrder) {
  const engine::Handle kept = Load(Picture(2, 2, Pattern).Png());
  const engine::Handle freed = Load(Picture(2, 2, Pattern).Png());
  // Even x positions belong to the kept sprite and odd ones to the freed one, so after the free
  // the survivors must sit at x = 0, 2 and 4 in that order.
  for (int i = 0; i < 6; ++i) engine2d::DrawSprite(i % 2 == 0 ? kept : freed, i, 0);
  ASSERT_EQ(engine2d::FreeSprite(freed), 1);
  ASSERT_EQ(Queue().size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(Queue()[i].sprite, kept);
    EXPECT_EQ(Queue()[i].x, static_cast<float>(2 * i));
  }
  EXPECT_EQ(engine2d::FreeSprite(freed), 0);
  EXPECT_EQ(engine::Engine().sprites.size(), 1u);
  EXPECT_EQ(engine::Engine().textures.size(), 2u);  // the texture stays with the engine
  EXPECT_EQ(engine2d::DrawSprite(freed, 0, 0), 0);
  // Flushing after a free must work with the sprite's record gone and its requests removed.
  DrawFrame();
  EXPECT_TRUE(Queue().empty());
}

// The second load follows a free, the moment when a recycled handle would be handed out. A fresh
// one ensures that a stale handle cannot reach the new sprite.
TEST_F(SpriteTest, HandlesAreNeverZeroNorReused) {
  const engine::Handle a = Load(Picture(2, 2, Pattern).Png());
  engine2d::FreeSprite(a);
  const engine::Handle b = Load(Picture(2, 2, Pattern).Png());
  EXPECT_NE(a, 0u);
  EXPECT_NE(b, 0u);
  EXPECT_NE(a, b);
}

TEST_F(SpriteTest, FlushLeavesTheDeviceStatesAsItFoundThem) {
  const engine::Handle used = Load(Picture(3, 3, Solid(kBlue)).Png());
  Load(Picture(3, 3, Solid(kRed)).Png());  // no requests: still one Begin and End
  // These factors differ from the default pair, so a blend state left set by the flush would be
  // easier to notice.
  engine2d::SetSpriteBlend(used, D3DBLEND_INVSRCCOLOR, D3DBLEND_DESTCOLOR);
  engine2d::DrawSprite(used, 0, 0);
  const DWORD sourceBlend = RenderState(D3DRS_SRCBLEND);
  const DWORD destinationBlend = RenderState(D3DRS_DESTBLEND);
  const DWORD alphaBlend = RenderState(D3DRS_ALPHABLENDENABLE);
  const DWORD alphaTest = RenderState(D3DRS_ALPHATESTENABLE);
  DrawFrame();
  EXPECT_EQ(RenderState(D3DRS_SRCBLEND), sourceBlend);
  EXPECT_EQ(RenderState(D3DRS_DESTBLEND), destinationBlend);
  EXPECT_EQ(RenderState(D3DRS_ALPHABLENDENABLE), alphaBlend);
  EXPECT_EQ(RenderState(D3DRS_ALPHATESTENABLE), alphaTest);
  // The depth states are compared with fixed values rather than with saved ones: depth testing and
  // depth writing must both be on after the frame.
  EXPECT_EQ(RenderState(D3DRS_ZENABLE), static_cast<DWORD>(D3DZB_TRUE));
  EXPECT_EQ(RenderState(D3DRS_ZWRITEENABLE), static_cast<DWORD>(TRUE));
}

TEST_F(SpriteTest, FlushTextDrawsNothing) {
  const engine::Handle sprite = Load(Picture(3, 3, Solid(kBlue)).Png());
  engine2d::DrawSprite(sprite, 0, 0);
  // The frame is run by hand instead of through DrawFrame so that the return values of both
  // flushes can be checked. The flushes belong between BeginFrame and EndFrame, and the back
  // buffer is read only after the frame has ended.
  engine::BeginFrame();
  EXPECT_EQ(engine2d::FlushSprites(), 0);
  EXPECT_EQ(engine2d::FlushText(), 0);
  engine::EndFrame();
  const auto frame = enginetest::ReadBackBuffer(Device());
  // The sprite must survive the text flush that follows it, and a pixel far from it must still
  // hold the clear colour.
  EXPECT_EQ(frame.At(1, 1), Rgb(kBlue));
  EXPECT_EQ(frame.At(500, 300), clearRgb_);
}

}  // namespace
}  // namespace engine2dtest
