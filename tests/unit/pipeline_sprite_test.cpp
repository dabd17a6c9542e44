// SPDX-License-Identifier: MIT
// Sprite quads: the exact texel copy, the sampled general path, and that they agree.
#include <gtest/gtest.h>

#include <limits>

#include "soft/pipeline/pixel_ops.h"
#include "soft/pipeline/sprite_quad.h"
#include "soft/pipeline/sprite_spans.h"
#include "support/pipeline_canvas.h"

namespace {

using namespace pipeline_test;

// Draws textured quads into small in-memory canvases and checks the resulting colour and depth.
// MakeTexture supplies the texels, SpriteState or WithSetting the device state and Quad the
// placement; a Canvas hands out the render target that the draw call writes, and the test then
// reads that same canvas back. Most tests compare against texels or numbers worked out by hand.
// Two others run two routes over equal canvases and demand equal results; they share kSettings and
// Background, so a change to either changes what both of them cover.
constexpr uint32_t kBackground = 0xFF203040;

// A w × h texture whose texels all differ; alpha varies, some texels fully transparent.
soft::TextureData MakeTexture(int w, int h) {
  soft::TextureData t;
  t.format = D3DFMT_A8R8G8B8;
  soft::PixelLevel level{w, h, soft::PixelVector<uint32_t>(size_t(w) * h)};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // The non-zero alphas run from 64 to 64 + 37 · 5 = 249, so they fit a byte and no texel is
      // fully opaque. Texel (1, 0) gets 64 + 37 · 3 = 175; texel (2, 3) gets 0 because 2 + 3 is
      // divisible by 5.
      const uint32_t alpha = (x + y) % 5 == 0 ? 0 : 0x40 + 37 * ((x * 3 + y) % 6);
      // Red identifies the column and green the row: 13 and 29 are odd, so their multiples do not
      // repeat modulo 256 within 256 columns or rows. A texel fetched from the wrong place
      // therefore shows up as a wrong colour.
      level.texels[size_t(y) * w + x] = (alpha << 24) | uint32_t(x * 13 % 256) << 16 |
                                        uint32_t(y * 29 % 256) << 8 | uint32_t((x ^ y) * 7 % 256);
    }
  t.levels.push_back(level);
  return t;
}

// The state ID3DXSprite::Begin with D3DXSPRITE_ALPHABLEND leaves for the quads, over the
// engine's standing states (depth test less-or-equal with writes, linear filters).
soft::DeviceState SpriteState(int w, int h) {
  soft::DeviceState s = PlainState(w, h);
  s.renderStates[D3DRS_ALPHABLENDENABLE] = TRUE;
  s.renderStates[D3DRS_SRCBLEND] = D3DBLEND_SRCALPHA;
  s.renderStates[D3DRS_DESTBLEND] = D3DBLEND_INVSRCALPHA;
  // Together with the function GREATER and reference 0 below, this drops pixels whose alpha is 0
  // before they can touch the depth buffer. Blending alone would hide their colour but still let
  // them write depth.
  s.renderStates[D3DRS_ALPHATESTENABLE] = TRUE;
  s.renderStates[D3DRS_ALPHAFUNC] = D3DCMP_GREATER;
  s.renderStates[D3DRS_ALPHAREF] = 0;
  for (auto st : {D3DSAMP_MINFILTER, D3DSAMP_MAGFILTER, D3DSAMP_MIPFILTER})
    s.samplerStates[0][st] = D3DTEXF_LINEAR;
  return s;
}

// The sprite layer's draw: texel (u, v) of the part lands at (x + u·sx, y + v·sy).
soft::SpriteQuad Quad(const soft::TextureData& t, RECT source, float x, float y, float sx = 1,
                      float sy = 1, float z = 0, D3DCOLOR colour = 0xFFFFFFFF) {
  soft::SpriteQuad q;
  // The quad keeps a pointer to the texture, so the texture must outlive every draw made with the
  // quad.
  q.texture = &t;
  q.source = source;
  q.centreX = t.levels[0].width / 2.0f;
  q.centreY = t.levels[0].height / 2.0f;
  q.m11 = sx;
  q.m22 = sy;
  // The transform works about the texture's centre, so the translation has to add the scaled
  // centre back. With a 4-wide texture, x = 10 and sx = −2 this gives 10 − 4 = 6; the part's
  // corner then lands at (0 − 2) · −2 + 6 = 10, and its far edge at (4 − 2) · −2 + 6 = 2.
  q.m41 = x + q.centreX * sx;
  q.m42 = y + q.centreY * sy;
  q.z = z;
  q.color = colour;
  return q;
}

// One row of the state table that WithSetting lays over SpriteState. Rows that leave out zenable
// run with the depth test on.
struct BlendSetting {
  DWORD src, dest;
  bool alphaTest;
  DWORD zfunc;
  bool zwrite;
  bool zenable = true;
};

const BlendSetting kSettings[] = {
    {D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, true, D3DCMP_LESSEQUAL, true},
    {D3DBLEND_INVSRCCOLOR, D3DBLEND_INVSRCALPHA, true, D3DCMP_LESSEQUAL, true},
    {D3DBLEND_ONE, D3DBLEND_ZERO, false, D3DCMP_ALWAYS, false},
    {D3DBLEND_DESTCOLOR, D3DBLEND_SRCCOLOR, true, D3DCMP_GREATER, true},
    {D3DBLEND_BOTHINVSRCALPHA, D3DBLEND_ZERO, false, D3DCMP_LESS, false},
    {D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, true, D3DCMP_LESSEQUAL, true, false},
    {D3DBLEND_INVSRCCOLOR, D3DBLEND_INVSRCALPHA, false, D3DCMP_LESSEQUAL, false},
    {D3DBLEND_ONE, D3DBLEND_ZERO, true, D3DCMP_LESSEQUAL, true},
    {D3DBLEND_ONE, D3DBLEND_ZERO, false, D3DCMP_LESSEQUAL, true, false},
    {D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, false, D3DCMP_LESSEQUAL, true},
};

// Starts from SpriteState and overrides just these six states, so alpha blending stays enabled for
// every row: the ONE/ZERO rows replace the destination through the blend factors, not through
// blending being off. The alpha function and reference also stay at GREATER 0 wherever the alpha
// test is on.
soft::DeviceState WithSetting(const BlendSetting& b, int w, int h) {
  soft::DeviceState s = SpriteState(w, h);
  s.renderStates[D3DRS_SRCBLEND] = b.src;
  s.renderStates[D3DRS_DESTBLEND] = b.dest;
  s.renderStates[D3DRS_ALPHATESTENABLE] = b.alphaTest;
  s.renderStates[D3DRS_ZFUNC] = b.zfunc;
  s.renderStates[D3DRS_ZWRITEENABLE] = b.zwrite;
  s.renderStates[D3DRS_ZENABLE] = b.zenable ? D3DZB_TRUE : D3DZB_FALSE;
  return s;
}

// Depth varies over the canvas so that every depth function has passes and failures.
Canvas Background(int w, int h) {
  Canvas c(w, h, kBackground);
  // 977 is odd, so the depths do not repeat within 65536 pixels, and they wrap around quickly:
  // pixel 1 has 977, pixel 68 has 66436 − 65536 = 900.
  for (size_t i = 0; i < c.depth.size(); ++i) c.depth[i] = uint16_t(i * 977 % 65536);
  // Neighbouring pixels get unrelated colours, so blend factors that read the destination are
  // tested with many values. The colour bits are bits 8 to 31 of the product, which come out the
  // same whether size_t has 32 or 64 bits.
  for (size_t i = 0; i < c.colour.size(); ++i)
    c.colour[i] = 0xFF000000 | uint32_t(i * 2654435761u >> 8);
  return c;
}

TEST(PipelineSprite, TexelCopyAndSampledPathAgree) {
  const soft::TextureData t = MakeTexture(16, 12);
  // The placements include quads cut by each side of the 24 × 20 canvas, a one-column part, and
  // mirroring in x, in y and in both. The second quad, for example, is 7 wide at x = −3 and so
  // shows columns 0 to 3.
  const struct {
    RECT source;
    float x, y, sx, sy;
    D3DCOLOR colour;
  } quads[] = {
      {{0, 0, 16, 12}, 3, 2, 1, 1, 0xFFFFFFFF},     {{2, 1, 9, 11}, -3, 5, 1, 1, 0x80FFFFFF},
      {{0, 0, 16, 12}, 14, 9, 1, 1, 0xFF80C0FF},    {{4, 0, 5, 12}, 7, -4, 1, 1, 0xFFFFFFFF},
      {{0, 0, 16, 12}, 18, 15, -1, 1, 0xFFFFFFFF},  {{1, 2, 13, 10}, 12, 14, 1, -1, 0xC0FFFFFF},
      {{0, 0, 16, 12}, 20, 20, -1, -1, 0xFFFFFFFF},
  };
  for (const BlendSetting& b : kSettings) {
    // At a scale of 1 or −1 the samples fall on texel centres, where the linear filter gives one
    // texel the full weight. Both filters must therefore match the plain copy.
    for (DWORD filter : {DWORD(D3DTEXF_POINT), DWORD(D3DTEXF_LINEAR)}) {
      soft::DeviceState s = WithSetting(b, 24, 20);
      s.samplerStates[0][D3DSAMP_MAGFILTER] = filter;
      s.samplerStates[0][D3DSAMP_MINFILTER] = filter;
      for (const auto& k : quads) {
        // Both canvases are rebuilt for each quad, as depth left by the previous one would decide
        // which pixels pass now.
        Canvas copied = Background(24, 20), sampled = Background(24, 20);
        const soft::SpriteQuad q = Quad(t, k.source, k.x, k.y, k.sx, k.sy, 0.4f, k.colour);
        soft::RenderTarget a = copied.Target(), c = sampled.Target();
        // The return value tells whether the copy path took the quad. If it refused, the
        // comparison below would say nothing about it, so the test stops here.
        ASSERT_TRUE(soft::pipeline::DrawSpriteTexelCopy(s, a, q));
        soft::pipeline::DrawSpriteSampled(s, c, q);
        // Without this check, two paths that both drew nothing would count as agreeing.
        EXPECT_NE(copied.colour, Background(24, 20).colour);
        EXPECT_EQ(copied.colour, sampled.colour) << b.src << " at " << k.x << "," << k.y;
        EXPECT_EQ(copied.depth, sampled.depth) << b.src << " at " << k.x << "," << k.y;
      }
    }
  }
}

TEST(PipelineSprite, UnscaledQuadCopiesTexelsExactly) {
  const soft::TextureData t = MakeTexture(8, 8);
  soft::DeviceState s = SpriteState(16, 16);
  // Blending and the alpha test are off so that transparent texels are copied too. The part's
  // first texel, (2, 3), has alpha 0 and would otherwise leave pixel (5, 4) at the background.
  s.renderStates[D3DRS_ALPHABLENDENABLE] = FALSE;
  s.renderStates[D3DRS_ALPHATESTENABLE] = FALSE;
  Canvas c(16, 16, kBackground);
  soft::RenderTarget target = c.Target();
  soft::DrawSpriteQuad(s, target, Quad(t, {2, 3, 6, 8}, 5, 4));
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      // The part is 4 wide and 5 high, so from (5, 4) it fills columns 5 to 8 and rows 4 to 8.
      // Pixel (5, 4) must show texel (2, 3), which is index 3 · 8 + 2 = 26.
      const bool inside = x >= 5 && x < 9 && y >= 4 && y < 9;
      const uint32_t want =
          inside ? (t.levels[0].texels[(y - 4 + 3) * 8 + (x - 5 + 2)] | 0xFF000000) : kBackground;
      EXPECT_EQ(c.At(x, y), want) << x << "," << y;
    }
}

TEST(PipelineSprite, NegativeScaleMirrorsAboutTheCorner) {
  const soft::TextureData t = MakeTexture(4, 4);
  for (float scale : {-1.0f, -2.0f}) {
    soft::DeviceState s = SpriteState(20, 20);
    s.renderStates[D3DRS_ALPHABLENDENABLE] = FALSE;
    s.renderStates[D3DRS_ALPHATESTENABLE] = FALSE;
    s.samplerStates[0][D3DSAMP_MAGFILTER] = D3DTEXF_POINT;
    s.samplerStates[0][D3DSAMP_MINFILTER] = D3DTEXF_POINT;
    Canvas c(20, 20, kBackground);
    soft::RenderTarget target = c.Target();
    // With scale −2, texel 0 fills columns 8 and 9 and texel 3 fills columns 2 and 3. The point
    // filter keeps neighbouring texels from mixing inside those pairs.
    soft::DrawSpriteQuad(s, target, Quad(t, {0, 0, 4, 4}, 10, 10, scale, 1));
    const int n = int(-scale);
    // Texel u covers the pixels 10 − (u + 1)·n … 10 − u·n − 1 of rows 10…13.
    for (int u = 0; u < 4; ++u)
      for (int k = 0; k < n; ++k)
        for (int v = 0; v < 4; ++v)
          EXPECT_EQ(c.At(10 - (u + 1) * n + k, 10 + v), t.levels[0].texels[v * 4 + u] | 0xFF000000)
              << "scale " << scale << " u " << u;
    // The corner at x = 10 is the quad's right edge once mirrored, and a right edge does not cover
    // its own column.
    EXPECT_EQ(c.At(10, 10), kBackground);
    EXPECT_EQ(c.At(10 - 4 * n - 1, 10), kBackground);
    // Four texels, each n columns wide, over 4 rows. Counting works because no texel equals
    // kBackground: its red is 32, which is not a multiple of 13.
    EXPECT_EQ(c.CountNot(kBackground), 16 * n);
  }
}

TEST(PipelineSprite, DoubledScaleWithPointFilterRepeatsEachTexel) {
  const soft::TextureData t = MakeTexture(4, 4);
  soft::DeviceState s = SpriteState(16, 16);
  s.renderStates[D3DRS_ALPHABLENDENABLE] = FALSE;
  s.renderStates[D3DRS_ALPHATESTENABLE] = FALSE;
  // Doubling the size is magnification, so the magnification filter decides here; the other one
  // stays linear.
  s.samplerStates[0][D3DSAMP_MAGFILTER] = D3DTEXF_POINT;
  Canvas c(16, 16, kBackground);
  soft::RenderTarget target = c.Target();
  soft::DrawSpriteQuad(s, target, Quad(t, {0, 0, 4, 4}, 2, 3, 2, 2));
  // The integer divisions send offsets 0 and 1 to texel 0, 2 and 3 to texel 1, and so on, in both
  // directions.
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      EXPECT_EQ(c.At(2 + x, 3 + y), t.levels[0].texels[(y / 2) * 4 + x / 2] | 0xFF000000);
  EXPECT_EQ(c.CountNot(kBackground), 64);
}

TEST(PipelineSprite, ColumnStretchedByAFractionalScaleCoversItsRows) {
  // The scroller's wave: a one-texel column drawn 1.37 times its height.
  const soft::TextureData t = MakeTexture(8, 16);
  soft::DeviceState s = SpriteState(8, 40);
  s.renderStates[D3DRS_ALPHATESTENABLE] = FALSE;
  s.renderStates[D3DRS_ALPHABLENDENABLE] = FALSE;
  s.samplerStates[0][D3DSAMP_MAGFILTER] = D3DTEXF_POINT;  // linear would wrap row 15 into row 0
  Canvas c(8, 40, kBackground);
  soft::RenderTarget target = c.Target();
  soft::DrawSpriteQuad(s, target, Quad(t, {3, 0, 4, 16}, 2, 5, 1, 1.37f));
  // 16 · 1.37 = 21.92 pixels from y = 5: rows 5 … 26.
  for (int y = 0; y < 40; ++y) {
    const bool inside = y >= 5 && y <= 26;
    EXPECT_EQ(c.At(2, y) != kBackground, inside) << y;
  }
  // One column of 22 rows; a larger count would mean that the stretched part spilled into a
  // neighbouring column.
  EXPECT_EQ(c.CountNot(kBackground), 22);
  // Top and bottom rows show the column's first and last texel.
  EXPECT_EQ(c.At(2, 5), t.levels[0].texels[3] | 0xFF000000);
  // Row 26 is 21 pixels below the top, and 21 / 1.37 is about 15.3, hence texel row 15.
  EXPECT_EQ(c.At(2, 26), t.levels[0].texels[15 * 8 + 3] | 0xFF000000);
}

TEST(PipelineSprite, TransparentTexelsWriteNeitherColourNorDepth) {
  soft::TextureData t;
  t.levels.push_back({2, 1, {0x00FFFFFF, 0xFF00FF00}});
  soft::DeviceState s = SpriteState(4, 4);
  Canvas c(4, 4, kBackground);
  soft::RenderTarget target = c.Target();
  soft::DrawSpriteQuad(s, target, Quad(t, {0, 0, 2, 1}, 1, 1, 1, 1, 0.0f));
  EXPECT_EQ(c.At(1, 1), kBackground);
  // The depth is the telling check. Blending with alpha 0 leaves the colour unchanged even if the
  // pixel is processed, whereas a depth write would put 0 here.
  EXPECT_EQ(c.DepthAt(1, 1), 65535);
  EXPECT_EQ(c.At(2, 1), 0xFF00FF00u);
  EXPECT_EQ(c.DepthAt(2, 1), 0);
}

TEST(PipelineSprite, LayeringByDepthThenByOrder) {
  // Stars at depth 0, then a background at 0.89 which only fills where nothing nearer was drawn,
  // then an overlay at 0 over everything.
  soft::TextureData star, picture, overlay;
  star.levels.push_back({1, 1, {0xFFFFFF00}});
  picture.levels.push_back({4, 1, {0xFF0000FF, 0xFF0000FF, 0xFF0000FF, 0xFF0000FF}});
  overlay.levels.push_back({4, 1, {0x00000000, 0x80FFFFFF, 0x00000000, 0x00000000}});
  soft::DeviceState s = SpriteState(4, 1);
  Canvas c(4, 1, 0xFF000000);
  soft::RenderTarget target = c.Target();
  soft::DrawSpriteQuad(s, target, Quad(star, {0, 0, 1, 1}, 0, 0, 1, 1, 0.0f));
  soft::DrawSpriteQuad(s, target, Quad(star, {0, 0, 1, 1}, 1, 0, 1, 1, 0.0f));
  // The stars left depth 0 in pixels 0 and 1, so the picture fails less-or-equal there and fills
  // just pixels 2 and 3.
  soft::DrawSpriteQuad(s, target, Quad(picture, {0, 0, 4, 1}, 0, 0, 1, 1, 0.88978f));
  s.renderStates[D3DRS_SRCBLEND] = D3DBLEND_INVSRCCOLOR;
  // Depth 0 against the stars' 0 passes because the test includes equality; this is what lets draw
  // order settle ties.
  soft::DrawSpriteQuad(s, target, Quad(overlay, {0, 0, 4, 1}, 0, 0, 1, 1, 0.0f));
  EXPECT_EQ(c.At(0, 0), 0xFFFFFF00u);
  EXPECT_EQ(c.At(2, 0), 0xFF0000FFu);
  // Overlay on the second star: src (255,255,255)·0 + dest (255,255,0)·(127/255).
  EXPECT_EQ(c.At(1, 0), 0xFF7F7F00u);
  // 0.88978 · 65535 is about 58311.7, stored as 58312. The overlay's texel here has alpha 0, so it
  // is rejected and does not replace this depth with 0.
  EXPECT_EQ(c.DepthAt(2, 0), 58312);
}

TEST(PipelineSprite, QuadsAreClippedToTheTargetAndViewport) {
  const soft::TextureData t = MakeTexture(16, 16);
  soft::DeviceState s = SpriteState(10, 10);
  s.renderStates[D3DRS_ALPHATESTENABLE] = FALSE;
  s.renderStates[D3DRS_ALPHABLENDENABLE] = FALSE;
  // Left 2, top 3, width 5, height 4: columns 2 to 6 and rows 3 to 6. Each quad below covers the
  // whole canvas, so the viewport alone decides what stays background.
  s.viewport = {2, 3, 5, 4, 0, 1};
  for (float scale : {1.0f, 1.5f, -1.0f}) {
    Canvas c(10, 10, kBackground);
    soft::RenderTarget target = c.Target();
    soft::DrawSpriteQuad(s, target, Quad(t, {0, 0, 16, 16}, scale > 0 ? -4 : 12, -5, scale, 1));
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 10; ++x) {
        const bool inViewport = x >= 2 && x < 7 && y >= 3 && y < 7;
        if (!inViewport)
          EXPECT_EQ(c.At(x, y), kBackground) << x << "," << y;
        else
          EXPECT_NE(c.At(x, y), kBackground) << x << "," << y;
      }
  }
}

TEST(PipelineSprite, SourceOutsideTheTextureWrapsLikeTheSampler) {
  const soft::TextureData t = MakeTexture(4, 4);
  soft::DeviceState s = SpriteState(8, 8);
  s.renderStates[D3DRS_ALPHATESTENABLE] = FALSE;
  s.renderStates[D3DRS_ALPHABLENDENABLE] = FALSE;
  Canvas c(8, 8, kBackground);
  soft::RenderTarget target = c.Target();
  // Columns 2 to 5 of a 4-wide texture: 4 and 5 wrap round to 0 and 1.
  soft::DrawSpriteQuad(s, target, Quad(t, {2, 0, 6, 1}, 0, 0));
  const auto& texels = t.levels[0].texels;
  EXPECT_EQ(c.At(0, 0), texels[2] | 0xFF000000);
  EXPECT_EQ(c.At(1, 0), texels[3] | 0xFF000000);
  EXPECT_EQ(c.At(2, 0), texels[0] | 0xFF000000);
  EXPECT_EQ(c.At(3, 0), texels[1] | 0xFF000000);
}

TEST(PipelineSprite, GarbageQuadsDrawNothingAndStayInBounds) {
  const soft::TextureData t = MakeTexture(4, 4);
  soft::DeviceState s = SpriteState(8, 8);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // 3e9 is finite but beyond the range of a 32-bit int, and converting such a float to int is
  // undefined in C++, as it is for NaN and the infinities.
  const float bad[] = {nan, inf, -inf, 1e30f, -1e30f, 3e9f};
  for (float v : bad) {
    Canvas c(8, 8, kBackground);
    soft::RenderTarget target = c.Target();
    soft::SpriteQuad q = Quad(t, {0, 0, 4, 4}, 1, 1);
    for (float* field : {&q.m41, &q.m11, &q.m21, &q.centreX}) {
      // Restoring the field after each draw means that one bad value is tested at a time.
      const float saved = *field;
      *field = v;
      soft::DrawSpriteQuad(s, target, q);
      *field = saved;
    }
    q.z = v;
    soft::DrawSpriteQuad(s, target, q);  // depth clamps; the quad itself is fine
    // The five draws of this round share the canvas, so this holds for all of them. The
    // well-placed quad covers pixels 1 to 4 and never reaches the last one.
    EXPECT_EQ(c.DepthAt(7, 7), 65535);
  }
  Canvas c(8, 8, kBackground);
  soft::RenderTarget target = c.Target();
  // The right edge is the largest int, so adding the offset 1 to this width in 32 bits would
  // overflow.
  soft::DrawSpriteQuad(s, target, Quad(t, {0, 0, 0x7FFFFFFF, 0x7FFFFFFF}, 1, 1));
  // Right and bottom lie before left and top, which gives a width and height of −4.
  soft::DrawSpriteQuad(s, target, Quad(t, {5, 5, 1, 1}, 1, 1));
  soft::SpriteQuad none = Quad(t, {0, 0, 4, 4}, 1, 1);
  none.texture = nullptr;
  soft::DrawSpriteQuad(s, target, none);
}

}  // namespace

namespace {

// The span loops (both sprite paths write through them) against the one-pixel chain of every
// other primitive, for every setting, tinted or not, mirrored or not, and widths on both sides
// of the four-pixel groups, including single columns.
TEST(PipelineSprite, SpriteSpansMatchTheOnePixelChain) {
  const soft::TextureData t = MakeTexture(67, 3);
  const soft::PixelLevel& level = t.levels[0];
  int blocks = 0, changed = 0;  // most blocks must leave a mark, or the test proves nothing
  for (const BlendSetting& b : kSettings) {
    const soft::DeviceState s = WithSetting(b, 70, 3);
    for (D3DCOLOR tint : {0xFFFFFFFFu, 0xC080FF40u}) {
      for (int step : {1, -1}) {
        for (int count : {1, 3, 4, 7, 64, 67}) {
          Canvas spanned = Background(70, 3), chained = Background(70, 3);
          soft::RenderTarget a = spanned.Target(), c = chained.Target();
          soft::pipeline::SpriteSpanContext ctx;
          // The operations are built once from the first canvas and used for both. That works
          // because the canvases are built alike and WritePixel gets its addresses passed in.
          ctx.ops = soft::pipeline::MakePixelOps(s, a);
          ctx.z = 30000;
          ctx.tint = tint;
          soft::pipeline::SpriteBlock block;
          // A mirrored block starts at its last texel and walks left: for count 3 it reads texels
          // 2, 1, 0.
          block.src = level.texels.data() + (step > 0 ? 0 : count - 1);
          block.step = step;
          block.srcRowStep = level.width;
          // Starting at column 1 leaves untouched pixels on both sides, as even 67 pixels end at
          // column 67 of 70. Whole canvases are compared, so a write past either end is noticed.
          block.colour = a.color + 1;
          block.colourPitch = a.colorPitch;
          block.depth = a.depth + 1;
          block.depthPitch = a.depthPitch;
          block.count = count;
          block.rows = 3;
          // The context must be complete before this line, because the span loop is chosen from
          // it.
          soft::pipeline::SelectSpriteSpan(ctx)(ctx, block);
          for (int y = 0; y < 3; ++y)
            for (int i = 0; i < count; ++i) {
              uint32_t texel = block.src[y * block.srcRowStep + i * step];
              if (tint != 0xFFFFFFFF) texel = soft::pipeline::ModulateArgb(texel, tint);
              // The index assumes that the canvas rows are packed, 70 pixels apart.
              const size_t at = size_t(y) * 70 + 1 + i;
              soft::pipeline::WritePixel(ctx.ops, texel, ctx.z, c.color + at, c.depth + at);
            }
          ++blocks;
          changed += spanned.colour != Background(70, 3).colour;
          ASSERT_EQ(spanned.colour, chained.colour) << b.src << " width " << count;
          ASSERT_EQ(spanned.depth, chained.depth) << b.src << " width " << count;
        }
      }
    }
  }
  // There are 10 · 2 · 2 · 6 = 240 blocks, so more than 120 must have changed a colour.
  EXPECT_GT(changed, blocks / 2);
}

}  // namespace
