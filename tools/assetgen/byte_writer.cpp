// SPDX-License-Identifier: MIT
#include "byte_writer.h"

#include <cstring>

namespace assetgen {

// Growing by resize and copying in keeps GCC's -O3 overflow analysis from misfiring on
// vector::insert.
void ByteWriter::Raw(const void* data, size_t count) {
  if (count == 0) return;
  const size_t at = bytes_.size();
  bytes_.resize(at + count);
  std::memcpy(bytes_.data() + at, data, count);
}

void ByteWriter::U8(uint32_t v) {
  const uint8_t byte = static_cast<uint8_t>(v);
  Raw(&byte, 1);
}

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
