// SPDX-License-Identifier: MIT
// The published keyboard format: one optional button object per key code, byte n for key n.
#include "input/key_codes.h"

#include <dinput.h>

#include <array>

namespace {

using platform::input::kKeyCodeCount;

constexpr std::array<DIOBJECTDATAFORMAT, kKeyCodeCount> MakeKeyObjects() {
  std::array<DIOBJECTDATAFORMAT, kKeyCodeCount> objects{};
  for (int key = 0; key < kKeyCodeCount; ++key) {
    objects[key].pguid = &GUID_Key;
    objects[key].dwOfs = static_cast<DWORD>(key);
    objects[key].dwType = DIDFT_BUTTON | DIDFT_OPTIONAL | DIDFT_MAKEINSTANCE(key);
    objects[key].dwFlags = 0;
  }
  return objects;
}

std::array<DIOBJECTDATAFORMAT, kKeyCodeCount> keyObjects = MakeKeyObjects();

}  // namespace

const DIDATAFORMAT c_dfDIKeyboard = {
    sizeof(DIDATAFORMAT), sizeof(DIOBJECTDATAFORMAT), DIDF_RELAXIS, kKeyCodeCount,
    kKeyCodeCount,        keyObjects.data(),
};
