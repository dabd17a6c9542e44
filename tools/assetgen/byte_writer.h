#pragma once

#include <cstdint>
#include <string_view>

#include "image.h"

namespace assetgen {

// Appends fixed-width integers and text to a byte buffer, in either byte order.
class ByteWriter {
 public:
  explicit ByteWriter(bool bigEndian) : bigEndian_(bigEndian) {}

  void U8(uint32_t v) { bytes_.push_back(static_cast<uint8_t>(v)); }
  void U16(uint32_t v);
  void U32(uint32_t v);
  void Text(std::string_view text) { bytes_.insert(bytes_.end(), text.begin(), text.end()); }
  void Zeros(size_t count) { bytes_.insert(bytes_.end(), count, 0); }
  void Append(const Bytes& more) { bytes_.insert(bytes_.end(), more.begin(), more.end()); }
  void PadTo(size_t multiple) {
    while (bytes_.size() % multiple) U8(0);
  }
  void PutU32At(size_t at, uint32_t v);

  size_t Size() const { return bytes_.size(); }
  const Bytes& Data() const { return bytes_; }

 private:
  bool bigEndian_;
  Bytes bytes_;
};

}  // namespace assetgen
