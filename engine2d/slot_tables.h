// SPDX-License-Identifier: MIT
// Numbered slot tables: a slot number is usable only when it names one of the table's entries.
// Before InitEngine the tables have no entries at all, so every number is refused.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/engine_state.h"

namespace engine2d {

template <typename Entry>
bool IsSlot(const std::vector<Entry>& table, int32_t slot) {
  return slot >= 0 && slot < engine::kSlotCount && static_cast<size_t>(slot) < table.size();
}

// The entry of a slot that IsSlot accepted.
template <typename Entry>
Entry& SlotOf(std::vector<Entry>& table, int32_t slot) {
  return table[static_cast<size_t>(slot)];
}

}  // namespace engine2d
