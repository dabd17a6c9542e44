// SPDX-License-Identifier: MIT
// Values read one after another from a fuzzer's bytes, each from as few bytes as serves: most
// numbers come from one byte (so that mutations move them a little), any bit pattern from a
// marked run of four. Past the end every read gives 0.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace fuzzentries {

class ByteReader {
 public:
  ByteReader(const uint8_t* data, size_t size) : at_(data), end_(data + size) {}

  bool Empty() const { return at_ == end_; }

  uint8_t Byte() { return Empty() ? 0 : *at_++; }

  uint32_t Bits32() {
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value |= uint32_t{Byte()} << (8 * i);
    return value;
  }

  // Below kRawMark a small value (enumerations and flags: 0…31), else any 32 bits.
  uint32_t Value() {
    const uint8_t b = Byte();
    return b < kRawMark ? b & kSmallMask : Bits32();
  }

  // Below kRawMark a multiple of 1/16 in [−7.5, 7.5), else any float (NaN and infinities too).
  float Number() {
    const uint8_t b = Byte();
    if (b < kRawMark) return static_cast<float>(int{b} - kZeroByte) / kNumberScale;
    const uint32_t bits = Bits32();
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
  }

 private:
  static constexpr uint8_t kRawMark = 0xF0;
  static constexpr uint8_t kSmallMask = 0x1F;
  static constexpr int kZeroByte = 120;
  static constexpr float kNumberScale = 16.0f;

  const uint8_t* at_;
  const uint8_t* end_;
};

}  // namespace fuzzentries
