// SPDX-License-Identifier: MIT
#include "input/key_codes.h"

#include <SDL2/SDL_scancode.h>
#include <dinput.h>

#include <array>

namespace platform::input {
namespace {

// Translates SDL scancodes to DirectInput key codes in two stages. Runs that SDL numbers
// consecutively (letters, the digit row, F1 to F12, keypad digits) are handled by subtracting the
// first scancode of the run, and the remaining keys are looked up in a list of pairs.
// DikFromSdlScancode tries the runs first and the list last, and gives 0 when neither knows the
// key. The tables are constant, so calls share no changing state.
struct ScancodeKey {
  SDL_Scancode scancode;
  int dik;
};

// Indexed by distance from SDL_SCANCODE_A, so the order must stay alphabetical. DirectInput
// numbers letters by their place on the keyboard, not by the alphabet, which is why a table is
// needed instead of an added offset.
constexpr std::array kLetters{DIK_A, DIK_B, DIK_C, DIK_D, DIK_E, DIK_F, DIK_G, DIK_H, DIK_I,
                              DIK_J, DIK_K, DIK_L, DIK_M, DIK_N, DIK_O, DIK_P, DIK_Q, DIK_R,
                              DIK_S, DIK_T, DIK_U, DIK_V, DIK_W, DIK_X, DIK_Y, DIK_Z};
// DirectInput's codes for F11 and F12 do not follow on from F10, so these are listed too. F13 to
// F15 lie outside SDL's F1 to F12 run and are found in kOtherKeys.
constexpr std::array kFunctionKeys{DIK_F1, DIK_F2, DIK_F3, DIK_F4,  DIK_F5,  DIK_F6,
                                   DIK_F7, DIK_F8, DIK_F9, DIK_F10, DIK_F11, DIK_F12};
// SDL's order, with 0 after 9. DirectInput numbers the keypad by rows from the top, 7 8 9 first,
// so no single offset would do.
constexpr std::array kKeypadDigits{DIK_NUMPAD1, DIK_NUMPAD2, DIK_NUMPAD3, DIK_NUMPAD4, DIK_NUMPAD5,
                                   DIK_NUMPAD6, DIK_NUMPAD7, DIK_NUMPAD8, DIK_NUMPAD9, DIK_NUMPAD0};

// Searched from the top, so the order matters only if a scancode appears twice. Two scancodes may
// share one key code: SDL_SCANCODE_BACKSLASH and SDL_SCANCODE_NONUSHASH both give DIK_BACKSLASH,
// and either one held down marks that key.
constexpr std::array kOtherKeys{
    ScancodeKey{SDL_SCANCODE_RETURN, DIK_RETURN},
    ScancodeKey{SDL_SCANCODE_ESCAPE, DIK_ESCAPE},
    ScancodeKey{SDL_SCANCODE_BACKSPACE, DIK_BACK},
    ScancodeKey{SDL_SCANCODE_TAB, DIK_TAB},
    ScancodeKey{SDL_SCANCODE_SPACE, DIK_SPACE},
    ScancodeKey{SDL_SCANCODE_MINUS, DIK_MINUS},
    ScancodeKey{SDL_SCANCODE_EQUALS, DIK_EQUALS},
    ScancodeKey{SDL_SCANCODE_LEFTBRACKET, DIK_LBRACKET},
    ScancodeKey{SDL_SCANCODE_RIGHTBRACKET, DIK_RBRACKET},
    ScancodeKey{SDL_SCANCODE_BACKSLASH, DIK_BACKSLASH},
    ScancodeKey{SDL_SCANCODE_NONUSHASH, DIK_BACKSLASH},
    ScancodeKey{SDL_SCANCODE_SEMICOLON, DIK_SEMICOLON},
    ScancodeKey{SDL_SCANCODE_APOSTROPHE, DIK_APOSTROPHE},
    ScancodeKey{SDL_SCANCODE_GRAVE, DIK_GRAVE},
    ScancodeKey{SDL_SCANCODE_COMMA, DIK_COMMA},
    ScancodeKey{SDL_SCANCODE_PERIOD, DIK_PERIOD},
    ScancodeKey{SDL_SCANCODE_SLASH, DIK_SLASH},
    ScancodeKey{SDL_SCANCODE_CAPSLOCK, DIK_CAPITAL},
    ScancodeKey{SDL_SCANCODE_PRINTSCREEN, DIK_SYSRQ},
    ScancodeKey{SDL_SCANCODE_SCROLLLOCK, DIK_SCROLL},
    ScancodeKey{SDL_SCANCODE_PAUSE, DIK_PAUSE},
    ScancodeKey{SDL_SCANCODE_INSERT, DIK_INSERT},
    ScancodeKey{SDL_SCANCODE_HOME, DIK_HOME},
    ScancodeKey{SDL_SCANCODE_PAGEUP, DIK_PRIOR},
    ScancodeKey{SDL_SCANCODE_DELETE, DIK_DELETE},
    ScancodeKey{SDL_SCANCODE_END, DIK_END},
    ScancodeKey{SDL_SCANCODE_PAGEDOWN, DIK_NEXT},
    ScancodeKey{SDL_SCANCODE_RIGHT, DIK_RIGHT},
    ScancodeKey{SDL_SCANCODE_LEFT, DIK_LEFT},
    ScancodeKey{SDL_SCANCODE_DOWN, DIK_DOWN},
    ScancodeKey{SDL_SCANCODE_UP, DIK_UP},
    ScancodeKey{SDL_SCANCODE_NUMLOCKCLEAR, DIK_NUMLOCK},
    ScancodeKey{SDL_SCANCODE_KP_DIVIDE, DIK_DIVIDE},
    ScancodeKey{SDL_SCANCODE_KP_MULTIPLY, DIK_MULTIPLY},
    ScancodeKey{SDL_SCANCODE_KP_MINUS, DIK_SUBTRACT},
    ScancodeKey{SDL_SCANCODE_KP_PLUS, DIK_ADD},
    ScancodeKey{SDL_SCANCODE_KP_ENTER, DIK_NUMPADENTER},
    ScancodeKey{SDL_SCANCODE_KP_PERIOD, DIK_DECIMAL},
    ScancodeKey{SDL_SCANCODE_KP_EQUALS, DIK_NUMPADEQUALS},
    ScancodeKey{SDL_SCANCODE_KP_COMMA, DIK_NUMPADCOMMA},
    ScancodeKey{SDL_SCANCODE_NONUSBACKSLASH, DIK_OEM_102},
    ScancodeKey{SDL_SCANCODE_APPLICATION, DIK_APPS},
    ScancodeKey{SDL_SCANCODE_POWER, DIK_POWER},
    ScancodeKey{SDL_SCANCODE_F13, DIK_F13},
    ScancodeKey{SDL_SCANCODE_F14, DIK_F14},
    ScancodeKey{SDL_SCANCODE_F15, DIK_F15},
    ScancodeKey{SDL_SCANCODE_MUTE, DIK_MUTE},
    ScancodeKey{SDL_SCANCODE_VOLUMEUP, DIK_VOLUMEUP},
    ScancodeKey{SDL_SCANCODE_VOLUMEDOWN, DIK_VOLUMEDOWN},
    ScancodeKey{SDL_SCANCODE_INTERNATIONAL1, DIK_ABNT_C1},
    ScancodeKey{SDL_SCANCODE_INTERNATIONAL2, DIK_KANA},
    ScancodeKey{SDL_SCANCODE_INTERNATIONAL3, DIK_YEN},
    ScancodeKey{SDL_SCANCODE_INTERNATIONAL4, DIK_CONVERT},
    ScancodeKey{SDL_SCANCODE_INTERNATIONAL5, DIK_NOCONVERT},
    ScancodeKey{SDL_SCANCODE_LCTRL, DIK_LCONTROL},
    ScancodeKey{SDL_SCANCODE_LSHIFT, DIK_LSHIFT},
    ScancodeKey{SDL_SCANCODE_LALT, DIK_LMENU},
    ScancodeKey{SDL_SCANCODE_LGUI, DIK_LWIN},
    ScancodeKey{SDL_SCANCODE_RCTRL, DIK_RCONTROL},
    ScancodeKey{SDL_SCANCODE_RSHIFT, DIK_RSHIFT},
    ScancodeKey{SDL_SCANCODE_RALT, DIK_RMENU},
    ScancodeKey{SDL_SCANCODE_RGUI, DIK_RWIN},
    ScancodeKey{SDL_SCANCODE_AUDIONEXT, DIK_NEXTTRACK},
    ScancodeKey{SDL_SCANCODE_AUDIOPREV, DIK_PREVTRACK},
    ScancodeKey{SDL_SCANCODE_AUDIOSTOP, DIK_MEDIASTOP},
    ScancodeKey{SDL_SCANCODE_AUDIOPLAY, DIK_PLAYPAUSE},
    ScancodeKey{SDL_SCANCODE_MEDIASELECT, DIK_MEDIASELECT},
    ScancodeKey{SDL_SCANCODE_MAIL, DIK_MAIL},
    ScancodeKey{SDL_SCANCODE_CALCULATOR, DIK_CALCULATOR},
    ScancodeKey{SDL_SCANCODE_COMPUTER, DIK_MYCOMPUTER},
    ScancodeKey{SDL_SCANCODE_AC_SEARCH, DIK_WEBSEARCH},
    ScancodeKey{SDL_SCANCODE_AC_HOME, DIK_WEBHOME},
    ScancodeKey{SDL_SCANCODE_AC_BACK, DIK_WEBBACK},
    ScancodeKey{SDL_SCANCODE_AC_FORWARD, DIK_WEBFORWARD},
    ScancodeKey{SDL_SCANCODE_AC_STOP, DIK_WEBSTOP},
    ScancodeKey{SDL_SCANCODE_AC_REFRESH, DIK_WEBREFRESH},
    ScancodeKey{SDL_SCANCODE_AC_BOOKMARKS, DIK_WEBFAVORITES},
    ScancodeKey{SDL_SCANCODE_SLEEP, DIK_SLEEP},
};

// SDL numbers the main row 1…9 then 0, as DirectInput does.
int DigitRowDik(int offset) {
  // Offset 0 gives DIK_1 and offset 9 gives DIK_0, which directly follows DIK_9. Only offsets 0 to
  // 9 belong to the digit row; the caller's range check keeps to them.
  return DIK_1 + offset;
}

}  // namespace

// Accepts any integer: each table is indexed only after its range check, and negative or unknown
// scancodes fall through to 0.
int DikFromSdlScancode(int scancode) {
  // SDL_SCANCODE_B is one past SDL_SCANCODE_A, so it reads kLetters[1], DIK_B.
  if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
    return kLetters[scancode - SDL_SCANCODE_A];
  // SDL_SCANCODE_0 is the highest of the row, so it is the upper bound here, as SDL_SCANCODE_KP_0
  // is for the keypad below.
  if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_0)
    return DigitRowDik(scancode - SDL_SCANCODE_1);
  if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12)
    return kFunctionKeys[scancode - SDL_SCANCODE_F1];
  if (scancode >= SDL_SCANCODE_KP_1 && scancode <= SDL_SCANCODE_KP_0)
    return kKeypadDigits[scancode - SDL_SCANCODE_KP_1];
  // A linear search is run only for scancodes outside the four runs; the SDL keyboard source calls
  // this just for keys that are down.
  for (const ScancodeKey& key : kOtherKeys)
    if (key.scancode == scancode) return key.dik;
  // No DirectInput key has code 0, so the keyboard source can take it as "skip this key".
  return 0;
}

}  // namespace platform::input
