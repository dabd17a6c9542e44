// SPDX-License-Identifier: MIT
#include "engine/engine_init.h"

#include "engine/engine_state.h"

namespace engine {
namespace {

// A fresh table replaces the old one outright, so nothing of a previous use survives.
template <typename Slot>
void CreateSlotTable(std::vector<Slot>& table) {
  std::vector<Slot>(kSlotCount).swap(table);
}

}  // namespace

int32_t InitEngine() {
  EngineState& state = Engine();
  std::vector<Star>().swap(state.stars);
  CreateSlotTable(state.stripSlots);
  CreateSlotTable(state.scrollerSlots);
  CreateSlotTable(state.textSlots);
  CreateSlotTable(state.fontSlots);
  return 0;
}

}  // namespace engine
