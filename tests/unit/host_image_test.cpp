// SPDX-License-Identifier: MIT
#include "host/host.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// Draws known pixels into small host images and reads them back through GetDIBits, comparing the
// bytes, the number of lines copied and what is refused. The fixture creates one image, plots four
// pixels in a drawing phase and ends that phase, since a bitmap cannot be read while its phase
// lasts. The context from that phase is kept and serves the later reads until EndHost. Buffers are
// filled with 0xEE beforehand, so bytes that were never written can be told from black pixels,
// which are zero.
constexpr int kImage = 7;
constexpr int kWidth = 3;
constexpr int kHeight = 2;

// A positive height asks for rows from the bottom up, a negative one from the top down. At 32 bits
// a pixel each row is a whole number of four-byte units, so rows follow each other without
// padding: 3 pixels take 12 bytes.
BITMAPINFO HeaderFor(int width, int height) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  return info;
}

// BGRX bytes of one pixel, as GetDIBits hands them out.
std::vector<uint8_t> Bgrx(int red, int green, int blue) {
  return {static_cast<uint8_t>(blue), static_cast<uint8_t>(green), static_cast<uint8_t>(red), 0};
}

// Joins pixels from left to right into the bytes of one scan line, so three pixels give 12 bytes.
std::vector<uint8_t> Row(std::initializer_list<std::vector<uint8_t>> pixels) {
  std::vector<uint8_t> row;
  for (const auto& pixel : pixels) row.insert(row.end(), pixel.begin(), pixel.end());
  return row;
}

class ImageTest : public ::testing::Test {
 protected:
  // A failed assertion here keeps the test body from running, so the tests can rely on the image
  // and on dc_ being there.
  void SetUp() override {
    ASSERT_EQ(host::CreateHostImage(kImage, kWidth, kHeight), 1);
    dc_ = host::StartImageDrawing(kImage);
    ASSERT_NE(dc_, nullptr);
    host::PlotPixel(0, 0, host::PackColor(255, 0, 0));
    // Three different channel values, so that a swapped channel order shows up in the bytes.
    host::PlotPixel(2, 0, host::PackColor(1, 2, 3));
    host::PlotPixel(1, 1, host::PackColor(0, 255, 0));
    host::PlotPixel(2, 1, host::PackColor(0, 0, 255));
    // GDI reads a bitmap only once no context holds it: the phase ends, its context stays.
    host::StopImageDrawing();
  }
  void TearDown() override { host::EndHost(); }

  // Returns the number of scan lines copied, 0 when the read is refused. The buffer has room for
  // the whole image, 3 * 2 * 4 = 24 bytes, however many lines are asked for.
  int Read(UINT start, UINT lines, std::vector<uint8_t>& bits, int height = kHeight) {
    BITMAPINFO info = HeaderFor(kWidth, height);
    bits.assign(kWidth * kHeight * 4, 0xEE);
    return GetDIBits(dc_, host::HostImageBitmap(kImage), start, lines, bits.data(), &info,
                     DIB_RGB_COLORS);
  }

  HDC dc_ = nullptr;
  // The expected rows as seen on the image, top and bottom. Pixels that SetUp did not plot are
  // black.
  const std::vector<uint8_t> top_ = Row({Bgrx(255, 0, 0), Bgrx(0, 0, 0), Bgrx(1, 2, 3)});
  const std::vector<uint8_t> bottom_ = Row({Bgrx(0, 0, 0), Bgrx(0, 255, 0), Bgrx(0, 0, 255)});
};

TEST_F(ImageTest, ImagesAreNumberedAndSized) {
  EXPECT_EQ(host::IsHostImage(kImage), 1);
  EXPECT_EQ(host::HostImageWidth(kImage), kWidth);
  EXPECT_EQ(host::HostImageHeight(kImage), kHeight);
  EXPECT_NE(host::HostImageBitmap(kImage), nullptr);
  // Unknown numbers answer with zero or null, and a freed number has to behave like one never
  // used.
  EXPECT_EQ(host::IsHostImage(kImage + 1), 0);
  EXPECT_EQ(host::HostImageWidth(kImage + 1), 0);
  EXPECT_EQ(host::HostImageBitmap(kImage + 1), nullptr);
  host::FreeHostImage(kImage);
  EXPECT_EQ(host::IsHostImage(kImage), 0);
  EXPECT_EQ(host::HostImageHeight(kImage), 0);
}

TEST_F(ImageTest, PlottedPixelsComeBackBottomRowFirst) {
  std::vector<uint8_t> bits;
  EXPECT_EQ(Read(0, kHeight, bits), kHeight);
  std::vector<uint8_t> expected = bottom_;
  expected.insert(expected.end(), top_.begin(), top_.end());
  EXPECT_EQ(bits, expected);
}

TEST_F(ImageTest, ANegativeHeightAsksForTheTopRowFirst) {
  std::vector<uint8_t> bits;
  // Only the sign of the height differs from the test above; the same two rows come back in the
  // opposite order.
  EXPECT_EQ(Read(0, kHeight, bits, -kHeight), kHeight);
  std::vector<uint8_t> expected = top_;
  expected.insert(expected.end(), bottom_.begin(), bottom_.end());
  EXPECT_EQ(bits, expected);
}

TEST_F(ImageTest, ScanLinesCanBeReadFromTheMiddleAndAreCutAtTheEnd) {
  std::vector<uint8_t> bits;
  // Scan line 1 of a bottom-up bitmap is the top row; more lines than there are gives one.
  EXPECT_EQ(Read(1, 5, bits), 1);
  EXPECT_EQ(std::vector<uint8_t>(bits.begin(), bits.begin() + kWidth * 4), top_);
  EXPECT_EQ(bits[kWidth * 4], 0xEE);  // nothing written past the lines copied
  EXPECT_EQ(Read(kHeight, 1, bits), 0);
}

TEST_F(ImageTest, PlotsOutsideTheImageOrOutsideADrawingPhaseAreIgnored) {
  ASSERT_EQ(host::CreateHostImage(kImage + 1, 2, 2), 1);
  const HDC dc = host::StartImageDrawing(kImage + 1);
  ASSERT_NE(dc, nullptr);
  // One step past each edge of the 2 by 2 image, then a point far outside it.
  for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {2, 0}, {0, 2}, {1000000, 1000000}})
    host::PlotPixel(x, y, host::PackColor(255, 255, 255));
  host::StopImageDrawing();
  // The position is valid here, so only the ended phase can be the reason for ignoring the plot.
  host::PlotPixel(0, 0, host::PackColor(255, 255, 255));
  // Another phase is opened and closed just to get a context for reading.
  const HDC again = host::StartImageDrawing(kImage + 1);
  host::StopImageDrawing();
  BITMAPINFO info = HeaderFor(2, 2);
  // Room for 2 * 2 pixels of four bytes; the fill makes sure that the zeros expected below were
  // really copied.
  std::vector<uint8_t> bits(16, 0xEE);
  EXPECT_EQ(
      GetDIBits(again, host::HostImageBitmap(kImage + 1), 0, 2, bits.data(), &info, DIB_RGB_COLORS),
      2);
  EXPECT_EQ(bits, std::vector<uint8_t>(16, 0));  // still black everywhere
}

TEST_F(ImageTest, ABitmapIsReadOnlyOutsideItsDrawingPhaseWithTheContextUntilTheEnd) {
  std::vector<uint8_t> bits;
  ASSERT_EQ(host::StartImageDrawing(kImage), dc_);  // the phases share one context
  EXPECT_EQ(Read(0, kHeight, bits), 0);             // the phase holds the bitmap
  ASSERT_EQ(host::CreateHostImage(kImage + 1, kWidth, kHeight), 1);
  BITMAPINFO info = HeaderFor(kWidth, kHeight);
  EXPECT_EQ(GetDIBits(dc_, host::HostImageBitmap(kImage + 1), 0, kHeight, bits.data(), &info,
                      DIB_RGB_COLORS),
            kHeight);  // another image is free to read
  host::StopImageDrawing();
  EXPECT_EQ(Read(0, kHeight, bits), kHeight);
  EXPECT_EQ(host::StartImageDrawing(kImage + 50), nullptr);
  // EndHost drops the images too. The image is made again so that the read below has a valid
  // bitmap and can fail only because of the old context.
  host::EndHost();
  ASSERT_EQ(host::CreateHostImage(kImage, kWidth, kHeight), 1);
  EXPECT_EQ(Read(0, kHeight, bits), 0);  // the context ended with the end step
}

TEST_F(ImageTest, BadArgumentsReadNothing) {
  std::vector<uint8_t> bits(kWidth * kHeight * 4, 0xEE);
  const HBITMAP bitmap = host::HostImageBitmap(kImage);
  // Each call below spoils one argument and leaves the others good, so a refusal can be put down
  // to that argument.
  auto read = [&](HDC dc, HBITMAP bmp, BITMAPINFO* info, UINT usage = DIB_RGB_COLORS) {
    return GetDIBits(dc, bmp, 0, kHeight, bits.data(), info, usage);
  };
  BITMAPINFO good = HeaderFor(kWidth, kHeight);
  EXPECT_EQ(read(dc_, nullptr, &good), 0);
  // A non-null address that is not a bitmap: the handle has to be recognised, not merely checked
  // for null.
  EXPECT_EQ(read(dc_, reinterpret_cast<HBITMAP>(&good), &good), 0);
  EXPECT_EQ(read(nullptr, bitmap, &good), 0);
  EXPECT_EQ(read(reinterpret_cast<HDC>(12345), bitmap, &good), 0);
  EXPECT_EQ(read(dc_, bitmap, nullptr), 0);
  EXPECT_EQ(read(dc_, bitmap, &good, 1), 0);
  for (auto change : std::vector<void (*)(BITMAPINFOHEADER&)>{
           [](BITMAPINFOHEADER& h) { h.biSize = 12; },
           [](BITMAPINFOHEADER& h) { h.biWidth = kWidth + 1; },
           [](BITMAPINFOHEADER& h) { h.biHeight = kHeight + 1; },
           [](BITMAPINFOHEADER& h) { h.biHeight = 0; },
           [](BITMAPINFOHEADER& h) { h.biPlanes = 2; },
           [](BITMAPINFOHEADER& h) { h.biBitCount = 24; },
           [](BITMAPINFOHEADER& h) { h.biCompression = 3; },
       }) {
    // A fresh header each time, so that one change does not carry over and hide the effect of the
    // next.
    BITMAPINFO bad = HeaderFor(kWidth, kHeight);
    change(bad.bmiHeader);
    EXPECT_EQ(read(dc_, bitmap, &bad), 0);
  }
  // One check covers all the refused reads, since they share this buffer and none may write to it.
  EXPECT_EQ(bits, std::vector<uint8_t>(kWidth * kHeight * 4, 0xEE));
}

// The old handle is kept across the replacement and must then be refused, while the new one reads
// as black. That also requires the two handles to differ, as both reads use the same context and
// header.
TEST_F(ImageTest, AReplacedImageIsBlackAndItsOldBitmapIsGone) {
  const HBITMAP old = host::HostImageBitmap(kImage);
  ASSERT_EQ(host::CreateHostImage(kImage, kWidth, kHeight), 1);
  const HDC dc = host::StartImageDrawing(kImage);
  host::StopImageDrawing();
  BITMAPINFO info = HeaderFor(kWidth, kHeight);
  std::vector<uint8_t> bits(kWidth * kHeight * 4, 0xEE);
  EXPECT_EQ(GetDIBits(dc, old, 0, kHeight, bits.data(), &info, DIB_RGB_COLORS), 0);
  EXPECT_EQ(
      GetDIBits(dc, host::HostImageBitmap(kImage), 0, kHeight, bits.data(), &info, DIB_RGB_COLORS),
      kHeight);
  EXPECT_EQ(bits, std::vector<uint8_t>(kWidth * kHeight * 4, 0));
}

// With no buffer nothing is copied, but the call succeeds and fills in biSizeImage, which
// HeaderFor left at zero: 3 * 2 * 4 = 24 bytes.
TEST_F(ImageTest, ANullBufferAsksForTheSize) {
  BITMAPINFO info = HeaderFor(kWidth, kHeight);
  EXPECT_NE(
      GetDIBits(dc_, host::HostImageBitmap(kImage), 0, kHeight, nullptr, &info, DIB_RGB_COLORS), 0);
  EXPECT_EQ(info.bmiHeader.biSizeImage, static_cast<DWORD>(kWidth * kHeight * 4));
}

TEST(HostImages, RefuseImpossibleSizes) {
  EXPECT_EQ(host::CreateHostImage(1, 0, 5), 0);
  EXPECT_EQ(host::CreateHostImage(1, 5, -1), 0);
  // Both sides are positive, but 2^20 * 2^20 pixels of four bytes come to 2^42 bytes, beyond what
  // 32-bit arithmetic can hold.
  EXPECT_EQ(host::CreateHostImage(1, 1 << 20, 1 << 20), 0);
  // A refused creation must not leave its number taken.
  EXPECT_EQ(host::IsHostImage(1), 0);
}

TEST(HostImages, EndHostFreesThem) {
  ASSERT_EQ(host::CreateHostImage(3, 4, 4), 1);
  host::EndHost();
  EXPECT_EQ(host::IsHostImage(3), 0);
}

// Red is in the lowest byte, the reverse of the blue-first bytes in a bitmap: 1, 2, 3 gives 1 +
// 512 + 196608 = 197121, or 0x030201. The top byte stays zero, even for white.
TEST(PackColor, PutsRedLowAndBlueHigh) {
  EXPECT_EQ(host::PackColor(1, 2, 3), 1u + 256u * 2u + 65536u * 3u);
  EXPECT_EQ(host::PackColor(255, 255, 255), 0xFFFFFFu);
}

}  // namespace
