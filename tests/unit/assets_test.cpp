// SPDX-License-Identifier: MIT
// The embedded pictures and texts: formats, layouts and contents the title screen relies on.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "assets/assets.h"
#include "assets/texts.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Checks the layout, pixels and wording of the embedded pictures and texts. Small readers here
// take the containers apart (JPEG segments, PNG chunks, BMP rows), while Decode turns a file into
// RGBA pixels through SDL_image. Results that several tests share sit in function-local statics,
// filled on first use. A reader that meets bad data hands back an empty or partial result, so
// tests assert a size or the presence of a segment before they index into it. The scroller text is
// finally held against the glyphs of the font sheet.
Bytes BytesOf(assets::EmbeddedFile file) {
  return Bytes(file.data, file.data + file.size);
}

// JPEG and PNG store numbers with the high byte first: the bytes 0x03 0xE8 give 3 × 256 + 232 =
// 1000. count may be at most 4, or the first bytes are shifted out of the result.
uint32_t BigEndian(const uint8_t* p, int count) {
  uint32_t v = 0;
  for (int i = 0; i < count; ++i) v = (v << 8) | p[i];
  return v;
}

// The BMP counterpart: it walks from the last byte down, so 0x36 0 0 0 gives 54.
uint32_t LittleEndian(const uint8_t* p, int count) {
  uint32_t v = 0;
  for (int i = count - 1; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

bool StartsWith(const Bytes& payload, std::string_view prefix) {
  return payload.size() >= prefix.size() &&
         std::memcmp(payload.data(), prefix.data(), prefix.size()) == 0;
}

// ---------------------------------------------------------------------------------------------
// Decoding through SDL_image, the library the software device decodes with.

struct Rgba {
  uint8_t r, g, b, a;
  bool operator==(const Rgba&) const = default;
};

struct Decoded {
  int width = 0, height = 0;
  std::vector<Rgba> pixels;
  // There is no range check, so a caller must first know that decoding worked and that x and y lie
  // inside the picture.
  Rgba At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// On failure the result stays 0 × 0 with no pixels; the tests notice this through their size
// checks.
Decoded Decode(assets::EmbeddedFile file) {
  Decoded out;
  SDL_RWops* rw = SDL_RWFromConstMem(file.data, static_cast<int>(file.size));
  // The 1 hands rw over to SDL_image, which closes it whether or not loading works.
  SDL_Surface* loaded = IMG_Load_RW(rw, 1);
  if (!loaded) return out;
  // RGBA32 means the bytes r, g, b, a in memory order on machines of either endianness, which the
  // byte indexing below depends on.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) return out;
  out.width = rgba->w;
  out.height = rgba->h;
  for (int y = 0; y < rgba->h; ++y) {
    // Rows are found through pitch, since a surface may pad its rows beyond 4 × w bytes.
    const auto* row = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch;
    for (int x = 0; x < rgba->w; ++x) {
      out.pixels.push_back({row[4 * x], row[4 * x + 1], row[4 * x + 2], row[4 * x + 3]});
    }
  }
  SDL_FreeSurface(rgba);
  return out;
}

// ---------------------------------------------------------------------------------------------
// The pictures as a whole.

TEST(EmbeddedPictures, LieOneAfterAnotherInTheirOrder) {
  const assets::EmbeddedFile files[] = {assets::BackgroundPicture(), assets::OverlayPicture(),
                                        assets::FontSheet(), assets::StarStrip()};
  // Each picture must end exactly where the next one starts in memory, with no gap; four pictures
  // make three comparisons.
  for (size_t i = 0; i + 1 < std::size(files); ++i) {
    EXPECT_EQ(files[i].data + files[i].size, files[i + 1].data) << "picture " << i;
  }
}

struct DecodeCase {
  const char* name;
  // A function pointer, so the picture is fetched when the test runs and not while the cases are
  // being registered.
  assets::EmbeddedFile (*file)();
  int width, height;
};
// GoogleTest finds this overload by argument type and prints the case's name instead of the raw
// bytes of the struct.
void PrintTo(const DecodeCase& c, std::ostream* os) {
  *os << c.name;
}

class PictureDecodes : public testing::TestWithParam<DecodeCase> {};

TEST_P(PictureDecodes, ToItsSize) {
  const Decoded picture = Decode(GetParam().file());
  EXPECT_EQ(picture.width, GetParam().width);
  EXPECT_EQ(picture.height, GetParam().height);
}

// The last argument turns each case's name into part of the test's name. GoogleTest accepts only
// letters, digits and underscores there, and the names must differ within a suite.
INSTANTIATE_TEST_SUITE_P(All, PictureDecodes,
                         testing::Values(DecodeCase{"background", assets::BackgroundPicture, 1000,
                                                    504},
                                         DecodeCase{"overlay", assets::OverlayPicture, 1000, 504},
                                         DecodeCase{"font", assets::FontSheet, 320, 48},
                                         DecodeCase{"stars", assets::StarStrip, 128, 16}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// Background picture: baseline JPEG markers read straight from the embedded bytes.

struct JpegSegment {
  uint8_t marker;
  Bytes payload;
};

struct JpegLayout {
  bool startsWithSoi = false;
  // Stays in file order, so the last entry is the start of scan when the walk got that far.
  std::vector<JpegSegment> segments;  // up to and including the start of scan
  std::vector<uint8_t> restartMarkers;
  bool endsWithEoi = false;
};

// Walks the entropy-coded data after the start of scan: stuffed 0xFF 0x00 bytes are data,
// 0xD0..0xD7 are restart markers, 0xD9 ends the picture.
void ReadScan(const Bytes& jpeg, size_t at, JpegLayout& layout) {
  for (; at + 1 < jpeg.size(); ++at) {
    if (jpeg[at] != 0xFF) continue;
    const uint8_t next = jpeg[at + 1];
    // On 0xFF 0xFF only one byte is stepped over, so the second 0xFF is looked at again as the
    // possible start of a marker.
    if (next == 0x00 || next == 0xFF) continue;
    if (next >= 0xD0 && next <= 0xD7) {
      layout.restartMarkers.push_back(next);
      ++at;
      continue;
    }
    // An end marker counts only as the last two bytes of the file. A different marker, or bytes
    // after the end marker, leaves the flag false.
    layout.endsWithEoi = next == 0xD9 && at + 2 == jpeg.size();
    return;
  }
}

// Splits the file into its segments and stops quietly at the first thing that does not fit. What
// was read up to there is kept, and the missing scan or end marker shows up in the tests.
JpegLayout ReadJpeg(const Bytes& jpeg) {
  JpegLayout layout;
  layout.startsWithSoi = jpeg.size() > 2 && jpeg[0] == 0xFF && jpeg[1] == 0xD8;
  size_t at = 2;
  while (layout.startsWithSoi && at + 4 <= jpeg.size() && jpeg[at] == 0xFF) {
    const uint8_t marker = jpeg[at + 1];
    const uint32_t length = BigEndian(&jpeg[at + 2], 2);
    // The length counts its own two bytes but not the marker, so less than 2 is impossible and
    // would turn the payload range around.
    if (length < 2 || at + 2 + length > jpeg.size()) break;
    layout.segments.push_back({marker, Bytes(&jpeg[at + 4], &jpeg[at + 2 + length])});
    // For a restart interval segment the length is 4: the payload is the 2 bytes from at + 4, and
    // the next marker lies 6 bytes further on.
    at += 2 + length;
    // The scan's data has no length field, so the walk by lengths ends here and ReadScan takes
    // over just behind the scan header.
    if (marker == 0xDA) {
      ReadScan(jpeg, at, layout);
      break;
    }
  }
  return layout;
}

const JpegLayout& Background() {
  static const JpegLayout layout = ReadJpeg(BytesOf(assets::BackgroundPicture()));
  return layout;
}

// Gives the first segment with this marker, or nullptr. The pointer leads into the static layout
// and so stays valid for the whole run.
const JpegSegment* FindSegment(uint8_t marker) {
  for (const JpegSegment& s : Background().segments) {
    if (s.marker == marker) return &s;
  }
  return nullptr;
}

TEST(BackgroundPicture, IsOneCompleteJpegFile) {
  EXPECT_TRUE(Background().startsWithSoi);
  ASSERT_FALSE(Background().segments.empty());
  EXPECT_EQ(Background().segments.back().marker, 0xDA) << "no start of scan";
  EXPECT_TRUE(Background().endsWithEoi) << "the file must end right after its end marker";
}

TEST(BackgroundPicture, IsBaselineOnly) {
  for (const JpegSegment& s : Background().segments) {
    // The markers 0xC1 to 0xCF start frames of other JPEG kinds, such as progressive at 0xC2. The
    // three left out are no frame headers: 0xC4 holds Huffman tables, 0xC8 is reserved and 0xCC is
    // arithmetic conditioning.
    const bool frame = s.marker >= 0xC1 && s.marker <= 0xCF && s.marker != 0xC4 &&
                       s.marker != 0xC8 && s.marker != 0xCC;
    EXPECT_FALSE(frame) << "frame marker 0x" << std::hex << int(s.marker);
  }
  ASSERT_NE(FindSegment(0xC0), nullptr) << "no SOF0";
}

TEST(BackgroundPicture, FrameIs8BitYCbCrWithoutSubsampling) {
  const JpegSegment* sof = FindSegment(0xC0);
  ASSERT_NE(sof, nullptr);
  const Bytes& p = sof->payload;
  // One byte of precision, two each of height and width and one component count make 6; three
  // bytes per component follow, 15 in all. The assertion also keeps the indexing below inside the
  // payload.
  ASSERT_EQ(p.size(), 6u + 3 * 3);
  EXPECT_EQ(p[0], 8) << "sample precision";
  EXPECT_EQ(BigEndian(&p[1], 2), 504u);
  EXPECT_EQ(BigEndian(&p[3], 2), 1000u);
  ASSERT_EQ(p[5], 3) << "components";
  for (int c = 0; c < 3; ++c) {
    EXPECT_EQ(p[6 + 3 * c], c + 1) << "component id";
    // The high and low half of the byte are the horizontal and vertical factor. 1 × 1 for all
    // three components means that colour is stored at full resolution.
    EXPECT_EQ(p[7 + 3 * c], 0x11) << "sampling factors of component " << c;
  }
}

TEST(BackgroundPicture, RestartMarkersCycleThroughTheScan) {
  const JpegSegment* dri = FindSegment(0xDD);
  ASSERT_NE(dri, nullptr);
  ASSERT_EQ(dri->payload.size(), 2u);
  const uint32_t interval = BigEndian(dri->payload.data(), 2);
  // Zero would mean that restarts are switched off, and it would also be the divisor below.
  ASSERT_GT(interval, 0u);
  // 8 × 8 MCUs without subsampling; a marker between every two intervals.
  const uint32_t mcus = (1000 + 7) / 8 * ((504 + 7) / 8);
  const std::vector<uint8_t>& markers = Background().restartMarkers;
  // The picture has 125 × 63 = 7875 MCUs. Dividing rounded up gives the number of intervals, and
  // there is one marker fewer because none follows the last. An interval of 125 would give 63
  // intervals and 62 markers.
  ASSERT_EQ(markers.size(), (mcus + interval - 1) / interval - 1);
  for (size_t i = 0; i < markers.size(); ++i) {
    // Restart markers count from 0xD0 to 0xD7 and begin again, so the ninth (i = 8) is 0xD0 once
    // more.
    ASSERT_EQ(markers[i], 0xD0 + i % 8) << "restart marker " << i;
  }
}

struct AppCase {
  const char* name;
  uint8_t marker;
  std::string_view identifier;
};
void PrintTo(const AppCase& c, std::ostream* os) {
  *os << c.name;
}

class BackgroundMetadata : public testing::TestWithParam<AppCase> {};

// The marker alone is not enough to tell segments apart: Exif and XMP both use 0xE1, so the
// identifier at the start of the payload decides. Exactly one match is wanted, and a duplicate
// fails just as a missing segment does.
TEST_P(BackgroundMetadata, SegmentIsPresent) {
  int found = 0;
  for (const JpegSegment& s : Background().segments) {
    if (s.marker == GetParam().marker && StartsWith(s.payload, GetParam().identifier)) {
      ++found;
      EXPECT_GT(s.payload.size(), GetParam().identifier.size()) << "segment without content";
    }
  }
  EXPECT_EQ(found, 1);
}

using namespace std::string_view_literals;
// The sv suffix keeps the zero bytes as part of each identifier; a view made from a plain C string
// would end at the first of them.
INSTANTIATE_TEST_SUITE_P(All, BackgroundMetadata,
                         testing::Values(AppCase{"Exif", 0xE1, "Exif\0\0"sv},
                                         AppCase{"Xmp", 0xE1, "http://ns.adobe.com/xap/1.0/\0"sv},
                                         AppCase{"IccProfile", 0xE2, "ICC_PROFILE\0"sv},
                                         AppCase{"Photoshop", 0xED, "Photoshop 3.0\0"sv},
                                         AppCase{"Adobe", 0xEE, "Adobe"sv}),
                         [](const auto& info) { return std::string(info.param.name); });

// Looks behind the identifiers, at fixed offsets in each payload. A segment that is absent is
// simply passed over here, as its presence is the business of the BackgroundMetadata cases.
TEST(BackgroundPicture, MetadataSegmentsAreWellFormed) {
  for (const JpegSegment& s : Background().segments) {
    if (s.marker == 0xE1 && StartsWith(s.payload, "Exif\0\0"sv)) {
      // Six bytes of identifier come first, then the TIFF header in either byte order: II for
      // little-endian, MM for big-endian.
      EXPECT_TRUE(StartsWith(Bytes(s.payload.begin() + 6, s.payload.end()), "II*\0"sv) ||
                  StartsWith(Bytes(s.payload.begin() + 6, s.payload.end()), "MM\0*"sv))
          << "Exif without a TIFF header";
    }
    if (s.marker == 0xE2 && StartsWith(s.payload, "ICC_PROFILE\0"sv)) {
      // 12 bytes of identifier, a chunk number and a chunk count make 14, and an ICC profile
      // header takes 128 more. The reads up to offset 40 of the profile rely on this.
      ASSERT_GE(s.payload.size(), 14u + 128u);
      EXPECT_EQ(s.payload[12], 1) << "chunk number";
      // With a single chunk the whole profile lies in this segment, so its own size field can be
      // compared with the payload less those 14 bytes.
      EXPECT_EQ(s.payload[13], 1) << "chunk count";
      const uint8_t* profile = &s.payload[14];
      EXPECT_EQ(BigEndian(profile, 4), s.payload.size() - 14) << "profile size field";
      EXPECT_EQ(std::string_view(reinterpret_cast<const char*>(profile + 36), 4), "acsp");
      EXPECT_EQ(std::string_view(reinterpret_cast<const char*>(profile + 16), 4), "RGB ");
    }
    if (s.marker == 0xED && StartsWith(s.payload, "Photoshop 3.0\0"sv)) {
      EXPECT_TRUE(StartsWith(Bytes(s.payload.begin() + 14, s.payload.end()), "8BIM"sv));
    }
    if (s.marker == 0xEE && StartsWith(s.payload, "Adobe"sv)) {
      ASSERT_EQ(s.payload.size(), 12u);
      EXPECT_EQ(s.payload[11], 1) << "colour transform must say YCbCr";
    }
  }
}

// Pure black turns see-through when the picture is loaded, so none may come out of decoding.
TEST(BackgroundPicture, DecodesWithoutAnyPureBlackPixel) {
  const Decoded picture = Decode(assets::BackgroundPicture());
  // Without this, a picture that failed to decode would have no pixels, hence no black ones, and
  // the test would pass.
  ASSERT_EQ(picture.pixels.size(), 1000u * 504u);
  int black = 0;
  for (const Rgba& p : picture.pixels) black += p.r == 0 && p.g == 0 && p.b == 0;
  EXPECT_EQ(black, 0);
}

// The scroller waves across y 450..506; behind it the picture stays dark enough to read on.
TEST(BackgroundPicture, StaysDarkBehindTheScroller) {
  const Decoded picture = Decode(assets::BackgroundPicture());
  ASSERT_EQ(picture.height, 504);
  double sum = 0;
  int count = 0;
  // Samples the rows from 460 to the picture's last, 503, which makes 44,000 pixels.
  for (int y = 460; y < 504; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      const Rgba p = picture.At(x, y);
      // The usual luma weights add up to 1, so the mean stays on the 0 to 255 scale that the limit
      // of 60 refers to.
      sum += 0.299 * p.r + 0.587 * p.g + 0.114 * p.b;
      ++count;
    }
  }
  EXPECT_LT(sum / count, 60.0);
}

// ---------------------------------------------------------------------------------------------
// PNG pictures: signature, header and chunk list.

struct PngChunk {
  std::string type;
  Bytes data;
};

// Returns the chunks in file order, or none at all if the signature is wrong or the chunks do not
// end exactly at the end of the file.
std::vector<PngChunk> ReadPngChunks(const Bytes& png) {
  static constexpr uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<PngChunk> chunks;
  if (png.size() < 8 || std::memcmp(png.data(), kSignature, 8) != 0) return chunks;
  size_t at = 8;
  // A chunk has 12 bytes around its data: length, type and a closing CRC of 4 bytes each. The
  // 13-byte IHDR at offset 8 therefore puts the next chunk at 8 + 12 + 13 = 33.
  while (at + 12 <= png.size()) {
    const uint32_t length = BigEndian(&png[at], 4);
    if (at + 12 + length > png.size()) break;
    chunks.push_back({std::string(reinterpret_cast<const char*>(&png[at + 4]), 4),
                      Bytes(&png[at + 8], &png[at + 8 + length])});
    at += 12 + length;
  }
  if (at != png.size()) chunks.clear();  // trailing bytes or a cut chunk: not one clean file
  return chunks;
}

struct PngCase {
  const char* name;
  assets::EmbeddedFile (*file)();
  uint32_t width, height;
  // In PNG, 6 is true colour with alpha and 2 is true colour without.
  uint8_t colorType;
  std::set<std::string> ancillary;  // exactly the chunks besides IHDR, IDAT and IEND
};
void PrintTo(const PngCase& c, std::ostream* os) {
  *os << c.name;
}

class PngPicture : public testing::TestWithParam<PngCase> {};

TEST_P(PngPicture, HeaderSaysSizeAndFormat) {
  const std::vector<PngChunk> chunks = ReadPngChunks(BytesOf(GetParam().file()));
  ASSERT_FALSE(chunks.empty()) << "not a complete PNG file";
  ASSERT_EQ(chunks.front().type, "IHDR");
  const Bytes& h = chunks.front().data;
  // Two 4-byte sizes and five single bytes; the fixed offsets below depend on this length.
  ASSERT_EQ(h.size(), 13u);
  EXPECT_EQ(BigEndian(&h[0], 4), GetParam().width);
  EXPECT_EQ(BigEndian(&h[4], 4), GetParam().height);
  EXPECT_EQ(h[8], 8) << "bit depth";
  EXPECT_EQ(h[9], GetParam().colorType);
  EXPECT_EQ(h[10], 0) << "compression";
  EXPECT_EQ(h[11], 0) << "filter";
  EXPECT_EQ(h[12], 0) << "interlace";
}

TEST_P(PngPicture, CarriesExactlyItsChunks) {
  const std::vector<PngChunk> chunks = ReadPngChunks(BytesOf(GetParam().file()));
  ASSERT_FALSE(chunks.empty());
  EXPECT_EQ(chunks.back().type, "IEND");
  // A set, so neither the order of these chunks nor a repeated one matters. Anything except IHDR,
  // IDAT and IEND lands in it, so an unexpected palette would fail the comparison too.
  std::set<std::string> ancillary;
  int idat = 0;
  for (const PngChunk& c : chunks) {
    if (c.type == "IDAT") {
      ++idat;
    } else if (c.type != "IHDR" && c.type != "IEND") {
      ancillary.insert(c.type);
    }
  }
  EXPECT_GE(idat, 1);
  EXPECT_EQ(ancillary, GetParam().ancillary);
}

INSTANTIATE_TEST_SUITE_P(
    All, PngPicture,
    testing::Values(
        PngCase{"overlay", assets::OverlayPicture, 1000, 504, 6, {"pHYs", "iCCP", "iTXt", "cHRM"}},
        PngCase{"font", assets::FontSheet, 320, 48, 2, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// Overlay: every other line darkened by 72/255.

TEST(OverlayPicture, EvenRowsDarkenOddRowsAreClear) {
  const Decoded overlay = Decode(assets::OverlayPicture());
  ASSERT_EQ(overlay.height, 504);
  for (int y = 0; y < overlay.height; ++y) {
    // Two of the clear rows hold white under their zero alpha. The comparison covers all four
    // channels, so it also pins down colour that cannot be seen.
    const bool white = y == 479 || y == 503;
    const Rgba expected = y % 2 == 0 ? Rgba{0, 0, 0, 72}
                          : white    ? Rgba{255, 255, 255, 0}
                                     : Rgba{0, 0, 0, 0};
    for (int x = 0; x < overlay.width; ++x) {
      ASSERT_EQ(overlay.At(x, y), expected) << "at x " << x << " y " << y;
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Font sheet: 60 glyphs for codes 32..91 in 16 × 16 cells.

constexpr int kCell = 16;
constexpr int kFirstCode = 32;
// 91 − 32 + 1 = 60 codes fill the sheet exactly: 20 cells in each of 3 rows, hence 320 × 48
// pixels.
constexpr int kLastCode = 91;

const Decoded& FontPicture() {
  static const Decoded sheet = Decode(assets::FontSheet());
  return sheet;
}

bool IsBlack(Rgba p) {
  return p.r == 0 && p.g == 0 && p.b == 0;
}
// Yellow is an exact value, while the shades below are ranges. The ranges do not overlap each
// other, yellow or black, so a pixel falls into at most one class.
bool IsYellow(Rgba p) {
  return p.r == 255 && p.g == 255 && p.b == 0;
}
bool IsOrange(Rgba p) {
  return p.r > 200 && p.g >= 80 && p.g <= 200 && p.b < 60;
}
bool IsGreen(Rgba p) {
  return p.g > p.r && p.g > 120 && p.b < 80;
}
bool IsDarkRed(Rgba p) {
  return p.r >= 80 && p.r <= 200 && p.g < 40 && p.b < 40;
}

// The glyph of code c: its cell's pixels, row by row.
std::vector<Rgba> GlyphCell(int code) {
  const int cell = code - kFirstCode;
  // 'A' is code 65, so cell 33: column 13 of row 1, with its corner at (208, 16). Codes outside 32
  // to 91 would lead off the sheet.
  const int x0 = kCell * (cell % 20), y0 = kCell * (cell / 20);
  std::vector<Rgba> pixels;
  for (int y = 0; y < kCell; ++y) {
    for (int x = 0; x < kCell; ++x) pixels.push_back(FontPicture().At(x0 + x, y0 + y));
  }
  return pixels;
}

TEST(FontSheet, GlyphsStayInTheUpperPartOfTheirCells) {
  // A sheet that failed to decode has width 0; stopping here keeps GlyphCell from indexing into an
  // empty vector.
  ASSERT_EQ(FontPicture().width, 320);
  for (int code = kFirstCode; code <= kLastCode; ++code) {
    const std::vector<Rgba> cell = GlyphCell(code);
    for (int y = 0; y < kCell; ++y) {
      for (int x = 0; x < kCell; ++x) {
        // Leaves a glyph 12 columns and 11 rows; the rest of the cell must be black.
        const bool inside = y <= 10 && x >= 3 && x <= 14;
        if (inside) continue;
        ASSERT_TRUE(IsBlack(cell[y * kCell + x])) << code << " at " << x << "," << y;
      }
    }
  }
}

TEST(FontSheet, SpaceIsEmptyAndEveryOtherGlyphIsYellowWithShading) {
  ASSERT_EQ(FontPicture().width, 320);
  for (const Rgba& p : GlyphCell(' ')) ASSERT_TRUE(IsBlack(p));
  for (int code = kFirstCode + 1; code <= kLastCode; ++code) {
    int yellow = 0;
    for (const Rgba& p : GlyphCell(code)) {
      yellow += IsYellow(p);
      ASSERT_TRUE(IsBlack(p) || IsYellow(p) || IsOrange(p) || IsGreen(p) || IsDarkRed(p))
          << "glyph " << code << " has a stray colour " << int(p.r) << "," << int(p.g) << ","
          << int(p.b);
    }
    EXPECT_GT(yellow, 0) << "glyph " << code;
  }
}

TEST(FontSheet, CarriesAllFourShades) {
  ASSERT_EQ(FontPicture().width, 320);
  int orange = 0, green = 0, darkRed = 0;
  for (const Rgba& p : FontPicture().pixels) {
    orange += IsOrange(p);
    green += IsGreen(p);
    darkRed += IsDarkRed(p);
  }
  EXPECT_GT(orange, 0);
  EXPECT_GT(green, 0);
  EXPECT_GT(darkRed, 0);
}

TEST(FontSheet, NoTwoGlyphsAreAlike) {
  ASSERT_EQ(FontPicture().width, 320);
  std::set<std::vector<uint32_t>> seen;
  for (int code = kFirstCode; code <= kLastCode; ++code) {
    std::vector<uint32_t> key;
    // Packs the colour as 0xRRGGBB, so yellow becomes 0xFFFF00. Alpha is left out, so two glyphs
    // that differ in nothing else count as alike.
    for (const Rgba& p : GlyphCell(code)) key.push_back(p.r << 16 | p.g << 8 | p.b);
    // insert reports false when an equal key is already there, which means that an earlier code
    // has the same 256 pixels.
    EXPECT_TRUE(seen.insert(key).second) << "glyph " << code << " repeats an earlier one";
  }
}

// ---------------------------------------------------------------------------------------------
// Star strip: a 24-bit bottom-up BMP of eight 16 × 16 frames.

const Bytes& StripBytes() {
  static const Bytes bytes = BytesOf(assets::StarStrip());
  return bytes;
}

struct HeaderField {
  const char* name;
  size_t offset;
  int width;
  uint32_t expected;
};
void PrintTo(const HeaderField& c, std::ostream* os) {
  *os << c.name;
}

class StarStripHeader : public testing::TestWithParam<HeaderField> {};

TEST_P(StarStripHeader, Field) {
  // A 14-byte file header and a 40-byte info header. The fields checked here all lie within these
  // 54 bytes.
  ASSERT_GE(StripBytes().size(), 54u);
  EXPECT_EQ(LittleEndian(&StripBytes()[GetParam().offset], GetParam().width), GetParam().expected);
}

// The signature is the letters BM read low byte first, 0x4D42. The positive height tells a BMP
// reader that the bottom row is stored first, as ReadFrame assumes.
INSTANTIATE_TEST_SUITE_P(
    All, StarStripHeader,
    testing::Values(HeaderField{"Signature", 0, 2, 'B' | 'M' << 8},
                    HeaderField{"FileSize", 2, 4, 6198}, HeaderField{"PixelOffset", 10, 4, 54},
                    HeaderField{"InfoHeaderSize", 14, 4, 40}, HeaderField{"Width", 18, 4, 128},
                    HeaderField{"HeightBottomUp", 22, 4, 16}, HeaderField{"Planes", 26, 2, 1},
                    HeaderField{"BitsPerPixel", 28, 2, 24}, HeaderField{"Uncompressed", 30, 4, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StarStrip, IsExactly6198Bytes) {
  // 54 header bytes and 16 rows of 128 × 3 = 384 bytes make 6198. As 384 is a multiple of 4, the
  // rows need no padding.
  EXPECT_EQ(assets::StarStrip().size, 6198u);
}

using Frame = std::array<std::array<Rgba, 16>, 16>;  // [y][x]

// Frame k read straight from the rows: 384 bytes each, stored bottom row first, BGR.
Frame ReadFrame(int k) {
  Frame frame{};
  for (int y = 0; y < 16; ++y) {
    // Row 0 of the picture is the last one stored, at 54 + 15 × 384 = 5814. Frame 1 starts 16
    // pixels, or 48 bytes, into it, at 5862.
    const uint8_t* row = &StripBytes()[54 + (15 - y) * 384];
    for (int x = 0; x < 16; ++x) {
      const uint8_t* p = row + 3 * (16 * k + x);
      // The file holds blue, green, red. Alpha is set to 255 because a 24-bit BMP has none.
      frame[y][x] = {p[2], p[1], p[0], 255};
    }
  }
  return frame;
}

// Ties the hand-written reading in ReadFrame to what SDL_image sees, so the frame tests below
// speak for the decoded picture as well.
TEST(StarStrip, DecoderSeesTheSamePixels) {
  ASSERT_EQ(StripBytes().size(), 6198u);
  const Decoded decoded = Decode(assets::StarStrip());
  ASSERT_EQ(decoded.width, 128);
  for (int k = 0; k < 8; ++k) {
    const Frame frame = ReadFrame(k);
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 16; ++x) {
        const Rgba d = decoded.At(16 * k + x, y);
        // The decoder's alpha is replaced by 255, so that only colour is compared.
        ASSERT_EQ((Rgba{d.r, d.g, d.b, 255}), frame[y][x]) << k << ": " << x << "," << y;
      }
    }
  }
}

TEST(StarStrip, RepeatedFramesAreIdentical) {
  ASSERT_EQ(StripBytes().size(), 6198u);
  // Frames 0, 3 and 6 are one image, 2 and 5 another, 4 and 7 a third. With frame 1 this leaves
  // four images, the ones the StarFrame cases measure.
  EXPECT_EQ(ReadFrame(0), ReadFrame(3));
  EXPECT_EQ(ReadFrame(0), ReadFrame(6));
  EXPECT_EQ(ReadFrame(2), ReadFrame(5));
  EXPECT_EQ(ReadFrame(4), ReadFrame(7));
  EXPECT_NE(ReadFrame(0), ReadFrame(1));
  EXPECT_NE(ReadFrame(1), ReadFrame(2));
}

TEST(StarStrip, Frame4IsFrame1OnePixelFurtherRight) {
  ASSERT_EQ(StripBytes().size(), 6198u);
  const Frame one = ReadFrame(1), four = ReadFrame(4);
  for (int y = 0; y < 16; ++y) {
    // Both edge columns must be black: column 0 of frame 4 has no source in frame 1, and column 15
    // of frame 1 would be pushed out by the shift.
    EXPECT_TRUE(IsBlack(four[y][0])) << "row " << y;
    EXPECT_TRUE(IsBlack(one[y][15])) << "row " << y;
    for (int x = 1; x < 16; ++x) ASSERT_EQ(four[y][x], one[y][x - 1]) << x << "," << y;
  }
}

struct FrameBox {
  int frame;
  int left, top, right, bottom;  // inclusive
};
void PrintTo(const FrameBox& c, std::ostream* os) {
  *os << "frame " << c.frame;
}

class StarFrame : public testing::TestWithParam<FrameBox> {};

TEST_P(StarFrame, FillsExactlyItsBox) {
  ASSERT_EQ(StripBytes().size(), 6198u);
  const Frame frame = ReadFrame(GetParam().frame);
  // The start values lie outside the frame on the far side, so the first lit pixel replaces all
  // four. A frame that is entirely black would keep them and fail.
  int left = 16, top = 16, right = -1, bottom = -1;
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      if (IsBlack(frame[y][x])) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  EXPECT_EQ(left, GetParam().left);
  EXPECT_EQ(top, GetParam().top);
  EXPECT_EQ(right, GetParam().right);
  EXPECT_EQ(bottom, GetParam().bottom);
}

INSTANTIATE_TEST_SUITE_P(All, StarFrame,
                         testing::Values(FrameBox{0, 4, 3, 12, 11}, FrameBox{1, 0, 0, 14, 14},
                                         FrameBox{2, 7, 6, 9, 8}, FrameBox{4, 1, 0, 15, 14}),
                         [](const auto& info) {
                           // The case has no name field, so the test name is built from the frame
                           // number without a space, unlike the text from PrintTo.
                           return "Frame" + std::to_string(info.param.frame);
                         });

TEST(StarStrip, DotIsAFourPixelDiamond) {
  ASSERT_EQ(StripBytes().size(), 6198u);
  const Frame dot = ReadFrame(2);
  std::set<std::pair<int, int>> lit;
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      if (!IsBlack(dot[y][x])) lit.insert({x, y});
    }
  }
  // The points are (x, y) pairs around (8, 7). The centre itself is missing from the set and so
  // must be black.
  EXPECT_EQ(lit, (std::set<std::pair<int, int>>{{8, 6}, {7, 7}, {9, 7}, {8, 8}}));
}

TEST(StarStrip, BluesOnBlack) {
  ASSERT_EQ(StripBytes().size(), 6198u);
  bool deepest = false, highlight = false;
  for (int k = 0; k < 8; ++k) {
    for (const auto& row : ReadFrame(k)) {
      for (const Rgba& p : row) {
        if (IsBlack(p)) continue;
        // Blue must be the strongest channel and red the weakest. The limits of the ranges come
        // from the two colours looked for below, (0, 51, 153) and (153, 204, 255), and each of
        // them must occur at least once.
        EXPECT_TRUE(p.r <= 153 && p.g >= 51 && p.g <= 204 && p.b >= 153 && p.b > p.g && p.g > p.r)
            << "frame " << k << " has " << int(p.r) << "," << int(p.g) << "," << int(p.b);
        deepest |= p == Rgba{0, 51, 153, 255};
        highlight |= p == Rgba{153, 204, 255, 255};
      }
    }
  }
  EXPECT_TRUE(deepest);
  EXPECT_TRUE(highlight);
}

// ---------------------------------------------------------------------------------------------
// Texts.

struct TextCase {
  const char* name;
  // Views compare by length and content, so a stray blank or zero byte at the end fails too.
  std::string_view actual;
  std::string_view expected;
};
void PrintTo(const TextCase& c, std::ostream* os) {
  *os << c.name;
}

class ProgramText : public testing::TestWithParam<TextCase> {};

TEST_P(ProgramText, IsExactly) {
  EXPECT_EQ(GetParam().actual, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    All, ProgramText,
    testing::Values(
        TextCase{"WindowTitle", assets::kWindowTitle, "Zantolo V0.9A"},
        TextCase{"ErrorCaption", assets::kErrorCaption, "Error"},
        TextCase{"ErrorText", assets::kErrorText, "Shice - da geht was nicht"},
        TextCase{"PlayerProgram", assets::kPlayerProgram, "vsid.exe"},
        TextCase{"PlayerParameters", assets::kPlayerParameters, "-soundvolume 80 152.sid"},
        TextCase{"EmulatorProgram", assets::kEmulatorProgram, "zsnesw.exe"},
        TextCase{"WindowedParameters", assets::kWindowedParameters, "-v 5 fzero.sfc"},
        TextCase{"FullScreenParameters", assets::kFullScreenParameters, "-v 19 fzero.sfc"},
        TextCase{"WorkingDirectory", assets::kWorkingDirectory, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ScrollMessage, Is485CharactersEndingInASpace) {
  EXPECT_EQ(assets::kScrollMessage.size(), 485u);
  // back() is undefined on an empty view, so the test has to stop here first.
  ASSERT_FALSE(assets::kScrollMessage.empty());
  EXPECT_EQ(assets::kScrollMessage.back(), ' ');
}

TEST(ScrollMessage, UsesOnlyTheAllowedCharacters) {
  constexpr std::string_view kPunctuation = " ()+-.:";
  for (char c : assets::kScrollMessage) {
    const bool allowed = (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                         kPunctuation.find(c) != std::string_view::npos;
    EXPECT_TRUE(allowed) << "'" << c << "'";
    // These bounds keep the text within the codes of the font sheet. A small 'a' (97) would be
    // cell 65 in row 3, which starts at y 48, just below the sheet's last row.
    EXPECT_GE(c, 32);
    EXPECT_LE(c, 90);
  }
}

TEST(ScrollMessage, AnnouncesTheLauncherAndItsVersion) {
  EXPECT_NE(assets::kScrollMessage.find("ZANTOLO"), std::string_view::npos);
  EXPECT_NE(assets::kScrollMessage.find("V0.9A"), std::string_view::npos);
  EXPECT_NE(assets::kScrollMessage.find("GREETINGS"), std::string_view::npos);
}

// Every character but the space must show something, or the line would have holes.
TEST(ScrollMessage, EveryCharacterHasAGlyph) {
  ASSERT_EQ(FontPicture().width, 320);
  for (char c : assets::kScrollMessage) {
    if (c == ' ') continue;
    const std::vector<Rgba> cell = GlyphCell(c);
    EXPECT_TRUE(std::any_of(cell.begin(), cell.end(), [](Rgba p) { return !IsBlack(p); }))
        << "'" << c << "'";
  }
}

}  // namespace
