// SPDX-License-Identifier: MIT
#include "metadata.h"

#include <utility>
#include <vector>

#include "byte_writer.h"

namespace assetgen {

namespace {

// Builds the metadata payloads byte by byte from one set of credits. Each JPEG payload begins with
// the identifier that tells readers what follows, and the marker and segment length are left to
// the JPEG encoder. The Exif part is little-endian, the others big-endian, as chosen when each
// ByteWriter is made. The XMP packet is built on its own so that PNG can carry it without the JPEG
// identifier.
constexpr uint16_t kTiffAscii = 2;
constexpr uint32_t kTiffHeaderSize = 8;

}  // namespace

// A little-endian TIFF structure with one IFD of text entries, tags in ascending order.
Bytes MakeExifPayload(const Credits& credits) {
  const std::vector<std::pair<uint16_t, std::string>> entries = {
      {0x010E, credits.title},      // ImageDescription
      {0x0131, credits.software},   // Software
      {0x013B, credits.artist},     // Artist
      {0x8298, credits.copyright},  // Copyright
  };
  // Kept in its own writer because TIFF offsets count from the "II" mark, not from the "Exif"
  // prefix added at the end.
  ByteWriter tiff(false);
  tiff.Text("II");
  tiff.U16(42);
  tiff.U32(kTiffHeaderSize);
  tiff.U16(static_cast<uint32_t>(entries.size()));
  // Texts start after the header, the entry count, 12 bytes per entry and the closing IFD link: 8
  // + 2 + 48 + 4 = 62 for four entries.
  uint32_t dataOffset = kTiffHeaderSize + 2 + 12 * static_cast<uint32_t>(entries.size()) + 4;
  for (const auto& [tag, text] : entries) {
    tiff.U16(tag);
    tiff.U16(kTiffAscii);
    // The count includes the terminating zero. TIFF stores values of four bytes or fewer inside
    // the entry, so the offset written next relies on texts of at least four characters.
    tiff.U32(static_cast<uint32_t>(text.size() + 1));
    tiff.U32(dataOffset);
    dataOffset += static_cast<uint32_t>(text.size() + 1);
  }
  tiff.U32(0);  // no further IFD
  // Must keep the order of the loop above, which has already fixed each text's offset.
  for (const auto& entry : entries) {
    tiff.Text(entry.second);
    tiff.U8(0);
  }
  ByteWriter out(false);
  out.Text("Exif");
  out.Zeros(2);
  out.Append(tiff.Data());
  return out.Data();
}

// The credits are inserted as they are, so they must already be valid XML text, with characters
// such as & escaped.
std::string MakeXmpPacket(const Credits& credits) {
  return "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>"
         "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">"
         "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">"
         "<rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\""
         " xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\">"
         "<dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">" +
         credits.title +
         "</rdf:li></rdf:Alt></dc:title>"
         "<dc:creator><rdf:Seq><rdf:li>" +
         credits.artist +
         "</rdf:li></rdf:Seq></dc:creator>"
         "<xmp:CreatorTool>" +
         credits.software +
         "</xmp:CreatorTool>"
         "</rdf:Description></rdf:RDF></x:xmpmeta>"
         "<?xpacket end=\"r\"?>";
}

Bytes MakeXmpPayload(const Credits& credits) {
  ByteWriter out(true);
  out.Text("http://ns.adobe.com/xap/1.0/");
  out.U8(0);
  out.Text(MakeXmpPacket(credits));
  return out.Data();
}

namespace {

// Writes the tag mark, record, data set number, two-byte length and text. Lengths must stay below
// 32768, as IPTC uses the top bit for an extended form.
void IptcDataSet(ByteWriter& out, uint8_t dataSet, const std::string& text) {
  out.U8(0x1C);
  out.U8(2);  // application record
  out.U8(dataSet);
  out.U16(static_cast<uint32_t>(text.size()));
  out.Text(text);
}

}  // namespace

// One image resource block (IPTC-NAA, id 0x0404) with record version, caption and by-line.
Bytes MakePhotoshopPayload(const Credits& credits) {
  ByteWriter iptc(true);
  // Record version: data set 0, two bytes long, value 4.
  iptc.U8(0x1C);
  iptc.U8(2);
  iptc.U8(0);
  iptc.U16(2);
  iptc.U16(4);
  IptcDataSet(iptc, 0x78, credits.title);
  IptcDataSet(iptc, 0x50, credits.artist);
  ByteWriter out(true);
  out.Text("Photoshop 3.0");
  out.U8(0);
  out.Text("8BIM");
  out.U16(0x0404);
  out.U16(0);  // empty name, padded to even length
  // The length leaves out padding. The 26 bytes up to here are even, so padding the whole payload
  // pads the block: 53 bytes of data are followed by one zero.
  out.U32(static_cast<uint32_t>(iptc.Size()));
  out.Append(iptc.Data());
  out.PadTo(2);
  return out.Data();
}

Bytes MakeAdobePayload() {
  ByteWriter out(true);
  out.Text("Adobe");
  out.U16(100);  // version
  out.U16(0);    // flags0
  out.U16(0);    // flags1
  // Has to match what EncodeJpeg stores, or decoders would convert the colours wrongly.
  out.U8(1);     // transform: YCbCr
  return out.Data();
}

}  // namespace assetgen
