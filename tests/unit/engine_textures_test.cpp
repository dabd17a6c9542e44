// SPDX-License-Identifier: MIT
// Textures from host images: the gradient the launcher skins its cube with (read back from the
// host image), the BMP handed to D3DX (no vertical flip), the texture record, and attaching
// textures to meshes.
#include <gtest/gtest.h>

#include <windows.h>
#include <d3d9.h>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/bmp_picture.h"
#include "engine/engine.h"
#include "support/engine_fixture.h"
#include "host/host.h"
#include "soft/soft_device.h"

namespace {

using engine::Engine;
using host::PackColor;

// The image number that the fixture's tests draw in. TearDown frees this number only, so a test
// that used another would have to free it itself.
constexpr int kImage = 0;

// The channels are ints so that a failed comparison prints numbers; a uint8_t would be streamed as
// a character.
struct Rgb {
  int red, green, blue;
  bool operator==(const Rgb&) const = default;
};

// GoogleTest finds this through the argument's namespace, so it has to stay beside Rgb.
std::ostream& operator<<(std::ostream& out, const Rgb& c) {
  return out << "(" << c.red << ", " << c.green << ", " << c.blue << ")";
}

// The host image through GetDIBits, as the engine reads it: rows bottom first, BGRX.
std::vector<Rgb> ReadImage(int image) {
  const int width = host::HostImageWidth(image);
  const int height = host::HostImageHeight(image);
  // Four bytes a pixel keep each row a multiple of four, so rows need no padding and the stride is
  // width * 4.
  std::vector<uint8_t> bits(static_cast<size_t>(width) * height * 4);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  // A positive height asks GetDIBits for the bottom row first; a negative one would reverse the
  // order and break the flip below.
  info.bmiHeader.biHeight = height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  HDC dc = host::StartImageDrawing(image);
  EXPECT_NE(dc, nullptr);
  // GetDIBits requires that the bitmap is not selected into a device context, so drawing ends
  // before the pixels are read.
  host::StopImageDrawing();
  EXPECT_EQ(GetDIBits(dc, host::HostImageBitmap(image), 0, static_cast<UINT>(height), bits.data(),
                      &info, DIB_RGB_COLORS),
            height);
  std::vector<Rgb> pixels(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    // Turns the rows over. In a 5 by 5 image, y = 0 reads buffer row 4, at byte 4 * 5 * 4 = 80,
    // and y = 4 reads row 0.
    const uint8_t* row = bits.data() + static_cast<size_t>(height - 1 - y) * width * 4;
    for (int x = 0; x < width; ++x) {
      // The bytes lie blue, green, red, unused, so red is taken from offset 2 and blue from offset
      // 0.
      pixels[static_cast<size_t>(y) * width + x] = {row[x * 4 + 2], row[x * 4 + 1], row[x * 4]};
    }
  }
  return pixels;
}

class EngineTextures : public enginetest::EngineTest {
 protected:
  // Runs after failed tests too, so no image is left for the next one. It also runs where the
  // image was never made or is already freed.
  void TearDown() override {
    host::FreeHostImage(kImage);
    EngineTest::TearDown();
  }
};

TEST_F(EngineTextures, TheLaunchersGradientPixelByPixel) {
  ASSERT_EQ(host::CreateHostImage(kImage, 5, 5), 1);
  EXPECT_EQ(engine::CreateGradientImage(kImage, 0, PackColor(245, 176, 0), PackColor(44, 31, 96),
                                        PackColor(25, 12, 74), PackColor(100, 89, 87)),
            0);
  // The colours go to the top left, top right, bottom left and bottom right. Steps are divided by
  // the size, 5, not by 4, so only the first corner is met exactly. Red along the top row: 245 +
  // (44 - 245) * 1/5 = 204.8, rounded to 205, and at x = 4 it is 84.2, so 84 and not 44. At (1, 1)
  // the rows give 204.8 and 40, mixed as 0.8 * 204.8 + 0.2 * 40 = 171.84, so 172.
  const Rgb expected[5][5] = {
      {{245, 176, 0}, {205, 147, 19}, {165, 118, 38}, {124, 89, 58}, {84, 60, 77}},
      {{201, 143, 15}, {172, 123, 31}, {143, 103, 47}, {114, 83, 62}, {84, 63, 78}},
      {{157, 110, 30}, {139, 99, 42}, {121, 88, 55}, {103, 77, 67}, {85, 65, 80}},
      {{113, 78, 44}, {106, 75, 54}, {99, 73, 63}, {92, 71, 72}, {85, 68, 81}},
      {{69, 45, 59}, {73, 51, 65}, {77, 58, 71}, {81, 64, 77}, {85, 71, 83}},
  };
  const std::vector<Rgb> pixels = ReadImage(kImage);
  for (int y = 0; y < 5; ++y) {
    for (int x = 0; x < 5; ++x) EXPECT_EQ(pixels[y * 5 + x], expected[y][x]) << x << "," << y;
  }
}

// With equal corners the steps are zero, so no pixel may drift from the colour. Width and height
// differ so that mixing them up would leave pixels unfilled.
TEST_F(EngineTextures, FourEqualCornersFillOneColour) {
  ASSERT_EQ(host::CreateHostImage(kImage, 7, 3), 1);
  const host::Color colour = PackColor(12, 200, 99);
  engine::CreateGradientImage(kImage, 5, colour, colour, colour, colour);
  for (const Rgb& pixel : ReadImage(kImage)) EXPECT_EQ(pixel, (Rgb{12, 200, 99}));
}

// The return value is 0 for a drawn gradient as well, so it cannot tell the two apart. What counts
// is that the call does not create the image.
TEST_F(EngineTextures, AMissingImageGetsNothingDrawn) {
  EXPECT_EQ(engine::CreateGradientImage(kImage, 0, 1, 2, 3, 4), 0);
  EXPECT_EQ(host::IsHostImage(kImage), 0);
}

TEST_F(EngineTextures, ATextureShowsTheImageTopRowFirst) {
  ASSERT_TRUE(OpenEngine());
  // Top half red, bottom half blue: a flipped picture would put blue at texel (0, 0).
  ASSERT_EQ(host::CreateHostImage(kImage, 8, 8), 1);
  ASSERT_NE(host::StartImageDrawing(kImage), nullptr);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      host::PlotPixel(x, y, y < 4 ? PackColor(255, 0, 0) : PackColor(0, 0, 255));
  host::StopImageDrawing();

  const engine::Handle handle = engine::TextureFromImage(kImage);
  ASSERT_NE(handle, 0u);
  const engine::Texture* texture = engine::FindTexture(handle);
  ASSERT_NE(texture, nullptr);
  const soft::TextureData* data = soft::DataOf(texture->texture);
  ASSERT_NE(data, nullptr);
  // Level 0 is the full-size picture. An 8 by 8 image halves to 4, 2 and 1, which gives the four
  // levels expected below.
  const soft::PixelLevel& top = data->levels.at(0);
  // The mask drops the top byte, so only red, green and blue are compared. The first texel belongs
  // to the top row and the last to the bottom row.
  EXPECT_EQ(top.texels.front() & 0xFFFFFFu, 0xFF0000u);
  EXPECT_EQ(top.texels.back() & 0xFFFFFFu, 0x0000FFu);
  // The record is compared with the texture really made, not with the image, so it holds even if
  // the loader picks another size.
  EXPECT_EQ(texture->width, top.width);
  EXPECT_EQ(texture->height, top.height);
  EXPECT_EQ(texture->format, static_cast<int32_t>(data->format));
  // A full mip chain.
  EXPECT_EQ(data->levels.size(), 4u);
}

TEST_F(EngineTextures, TheTextureRecordCarriesItsMaterial) {
  ASSERT_TRUE(OpenEngine());
  ASSERT_EQ(host::CreateHostImage(kImage, 5, 5), 1);
  const engine::Handle handle = engine::TextureFromImage(kImage);
  ASSERT_NE(handle, 0u);
  ASSERT_EQ(Engine().textures.size(), 1u);
  // A reference into the vector: creating another texture while it is in use could move the
  // records and leave it dangling.
  const engine::Texture& texture = Engine().textures[0];
  EXPECT_EQ(texture.handle, handle);
  EXPECT_EQ(texture.stage, 0);
  const D3DMATERIAL9& m = texture.material;
  // In the order of the list below: white diffuse, black ambient and specular, white emissive with
  // alpha 0, and power 0. Both arrays need 17 entries, since the loop takes its length from this
  // one.
  const float expected[] = {1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 0, 0};
  const float actual[] = {m.Diffuse.r,  m.Diffuse.g,  m.Diffuse.b,  m.Diffuse.a,  m.Ambient.r,
                          m.Ambient.g,  m.Ambient.b,  m.Ambient.a,  m.Specular.r, m.Specular.g,
                          m.Specular.b, m.Specular.a, m.Emissive.r, m.Emissive.g, m.Emissive.b,
                          m.Emissive.a, m.Power};
  for (size_t i = 0; i < std::size(expected); ++i) EXPECT_EQ(actual[i], expected[i]) << i;
  // The texture no longer needs the image.
  host::FreeHostImage(kImage);
  EXPECT_NE(soft::DataOf(texture.texture), nullptr);
}

// Covers an image never made, one made and freed again, and a negative number. Each gives handle
// 0, and the final check shows that no half-filled record stays behind.
TEST_F(EngineTextures, NoImageNoTextureAndNoRecord) {
  ASSERT_TRUE(OpenEngine());
  EXPECT_EQ(engine::TextureFromImage(kImage), 0u);
  ASSERT_EQ(host::CreateHostImage(kImage, 5, 5), 1);
  host::FreeHostImage(kImage);
  EXPECT_EQ(engine::TextureFromImage(kImage), 0u);
  EXPECT_EQ(engine::TextureFromImage(-1), 0u);
  EXPECT_TRUE(Engine().textures.empty());
}

// Needs neither engine nor device. The size is 54 header bytes plus four per pixel, so 5 by 5
// gives 54 + 100 = 154.
TEST(EngineBmpSize, APictureWhoseFileWouldNotFitInThirtyTwoBitsIsRefused) {
  EXPECT_EQ(engine::BmpFileSize(5, 5), 154u);
  EXPECT_EQ(engine::BmpFileSize(1000, 504), 54u + 1000u * 4u * 504u);
  // 54 + 4 · W · H ≤ 2³² − 1: the last size that fits, and one more row.
  EXPECT_EQ(engine::BmpFileSize(16383, 65536), 54u + 16383u * 4u * 65536u);
  // 16384 * 4 * 65536 is exactly 2³², too large even before the headers are added. In 32-bit
  // arithmetic it would wrap to 0 and pass for a file of 54 bytes.
  EXPECT_EQ(engine::BmpFileSize(16384, 65536), std::nullopt);
  EXPECT_EQ(engine::BmpFileSize(65536, 65536), std::nullopt);
  // Here the pixel bytes, 4 * (2³¹ - 1)², exceed even the signed 64-bit range, so a check built on
  // a signed 64-bit product would overflow.
  EXPECT_EQ(engine::BmpFileSize(INT32_MAX, INT32_MAX), std::nullopt);
  // A side of zero or less has no picture and is refused, not turned into a file of headers alone.
  EXPECT_EQ(engine::BmpFileSize(0, 5), std::nullopt);
  EXPECT_EQ(engine::BmpFileSize(5, -1), std::nullopt);
}

TEST_F(EngineTextures, TheBmpHandedToTheLoaderHasBothHeadersAndBottomUpRows) {
  ASSERT_EQ(host::CreateHostImage(kImage, 3, 2), 1);
  ASSERT_NE(host::StartImageDrawing(kImage), nullptr);
  host::PlotPixel(0, 0, PackColor(1, 2, 3));        // top left: last row of the file
  host::PlotPixel(2, 1, PackColor(250, 251, 252));  // bottom right: end of the first row
  host::StopImageDrawing();
  const std::vector<uint8_t> bmp = engine::HostImageAsBmp(kImage);
  ASSERT_EQ(bmp.size(), 54u + 3u * 4u * 2u);
  // Puts the little-endian fields together byte by byte, because offsets such as 2 and 10 are not
  // aligned for a direct 32-bit read.
  auto u32 = [&](size_t at) {
    return uint32_t{bmp[at]} | uint32_t{bmp[at + 1]} << 8 | uint32_t{bmp[at + 2]} << 16 |
           uint32_t{bmp[at + 3]} << 24;
  };
  auto u16 = [&](size_t at) { return uint32_t{bmp[at]} | uint32_t{bmp[at + 1]} << 8; };
  EXPECT_EQ(bmp[0], 'B');
  EXPECT_EQ(bmp[1], 'M');
  // The whole file: 54 + 3 * 4 * 2 = 78 bytes. The pixels start at 54, after a file header of 14
  // bytes and an info header of 40.
  EXPECT_EQ(u32(2), 78u);
  EXPECT_EQ(u32(6), 0u);
  EXPECT_EQ(u32(10), 54u);
  EXPECT_EQ(u32(14), 40u);
  EXPECT_EQ(u32(18), 3u);
  // The height is positive, which in a BMP means that the bottom row is stored first.
  EXPECT_EQ(u32(22), 2u);
  EXPECT_EQ(u16(26), 1u);
  EXPECT_EQ(u16(28), 32u);
  EXPECT_EQ(u32(30), 0u);
  EXPECT_EQ(u32(34), 24u);
  for (size_t at = 38; at < 54; ++at) EXPECT_EQ(bmp[at], 0) << at;
  // Bottom row first, blue-green-red-reserved.
  EXPECT_EQ(bmp[54 + 8], 252);
  // The pixel at (2, 1) is in the first stored row, two pixels in: 54 + 2 * 4 = 62 holds its blue,
  // then come green and red.
  EXPECT_EQ(bmp[54 + 9], 251);
  EXPECT_EQ(bmp[54 + 10], 250);
  // The second stored row starts 3 * 4 = 12 bytes later and is the picture's top row, so its first
  // pixel is (0, 0), with blue 3 first.
  EXPECT_EQ(bmp[54 + 12], 3);
  EXPECT_EQ(bmp[54 + 13], 2);
  EXPECT_EQ(bmp[54 + 14], 1);
}

TEST_F(EngineTextures, AttachingNeedsAMeshAndAListedTexture) {
  ASSERT_TRUE(OpenEngine());
  ASSERT_EQ(host::CreateHostImage(kImage, 5, 5), 1);
  const engine::Handle texture = engine::TextureFromImage(kImage);
  const engine::Handle cube = engine::CreateCube();
  const engine::Handle other = engine::CreateCube();
  const engine::Handle camera = engine::CreateCamera();
  const engine::Handle light = engine::CreateLight(1);
  ASSERT_NE(texture, 0u);

  EXPECT_EQ(engine::AttachTexture(camera, texture), 0);
  EXPECT_EQ(engine::AttachTexture(light, texture), 0);
  // Detaching needs a mesh as well: handle 0 does not make the call succeed on a camera.
  EXPECT_EQ(engine::AttachTexture(camera, 0), 0);
  EXPECT_EQ(engine::AttachTexture(cube, cube), 0);  // a mesh is no texture
  // The refused calls left the cube's layer untouched.
  EXPECT_EQ(engine::FindMesh(cube)->layers[0].texture, 0u);

  EXPECT_EQ(engine::AttachTexture(cube, texture), 1);
  EXPECT_EQ(engine::AttachTexture(other, texture), 1);
  EXPECT_EQ(engine::FindMesh(cube)->layers[0].texture, texture);
  EXPECT_EQ(engine::FindMesh(other)->layers[0].texture, texture);
  // Attaching fills the layer that is already there and does not append one.
  EXPECT_EQ(engine::FindMesh(cube)->layers.size(), 1u);

  // Handle 0 detaches and counts as success. It clears this cube's layer only: the other cube
  // keeps the texture, which stays listed and can be attached again.
  EXPECT_EQ(engine::AttachTexture(cube, 0), 1);
  EXPECT_EQ(engine::FindMesh(cube)->layers[0].texture, 0u);
  EXPECT_EQ(engine::FindMesh(other)->layers[0].texture, texture);
  EXPECT_EQ(engine::AttachTexture(cube, texture), 1);
  EXPECT_EQ(engine::FindMesh(cube)->layers[0].texture, texture);
}

}  // namespace
