// The published keyboard format: one optional button object per key code, byte n for key n.
#include <dinput.h>

#include <array>

namespace {

constexpr int kKeyCount = 256;

constexpr std::array<DIOBJECTDATAFORMAT, kKeyCount> MakeKeyObjects() {
  std::array<DIOBJECTDATAFORMAT, kKeyCount> objects{};
  for (int key = 0; key < kKeyCount; ++key) {
    objects[key].pguid = &GUID_Key;
    objects[key].dwOfs = static_cast<DWORD>(key);
    objects[key].dwType = DIDFT_BUTTON | DIDFT_OPTIONAL | DIDFT_MAKEINSTANCE(key);
    objects[key].dwFlags = 0;
  }
  return objects;
}

std::array<DIOBJECTDATAFORMAT, kKeyCount> keyObjects = MakeKeyObjects();

}  // namespace

const DIDATAFORMAT c_dfDIKeyboard = {
    sizeof(DIDATAFORMAT), sizeof(DIOBJECTDATAFORMAT), DIDF_RELAXIS, kKeyCount, kKeyCount,
    keyObjects.data(),
};
