// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string_view>

#include "image.h"

namespace assetgen {

// Appends fixed-width integers and text to a byte buffer, in either byte order.
class ByteWriter {
 public:
  explicit ByteWriter(bool bigEndian) : bigEndian_(bigEndian) {}

  void U8(uint32_t v);
  void U16(uint32_t v);
  void U32(uint32_t v);
  void Text(std::string_view text) { Raw(text.data(), text.size()); }
  void Zeros(size_t count) { bytes_.resize(bytes_.size() + count); }
  void Append(const Bytes& more) { Raw(more.data(), more.size()); }
  // From 13 bytes, a multiple of 4 adds three zeros; an aligned size adds none. The multiple must
  // not be zero.
  void PadTo(size_t multiple) {
    while (bytes_.size() % multiple) U8(0);
  }
  // Overwrites without growing, so all four bytes must already exist.
  void PutU32At(size_t at, uint32_t v);

  size_t Size() const { return bytes_.size(); }
  const Bytes& Data() const { return bytes_; }

 private:
  void Raw(const void* data, size_t count);

  bool bigEndian_;
  Bytes bytes_;
};

}  // namespace assetgen
