// Which of the device's states were set since its last state snapshot was taken: the states of
// consecutive draws mostly differ in nothing, or in the few that a sprite batch sets and puts
// back, and comparing those few costs far less than comparing every state.
#pragma once

#include <array>
#include <cstdint>

#include "soft/device_state.h"

namespace soft {

class StateChanges {
 public:
  enum class Kind : uint8_t { kRender, kSampler, kStage };

  void Set(Kind kind, uint32_t sampler, uint32_t index) {
    if (count_ == kMaxListed) {
      overflow_ = true;
      return;
    }
    entries_[count_++] = Entry{kind, static_cast<uint8_t>(sampler), static_cast<uint16_t>(index)};
  }
  // Anything beside the three state tables and the textures (transforms, lights, material,
  // viewport, vertex format) was set; the textures are compared whatever was set.
  void SetOther() { other_ = true; }
  // Everything may differ (a reset to the defaults).
  void SetAll() { overflow_ = true; }
  void Forget() {
    count_ = 0;
    overflow_ = other_ = false;
  }

  // Whether `now` equals `before`, given that they differ at most in what was set since
  // `before` was taken: the listed states compared, or every state when too much was set.
  bool Unchanged(const DeviceState& before, const DeviceState& now) const;

 private:
  static constexpr int kMaxListed = 64;
  struct Entry {
    Kind kind;
    uint8_t sampler;  // or stage
    uint16_t index;
  };
  std::array<Entry, kMaxListed> entries_{};
  int count_ = 0;
  bool overflow_ = false;
  bool other_ = false;
};

}  // namespace soft
