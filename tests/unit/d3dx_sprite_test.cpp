// SPDX-License-Identifier: MIT
// ID3DXSprite on the software device: where quads land (texel for texel when unscaled), how
// depth and alpha decide what shows, that Flush uses the blend factors set after Begin, what
// Begin sets and End puts back, and its part in device recovery.
#include <gtest/gtest.h>

#include <d3dx9.h>

#include <cstring>
#include <string>
#include <vector>

#include "soft/soft_device.h"
#include "support/d3dx_device.h"
#include "support/d3dx_pictures.h"

namespace d3dxtest {
namespace {

// Runs a sprite object against a software device and judges it by reading back pixels, device
// states and return codes. The fixture creates the sprite, sets the depth states, clears to this
// colour and opens a scene. A drawing test then queues quads between Begin and End, copies the
// back buffer and compares it with colours worked out by hand. Comparisons go through Rgb, so the
// alpha byte here takes no part. Tests that reset the device must close the scene first and open a
// new one afterwards, because the fixture's teardown ends a scene.
constexpr D3DCOLOR kBackground = 0xFF102030;
constexpr D3DCOLOR kWhite = 0xFFFFFFFF;
constexpr float kBackgroundDepth = 0.88978f;  // the launcher's background sprite

// Red depends on x alone and green on y alone, so a texel that lands in the wrong place shows up
// as a wrong colour. The channels stay within a byte for x up to 9 and y up to 7: at (7, 5) they
// are 205, 170 and 65. A larger picture would need smaller steps.
uint32_t Pattern(int x, int y) {
  return Argb(255, 30 + 25 * x, 20 + 30 * y, 250 - 20 * x - 9 * y);
}

// Builds a matrix for row vectors, with the translation in the fourth row: a point (px, py) goes
// to (px * scaleX + x, py * scaleY + y). Each element is given a value through the plain D3DMATRIX
// base, because the default constructor of D3DXMATRIX leaves them unset.
D3DXMATRIX Placement(float x, float y, float depth = 0.0f, float scaleX = 1, float scaleY = 1) {
  D3DXMATRIX m;
  D3DMATRIX& raw = m;
  raw = D3DMATRIX{};
  raw._11 = scaleX;
  raw._22 = scaleY;
  raw._33 = 1;
  raw._44 = 1;
  raw._41 = x;
  raw._42 = y;
  raw._43 = depth;
  return m;
}

// The sprite's Begin leaves the depth states as it finds them, so the ones set in SetUp are what
// the quads are tested with unless a test changes them. Textures made through the helpers belong
// to the fixture and live until TearDown.
class D3dxSpriteTest : public DeviceTest {
 protected:
  void SetUp() override {
    DeviceTest::SetUp();
    ASSERT_EQ(D3DXCreateSprite(device_, &sprite_), D3D_OK);
    // The frame cycle's depth states: test on, write on, less or equal.
    device_->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
    device_->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
    device_->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESSEQUAL);
    Clear(kBackground);
    device_->BeginScene();
  }
  // Textures and sprite go before the base class tears down, since they were made from its device.
  // The sprite's count must reach zero here, so a test that takes another reference to it has to
  // give that one back itself.
  void TearDown() override {
    device_->EndScene();
    for (IDirect3DTexture9* texture : textures_) texture->Release();
    if (sprite_ != nullptr) {
      EXPECT_EQ(sprite_->Release(), 0u);
    }
    DeviceTest::TearDown();
  }

  // The fixture keeps the only record of the texture for its release, so callers must not release
  // it. A failed load returns null and is not recorded, which keeps the loop in TearDown free of
  // null pointers.
  IDirect3DTexture9* Texture(const Bytes& bytes, D3DCOLOR key = 0) {
    IDirect3DTexture9* texture = Load(bytes, {.colourKey = key});
    if (texture != nullptr) textures_.push_back(texture);
    return texture;
  }
  IDirect3DTexture9* Flat(int width, int height, uint32_t colour) {
    return Texture(Bmp(width, height, [=](int, int) { return colour; }));
  }

  // One batch of one quad, as the launcher draws every request.
  void DrawOne(IDirect3DTexture9* texture, const D3DXMATRIX& transform, D3DCOLOR colour = kWhite,
               const RECT* rect = nullptr, const D3DXVECTOR3* centre = nullptr,
               const D3DXVECTOR3* position = nullptr) {
    // A failed ASSERT leaves only this helper, not the test that called it. The calling test then
    // carries on, possibly with the batch still open, and later failures may just follow from the
    // first.
    ASSERT_EQ(sprite_->Begin(D3DXSPRITE_ALPHABLEND), D3D_OK);
    ASSERT_EQ(sprite_->SetTransform(&transform), D3D_OK);
    ASSERT_EQ(sprite_->Draw(texture, rect, centre, position, colour), D3D_OK);
    ASSERT_EQ(sprite_->End(), D3D_OK);
  }

  DWORD RenderState(D3DRENDERSTATETYPE state) {
    DWORD value = 0;
    device_->GetRenderState(state, &value);
    return value;
  }

  ID3DXSprite* sprite_ = nullptr;
  std::vector<IDirect3DTexture9*> textures_;
};

// The flags choose which optional arguments Draw receives; a false flag passes null. The landing
// point is written out by hand in the case, not derived from the matrix, so an error in the
// placement rule cannot cancel itself out.
struct LandingCase {
  std::string name;
  D3DXMATRIX transform;
  bool useCentre;
  bool usePosition;
  bool useRect;
  int x, y;  // where texel (0, 0) of the drawn part lands
};

TEST_F(D3dxSpriteTest, UnscaledQuadsLandTexelForTexel) {
  constexpr int kW = 8, kH = 6;
  IDirect3DTexture9* texture = Texture(PngRgb(kW, kH, Pattern));
  ASSERT_NE(texture, nullptr);
  D3DXVECTOR3 centre(kW / 2.0f, kH / 2.0f, 0.0f);
  D3DXVECTOR3 position(20.0f, 9.0f, 0.0f);
  RECT part{2, 1, 7, 4};
  // In the centre case the texture's middle, (4, 3), is put at the translation (14, 10), so the
  // corner lands at (14 - 4, 10 - 3) = (10, 7), the same as plain translation by (10, 7).
  std::vector<LandingCase> cases = {
      {"translation", Placement(10, 7), false, false, false, 10, 7},
      {"the launcher's centre and translation", Placement(10 + kW / 2.0f, 7 + kH / 2.0f), true,
       false, false, 10, 7},
      {"position", Placement(0, 0), false, true, false, 20, 9},
      {"source rectangle", Placement(30, 2), false, false, true, 30, 2},
      {"negative corner, clipped", Placement(-3, -2), false, false, false, -3, -2},
  };
  for (const LandingCase& c : cases) {
    SCOPED_TRACE(c.name);
    Clear(kBackground);
    DrawOne(texture, c.transform, kWhite, c.useRect ? &part : nullptr,
            c.useCentre ? &centre : nullptr, c.usePosition ? &position : nullptr);
    RECT drawn = c.useRect ? part : RECT{0, 0, kW, kH};
    Texels screen = BackBuffer();
    ASSERT_EQ(screen.width, kTargetWidth);
    for (int y = 0; y < static_cast<int>(kTargetHeight); ++y)
      for (int x = 0; x < static_cast<int>(kTargetWidth); ++x) {
        // Goes back from a screen pixel to the texel expected there. With the source rectangle,
        // pixel (30, 2) gives u = 30 - 30 + 2 = 2 and v = 2 - 2 + 1 = 1, the rectangle's own
        // corner. With the negative corner, pixel (0, 0) gives texel (3, 2), the first one left
        // after clipping.
        int u = x - c.x + drawn.left, v = y - c.y + drawn.top;
        bool inside = u >= drawn.left && u < drawn.right && v >= drawn.top && v < drawn.bottom;
        uint32_t want = inside ? Pattern(u, v) : kBackground;
        ASSERT_EQ(Rgb(screen.At(x, y)), Rgb(want)) << x << "," << y;
      }
  }
  // A rectangle reaching past the texture draws only its part inside.
  Clear(kBackground);
  // On the 8 by 6 texture only columns 6 and 7 and rows 4 and 5 exist, so a 2 by 2 quad is left at
  // (40, 30). Pixels (42, 30) and (40, 32) are the first ones past it and must stay background,
  // not repeat the edge texels.
  RECT beyond{6, 4, 12, 9};
  DrawOne(texture, Placement(40, 30), kWhite, &beyond);
  Texels screen = BackBuffer();
  EXPECT_EQ(Rgb(screen.At(40, 30)), Rgb(Pattern(6, 4)));
  EXPECT_EQ(Rgb(screen.At(41, 31)), Rgb(Pattern(7, 5)));
  EXPECT_EQ(Rgb(screen.At(42, 30)), Rgb(kBackground));
  EXPECT_EQ(Rgb(screen.At(40, 32)), Rgb(kBackground));
}

TEST_F(D3dxSpriteTest, NearerSpritesHideFartherOnesInEitherOrder) {
  // The near quad covers pixels 5 to 14 both ways and the far one 10 to 19, so (12, 12) lies in
  // both, (17, 17) only in the far one and (7, 7) only in the near one. Drawn second, the far quad
  // must fail the depth test in the overlap; drawn first, it must be overwritten.
  IDirect3DTexture9* near = Flat(10, 10, Argb(255, 255, 0, 0));
  IDirect3DTexture9* far = Flat(10, 10, Argb(255, 0, 255, 0));
  for (bool nearFirst : {true, false}) {
    SCOPED_TRACE(nearFirst ? "near first" : "far first");
    Clear(kBackground);
    if (nearFirst) DrawOne(near, Placement(5, 5, 0.0f));
    DrawOne(far, Placement(10, 10, kBackgroundDepth));
    if (!nearFirst) DrawOne(near, Placement(5, 5, 0.0f));
    Texels screen = BackBuffer();
    EXPECT_EQ(Rgb(screen.At(12, 12)), 0xFF0000u) << "overlap shows the near sprite";
    EXPECT_EQ(Rgb(screen.At(17, 17)), 0x00FF00u) << "the far sprite shows where it is alone";
    EXPECT_EQ(Rgb(screen.At(7, 7)), 0xFF0000u);
  }
}

TEST_F(D3dxSpriteTest, TransparentTexelsWriteNeitherColourNorDepth) {
  // Left half pure black (keyed to transparent), right half opaque white.
  auto halves = [](int x, int) { return x < 4 ? Argb(255, 0, 0, 0) : Argb(255, 255, 255, 255); };
  IDirect3DTexture9* keyed = Texture(Bmp(8, 8, halves), kOpaqueBlackKey);
  IDirect3DTexture9* behind = Flat(8, 8, Argb(255, 0, 0, 255));
  ASSERT_NE(keyed, nullptr);
  // The keyed quad is the nearer one, at depth 0. The blue quad at 0.5 covers the same pixels
  // afterwards and can show only where the first left the depth untouched. Pixel (11, 12) is texel
  // (1, 2) in the transparent half, and (15, 12) is texel (5, 2) in the opaque half.
  DrawOne(keyed, Placement(10, 10, 0.0f));
  Texels front = BackBuffer();
  EXPECT_EQ(Rgb(front.At(11, 12)), Rgb(kBackground)) << "no colour where transparent";
  EXPECT_EQ(Rgb(front.At(15, 12)), 0xFFFFFFu);
  DrawOne(behind, Placement(10, 10, 0.5f));
  Texels after = BackBuffer();
  EXPECT_EQ(Rgb(after.At(11, 12)), 0x0000FFu) << "no depth where transparent";
  EXPECT_EQ(Rgb(after.At(15, 12)), 0xFFFFFFu) << "depth written where opaque";
}

TEST_F(D3dxSpriteTest, ColourAlphaScalesTheQuad) {
  IDirect3DTexture9* texture = Flat(6, 6, Argb(255, 200, 100, 0));
  DrawOne(texture, Placement(4, 4), 0x00FFFFFF);
  EXPECT_EQ(Rgb(BackBuffer().At(6, 6)), Rgb(kBackground)) << "alpha 0 draws nothing visible";
  DrawOne(texture, Placement(20, 4), 0xFFFFFFFF);
  EXPECT_EQ(Rgb(BackBuffer().At(22, 6)), 0xC86400u) << "alpha 255 draws the texture unchanged";
  // This goes where the alpha 0 quad was drawn, so it blends over a background that quad left
  // unchanged. The expected channels come to 108, 66 and 23; the tolerance of 2 allows for
  // different rounding in the blend.
  DrawOne(texture, Placement(4, 4, 0.0f), 0x80FFFFFF);
  uint32_t mixed = BackBuffer().At(6, 6);
  // Source alpha 128/255 over the background (0x10, 0x20, 0x30).
  EXPECT_NEAR(static_cast<int>((mixed >> 16) & 0xFF), (200 * 128 + 0x10 * 127) / 255, 2);
  EXPECT_NEAR(static_cast<int>((mixed >> 8) & 0xFF), (100 * 128 + 0x20 * 127) / 255, 2);
  EXPECT_NEAR(static_cast<int>(mixed & 0xFF), (0 * 128 + 0x30 * 127) / 255, 2);
}

TEST_F(D3dxSpriteTest, FlushDrawsWithTheBlendFactorsSetAfterBegin) {
  IDirect3DTexture9* texture = Flat(6, 6, Argb(255, 0x40, 0x40, 0x40));
  ASSERT_EQ(sprite_->Begin(D3DXSPRITE_ALPHABLEND), D3D_OK);
  // Begin has just set source alpha and inverse source alpha, which would show the opaque texture
  // as plain 0x404040. One and one add instead: 0x40 over 0x10, 0x20 and 0x30 gives 0x50, 0x60 and
  // 0x70.
  device_->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
  device_->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
  D3DXMATRIX first = Placement(2, 2);
  sprite_->SetTransform(&first);
  ASSERT_EQ(sprite_->Draw(texture, nullptr, nullptr, nullptr, kWhite), D3D_OK);
  // Queued quads take the blend factors in force when they are flushed, not when Draw is called.
  // Without this Flush the first quad would still be waiting when the source factor becomes zero,
  // and would leave no trace.
  ASSERT_EQ(sprite_->Flush(), D3D_OK);
  device_->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ZERO);
  device_->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
  D3DXMATRIX second = Placement(20, 2);
  sprite_->SetTransform(&second);
  ASSERT_EQ(sprite_->Draw(texture, nullptr, nullptr, nullptr, kWhite), D3D_OK);
  ASSERT_EQ(sprite_->Flush(), D3D_OK);
  ASSERT_EQ(sprite_->End(), D3D_OK);
  Texels screen = BackBuffer();
  EXPECT_EQ(Rgb(screen.At(4, 4)), 0x506070u) << "added to the background";
  EXPECT_EQ(Rgb(screen.At(22, 4)), Rgb(kBackground)) << "source factor zero leaves it";
}

TEST_F(D3dxSpriteTest, ScaledAndMirroredQuadsKeepTheirCorner) {
  IDirect3DTexture9* texture = Texture(PngRgb(4, 4, Pattern));
  D3DXVECTOR3 centre(2, 2, 0);
  // The launcher's placement: translation x + centre × scale, scale about the centre.
  DrawOne(texture, Placement(10 + 2 * 2.0f, 10 + 2 * 2.0f, 0.0f, 2.0f, 2.0f), kWhite, nullptr,
          &centre);
  // The corner goes to (0 - 2) * 2 + 14 = 10 and the quad covers pixels 10 to 17. Begin sets
  // linear filtering with clamped addressing, so the outermost pixels take the corner texels
  // without mixing in the opposite edge.
  Texels screen = BackBuffer();
  EXPECT_EQ(Rgb(screen.At(10, 10)), Rgb(Pattern(0, 0)));
  EXPECT_EQ(Rgb(screen.At(17, 17)), Rgb(Pattern(3, 3)));
  EXPECT_EQ(Rgb(screen.At(9, 10)), Rgb(kBackground));
  EXPECT_EQ(Rgb(screen.At(18, 17)), Rgb(kBackground));
}

TEST_F(D3dxSpriteTest, PositionsAreRenderTargetPixelsClippedToTheViewport) {
  // The viewport spans columns 10 to 29 and rows 8 to 23. It is set after the fixture's Clear
  // because Clear is itself limited to the viewport; the other way round, the pixels outside would
  // not be known to hold the background.
  D3DVIEWPORT9 viewport{10, 8, 20, 16, 0.0f, 1.0f};
  ASSERT_EQ(device_->SetViewport(&viewport), D3D_OK);
  IDirect3DTexture9* texture = Flat(40, 40, Argb(255, 255, 255, 0));
  DrawOne(texture, Placement(0, 0));
  Texels screen = BackBuffer();
  for (int y = 0; y < static_cast<int>(kTargetHeight); ++y)
    for (int x = 0; x < static_cast<int>(kTargetWidth); ++x) {
      bool inside = x >= 10 && x < 30 && y >= 8 && y < 24;
      ASSERT_EQ(Rgb(screen.At(x, y)), inside ? 0xFFFF00u : Rgb(kBackground)) << x << "," << y;
    }
}

TEST_F(D3dxSpriteTest, ObjectSpaceUsesTheDeviceTransforms) {
  // A projection that maps the render target's pixels to clip space, as a caller would set it.
  D3DMATRIX projection{};
  // Maps x from 0 to the target width onto -1 to 1, and y from 0 to the target height onto 1 to
  // -1, since clip space points up while pixel rows count down. Depth passes through unchanged.
  // World and view are identity below, so the sprite's own matrix is the only other step.
  projection._11 = 2.0f / kTargetWidth;
  projection._22 = -2.0f / kTargetHeight;
  projection._33 = 1.0f;
  projection._41 = -1.0f;
  projection._42 = 1.0f;
  projection._44 = 1.0f;
  D3DMATRIX identity = Placement(0, 0);
  device_->SetTransform(D3DTS_WORLD, &identity);
  device_->SetTransform(D3DTS_VIEW, &identity);
  device_->SetTransform(D3DTS_PROJECTION, &projection);
  IDirect3DTexture9* texture = Texture(PngRgb(4, 4, Pattern));
  ASSERT_EQ(sprite_->Begin(D3DXSPRITE_ALPHABLEND | D3DXSPRITE_OBJECTSPACE), D3D_OK);
  D3DXMATRIX place = Placement(12, 6);
  sprite_->SetTransform(&place);
  ASSERT_EQ(sprite_->Draw(texture, nullptr, nullptr, nullptr, kWhite), D3D_OK);
  ASSERT_EQ(sprite_->End(), D3D_OK);
  Texels screen = BackBuffer();
  EXPECT_EQ(Rgb(screen.At(12, 6)), Rgb(Pattern(0, 0)));
  EXPECT_EQ(Rgb(screen.At(15, 9)), Rgb(Pattern(3, 3)));
  EXPECT_EQ(Rgb(screen.At(11, 6)), Rgb(kBackground));
  D3DMATRIX after{};
  device_->GetTransform(D3DTS_PROJECTION, &after);
  EXPECT_EQ(after._11, projection._11) << "object space leaves the transforms alone";
}

TEST_F(D3dxSpriteTest, SortFlagsOrderTheBatch) {
  device_->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
  IDirect3DTexture9* red = Flat(6, 6, Argb(255, 255, 0, 0));
  IDirect3DTexture9* green = Flat(6, 6, Argb(255, 0, 255, 0));
  struct Case {
    DWORD flags;
    uint32_t shown;
  };
  // Red is queued first at depth 0.2, green second at depth 0.8; without a depth test the quad
  // drawn last shows.
  for (const Case& c : {Case{0, 0x00FF00u}, Case{D3DXSPRITE_SORT_DEPTH_BACKTOFRONT, 0xFF0000u},
                        Case{D3DXSPRITE_SORT_DEPTH_FRONTTOBACK, 0x00FF00u}}) {
    SCOPED_TRACE(c.flags);
    Clear(kBackground);
    ASSERT_EQ(sprite_->Begin(D3DXSPRITE_ALPHABLEND | c.flags), D3D_OK);
    // Red covers pixels 4 to 9 and green 6 to 11, so (8, 8) lies in both. Unsorted, green is drawn
    // last and shows. Back to front draws green at 0.8 before red at 0.2, so red shows. Front to
    // back matches the order of queueing, so green shows again.
    D3DXMATRIX first = Placement(4, 4, 0.2f), second = Placement(6, 6, 0.8f);
    sprite_->SetTransform(&first);
    sprite_->Draw(red, nullptr, nullptr, nullptr, kWhite);
    sprite_->SetTransform(&second);
    sprite_->Draw(green, nullptr, nullptr, nullptr, kWhite);
    ASSERT_EQ(sprite_->End(), D3D_OK);
    EXPECT_EQ(Rgb(BackBuffer().At(8, 8)), c.shown);
  }
}

TEST_F(D3dxSpriteTest, LongBatchesAreDrawnWhole) {
  IDirect3DTexture9* texture = Flat(1, 1, Argb(255, 0, 0, 255));
  ASSERT_EQ(sprite_->Begin(D3DXSPRITE_ALPHABLEND), D3D_OK);
  for (int i = 0; i < 600; ++i) {
    // Lays the quads out in 10 rows of 60, one pixel each: quad 61 goes to (1, 1). Since no two
    // overlap, a quad lost anywhere in the batch leaves its own pixel in the background colour,
    // and the index printed on failure tells which.
    D3DXMATRIX place = Placement(static_cast<float>(i % 60), static_cast<float>(i / 60));
    sprite_->SetTransform(&place);
    ASSERT_EQ(sprite_->Draw(texture, nullptr, nullptr, nullptr, kWhite), D3D_OK);
  }
  ASSERT_EQ(sprite_->End(), D3D_OK);
  Texels screen = BackBuffer();
  for (int i = 0; i < 600; ++i) ASSERT_EQ(Rgb(screen.At(i % 60, i / 60)), 0x0000FFu) << i;
  EXPECT_EQ(Rgb(screen.At(60, 0)), Rgb(kBackground));
}

// One row of the save and restore check. For a state that Begin sets, before and during must
// differ, or the test could not tell a state that was set or put back from one never touched.
struct StateValue {
  D3DRENDERSTATETYPE state;
  DWORD before;
  DWORD during;  // what Begin(D3DXSPRITE_ALPHABLEND) sets; before when Begin leaves it
};

TEST_F(D3dxSpriteTest, EndRestoresWhatBeginChangedAndDepthIsLeftAlone) {
  // The last three rows hold the same value twice because Begin must not touch depth. Their write
  // and compare values differ from those the fixture sets, so a Begin that forced the usual depth
  // states would be noticed.
  std::vector<StateValue> states = {
      {D3DRS_ALPHABLENDENABLE, FALSE, TRUE},
      {D3DRS_ALPHATESTENABLE, FALSE, TRUE},
      {D3DRS_ALPHAFUNC, D3DCMP_ALWAYS, D3DCMP_GREATER},
      {D3DRS_ALPHAREF, 0x80, 0},
      {D3DRS_SRCBLEND, D3DBLEND_ONE, D3DBLEND_SRCALPHA},
      {D3DRS_DESTBLEND, D3DBLEND_ZERO, D3DBLEND_INVSRCALPHA},
      {D3DRS_BLENDOP, D3DBLENDOP_SUBTRACT, D3DBLENDOP_ADD},
      {D3DRS_FILLMODE, D3DFILL_WIREFRAME, D3DFILL_SOLID},
      {D3DRS_LIGHTING, TRUE, FALSE},
      {D3DRS_CULLMODE, D3DCULL_CW, D3DCULL_NONE},
      {D3DRS_ZENABLE, D3DZB_TRUE, D3DZB_TRUE},
      {D3DRS_ZWRITEENABLE, FALSE, FALSE},
      {D3DRS_ZFUNC, D3DCMP_LESS, D3DCMP_LESS},
  };
  for (const StateValue& s : states) device_->SetRenderState(s.state, s.before);
  // These values also differ from the ones expected after Begin: wrap against clamp, point against
  // linear, and another colour operation on both stages. The projection carries 1, 2 and 3 as its
  // translation, so it can be recognised after End.
  device_->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP);
  device_->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
  device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
  device_->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_MODULATE);
  D3DMATRIX projection = Placement(1, 2, 3);
  device_->SetTransform(D3DTS_PROJECTION, &projection);

  ASSERT_EQ(sprite_->Begin(D3DXSPRITE_ALPHABLEND), D3D_OK);
  for (const StateValue& s : states) EXPECT_EQ(RenderState(s.state), s.during) << s.state;
  DWORD value = 0;
  device_->GetSamplerState(0, D3DSAMP_ADDRESSU, &value);
  EXPECT_EQ(value, static_cast<DWORD>(D3DTADDRESS_CLAMP));
  device_->GetSamplerState(0, D3DSAMP_MAGFILTER, &value);
  EXPECT_EQ(value, static_cast<DWORD>(D3DTEXF_LINEAR));
  device_->GetSamplerState(0, D3DSAMP_MINFILTER, &value);
  EXPECT_EQ(value, static_cast<DWORD>(D3DTEXF_LINEAR));
  device_->GetTextureStageState(0, D3DTSS_COLOROP, &value);
  EXPECT_EQ(value, static_cast<DWORD>(D3DTOP_MODULATE));
  device_->GetTextureStageState(0, D3DTSS_ALPHAOP, &value);
  EXPECT_EQ(value, static_cast<DWORD>(D3DTOP_MODULATE));
  device_->GetTextureStageState(1, D3DTSS_COLOROP, &value);
  EXPECT_EQ(value, static_cast<DWORD>(D3DTOP_DISABLE));
  // Changes a state inside the batch. End has to bring back the value from before Begin, which is
  // D3DBLEND_ONE, and neither keep this one nor return to the one Begin set; the loop after End
  // checks that.
  device_->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_INVSRCCOLOR);  // as the launcher does
  ASSERT_EQ(sprite_->End(), D3D_OK);

  for (const StateValue& s : states) EXPECT_EQ(RenderState(s.state), s.before) << s.state;
  device_->GetSamplerState(0, D3DSAMP_ADDRESSU, &value);
  EXPECT_EQ(value, static_cast<DWORD>(D3DTADDRESS_WRAP));
  device_->GetSamplerState(0, D3DSAMP_MAGFILTER, &value);
  EXPECT_EQ(value, static_cast<DWORD>(D3DTEXF_POINT));
  device_->GetTextureStageState(0, D3DTSS_COLOROP, &value);
  EXPECT_EQ(value, static_cast<DWORD>(D3DTOP_SELECTARG2));
  device_->GetTextureStageState(1, D3DTSS_COLOROP, &value);
  EXPECT_EQ(value, static_cast<DWORD>(D3DTOP_MODULATE));
  D3DMATRIX after{};
  device_->GetTransform(D3DTS_PROJECTION, &after);
  EXPECT_EQ(after._41, 1.0f);
  EXPECT_EQ(after._43, 3.0f);
}

TEST_F(D3dxSpriteTest, DoNotSaveStateLeavesTheSpriteStates) {
  device_->SetRenderState(D3DRS_LIGHTING, TRUE);
  ASSERT_EQ(sprite_->Begin(D3DXSPRITE_ALPHABLEND | D3DXSPRITE_DONOTSAVESTATE), D3D_OK);
  ASSERT_EQ(sprite_->End(), D3D_OK);
  EXPECT_EQ(RenderState(D3DRS_LIGHTING), static_cast<DWORD>(FALSE));
  // The first batch turned lighting off and End left it so. It is turned on again so that the next
  // Begin, told not to modify render states, has something to leave alone; starting from FALSE the
  // check would prove nothing.
  device_->SetRenderState(D3DRS_LIGHTING, TRUE);
  ASSERT_EQ(sprite_->Begin(D3DXSPRITE_DONOTMODIFY_RENDERSTATE), D3D_OK);
  EXPECT_EQ(RenderState(D3DRS_LIGHTING), static_cast<DWORD>(TRUE));
  ASSERT_EQ(sprite_->End(), D3D_OK);
}

TEST_F(D3dxSpriteTest, CallsOutOfOrderAreRefused) {
  IDirect3DTexture9* texture = Flat(2, 2, kWhite);
  EXPECT_EQ(sprite_->Draw(texture, nullptr, nullptr, nullptr, kWhite), D3DERR_INVALIDCALL);
  EXPECT_EQ(sprite_->Flush(), D3DERR_INVALIDCALL);
  EXPECT_EQ(sprite_->End(), D3DERR_INVALIDCALL);
  ASSERT_EQ(sprite_->Begin(0), D3D_OK);
  // A refused Begin must not disturb the batch already open, and neither must the refused Draw
  // with a null texture after it: the End that follows still succeeds.
  EXPECT_EQ(sprite_->Begin(0), D3DERR_INVALIDCALL);
  EXPECT_EQ(sprite_->Draw(nullptr, nullptr, nullptr, nullptr, kWhite), D3DERR_INVALIDCALL);
  EXPECT_EQ(sprite_->End(), D3D_OK);
  // The copy starts out non-null so that the check below can see the failed creation write null to
  // it. Passing sprite_ itself would lose the fixture's pointer and leave the sprite unreleased.
  ID3DXSprite* other = sprite_;
  EXPECT_EQ(D3DXCreateSprite(nullptr, &other), D3DERR_INVALIDCALL);
  EXPECT_EQ(other, nullptr);
  EXPECT_EQ(D3DXCreateSprite(device_, nullptr), D3DERR_INVALIDCALL);
}

TEST_F(D3dxSpriteTest, KeepsItsTransformAndItsDevice) {
  D3DXMATRIX got;
  ASSERT_EQ(sprite_->GetTransform(&got), D3D_OK);
  EXPECT_EQ(got._11, 1.0f);
  EXPECT_EQ(got._41, 0.0f);
  D3DXMATRIX set = Placement(3, 4, 0.5f, 2, 3);
  ASSERT_EQ(sprite_->SetTransform(&set), D3D_OK);
  ASSERT_EQ(sprite_->GetTransform(&got), D3D_OK);
  EXPECT_EQ(0, std::memcmp(&got, &set, sizeof got));
  IDirect3DDevice9* device = nullptr;
  ASSERT_EQ(sprite_->GetDevice(&device), D3D_OK);
  EXPECT_EQ(device, device_);
  // GetDevice hands out a counted reference, which has to be returned here even though it is the
  // same device the fixture holds.
  device->Release();
  void* same = nullptr;
  EXPECT_EQ(sprite_->QueryInterface(IID_ID3DXSprite, &same), D3D_OK);
  EXPECT_EQ(same, sprite_);
  // Returns the reference taken by QueryInterface. The fixture's own one remains, and without this
  // call the release in TearDown would not reach zero.
  sprite_->Release();
}

TEST_F(D3dxSpriteTest, DeviceRecoveryWaitsForTheSpritesMemory) {
  // The scene opened by SetUp is closed before the reset. A new one is opened further down, both
  // for the last drawing and for the EndScene in TearDown.
  device_->EndScene();
  soft::EnableJournal(device_, true);
  EXPECT_NE(device_->Reset(&params_), D3D_OK) << "the sprite still holds default-pool memory";
  ASSERT_EQ(sprite_->OnLostDevice(), D3D_OK);
  // Between OnLostDevice and OnResetDevice the sprite has no device memory to draw from, so it
  // must refuse a batch instead of starting one.
  EXPECT_EQ(sprite_->Begin(D3DXSPRITE_ALPHABLEND), D3DERR_INVALIDCALL);
  ASSERT_EQ(device_->Reset(&params_), D3D_OK);
  ASSERT_EQ(sprite_->OnResetDevice(), D3D_OK);
  std::vector<std::string> journal = soft::JournalOf(device_);
  std::vector<std::string> seen;
  // Keeps the sprite's own entries, found by their prefix, and those that are exactly Reset. The
  // refused Reset is recorded as well, which is why the expected list has one before OnLostDevice
  // and another after it.
  for (const std::string& entry : journal)
    if (entry.rfind("ID3DX", 0) == 0 || entry == "Reset") seen.push_back(entry);
  EXPECT_EQ(seen, (std::vector<std::string>{"Reset", "ID3DXSprite::OnLostDevice", "Reset",
                                            "ID3DXSprite::OnResetDevice"}));

  // Drawing works again after the reset.
  device_->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
  Clear(kBackground);
  device_->BeginScene();
  IDirect3DTexture9* texture = Flat(3, 3, Argb(255, 0, 255, 0));
  DrawOne(texture, Placement(1, 1));
  EXPECT_EQ(Rgb(BackBuffer().At(2, 2)), 0x00FF00u);
}

// A device lost between Draw and Flush: the queued quad is dropped with the sprite's memory,
// the device can be reset, and the next batch draws normally.
TEST_F(D3dxSpriteTest, LosingTheDeviceMidBatchDropsTheQueuedQuads) {
  IDirect3DTexture9* red = Flat(2, 2, Argb(255, 255, 0, 0));
  // Both textures stay loaded across the reset, and this one is drawn after it without being
  // loaded again, so only the sprite has to let go of memory for the reset to succeed.
  IDirect3DTexture9* green = Flat(2, 2, Argb(255, 0, 255, 0));
  ASSERT_EQ(sprite_->Begin(D3DXSPRITE_ALPHABLEND), D3D_OK);
  D3DXMATRIX place = Placement(4, 4);
  sprite_->SetTransform(&place);
  ASSERT_EQ(sprite_->Draw(red, nullptr, nullptr, nullptr, kWhite), D3D_OK);
  // Called with a batch open and one quad waiting. It must also close the batch: no End follows,
  // yet the Begin inside DrawOne has to be accepted once the device is back.
  ASSERT_EQ(sprite_->OnLostDevice(), D3D_OK);
  EXPECT_EQ(sprite_->Flush(), D3DERR_INVALIDCALL) << "the batch ended with the device memory";
  device_->EndScene();
  ASSERT_EQ(device_->Reset(&params_), D3D_OK);
  ASSERT_EQ(sprite_->OnResetDevice(), D3D_OK);

  // Reset returns the render states to their defaults. The defaults for depth writing and
  // comparison are already the ones SetUp chose, so only the depth test is switched on again.
  device_->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
  Clear(kBackground);
  device_->BeginScene();
  // Green covers pixels 1 and 2 both ways, clear of the red quad's place at 4 and 5. Had the red
  // quad survived in the queue, this batch would draw it too, and it would show at (4, 4).
  DrawOne(green, Placement(1, 1));
  Texels screen = BackBuffer();
  EXPECT_EQ(Rgb(screen.At(2, 2)), 0x00FF00u);
  EXPECT_EQ(Rgb(screen.At(4, 4)), Rgb(kBackground)) << "the dropped quad never shows";
}

}  // namespace
}  // namespace d3dxtest
