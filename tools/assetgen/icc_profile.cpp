// SPDX-License-Identifier: MIT
#include "icc_profile.h"

#include <cmath>
#include <string>
#include <vector>

#include "byte_writer.h"

namespace assetgen {

namespace {

// Builds a big-endian ICC profile: header, tag count, a table of 12-byte entries, then the tag
// data. Each helper returns one complete tag whose length is a multiple of four, so MakeIccProfile
// can lay them end to end with a running offset and keep them aligned. The total size is patched
// in last.
constexpr size_t kHeaderSize = 128;
constexpr const char* kDescription = "Zantolo sRGB-like";
constexpr const char* kCopyright = "No copyright, use freely";

uint32_t S15Fixed16(double v) {
  // Signed 16.16 fixed point: 1.0 becomes 65536, and 0.9642 becomes 63190.
  return static_cast<uint32_t>(std::lround(v * 65536.0));
}

struct Tag {
  std::string signature;
  Bytes data;
};

Bytes XyzTag(double x, double y, double z) {
  ByteWriter t(true);
  t.Text("XYZ ");
  t.U32(0);
  t.U32(S15Fixed16(x));
  t.U32(S15Fixed16(y));
  t.U32(S15Fixed16(z));
  return t.Data();
}

Bytes GammaCurveTag() {
  ByteWriter t(true);
  t.Text("curv");
  t.U32(0);
  t.U32(1);
  // 0x0233 is 563, and 563 / 256 is about 2.199.
  t.U16(0x0233);  // 2.2 as u8Fixed8
  t.PadTo(4);
  return t.Data();
}

Bytes DescriptionTag(const std::string& text) {
  ByteWriter t(true);
  t.Text("desc");
  t.U32(0);
  t.U32(static_cast<uint32_t>(text.size() + 1));
  t.Text(text);
  t.U8(0);
  t.U32(0);  // no Unicode description
  t.U32(0);
  t.U16(0);  // no ScriptCode description
  t.U8(0);
  // The ScriptCode field has a fixed length of 67 bytes and must be present even when empty.
  t.Zeros(67);
  t.PadTo(4);
  return t.Data();
}

Bytes TextTag(const std::string& text) {
  ByteWriter t(true);
  t.Text("text");
  t.U32(0);
  t.Text(text);
  t.U8(0);
  t.PadTo(4);
  return t.Data();
}

void WriteHeader(ByteWriter& out) {
  out.U32(0);  // size, patched at the end
  out.U32(0);
  out.U32(0x02100000);
  out.Text("mntr");
  out.Text("RGB ");
  out.Text("XYZ ");
  for (uint32_t v : {2026u, 12u, 18u, 12u, 0u, 0u}) out.U16(v);
  out.Text("acsp");
  out.Zeros(24);  // platform, flags, manufacturer, model, attributes
  out.U32(0);     // perceptual
  out.U32(S15Fixed16(0.9642));
  out.U32(S15Fixed16(1.0));
  out.U32(S15Fixed16(0.8249));
  // Fills up to exactly 128 bytes, so it must stay the last write here; the tag table's offsets
  // count on that size.
  out.Zeros(kHeaderSize - out.Size());
}

}  // namespace

Bytes MakeIccProfile() {
  const Bytes curve = GammaCurveTag();
  const std::vector<Tag> tags = {
      {"desc", DescriptionTag(kDescription)},
      {"cprt", TextTag(kCopyright)},
      {"wtpt", XyzTag(0.9642, 1.0, 0.8249)},
      {"rXYZ", XyzTag(0.4361, 0.2225, 0.0139)},
      {"gXYZ", XyzTag(0.3851, 0.7169, 0.0971)},
      {"bXYZ", XyzTag(0.1431, 0.0606, 0.7141)},
      {"rTRC", curve},
      {"gTRC", curve},
      {"bTRC", curve},
  };
  ByteWriter out(true);
  WriteHeader(out);
  out.U32(static_cast<uint32_t>(tags.size()));
  // With the nine tags above, the first data starts at 128 + 4 + 12 * 9 = 240.
  size_t offset = kHeaderSize + 4 + 12 * tags.size();
  for (const Tag& tag : tags) {
    out.Text(tag.signature);
    out.U32(static_cast<uint32_t>(offset));
    out.U32(static_cast<uint32_t>(tag.data.size()));
    offset += tag.data.size();
  }
  // Must follow the same order as the table loop, since the offsets were summed in that order.
  for (const Tag& tag : tags) out.Append(tag.data);
  out.PutU32At(0, static_cast<uint32_t>(out.Size()));
  return out.Data();
}

}  // namespace assetgen
