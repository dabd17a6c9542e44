// SPDX-License-Identifier: MIT
#include "input/key_codes.h"

#include <dinput.h>

#include <array>

namespace platform::input {
namespace {

// On the main block the kernel numbers keys by their set-1 scan codes, so those pass through
// unchanged; everything that sends an extended scan code (or has no set-1 code) needs the table.
constexpr int kLastPlainKey = 83;  // the keypad's decimal point
constexpr int kOem102 = 86;        // the extra key left of Z, then F11 and F12
constexpr int kF12 = 88;

struct EvdevKey {
  int evdev;
  int dik;
};

constexpr std::array kExtendedKeys{
    EvdevKey{89, DIK_ABNT_C1},     EvdevKey{92, DIK_CONVERT},      EvdevKey{93, DIK_KANA},
    EvdevKey{94, DIK_NOCONVERT},   EvdevKey{96, DIK_NUMPADENTER},  EvdevKey{97, DIK_RCONTROL},
    EvdevKey{98, DIK_DIVIDE},      EvdevKey{99, DIK_SYSRQ},        EvdevKey{100, DIK_RMENU},
    EvdevKey{102, DIK_HOME},       EvdevKey{103, DIK_UP},          EvdevKey{104, DIK_PRIOR},
    EvdevKey{105, DIK_LEFT},       EvdevKey{106, DIK_RIGHT},       EvdevKey{107, DIK_END},
    EvdevKey{108, DIK_DOWN},       EvdevKey{109, DIK_NEXT},        EvdevKey{110, DIK_INSERT},
    EvdevKey{111, DIK_DELETE},     EvdevKey{113, DIK_MUTE},        EvdevKey{114, DIK_VOLUMEDOWN},
    EvdevKey{115, DIK_VOLUMEUP},   EvdevKey{116, DIK_POWER},       EvdevKey{117, DIK_NUMPADEQUALS},
    EvdevKey{119, DIK_PAUSE},      EvdevKey{121, DIK_NUMPADCOMMA}, EvdevKey{124, DIK_YEN},
    EvdevKey{125, DIK_LWIN},       EvdevKey{126, DIK_RWIN},        EvdevKey{127, DIK_APPS},
    EvdevKey{128, DIK_STOP},       EvdevKey{140, DIK_CALCULATOR},  EvdevKey{142, DIK_SLEEP},
    EvdevKey{143, DIK_WAKE},       EvdevKey{155, DIK_MAIL},        EvdevKey{156, DIK_WEBFAVORITES},
    EvdevKey{157, DIK_MYCOMPUTER}, EvdevKey{158, DIK_WEBBACK},     EvdevKey{159, DIK_WEBFORWARD},
    EvdevKey{163, DIK_NEXTTRACK},  EvdevKey{164, DIK_PLAYPAUSE},   EvdevKey{165, DIK_PREVTRACK},
    EvdevKey{166, DIK_MEDIASTOP},  EvdevKey{172, DIK_WEBHOME},     EvdevKey{173, DIK_WEBREFRESH},
    EvdevKey{183, DIK_F13},        EvdevKey{184, DIK_F14},         EvdevKey{185, DIK_F15},
    EvdevKey{217, DIK_WEBSEARCH},  EvdevKey{226, DIK_MEDIASELECT},
};

}  // namespace

int DikFromEvdev(int evdevCode) {
  if (evdevCode >= 1 && evdevCode <= kLastPlainKey) return evdevCode;
  if (evdevCode >= kOem102 && evdevCode <= kF12) return evdevCode;
  for (const EvdevKey& key : kExtendedKeys)
    if (key.evdev == evdevCode) return key.dik;
  return 0;
}

}  // namespace platform::input
