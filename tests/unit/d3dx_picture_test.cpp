// SPDX-License-Identifier: MIT
// D3DX pictures on the software device: what D3DXGetImageInfoFromFileInMemory reports, which
// bytes it refuses, what D3DXCreateTextureFromFileInMemoryEx decodes (formats, alpha, colour
// key, sizes, mip chains, filters) and that D3DXSaveSurfaceToFileInMemory round-trips.
#include <gtest/gtest.h>

#include <d3dx9.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "assets/assets.h"
#include "soft/d3dx/picture_header.h"
#include "allocation_counter.h"
#include "support/d3dx_device.h"
#include "support/d3dx_pictures.h"

namespace d3dxtest {
namespace {

// A small picture with distinct texels: no two share a colour, none is pure black.
uint32_t Pattern(int x, int y) {
  // Red grows with x alone and green with y alone, so texels differ as long as neither leaves its
  // byte. The tests that compare against this exactly stay within x 5 and y 3, where red peaks at
  // 30 + 200 = 230 and green at 20 + 150 = 170.
  return Argb(255, 30 + 40 * x, 20 + 50 * y, 200 - 20 * x - 7 * y);
}
// One colour everywhere, so whatever weights a filter uses, the scaled texels can be compared
// exactly.
uint32_t Solid(int, int) {
  return Argb(255, 90, 140, 210);
}

// Callers pass non-empty pictures. data() of an empty vector may be null, so tests with empty
// input call the D3DX function directly and hand it the address of a spare byte.
HRESULT InfoOf(const Bytes& bytes, D3DXIMAGE_INFO* info) {
  return D3DXGetImageInfoFromFileInMemory(bytes.data(), static_cast<UINT>(bytes.size()), info);
}

// The format is that of the file's pixels, not of a texture made from it: a 24-bit BMP reports
// R8G8B8, while the loader turns that into X8R8G8B8.
struct InfoCase {
  std::string name;
  Bytes bytes;
  UINT width, height;
  D3DFORMAT format;
  D3DXIMAGE_FILEFORMAT file;
};

TEST(D3dxImageInfo, DescribesEveryKindOfPicture) {
  std::vector<InfoCase> cases = {
      {"bmp24", Bmp(5, 3, Pattern), 5, 3, D3DFMT_R8G8B8, D3DXIFF_BMP},
      {"bmp24 top-down", Bmp(5, 3, Pattern, {.topDown = true}), 5, 3, D3DFMT_R8G8B8, D3DXIFF_BMP},
      {"bmp32", Bmp(4, 2, Pattern, {.bits = 32}), 4, 2, D3DFMT_X8R8G8B8, D3DXIFF_BMP},
      {"png rgb", PngRgb(7, 2, Pattern), 7, 2, D3DFMT_R8G8B8, D3DXIFF_PNG},
      {"png rgba", PngRgba(3, 6, Pattern), 3, 6, D3DFMT_A8R8G8B8, D3DXIFF_PNG},
      {"png grey", PngGrey(4, 4, false, [](int, int) { return std::vector<uint8_t>{9}; }), 4, 4,
       D3DFMT_L8, D3DXIFF_PNG},
      {"jpeg", Jpeg(16, 8, Pattern), 16, 8, D3DFMT_X8R8G8B8, D3DXIFF_JPG},
  };
  for (const InfoCase& c : cases) {
    SCOPED_TRACE(c.name);
    // An empty result here means the picture builder failed, which would otherwise show up as a
    // misleading D3DXERR_INVALIDDATA.
    ASSERT_FALSE(c.bytes.empty());
    D3DXIMAGE_INFO info{};
    ASSERT_EQ(InfoOf(c.bytes, &info), D3D_OK);
    EXPECT_EQ(info.Width, c.width);
    EXPECT_EQ(info.Height, c.height);
    EXPECT_EQ(info.Depth, 1u);
    EXPECT_EQ(info.MipLevels, 1u);
    EXPECT_EQ(info.Format, c.format);
    EXPECT_EQ(info.ResourceType, D3DRTYPE_TEXTURE);
    EXPECT_EQ(info.ImageFileFormat, c.file);
  }
}

// Overwrites four bytes, lowest first, as BMP stores its fields: 1000 (0x3E8) becomes E8 03 00 00.
// The bytes come by value, so the caller's picture stays intact and calls can be nested. There is
// no bounds check: at + 3 must lie inside the file.
Bytes WithLe32(Bytes bytes, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
  return bytes;
}
// The same for PNG, which stores the highest byte first: 60000 (0xEA60) becomes 00 00 EA 60. A
// chunk's checksum is not recomputed, so a patched PNG header no longer matches its own.
Bytes WithBe32(Bytes bytes, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (8 * (3 - i)));
  return bytes;
}
// The prefix counts towards the size, so a two-byte signature with size 4096 is followed by 4094
// random bytes. The standard fixes the sequence of mt19937, so a seed gives the same bytes on
// every platform.
Bytes RandomBytes(size_t size, unsigned seed, Bytes prefix = {}) {
  std::mt19937 random(seed);
  Bytes bytes = std::move(prefix);
  while (bytes.size() < size) bytes.push_back(static_cast<uint8_t>(random()));
  return bytes;
}

// Shared by the info test and the texture test, so both entry points must refuse the same bytes.
// Patched BMP offsets are 10 for the start of the pixels, 14 for the header size, 18 and 22 for
// width and height, and 28 for the bits per pixel together with the low half of the compression
// field. In a PNG, 8 is the length of the first chunk, and 16 and 20 are width and height.
std::vector<std::pair<std::string, Bytes>> BadPictures() {
  // A row of 10 texels takes 30 bytes, padded to 32, so the case that claims 10 x 11 lacks just
  // one row of 32 bytes.
  Bytes bmp = Bmp(10, 10, Pattern);
  Bytes png = PngRgb(10, 10, Pattern);
  Bytes jpeg = Jpeg(16, 16, Pattern);
  // The last two bytes of a JPEG are its end marker. All the compressed data is still there, so
  // this case fails for the missing marker alone.
  Bytes jpegNoEnd(jpeg.begin(), jpeg.end() - 2);
  return {
      {"empty", {}},
      {"one byte", {'B'}},
      {"random", RandomBytes(4096, 1)},
      {"text", Bytes{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}},
      {"bmp signature, random rest", RandomBytes(4096, 2, {'B', 'M'})},
      {"png signature, random rest",
       RandomBytes(4096, 3, {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'})},
      {"jpeg signature, random rest", RandomBytes(4096, 4, {0xFF, 0xD8})},
      {"bmp claims 1000 x 1000", WithLe32(WithLe32(bmp, 18, 1000), 22, 1000)},
      {"bmp claims 10 x 11", WithLe32(bmp, 22, 11)},
      {"bmp pixels start past the end", WithLe32(bmp, 10, static_cast<uint32_t>(bmp.size()))},
      {"bmp width 0", WithLe32(bmp, 18, 0)},
      {"bmp height 0", WithLe32(bmp, 22, 0)},
      {"bmp 7 bits a pixel", WithLe32(bmp, 28, 7 | (0u << 16))},
      {"bmp unknown header size", WithLe32(bmp, 14, 77)},
      {"png width 0", WithBe32(png, 16, 0)},
      {"png claims 60000 x 60000", WithBe32(WithBe32(png, 16, 60000), 20, 60000)},
      {"png first chunk longer than the file", WithBe32(png, 8, 0x10000)},
      {"jpeg without its end marker", jpegNoEnd},
      {"jpeg claims 4222 x 63549", JpegClaiming(4222, 63549)},
  };
}

TEST(D3dxImageInfo, RefusesBytesThatAreNoPicture) {
  for (const auto& [name, bytes] : BadPictures()) {
    SCOPED_TRACE(name);
    D3DXIMAGE_INFO info{};
    // Stands in for the data pointer of the empty case, so that the call is refused for its zero
    // size with D3DXERR_INVALIDDATA and not for a null pointer.
    uint8_t none = 0;
    EXPECT_EQ(D3DXGetImageInfoFromFileInMemory(bytes.empty() ? &none : bytes.data(),
                                               static_cast<UINT>(bytes.size()), &info),
              D3DXERR_INVALIDDATA);
  }
  // Null data is a mistake of the caller, not a bad picture, and has its own error code whatever
  // size is given.
  EXPECT_EQ(D3DXGetImageInfoFromFileInMemory(nullptr, 10, nullptr), D3DERR_INVALIDCALL);
}

// Every format's header is held to the same largest side and pixel count, whatever the rest of
// the file holds: a lying header never reaches a decoder.
TEST(D3dxPictureHeader, SizesBeyondTheLimitsAreRefused) {
  // These 119 bytes claim about 268 million pixels, which would take over 1 GB at four bytes each.
  // The size must therefore be judged from the header, before memory is reserved for it.
  ASSERT_EQ(JpegClaiming(4222, 63549).size(), 119u);
  struct Size {
    uint16_t width, height;
    bool fits;
  };
  // The pairs sit on both sides of each limit. 1024 x 1024 and 16384 x 64 both have exactly
  // 1048576 pixels and fit. 16385 x 1 has few pixels but too long a side, while 1024 x 1025 has
  // short sides but 1024 pixels too many.
  const Size sizes[] = {
      {16, 16, true},    {1024, 1024, true}, {16384, 64, true},   {64, 16384, true},
      {16385, 1, false}, {1, 16385, false},  {1024, 1025, false}, {4222, 63549, false},
  };
  // Just the two size fields are patched below, so checksum and pixel data still belong to a 10 x
  // 10 picture. The fitting sizes must be accepted all the same: reading the header does not
  // depend on what follows it.
  Bytes png = PngRgb(10, 10, Pattern);
  for (const Size& size : sizes) {
    SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height));
    const std::pair<const char*, Bytes> files[] = {
        {"jpeg", JpegClaiming(size.width, size.height)},
        {"png", WithBe32(WithBe32(png, 16, size.width), 20, size.height)},
    };
    for (const auto& [name, bytes] : files) {
      SCOPED_TRACE(name);
      std::optional<soft::d3dx::PictureHeader> header =
          soft::d3dx::ReadPictureHeader(bytes.data(), bytes.size());
      // An assertion and not an expectation, because the header is dereferenced next when the size
      // fits.
      ASSERT_EQ(header.has_value(), size.fits);
      if (size.fits) {
        EXPECT_EQ(header->width, size.width);
        EXPECT_EQ(header->height, size.height);
      }
    }
  }
}

// The tests built on this fixture need its device_. Those that merely read headers or handle
// buffers are plain tests without a device.
class D3dxPictureTest : public DeviceTest {};

TEST_F(D3dxPictureTest, TruncatedPicturesFailAtEveryLength) {
  std::vector<std::pair<std::string, Bytes>> pictures = {
      {"bmp", Bmp(6, 4, Pattern)},
      {"png", PngRgba(6, 4, Pattern)},
      {"jpeg", Jpeg(8, 8, Pattern)},
  };
  for (const auto& [name, whole] : pictures) {
    SCOPED_TRACE(name);
    D3DXIMAGE_INFO info{};
    // The whole file has to be accepted first; otherwise the refusals below would say nothing
    // about the missing tail.
    ASSERT_EQ(InfoOf(whole, &info), D3D_OK);
    // Runs from 0 to one byte short of the whole file, so even a picture that lacks nothing but
    // its last byte must be refused.
    for (size_t length = 0; length < whole.size(); ++length) {
      SCOPED_TRACE(length);
      // A copy of exactly the prefix, so that the sanitizer sees any read past it.
      std::vector<uint8_t> prefix(whole.begin(), whole.begin() + length);
      // The data pointer of an empty vector may be null, which would be refused as a bad call. For
      // length 0 the whole file's address is passed instead, and the length still says that
      // nothing may be read.
      const uint8_t* data = prefix.empty() ? whole.data() : prefix.data();
      ASSERT_EQ(D3DXGetImageInfoFromFileInMemory(data, static_cast<UINT>(length), &info),
                D3DXERR_INVALIDDATA);
      // Starts as a non-null address that is never used as a texture. The check for null below
      // thus shows that a failing load clears the pointer itself.
      IDirect3DTexture9* texture = reinterpret_cast<IDirect3DTexture9*>(this);
      ASSERT_EQ(D3DXCreateTextureFromFileInMemoryEx(device_, data, static_cast<UINT>(length),
                                                    D3DX_DEFAULT_NONPOW2, D3DX_DEFAULT_NONPOW2, 1,
                                                    0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED,
                                                    D3DX_FILTER_TRIANGLE, D3DX_FILTER_NONE,
                                                    kOpaqueBlackKey, nullptr, nullptr, &texture),
                D3DXERR_INVALIDDATA);
      ASSERT_EQ(texture, nullptr);
    }
  }
}

// Damage anywhere in a file (header, tables, compressed data) either still decodes to a
// texture of the picture's size or is refused as no picture; it never crashes or reads past the
// bytes (the sanitizer build checks the latter).
TEST_F(D3dxPictureTest, DamagedPicturesAreDecodedOrRefusedCleanly) {
  std::vector<std::pair<std::string, Bytes>> pictures = {
      {"bmp", Bmp(9, 5, Pattern)},
      {"png", PngRgba(9, 5, Pattern)},
      {"jpeg", Jpeg(16, 16, Pattern)},
  };
  D3DCAPS9 caps{};
  ASSERT_EQ(device_->GetDeviceCaps(&caps), D3D_OK);
  // The fixed seed repeats the same damage in every run, so a failing round can be reproduced from
  // its number.
  std::mt19937 random(7);
  for (const auto& [name, whole] : pictures) {
    SCOPED_TRACE(name);
    for (int round = 0; round < 300; ++round) {
      Bytes damaged = whole;
      // Rounds take one, two and three hits in turn. The value XORed in lies between 1 and 255,
      // never 0, so each hit really changes the byte it lands on.
      for (int hit = 0; hit < 1 + round % 3; ++hit)
        damaged[random() % damaged.size()] ^= static_cast<uint8_t>(1 + random() % 255);
      IDirect3DTexture9* texture = nullptr;
      D3DXIMAGE_INFO info{};
      HRESULT hr = D3DXCreateTextureFromFileInMemoryEx(
          device_, damaged.data(), static_cast<UINT>(damaged.size()), D3DX_DEFAULT_NONPOW2,
          D3DX_DEFAULT_NONPOW2, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, D3DX_FILTER_TRIANGLE,
          D3DX_FILTER_NONE, kOpaqueBlackKey, &info, nullptr, &texture);
      // Both outcomes are allowed because some damage, such as a changed pixel byte in a BMP,
      // leaves a valid picture. Other codes would mean that the damage was mistaken for a bad call
      // or a device failure.
      ASSERT_TRUE(hr == D3D_OK || hr == D3DXERR_INVALIDDATA) << round << ": " << hr;
      if (texture == nullptr) continue;
      D3DSURFACE_DESC desc{};
      texture->GetLevelDesc(0, &desc);
      // A size field damaged into something huge is held to the device's largest texture.
      EXPECT_EQ(desc.Width, std::min<UINT>(info.Width, caps.MaxTextureWidth));
      EXPECT_EQ(desc.Height, std::min<UINT>(info.Height, caps.MaxTextureHeight));
      // Released in each round, so that textures do not pile up on the device over 300 rounds.
      texture->Release();
    }
  }
}

TEST_F(D3dxPictureTest, BadBytesMakeNoTexture) {
  // Goes through the short loader, which has to give the same error as the info function for each
  // of these files.
  for (const auto& [name, bytes] : BadPictures()) {
    SCOPED_TRACE(name);
    uint8_t none = 0;
    IDirect3DTexture9* texture = nullptr;
    EXPECT_EQ(D3DXCreateTextureFromFileInMemory(device_, bytes.empty() ? &none : bytes.data(),
                                                static_cast<UINT>(bytes.size()), &texture),
              D3DXERR_INVALIDDATA);
    EXPECT_EQ(texture, nullptr);
  }
}

// The expected colour is a std::function because some cases capture local data. What they capture
// by reference, such as the palette, must be declared before the list and outlive it.
struct DecodeCase {
  std::string name;
  Bytes bytes;
  std::function<uint32_t(int, int)> expected;
};

// Lossless files decode texel for texel, top row first, opaque unless the file has alpha.
TEST_F(D3dxPictureTest, LosslessPicturesDecodeToTheirTexels) {
  // Five texels of three bytes make 15, so 24-bit BMP rows carry a padding byte that the decoder
  // must skip. A missed one would shift every later row.
  constexpr int kW = 5, kH = 3;
  // Alpha runs from 0 to 4 * 60 + 2 = 242 and differs in every texel. At (0, 0) it is 0, and the
  // colour beneath must still come through unchanged.
  auto withAlpha = [](int x, int y) {
    return (Pattern(x, y) & 0x00FFFFFF) | ((x * 60u + y) << 24);
  };
  // The largest value is 10 + 160 + 6 = 176, so the cast loses nothing.
  auto grey = [](int x, int y) { return static_cast<uint8_t>(10 + 40 * x + 3 * y); };
  std::vector<SDL_Color> palette = {{255, 0, 0, 255}, {0, 128, 255, 255}, {12, 34, 56, 255}};
  // The fourth byte of a 32-bit BMP pixel is not alpha: whether it is 0, 0x7F or different in each
  // texel, the result must be the opaque Pattern. The PNG cases with alpha expect the file's own
  // values.
  std::vector<DecodeCase> cases = {
      {"bmp24 bottom-up", Bmp(kW, kH, Pattern), Pattern},
      {"bmp24 top-down", Bmp(kW, kH, Pattern, {.topDown = true}), Pattern},
      {"bmp32 spare byte 0", Bmp(kW, kH, Pattern, {.bits = 32, .spareByte = 0}), Pattern},
      {"bmp32 spare byte 0x7F", Bmp(kW, kH, Pattern, {.bits = 32, .spareByte = 0x7F}), Pattern},
      {"bmp32 spare bytes vary", Bmp(kW, kH, withAlpha, {.bits = 32, .spareFromAlpha = true}),
       Pattern},
      {"bmp32 top-down", Bmp(kW, kH, Pattern, {.bits = 32, .topDown = true}), Pattern},
      {"png rgb", PngRgb(kW, kH, Pattern), Pattern},
      {"png rgba", PngRgba(kW, kH, withAlpha), withAlpha},
      {"png palette", PngPalette(kW, kH, palette, [](int x, int y) { return (x + y) % 3; }),
       [&](int x, int y) {
         SDL_Color c = palette[(x + y) % 3];
         return Argb(255, c.r, c.g, c.b);
       }},
      {"png grey", PngGrey(kW, kH, false, [&](int x, int y) { return std::vector{grey(x, y)}; }),
       [&](int x, int y) { return Argb(255, grey(x, y), grey(x, y), grey(x, y)); }},
      {"png grey and alpha",
       PngGrey(kW, kH, true,
               [&](int x, int y) {
                 return std::vector<uint8_t>{grey(x, y), uint8_t(x * 50)};
               }),
       [&](int x, int y) { return Argb(x * 50, grey(x, y), grey(x, y), grey(x, y)); }},
  };
  for (const DecodeCase& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_FALSE(c.bytes.empty());
    Texels texels = LoadTexels(c.bytes);
    // The size is checked before texels are read by position, since a wrong width would make those
    // reads meaningless.
    ASSERT_EQ(texels.width, static_cast<UINT>(kW));
    ASSERT_EQ(texels.height, static_cast<UINT>(kH));
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) EXPECT_EQ(texels.At(x, y), c.expected(x, y)) << x << "," << y;
  }
}

// Flat 8 × 8 blocks of grey survive JPEG compression; the picture decodes opaque.
uint32_t GreyBlocks(int x, int y) {
  static constexpr uint32_t kLevels[] = {0, 255, 128, 64};
  // In a 16 x 16 picture the blocks are 0 and 255 in the top row, then 128 and 64 below. JPEG
  // compresses 8 x 8 blocks, so no edge falls inside one and there is little to lose.
  uint32_t g = kLevels[(x / 8 + 2 * (y / 8)) % 4];
  return Argb(255, g, g, g);
}

TEST_F(D3dxPictureTest, JpegDecodesOpaqueAndCloseToItsPixels) {
  Texels texels = LoadTexels(Jpeg(16, 16, GreyBlocks));
  ASSERT_EQ(texels.width, 16u);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      // Alpha must be exactly 255, while blue, green and red (shifts 0, 8 and 16) may each be off
      // by 2 from the compression.
      uint32_t got = texels.At(x, y), want = GreyBlocks(x, y);
      EXPECT_EQ(got >> 24, 255u);
      for (int shift = 0; shift < 24; shift += 8)
        EXPECT_NEAR(static_cast<int>((got >> shift) & 0xFF),
                    static_cast<int>((want >> shift) & 0xFF), 2)
            << x << "," << y;
    }
  // Stricter than the tolerance above, because the colour key matches exact black: a block decoded
  // as 1, 1, 1 would stay visible.
  EXPECT_EQ(texels.At(3, 3), 0xFF000000u) << "a flat black block decodes to pure black";
}

TEST_F(D3dxPictureTest, ColourKeyMakesOpaqueBlackTransparent) {
  auto paint = [](int x, int) {
    // Texels 1 and 2 miss black by one step in one channel and must survive, so the key allows no
    // tolerance. Texel 3 is black at alpha 128. BMP and RGB PNG drop that alpha, which makes it
    // opaque black and keyed; the RGBA PNG keeps it, and the key, which includes alpha, does not
    // match.
    static constexpr uint32_t kRow[] = {Argb(255, 0, 0, 0), Argb(255, 1, 0, 0), Argb(255, 0, 0, 1),
                                        Argb(128, 0, 0, 0), Argb(255, 200, 100, 50)};
    return kRow[x];
  };
  TextureAsk keyed{.colourKey = kOpaqueBlackKey};
  struct Case {
    std::string name;
    Bytes bytes;
    std::vector<uint32_t> expected;
  };
  std::vector<Case> cases = {
      {"bmp",
       Bmp(5, 1, paint),
       {0, Argb(255, 1, 0, 0), Argb(255, 0, 0, 1), 0, Argb(255, 200, 100, 50)}},
      {"png rgba keeps its own alpha",
       PngRgba(5, 1, paint),
       {0, Argb(255, 1, 0, 0), Argb(255, 0, 0, 1), Argb(128, 0, 0, 0), Argb(255, 200, 100, 50)}},
      {"png rgb",
       PngRgb(5, 1, paint),
       {0, Argb(255, 1, 0, 0), Argb(255, 0, 0, 1), 0, Argb(255, 200, 100, 50)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Texels texels = LoadTexels(c.bytes, keyed);
    ASSERT_EQ(texels.pixels, c.expected);
  }
  // (2, 5) lies in the black block and must lose its alpha, while (12, 5) lies in the white block
  // beside it and must stay opaque.
  Texels jpeg = LoadTexels(Jpeg(16, 16, GreyBlocks), keyed);
  ASSERT_EQ(jpeg.width, 16u);
  EXPECT_EQ(jpeg.At(2, 5), 0x00000000u) << "pure black of a JPEG turns transparent";
  EXPECT_EQ(jpeg.At(12, 5) >> 24, 255u);

  // Without a request the key is 0, which switches keying off; it does not mean that transparent
  // black is the key.
  Texels unkeyed = LoadTexels(Bmp(5, 1, paint));
  EXPECT_EQ(unkeyed.At(0, 0), 0xFF000000u) << "key 0 keys nothing";
}

// Picture size, requested size and resulting texture size, in that order.
struct SizeCase {
  UINT pictureWidth, pictureHeight;
  UINT askWidth, askHeight;
  UINT width, height;
};

TEST_F(D3dxPictureTest, TextureSizeFollowsTheRequest) {
  // D3DX_DEFAULT rounds each side up to a power of two on its own: 320 x 48 becomes 512 x 64,
  // while 128 x 16 already fits and stays. D3DX_DEFAULT_NONPOW2, 0 and D3DX_FROM_FILE keep the
  // picture's size, and an explicit size is taken as it is, even if it changes the proportions.
  std::vector<SizeCase> cases = {
      {1000, 504, D3DX_DEFAULT_NONPOW2, D3DX_DEFAULT_NONPOW2, 1000, 504},
      {1000, 504, D3DX_DEFAULT, D3DX_DEFAULT, 1024, 512},
      {1000, 504, 1000, 504, 1000, 504},
      {320, 48, D3DX_DEFAULT_NONPOW2, D3DX_DEFAULT_NONPOW2, 320, 48},
      {320, 48, D3DX_DEFAULT, D3DX_DEFAULT, 512, 64},
      {128, 16, D3DX_DEFAULT_NONPOW2, D3DX_DEFAULT_NONPOW2, 128, 16},
      {128, 16, D3DX_DEFAULT, D3DX_DEFAULT, 128, 16},
      {5, 5, 0, 0, 5, 5},
      {5, 5, D3DX_FROM_FILE, D3DX_FROM_FILE, 5, 5},
      {5, 5, 8, 4, 8, 4},
  };
  for (const SizeCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.pictureWidth) + "x" + std::to_string(c.pictureHeight) +
                 " asked " + std::to_string(c.askWidth) + "x" + std::to_string(c.askHeight));
    TextureAsk ask{.width = c.askWidth, .height = c.askHeight};
    IDirect3DTexture9* texture = Load(Bmp(c.pictureWidth, c.pictureHeight, Solid), ask);
    ASSERT_NE(texture, nullptr);
    D3DSURFACE_DESC desc{};
    ASSERT_EQ(texture->GetLevelDesc(0, &desc), D3D_OK);
    EXPECT_EQ(desc.Width, c.width);
    EXPECT_EQ(desc.Height, c.height);
    EXPECT_EQ(desc.Format, D3DFMT_A8R8G8B8);
    // A flat picture stays flat whatever the scaling.
    Texels texels = ReadLevel(texture, 0);
    // The far corner is the first place to show a scaler that stops short of the requested size,
    // for example one that fills just 1000 of 1024 columns.
    EXPECT_EQ(texels.At(c.width - 1, c.height - 1), Solid(0, 0));
    EXPECT_EQ(texels.At(c.width / 2, 0), Solid(0, 0));
    texture->Release();
  }
}

// The requested side serves as both width and height. The list holds the expected side of each
// level, so its length is also the expected number of levels.
struct MipCase {
  std::string name;
  UINT askSide, mipLevels;
  std::vector<UINT> sides;
};

TEST_F(D3dxPictureTest, MipChainsRunDownToOneTexel) {
  // Each level halves the side and rounds down, so 5 gives 5, 2, 1, while D3DX_DEFAULT first
  // rounds 5 up to 8 and gives 8, 4, 2, 1. Both 0 and D3DX_DEFAULT ask for the full chain, and a
  // request for 9 levels is cut to the 3 that exist.
  std::vector<MipCase> cases = {
      {"own size, full chain", 5, 0, {5, 2, 1}},
      {"own size, D3DX_DEFAULT levels", 5, D3DX_DEFAULT, {5, 2, 1}},
      {"power of two, full chain", D3DX_DEFAULT, 0, {8, 4, 2, 1}},
      {"two levels", 5, 2, {5, 2}},
      {"one level", 5, 1, {5}},
      {"more levels than fit", 5, 9, {5, 2, 1}},
  };
  for (const MipCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The cube skin's request: 32-bit BMP, R8G8B8 asked, default mip filter, no colour key.
    TextureAsk ask{.width = c.askSide,
                   .height = c.askSide,
                   .mipLevels = c.mipLevels,
                   .format = D3DFMT_R8G8B8,
                   .mipFilter = D3DX_DEFAULT};
    IDirect3DTexture9* texture = Load(Bmp(5, 5, Solid, {.bits = 32}), ask);
    ASSERT_NE(texture, nullptr);
    // Checked before the loop, which would otherwise ask for levels the texture does not have.
    ASSERT_EQ(texture->GetLevelCount(), c.sides.size());
    for (UINT level = 0; level < c.sides.size(); ++level) {
      SCOPED_TRACE(level);
      D3DSURFACE_DESC desc{};
      ASSERT_EQ(texture->GetLevelDesc(level, &desc), D3D_OK);
      EXPECT_EQ(desc.Width, c.sides[level]);
      EXPECT_EQ(desc.Height, c.sides[level]);
      EXPECT_EQ(desc.Format, D3DFMT_X8R8G8B8) << "R8G8B8 becomes the nearest texture format";
      Texels texels = ReadLevel(texture, level);
      for (uint32_t t : texels.pixels) EXPECT_EQ(t, Solid(0, 0));
    }
    texture->Release();
  }
}

TEST_F(D3dxPictureTest, MipLevelsAverageTheLevelAbove) {
  // Each 2 x 2 block holds two texels of either colour, so the averages are (200 + 0) / 2 = 100,
  // (100 + 50) / 2 = 75 and (0 + 250) / 2 = 125, with no rounding. Level 1 is flat in that colour,
  // and level 2 must repeat it.
  auto checker = [](int x, int y) {
    return ((x + y) % 2) ? Argb(255, 200, 100, 0) : Argb(255, 0, 50, 250);
  };
  TextureAsk ask{.mipLevels = 0, .mipFilter = D3DX_FILTER_BOX};
  IDirect3DTexture9* texture = Load(Bmp(4, 4, checker), ask);
  ASSERT_NE(texture, nullptr);
  ASSERT_EQ(texture->GetLevelCount(), 3u);
  for (UINT level = 1; level < 3; ++level)
    for (uint32_t t : ReadLevel(texture, level).pixels) EXPECT_EQ(t, Argb(255, 100, 75, 125));
  texture->Release();
}

TEST_F(D3dxPictureTest, FiltersScaleAsTheyAreNamed) {
  auto stripes = [](int x, int) { return x == 0 ? Argb(255, 0, 0, 0) : Argb(255, 200, 100, 40); };
  Bytes picture = Bmp(2, 1, stripes);
  // Going from 2 texels to 4 doubles each one without blending; a filter that interpolates would
  // give in-between colours.
  Texels point = LoadTexels(picture, {.width = 4, .height = 1, .filter = D3DX_FILTER_POINT});
  EXPECT_EQ(point.pixels,
            (std::vector<uint32_t>{stripes(0, 0), stripes(0, 0), stripes(1, 0), stripes(1, 0)}));

  Texels none = LoadTexels(picture, {.width = 3, .height = 2, .filter = D3DX_FILTER_NONE});
  EXPECT_EQ(none.pixels, (std::vector<uint32_t>{stripes(0, 0), stripes(1, 0), 0, 0, 0, 0}))
      << "no filter: copied as it is, the rest transparent black";

  // For the top left block red is (0 + 10 + 50 + 60) / 4 = 30, green (0 + 4 + 4 + 8) / 4 = 4 and
  // blue (100 + 200 + 100 + 200) / 4 = 150. The bottom right block gives red 600 / 4 = 150 and
  // green 80 / 4 = 20.
  auto blocks = [](int x, int y) {
    return Argb(255, 10 * x + 50 * y, 4 * (x + y), x % 2 ? 200 : 100);
  };
  Texels box = LoadTexels(Bmp(4, 4, blocks), {.width = 2, .height = 2, .filter = D3DX_FILTER_BOX});
  ASSERT_EQ(box.pixels.size(), 4u);
  EXPECT_EQ(box.At(0, 0), Argb(255, 30, 4, 150));
  EXPECT_EQ(box.At(1, 1), Argb(255, 150, 20, 150));

  Bytes pattern = Bmp(5, 3, Pattern);
  // At the picture's own size every one of these filters must return the texels untouched; a
  // sample position off by half a texel would blur them.
  for (DWORD filter : std::vector<DWORD>{D3DX_FILTER_POINT, D3DX_FILTER_LINEAR,
                                         D3DX_FILTER_TRIANGLE, D3DX_FILTER_BOX, D3DX_DEFAULT}) {
    SCOPED_TRACE(filter);
    Texels same = LoadTexels(pattern, {.filter = filter});
    ASSERT_EQ(same.pixels.size(), 15u);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 5; ++x) EXPECT_EQ(same.At(x, y), Pattern(x, y));
  }

  // The picture itself is good here, so the error must come from the filter argument, and as a bad
  // call rather than bad data.
  IDirect3DTexture9* texture = nullptr;
  EXPECT_EQ(D3DXCreateTextureFromFileInMemoryEx(
                device_, pattern.data(), static_cast<UINT>(pattern.size()), 0, 0, 1, 0,
                D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, 6, 1, 0, nullptr, nullptr, &texture),
            D3DERR_INVALIDCALL)
      << "6 names no filter";
  EXPECT_EQ(texture, nullptr);
}

TEST_F(D3dxPictureTest, FormatsAreAdaptedToTheDevice) {
  // Replaces the opaque alpha with 0x40, a value that cannot be mistaken for either default, 0 or
  // 255.
  auto translucent = [](int x, int y) { return (Pattern(x, y) & 0x00FFFFFF) | 0x40000000; };
  struct Case {
    std::string name;
    Bytes bytes;
    D3DFORMAT asked, made;
    uint32_t alpha;
  };
  // Requests end in one of two 32-bit formats: those with alpha, such as A4R4G4B4, become
  // A8R8G8B8, and those without, such as R5G6B5, become X8R8G8B8. D3DFMT_UNKNOWN follows the file.
  // Where the texture has no alpha, the file's 0x40 is dropped and the texel reads as 0xFF.
  std::vector<Case> cases = {
      {"png rgba as A8R8G8B8", PngRgba(2, 2, translucent), D3DFMT_A8R8G8B8, D3DFMT_A8R8G8B8, 0x40},
      {"png rgba as X8R8G8B8", PngRgba(2, 2, translucent), D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, 0xFF},
      {"png rgba from the file", PngRgba(2, 2, translucent), D3DFMT_UNKNOWN, D3DFMT_A8R8G8B8, 0x40},
      {"jpeg from the file", Jpeg(8, 8, GreyBlocks), D3DFMT_UNKNOWN, D3DFMT_X8R8G8B8, 0xFF},
      {"bmp as R5G6B5", Bmp(2, 2, Pattern), D3DFMT_R5G6B5, D3DFMT_X8R8G8B8, 0xFF},
      {"png rgba as A4R4G4B4", PngRgba(2, 2, translucent), D3DFMT_A4R4G4B4, D3DFMT_A8R8G8B8, 0x40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    IDirect3DTexture9* texture = Load(c.bytes, {.format = c.asked});
    ASSERT_NE(texture, nullptr);
    D3DSURFACE_DESC desc{};
    texture->GetLevelDesc(0, &desc);
    EXPECT_EQ(desc.Format, c.made);
    EXPECT_EQ(ReadLevel(texture, 0).At(1, 1) >> 24, c.alpha);
    texture->Release();
  }
}

TEST_F(D3dxPictureTest, SourceInformationIsFilledIn) {
  Bytes png = PngRgb(7, 3, Pattern);
  D3DXIMAGE_INFO info{};
  // The default size makes an 8 x 4 texture of this 7 x 3 picture. The info must still describe
  // the file, both in size and in format.
  IDirect3DTexture9* texture = Load(png, {.width = D3DX_DEFAULT, .height = D3DX_DEFAULT}, &info);
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(info.Width, 7u);
  EXPECT_EQ(info.Height, 3u);
  EXPECT_EQ(info.ImageFileFormat, D3DXIFF_PNG);
  EXPECT_EQ(info.Format, D3DFMT_R8G8B8);
  texture->Release();
}

TEST_F(D3dxPictureTest, ThePlainLoaderUsesEveryDefault) {
  Bytes bmp = Bmp(5, 3, Solid);
  IDirect3DTexture9* texture = nullptr;
  ASSERT_EQ(D3DXCreateTextureFromFileInMemory(device_, bmp.data(), static_cast<UINT>(bmp.size()),
                                              &texture),
            D3D_OK);
  ASSERT_NE(texture, nullptr);
  // Powers of two, the full chain, and a format without alpha for a picture without it.
  std::vector<std::pair<UINT, UINT>> sizes = {{8, 4}, {4, 2}, {2, 1}, {1, 1}};
  ASSERT_EQ(texture->GetLevelCount(), sizes.size());
  for (UINT level = 0; level < sizes.size(); ++level) {
    D3DSURFACE_DESC desc{};
    texture->GetLevelDesc(level, &desc);
    EXPECT_EQ(desc.Width, sizes[level].first);
    EXPECT_EQ(desc.Height, sizes[level].second);
    EXPECT_EQ(desc.Format, D3DFMT_X8R8G8B8);
    EXPECT_EQ(desc.Pool, D3DPOOL_MANAGED);
  }
  // A count of 0 shows that the caller held the sole reference, so the loader left none behind.
  EXPECT_EQ(texture->Release(), 0u);
}

// Saves level 0 of the texture (or a part of it) and loads the file again, unscaled.
Texels RoundTrip(IDirect3DDevice9* device, IDirect3DTexture9* texture, D3DXIMAGE_FILEFORMAT file,
                 const RECT* rect, D3DXIMAGE_INFO* info) {
  // This helper returns a value, so it cannot use the ASSERT macros, which return void. It records
  // failures with EXPECT and returns empty Texels when there is nothing to go on with; the
  // callers' size or pixel checks then fail too.
  IDirect3DSurface9* surface = nullptr;
  EXPECT_EQ(texture->GetSurfaceLevel(0, &surface), D3D_OK);
  ID3DXBuffer* buffer = nullptr;
  EXPECT_EQ(D3DXSaveSurfaceToFileInMemory(&buffer, file, surface, nullptr, rect), D3D_OK);
  // The encoded file lives in the buffer, so the surface is no longer needed once it is saved.
  surface->Release();
  if (buffer == nullptr) return {};
  EXPECT_EQ(
      D3DXGetImageInfoFromFileInMemory(buffer->GetBufferPointer(), buffer->GetBufferSize(), info),
      D3D_OK);
  // Loaded as A8R8G8B8 at the file's own size with key 0, so neither scaling nor keying can change
  // what was saved.
  IDirect3DTexture9* copy = nullptr;
  EXPECT_EQ(D3DXCreateTextureFromFileInMemoryEx(
                device, buffer->GetBufferPointer(), buffer->GetBufferSize(), D3DX_DEFAULT_NONPOW2,
                D3DX_DEFAULT_NONPOW2, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, D3DX_FILTER_TRIANGLE,
                D3DX_FILTER_NONE, 0, nullptr, nullptr, &copy),
            D3D_OK);
  // The buffer is released after the load has finished reading from it. The count of 0 also shows
  // that the load kept no reference.
  EXPECT_EQ(buffer->Release(), 0u);
  if (copy == nullptr) return {};
  Texels texels = ReadLevel(copy, 0);
  copy->Release();
  return texels;
}

TEST_F(D3dxPictureTest, SavedPngsLoadBackUnchanged) {
  // Every alpha from 0 to 255 and colours under full transparency too.
  auto paint = [](int x, int y) {
    // x * 16 + y takes each value from 0 to 255 exactly once over 16 x 16 texels. At (0, 0) alpha
    // is 0 while green is 255, so an encoder that clears or premultiplies hidden colours would be
    // noticed.
    return Argb((x * 16 + y) & 0xFF, x * 13, 255 - y * 9, (x * y) & 0xFF);
  };
  IDirect3DTexture9* texture = Load(PngRgba(16, 16, paint));
  ASSERT_NE(texture, nullptr);
  Texels original = ReadLevel(texture, 0);
  D3DXIMAGE_INFO info{};
  Texels copy = RoundTrip(device_, texture, D3DXIFF_PNG, nullptr, &info);
  EXPECT_EQ(info.ImageFileFormat, D3DXIFF_PNG);
  EXPECT_EQ(info.Format, D3DFMT_A8R8G8B8);
  EXPECT_EQ(copy.pixels, original.pixels);

  // Right and bottom are exclusive: 11 - 3 = 8 columns and 7 - 2 = 5 rows. Texel (0, 0) of the cut
  // is therefore (3, 2) of the original.
  RECT part{3, 2, 11, 7};
  Texels cut = RoundTrip(device_, texture, D3DXIFF_PNG, &part, &info);
  ASSERT_EQ(cut.width, 8u);
  ASSERT_EQ(cut.height, 5u);
  for (UINT y = 0; y < 5; ++y)
    for (UINT x = 0; x < 8; ++x) EXPECT_EQ(cut.At(x, y), original.At(x + 3, y + 2));

  // For BMP just the kind of file and the number of texels are compared, not the colours or the
  // alpha.
  Texels bmp = RoundTrip(device_, texture, D3DXIFF_BMP, nullptr, &info);
  EXPECT_EQ(info.ImageFileFormat, D3DXIFF_BMP);
  ASSERT_EQ(bmp.pixels.size(), original.pixels.size());
  texture->Release();
}

// Larger than one stored deflate block (64 KiB) and with rows that are no multiple of it, in
// both layouts, so that block and row boundaries fall everywhere.
TEST_F(D3dxPictureTest, LargeSavedPngsLoadBackUnchanged) {
  // With its filter byte an RGBA row takes 301 * 4 + 1 = 1205 bytes, 275945 for 229 rows, which is
  // more than four stored blocks of 65535. As RGB a row takes 904 bytes, 207016 in all, still more
  // than three blocks.
  auto paint = [](int x, int y) {
    return Argb((x * 7 + y * 3) & 0xFF, (x * 5) & 0xFF, (y * 11) & 0xFF, (x ^ y) & 0xFF);
  };
  for (D3DFORMAT format : {D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8}) {
    IDirect3DTexture9* texture = Load(PngRgba(301, 229, paint), {.format = format});
    ASSERT_NE(texture, nullptr);
    Texels original = ReadLevel(texture, 0);
    if (format == D3DFMT_X8R8G8B8) {
      // The X byte is not part of the picture, while the copy comes back as opaque A8R8G8B8.
      // Setting it to 255 makes the two comparable.
      for (uint32_t& v : original.pixels) v |= 0xFF000000u;
    }
    D3DXIMAGE_INFO info{};
    Texels copy = RoundTrip(device_, texture, D3DXIFF_PNG, nullptr, &info);
    EXPECT_EQ(info.Width, 301u);
    EXPECT_EQ(copy.pixels, original.pixels) << format;
    texture->Release();
  }
}

TEST_F(D3dxPictureTest, OpaqueSurfacesSaveAsColourOnly) {
  IDirect3DTexture9* texture = Load(Bmp(6, 4, Pattern), {.format = D3DFMT_X8R8G8B8});
  ASSERT_NE(texture, nullptr);
  D3DXIMAGE_INFO info{};
  Texels copy = RoundTrip(device_, texture, D3DXIFF_PNG, nullptr, &info);
  // An X8R8G8B8 surface has no alpha to keep, so the PNG is written as RGB; loading it again fills
  // in 255, which is why the texels match Pattern in full.
  EXPECT_EQ(info.Format, D3DFMT_R8G8B8);
  ASSERT_EQ(copy.pixels.size(), 24u);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x) EXPECT_EQ(copy.At(x, y), Pattern(x, y));
  texture->Release();
}

TEST_F(D3dxPictureTest, SavingRefusesWhatItCannotWrite) {
  IDirect3DTexture9* texture = Load(Bmp(6, 4, Pattern));
  ASSERT_NE(texture, nullptr);
  IDirect3DSurface9* surface = nullptr;
  ASSERT_EQ(texture->GetSurfaceLevel(0, &surface), D3D_OK);
  // For a 6 x 4 surface these are one column too wide, starting left of the edge, empty (left
  // equals right) and reversed (left 4, right 3).
  std::vector<RECT> outside = {{0, 0, 7, 4}, {-1, 0, 3, 3}, {2, 2, 2, 3}, {4, 1, 3, 3}};
  for (const RECT& rect : outside) {
    ID3DXBuffer* buffer = nullptr;
    EXPECT_EQ(D3DXSaveSurfaceToFileInMemory(&buffer, D3DXIFF_PNG, surface, nullptr, &rect),
              D3DERR_INVALIDCALL);
    // A refused save must leave no buffer behind, as the caller would not know to release it.
    EXPECT_EQ(buffer, nullptr);
  }
  ID3DXBuffer* buffer = nullptr;
  // The surface is valid here, so the refusal is due to the file kind; the next call reverses
  // this, with a kind that can be written but no surface.
  EXPECT_EQ(D3DXSaveSurfaceToFileInMemory(&buffer, D3DXIFF_DDS, surface, nullptr, nullptr),
            D3DERR_INVALIDCALL);
  EXPECT_EQ(D3DXSaveSurfaceToFileInMemory(&buffer, D3DXIFF_PNG, nullptr, nullptr, nullptr),
            D3DERR_INVALIDCALL);
  surface->Release();
  texture->Release();
}

// The program's own sequence: read the size, load at that size with the colour key, re-encode
// level 0 as PNG and load that at its own size. The picture must come through unchanged.
TEST_F(D3dxPictureTest, TwoPassLoadKeepsThePicture) {
  // Every fourth diagonal is opaque black. Pattern is never black, as its green is at least 20,
  // and the wrapped coordinates keep it within its range, so the key hits the diagonals and
  // nothing else.
  auto paint = [](int x, int y) {
    return (x + y) % 4 == 0 ? Argb(255, 0, 0, 0) : Pattern(x % 5, y % 3);
  };
  std::vector<std::pair<std::string, Bytes>> pictures = {
      {"bmp", Bmp(9, 7, paint)}, {"png", PngRgb(9, 7, paint)}, {"png rgba", PngRgba(9, 7, paint)}};
  for (const auto& [name, bytes] : pictures) {
    SCOPED_TRACE(name);
    D3DXIMAGE_INFO info{};
    ASSERT_EQ(InfoOf(bytes, &info), D3D_OK);
    // The request copies width and height out of info before the call begins, so the same variable
    // can also receive the output.
    IDirect3DTexture9* first = Load(
        bytes, {.width = info.Width, .height = info.Height, .colourKey = kOpaqueBlackKey}, &info);
    ASSERT_NE(first, nullptr);
    D3DXIMAGE_INFO again{};
    // The second load uses no colour key. Texels cleared by the first must come back transparent
    // through the alpha stored in the PNG.
    Texels second = RoundTrip(device_, first, D3DXIFF_PNG, nullptr, &again);
    first->Release();
    ASSERT_EQ(second.width, 9u);
    ASSERT_EQ(second.height, 7u);
    for (int y = 0; y < 7; ++y)
      for (int x = 0; x < 9; ++x) {
        uint32_t want = paint(x, y) == Argb(255, 0, 0, 0) ? 0u : paint(x, y);
        EXPECT_EQ(second.At(x, y), want) << x << "," << y;
      }
  }
}

// A texture whose levels would take more memory than the device has is refused as the device
// refuses it, before the picture is decoded or anything is allocated.
TEST_F(D3dxPictureTest, TexturesBeyondTheDeviceMemoryFailBeforeDecoding) {
  // The cases below depend on this limit. 4 MiB is exactly one 1024 x 1024 level at four bytes a
  // texel, so any second level goes over it.
  ASSERT_EQ(device_->GetAvailableTextureMem(), 4u << 20);
  struct Case {
    const char* name;
    Bytes bytes;
    UINT width, height, mipLevels;
  };
  // 1024 x 769 is the tightest case: its first five levels take 4194304 bytes, exactly the limit,
  // and the sixth no longer fits. One row less, 1024 x 768, would need 4194300 bytes for the full
  // chain and fit with 4 to spare.
  const Case cases[] = {
      {"full chain of the largest texture", Bmp(4, 4, Pattern), 1024, 1024, 0},
      {"two levels of the largest texture", PngRgb(4, 4, Pattern), 1024, 1024, 2},
      {"full chain just above", Jpeg(8, 8, Pattern), 1024, 769, D3DX_DEFAULT},
      {"the picture's own size, two levels", JpegClaiming(1024, 1024), D3DX_DEFAULT_NONPOW2,
       D3DX_DEFAULT_NONPOW2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Non-null at first, so the final check shows that the refusal clears the pointer.
    IDirect3DTexture9* texture = reinterpret_cast<IDirect3DTexture9*>(this);
    // Set up right before the call, after the case's bytes and the trace message have been built,
    // to keep their allocations out of the count.
    testsupport::AllocationCounter allocations;
    EXPECT_EQ(D3DXCreateTextureFromFileInMemoryEx(
                  device_, c.bytes.data(), static_cast<UINT>(c.bytes.size()), c.width, c.height,
                  c.mipLevels, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, D3DX_FILTER_POINT,
                  D3DX_FILTER_POINT, 0, nullptr, nullptr, &texture),
              D3DERR_OUTOFVIDEOMEMORY);
    // Zero allocations is what shows the order of work: decoding a picture or building a level
    // first would need memory.
    EXPECT_EQ(allocations.count(), 0);
    EXPECT_EQ(texture, nullptr);
  }
}

// The title screen's own files: a JPEG with restart markers and Exif, XMP, ICC, Photoshop and
// Adobe segments, an RGBA and an RGB PNG and a 24-bit BMP, loaded as the program loads them.
TEST_F(D3dxPictureTest, TheTitleScreenPicturesLoad) {
  struct Case {
    std::string name;
    assets::EmbeddedFile file;
    UINT width, height;
    D3DXIMAGE_FILEFORMAT kind;
  };
  std::vector<Case> cases = {
      {"background", assets::BackgroundPicture(), 1000, 504, D3DXIFF_JPG},
      {"overlay", assets::OverlayPicture(), 1000, 504, D3DXIFF_PNG},
      {"font sheet", assets::FontSheet(), 320, 48, D3DXIFF_PNG},
      {"star strip", assets::StarStrip(), 128, 16, D3DXIFF_BMP},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes bytes(c.file.data, c.file.data + c.file.size);
    D3DXIMAGE_INFO info{};
    ASSERT_EQ(InfoOf(bytes, &info), D3D_OK);
    EXPECT_EQ(info.Width, c.width);
    EXPECT_EQ(info.Height, c.height);
    EXPECT_EQ(info.ImageFileFormat, c.kind);
    // The size is passed explicitly from the file's info, so 1000 x 504 stays as it is and is not
    // rounded up to 1024 x 512.
    IDirect3DTexture9* texture =
        Load(bytes, {.width = info.Width, .height = info.Height, .colourKey = kOpaqueBlackKey});
    ASSERT_NE(texture, nullptr);
    D3DSURFACE_DESC desc{};
    texture->GetLevelDesc(0, &desc);
    EXPECT_EQ(desc.Width, c.width);
    EXPECT_EQ(desc.Height, c.height);
    if (c.name == "font sheet") {
      EXPECT_EQ(ReadLevel(texture, 0).At(0, 0), 0u)
          << "the space glyph's black cell is see-through";
    }
    texture->Release();
  }
}

TEST(D3dxImageInfo, TheBackgroundCutShortIsRefused) {
  assets::EmbeddedFile file = assets::BackgroundPicture();
  for (uint32_t step = 0; step < 200; ++step) {
    // The product is formed in 64 bits, since size * 199 would overflow 32 bits for a file above
    // about 21 million bytes. The lengths run from 0 to 99.5 percent of the file, so the whole
    // picture is never among them.
    uint32_t length = static_cast<uint32_t>(uint64_t{file.size} * step / 200);
    Bytes prefix(file.data, file.data + length);
    uint8_t none = 0;
    D3DXIMAGE_INFO info{};
    ASSERT_EQ(
        D3DXGetImageInfoFromFileInMemory(prefix.empty() ? &none : prefix.data(), length, &info),
        D3DXERR_INVALIDDATA)
        << length;
  }
}

TEST(D3dxBuffer, OwnsABlockOfTheAskedSize) {
  ID3DXBuffer* buffer = nullptr;
  ASSERT_EQ(D3DXCreateBuffer(100, &buffer), D3D_OK);
  ASSERT_NE(buffer, nullptr);
  EXPECT_EQ(buffer->GetBufferSize(), 100u);
  auto* bytes = static_cast<uint8_t*>(buffer->GetBufferPointer());
  ASSERT_NE(bytes, nullptr);
  // Writes the first and the last byte of the block, so a sanitizer build would notice a block
  // smaller than the reported 100 bytes.
  bytes[0] = 1;
  bytes[99] = 2;
  EXPECT_EQ(buffer->AddRef(), 2u);
  void* same = nullptr;
  // A successful QueryInterface adds a reference of its own. With the one from creation and the
  // one from AddRef that makes three, so the releases below return 2, 1 and 0.
  EXPECT_EQ(buffer->QueryInterface(IID_ID3DXBuffer, &same), D3D_OK);
  EXPECT_EQ(same, buffer);
  EXPECT_EQ(buffer->Release(), 2u);
  EXPECT_EQ(buffer->Release(), 1u);
  EXPECT_EQ(buffer->Release(), 0u);
  EXPECT_EQ(D3DXCreateBuffer(4, nullptr), D3DERR_INVALIDCALL);
}

}  // namespace
}  // namespace d3dxtest
