#include "byte_writer.h"

namespace assetgen {

void ByteWriter::U16(uint32_t v) {
  if (bigEndian_) {
    U8(v >> 8);
    U8(v);
  } else {
    U8(v);
    U8(v >> 8);
  }
}

void ByteWriter::U32(uint32_t v) {
  if (bigEndian_) {
    U16(v >> 16);
    U16(v);
  } else {
    U16(v);
    U16(v >> 16);
  }
}

void ByteWriter::PutU32At(size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) {
    const int shift = bigEndian_ ? 24 - 8 * i : 8 * i;
    bytes_[at + i] = static_cast<uint8_t>(v >> shift);
  }
}

}  // namespace assetgen
