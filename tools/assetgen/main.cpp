// SPDX-License-Identifier: MIT
// assetgen: paints the four embedded pictures and the program's icons and writes them into the
// given folder.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "background.h"
#include "bmp_writer.h"
#include "font_sheet.h"
#include "icc_profile.h"
#include "icon.h"
#include "jpeg_codec.h"
#include "metadata.h"
#include "overlay.h"
#include "png_codec.h"
#include "star_strip.h"
#include "windows_icon.h"

namespace {

using assetgen::Bytes;

constexpr int kJpegQuality = 92;
constexpr int kRestartInterval = 25;  // MCUs: five restart markers per row of blocks
constexpr uint32_t kPixelsPerMetre = 2835;
constexpr int kFloorAttempts = 12;
// Every decoded pixel keeps a channel at this level or above: a margin for decoders whose
// rounding differs from libjpeg's.
constexpr int kDarkestDecodedLevel = 8;
// The icon theme's sizes; the smallest is also the window's icon.
constexpr int kIconSizes[] = {48, 128, 256};

const assetgen::Credits kCredits = {
    "Zantolo title screen",
    "The Zantolo Crew",
    "Zantolo assetgen",
    "Original artwork by the Zantolo Crew",
};

bool WriteFile(const std::filesystem::path& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  std::printf("%-22s %8zu bytes\n", path.filename().string().c_str(), bytes.size());
  return static_cast<bool>(out);
}

// JPEG ringing can pull the darkest pixels down toward zero; raise the floor until none decodes
// near pure black, which would show through on screen.
Bytes MakeBackground() {
  assetgen::JpegOptions options;
  options.quality = kJpegQuality;
  options.restartInterval = kRestartInterval;
  options.exif = assetgen::MakeExifPayload(kCredits);
  options.xmp = assetgen::MakeXmpPayload(kCredits);
  options.icc = assetgen::MakeIccProfile();
  options.photoshop = assetgen::MakePhotoshopPayload(kCredits);
  options.adobe = assetgen::MakeAdobePayload();
  assetgen::DarkestColor floor;
  for (int attempt = 0; attempt < kFloorAttempts; ++attempt) {
    Bytes jpeg = assetgen::EncodeJpeg(assetgen::PaintBackground(floor), options);
    const int dark = assetgen::CountDarkPixelsAfterDecoding(jpeg, kDarkestDecodedLevel);
    if (dark == 0) return jpeg;
    std::fprintf(stderr, "assetgen: %d pixels decode nearly black, raising the floor\n", dark);
    floor = {static_cast<uint8_t>(floor.r + 2), static_cast<uint8_t>(floor.g + 2),
             static_cast<uint8_t>(floor.b + 2)};
  }
  return {};
}

Bytes MakeOverlay() {
  assetgen::PngChunks chunks;
  chunks.pixelsPerMetre = kPixelsPerMetre;
  chunks.iccProfile = assetgen::MakeIccProfile();
  chunks.iccName = "Zantolo sRGB-like";
  chunks.textKeyword = "XML:com.adobe.xmp";
  chunks.text = assetgen::MakeXmpPacket(kCredits);
  chunks.srgbChromaticities = true;
  return assetgen::EncodePng(assetgen::PaintOverlay(), &chunks);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <assets folder>\n", argv[0]);
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  const Bytes background = MakeBackground();
  if (background.empty()) {
    std::fprintf(stderr, "assetgen: the background keeps decoding with nearly black pixels\n");
    return 1;
  }
  bool ok = WriteFile(folder / "background.jpg", background);
  ok = WriteFile(folder / "overlay.png", MakeOverlay()) && ok;
  ok = WriteFile(folder / "font.png", assetgen::EncodePng(assetgen::PaintFontSheet())) && ok;
  ok = WriteFile(folder / "stars.bmp", assetgen::EncodeBmp(assetgen::PaintStarStrip())) && ok;
  ok = WriteFile(folder / "windows" / "zantolo.ico", assetgen::EncodeWindowsIcon()) && ok;
  for (const int size : kIconSizes) {
    const std::string name = "icon-" + std::to_string(size) + ".png";
    ok = WriteFile(folder / name, assetgen::EncodePng(assetgen::PaintIcon(size))) && ok;
  }
  return ok ? 0 : 1;
}
