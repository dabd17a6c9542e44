// SPDX-License-Identifier: MIT
#include "input/data_format.h"

#include "input/key_codes.h"

#include <array>

namespace platform::input {
namespace {

// DirectInput requires state buffers in whole DWORDs.
constexpr DWORD kDataAlignment = 4;

// An object passes when its type is DIDFT_ALL or includes a button bit, and its GUID is either
// absent or GUID_Key; axes and other controls fail here.
bool NamesAKey(const DIOBJECTDATAFORMAT& object) {
  const BYTE type = DIDFT_GETTYPE(object.dwType);
  const bool keyType = type == DIDFT_ALL || (type & DIDFT_BUTTON) != 0;
  const bool keyGuid = object.pguid == nullptr || *object.pguid == GUID_Key;
  return keyType && keyGuid;
}

bool WantsAnyKey(const DIOBJECTDATAFORMAT& object) {
  return (object.dwType & DIDFT_INSTANCEMASK) == DIDFT_ANYINSTANCE;
}

// The next key no earlier object claimed, for objects that accept any instance.
int NextFreeKey(const std::array<bool, kKeyCodeCount>& taken, int from) {
  // Returns -1 when every key from the starting point on is taken.
  for (int key = from; key < kKeyCodeCount; ++key)
    if (!taken[key]) return key;
  return -1;
}

}  // namespace

std::optional<KeyboardLayout> LayoutForKeyboard(const DIDATAFORMAT& format) {
  if (format.dwSize != sizeof(DIDATAFORMAT) || format.dwObjSize != sizeof(DIOBJECTDATAFORMAT))
    return std::nullopt;
  if (format.dwDataSize == 0 || format.dwDataSize % kDataAlignment != 0) return std::nullopt;
  if (format.dwNumObjs != 0 && format.rgodf == nullptr) return std::nullopt;

  KeyboardLayout layout;
  layout.dataSize = format.dwDataSize;
  std::array<bool, kKeyCodeCount> taken{};
  int nextAny = 0;
  for (DWORD i = 0; i < format.dwNumObjs; ++i) {
    const DIOBJECTDATAFORMAT& object = format.rgodf[i];
    const bool optional = (object.dwType & DIDFT_OPTIONAL) != 0;
    // An offset outside the buffer rejects the whole format, even for an optional object, because
    // GetDeviceState writes to these offsets unchecked.
    if (object.dwOfs >= format.dwDataSize) return std::nullopt;
    int key = -1;
    if (NamesAKey(object)) {
      // With key 0 already claimed by number, the first any-instance object gets key 1, and
      // nextAny moves on to 2.
      key = WantsAnyKey(object) ? NextFreeKey(taken, nextAny) : DIDFT_GETINSTANCE(object.dwType);
      // A key outside 0 to 255 or claimed earlier counts as no match: an optional object is then
      // skipped, a required one fails the format.
      if (key >= kKeyCodeCount || (key >= 0 && taken[key])) key = -1;
    }
    if (key < 0) {
      if (optional) continue;
      return std::nullopt;
    }
    taken[key] = true;
    if (WantsAnyKey(object)) nextAny = key + 1;
    layout.slots.push_back({object.dwOfs, key});
  }
  return layout;
}

}  // namespace platform::input
