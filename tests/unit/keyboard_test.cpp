// SPDX-License-Identifier: MIT
#include "host/host.h"
#include "input/key_codes.h"
#include "input/keyboard_source.h"
#include "support/host_test_support.h"
#include "virtual_display.h"

// GoogleTest before Xlib, whose macros (None, Bool) would break it.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>
#include <dinput.h>

#include <array>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace {

// Tests the DirectInput keyboard against real key presses. KeyboardTest starts its own X server,
// opens a host window and creates the device; xdotool then presses keys on that server, and the
// tests read the 256 state bytes back as a set of key codes. A device needs a data format and a
// cooperative level before it is acquired, and only an acquired one can be read. The remaining
// tests cover running without X11, the argument checks of DirectInput8Create and the tables that
// turn evdev codes and SDL scancodes into DIK codes.
constexpr DWORD kBackground = DISCL_NONEXCLUSIVE | DISCL_BACKGROUND;

using KeyBytes = std::array<uint8_t, 256>;

// Returns every key that is down, not just the one asked about, so comparing with a set of one
// also catches a stray or doubled key.
std::set<int> DownKeys(const KeyBytes& keys) {
  std::set<int> down;
  for (int key = 0; key < 256; ++key)
    if (keys[key] != 0) down.insert(key);
  return down;
}

// The command inherits DISPLAY from this process, so the keys go to the server started in SetUp. A
// failed assertion here ends only this helper; the calling test records the failure and goes on.
void Xdotool(const std::string& arguments) {
  ASSERT_EQ(std::system(("xdotool " + arguments).c_str()), 0) << arguments;
}

Window XWindowOf(HWND handle) {
  SDL_SysWMinfo info;
  // SDL checks this version before it fills the struct in, and fails without it.
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(reinterpret_cast<SDL_Window*>(handle), &info)) return 0;
  return info.subsystem == SDL_SYSWM_X11 ? info.info.x11.window : 0;
}

class KeyboardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A display of its own: keys, focus and windows of other tests stay out of this one.
    ASSERT_TRUE(server_.ok()) << "needs Xvfb";
    setenv("DISPLAY", server_.name().c_str(), 1);
    ASSERT_EQ(host::InitHost(), 1) << "needs an X display";
    ASSERT_EQ(host::OpenHostWindow(0, 0, 0, 320, 200, "keys", host::kWindowTitleBar), 1);
    window_ = host::WindowHandle(0);
    ASSERT_EQ(DirectInput8Create(nullptr, DIRECTINPUT_VERSION, IID_IDirectInput8A,
                                 reinterpret_cast<void**>(&input_), nullptr),
              DI_OK);
    ASSERT_EQ(input_->CreateDevice(GUID_SysKeyboard, &keyboard_, nullptr), DI_OK);
  }
  void TearDown() override {
    // The pointers are still null when SetUp stopped early. Each Release must return 0, which
    // shows that no reference was left behind; both come before EndHost, while the window and SDL
    // still exist.
    if (keyboard_ != nullptr) {
      EXPECT_EQ(keyboard_->Release(), 0u);
    }
    if (input_ != nullptr) {
      EXPECT_EQ(input_->Release(), 0u);
    }
    host::EndHost();
  }

  // The keyboard as the engine opens it.
  void OpenAsTheEngineDoes() {
    // The order matters: Acquire fails without a data format, and once the device is acquired
    // neither the format nor the level can be changed.
    ASSERT_EQ(keyboard_->SetDataFormat(&c_dfDIKeyboard), DI_OK);
    ASSERT_EQ(keyboard_->SetCooperativeLevel(window_, kBackground), DI_OK);
    ASSERT_EQ(keyboard_->Acquire(), DI_OK);
  }

  std::set<int> Down() {
    KeyBytes keys{};
    EXPECT_EQ(keyboard_->GetDeviceState(sizeof keys, keys.data()), DI_OK);
    return DownKeys(keys);
  }

  // Holds the key down until the device has seen it, then lets go; the keys seen meanwhile.
  std::set<int> SeenWhileHeld(const std::string& key, int dik) {
    Xdotool("keydown " + key);
    std::set<int> seen;
    // When the key never arrives the wait gives up and the last set read is returned, so the
    // caller's comparison fails and shows what was seen instead.
    testsupport::WaitFor([&] {
      seen = Down();
      return seen.count(dik) != 0;
    });
    Xdotool("keyup " + key);
    // Waiting for the release keeps this key out of the set read for the next one.
    EXPECT_TRUE(testsupport::WaitFor([&] { return Down().empty(); })) << key;
    return seen;
  }

  testsupport::VirtualDisplay server_;
  HWND window_ = nullptr;
  IDirectInput8A* input_ = nullptr;
  IDirectInputDevice8A* keyboard_ = nullptr;
};

// xdotool names keys by keysym, or by X keycode (the kernel's code + 8) when given a number. Right
// Control goes by its keycode: by name xdotool also presses the left one for the modifier.
struct KeyCase {
  const char* xdotoolName;
  int dik;
};

// For example, the name 105 is an X keycode: 105 - 8 = 97 is the evdev code that DikFromEvdev
// turns into DIK_RCONTROL.
const KeyCase kKeys[] = {
    {"1", DIK_1},
    {"2", DIK_2},
    {"KP_End", DIK_NUMPAD1},
    {"KP_Down", DIK_NUMPAD2},
    {"Escape", DIK_ESCAPE},
    {"105", DIK_RCONTROL},
    {"Control_L", DIK_LCONTROL},
    {"Up", DIK_UP},
    {"Left", DIK_LEFT},
    {"Home", DIK_HOME},
    {"Prior", DIK_PRIOR},
    {"Delete", DIK_DELETE},
    {"KP_Enter", DIK_NUMPADENTER},
    {"KP_Divide", DIK_DIVIDE},
    {"Super_L", DIK_LWIN},
    {"Menu", DIK_APPS},
    {"a", DIK_A},
    {"F11", DIK_F11},
    {"x", DIK_X},
};

TEST_F(KeyboardTest, EachKeyIsSeenAtItsDirectInputCode) {
  OpenAsTheEngineDoes();
  // Nothing may be down at the start, or each set below would hold an extra key.
  EXPECT_EQ(Down(), std::set<int>{});
  for (const KeyCase& key : kKeys)
    EXPECT_EQ(SeenWhileHeld(key.xdotoolName, key.dik), std::set<int>{key.dik}) << key.xdotoolName;
}

TEST_F(KeyboardTest, KeysCountWhileAnotherWindowHasTheFocus) {
  OpenAsTheEngineDoes();
  Display* display = XOpenDisplay(nullptr);
  ASSERT_NE(display, nullptr);
  const Window other =
      XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 200, 100, 0, 0, 0);
  XMapWindow(display, other);
  // The server must have mapped the window before xdotool asks for the focus, because X refuses to
  // focus a window that is not viewable.
  XSync(display, False);
  Xdotool("windowfocus --sync " + std::to_string(other));
  Window focus = 0;
  int revert = 0;
  XGetInputFocus(display, &focus, &revert);
  // Makes sure the focus really left the host's window; otherwise the key presses below would
  // prove nothing about background reading.
  EXPECT_EQ(focus, other);
  EXPECT_NE(focus, XWindowOf(window_));
  EXPECT_EQ(SeenWhileHeld("1", DIK_1), std::set<int>{DIK_1});
  EXPECT_EQ(SeenWhileHeld("Escape", DIK_ESCAPE), std::set<int>{DIK_ESCAPE});
  XDestroyWindow(display, other);
  XCloseDisplay(display);
}

TEST_F(KeyboardTest, ACallersOwnFormatGetsTheKeysWhereItAsks) {
  // Puts Escape in byte 0 and the 1 key in byte 1 of a four-byte state; bytes 2 and 3 belong to no
  // key.
  DIOBJECTDATAFORMAT objects[] = {
      {&GUID_Key, 0, DIDFT_BUTTON | DIDFT_MAKEINSTANCE(DIK_ESCAPE), 0},
      {&GUID_Key, 1, DIDFT_BUTTON | DIDFT_MAKEINSTANCE(DIK_1), 0},
  };
  const DIDATAFORMAT format = {sizeof(DIDATAFORMAT), sizeof(DIOBJECTDATAFORMAT), 0, 4, 2, objects};
  ASSERT_EQ(keyboard_->SetDataFormat(&format), DI_OK);
  ASSERT_EQ(keyboard_->SetCooperativeLevel(window_, kBackground), DI_OK);
  ASSERT_EQ(keyboard_->Acquire(), DI_OK);
  std::array<uint8_t, 4> bytes{};
  // The size must equal the format's own data size, here 4. The refusal has to come before any
  // write, as the buffer has only four bytes.
  EXPECT_EQ(keyboard_->GetDeviceState(256, bytes.data()), DIERR_INVALIDPARAM);
  Xdotool("keydown 1");
  EXPECT_TRUE(testsupport::WaitFor([&] {
    // The filler shows which bytes the device writes: bytes 2 and 3 must come back as 0 although
    // no key is assigned to them.
    bytes.fill(0xEE);
    keyboard_->GetDeviceState(4, bytes.data());
    return bytes[1] == 0x80;
  }));
  Xdotool("keyup 1");
  EXPECT_EQ(bytes, (std::array<uint8_t, 4>{0, 0x80, 0, 0}));
}

TEST_F(KeyboardTest, TheSdlSourceAgreesWithTheXServerWhileFocused) {
  const auto x11 = platform::input::OpenX11KeyboardSource(nullptr);
  const auto sdl = platform::input::OpenSdlKeyboardSource();
  ASSERT_NE(x11, nullptr);
  // SDL learns of keys from events sent to its focused window, while the X11 source asks the
  // server, so the two can be compared only with the focus here.
  Xdotool("windowfocus --sync " + std::to_string(XWindowOf(window_)));
  for (const KeyCase& key : kKeys) {
    Xdotool(std::string("keydown ") + key.xdotoolName);
    platform::input::KeyStates fromX{}, fromSdl{};
    EXPECT_TRUE(testsupport::WaitFor([&] {
      // The wait is on SDL's state because its events may lag behind the key press; both sources
      // are read in the same round, so the sets compared are of nearly the same moment.
      return x11->Read(fromX) && sdl->Read(fromSdl) && fromSdl[key.dik] != 0;
    })) << key.xdotoolName;
    EXPECT_EQ(DownKeys(fromSdl), DownKeys(fromX)) << key.xdotoolName;
    Xdotool(std::string("keyup ") + key.xdotoolName);
    // Without this wait a key that SDL still holds would show up in the next comparison as a
    // second key.
    testsupport::WaitFor([&] { return sdl->Read(fromSdl) && DownKeys(fromSdl).empty(); });
  }
}

TEST_F(KeyboardTest, TheForegroundLevelNeedsTheFocus) {
  ASSERT_EQ(keyboard_->SetDataFormat(&c_dfDIKeyboard), DI_OK);
  ASSERT_EQ(keyboard_->SetCooperativeLevel(window_, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND), DI_OK);
  Display* display = XOpenDisplay(nullptr);
  ASSERT_NE(display, nullptr);
  const Window other =
      XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 50, 50, 0, 0, 0);
  XMapWindow(display, other);
  XSync(display, False);
  Xdotool("windowfocus --sync " + std::to_string(other));
  testsupport::WaitFor([&] { return keyboard_->Acquire() == DIERR_OTHERAPPHASPRIO; }, 2000);
  // At the foreground level the device cannot be acquired while a window of another client has the
  // focus.
  EXPECT_EQ(keyboard_->Acquire(), DIERR_OTHERAPPHASPRIO);
  Xdotool("windowfocus --sync " + std::to_string(XWindowOf(window_)));
  EXPECT_TRUE(testsupport::WaitFor([&] { return keyboard_->Acquire() == DI_OK; }));
  KeyBytes keys{};
  EXPECT_EQ(keyboard_->GetDeviceState(sizeof keys, keys.data()), DI_OK);
  Xdotool("windowfocus --sync " + std::to_string(other));
  // The loss is reported by a read, and only once. The wait stops at the first DIERR_INPUTLOST, so
  // the next read is the one that must give DIERR_NOTACQUIRED.
  EXPECT_TRUE(testsupport::WaitFor(
      [&] { return keyboard_->GetDeviceState(sizeof keys, keys.data()) == DIERR_INPUTLOST; }));
  // Lost means no longer acquired: nothing is read until it is acquired again.
  EXPECT_EQ(keyboard_->GetDeviceState(sizeof keys, keys.data()), DIERR_NOTACQUIRED);
  XDestroyWindow(display, other);
  XCloseDisplay(display);
}

TEST_F(KeyboardTest, ReadingNeedsAnAcquiredDeviceAndTheRightSize) {
  KeyBytes keys{};
  EXPECT_EQ(keyboard_->Acquire(), DIERR_INVALIDPARAM);  // no data format yet
  EXPECT_EQ(keyboard_->GetDeviceState(sizeof keys, keys.data()), DIERR_NOTACQUIRED);
  ASSERT_EQ(keyboard_->SetDataFormat(&c_dfDIKeyboard), DI_OK);
  ASSERT_EQ(keyboard_->SetCooperativeLevel(window_, kBackground), DI_OK);
  EXPECT_EQ(keyboard_->GetDeviceState(sizeof keys, keys.data()), DIERR_NOTACQUIRED);
  ASSERT_EQ(keyboard_->Acquire(), DI_OK);
  // Acquiring twice is no error: S_FALSE says that the device was acquired already.
  EXPECT_EQ(keyboard_->Acquire(), S_FALSE);
  // Sizes one below and one above 256 are both refused, so a larger buffer is not accepted either.
  EXPECT_EQ(keyboard_->GetDeviceState(255, keys.data()), DIERR_INVALIDPARAM);
  EXPECT_EQ(keyboard_->GetDeviceState(257, keys.data()), DIERR_INVALIDPARAM);
  EXPECT_EQ(keyboard_->GetDeviceState(256, nullptr), DIERR_INVALIDPARAM);
  // Format and level are fixed while the device is acquired; changing them takes an Unacquire
  // first.
  EXPECT_EQ(keyboard_->SetDataFormat(&c_dfDIKeyboard), DIERR_ACQUIRED);
  EXPECT_EQ(keyboard_->SetCooperativeLevel(window_, kBackground), DIERR_ACQUIRED);
  EXPECT_EQ(keyboard_->Poll(), DI_NOEFFECT);
  EXPECT_EQ(keyboard_->GetDeviceState(sizeof keys, keys.data()), DI_OK);
  EXPECT_EQ(keyboard_->Unacquire(), DI_OK);
  EXPECT_EQ(keyboard_->Unacquire(), DI_NOEFFECT);
  EXPECT_EQ(keyboard_->GetDeviceState(sizeof keys, keys.data()), DIERR_NOTACQUIRED);
}

TEST_F(KeyboardTest, TheCooperativeLevelIsChecked) {
  struct LevelCase {
    DWORD flags;
    HRESULT expected;
  };
  // A valid level has exactly one of exclusive and nonexclusive and exactly one of foreground and
  // background, and no unknown bit. Exclusive with background is well formed but gives
  // DIERR_UNSUPPORTED, a different error from the malformed ones.
  const LevelCase cases[] = {
      {0, DIERR_INVALIDPARAM},
      {DISCL_NONEXCLUSIVE, DIERR_INVALIDPARAM},
      {DISCL_BACKGROUND, DIERR_INVALIDPARAM},
      {DISCL_EXCLUSIVE | DISCL_NONEXCLUSIVE | DISCL_BACKGROUND, DIERR_INVALIDPARAM},
      {DISCL_NONEXCLUSIVE | DISCL_FOREGROUND | DISCL_BACKGROUND, DIERR_INVALIDPARAM},
      {kBackground | 0x100, DIERR_INVALIDPARAM},
      {DISCL_EXCLUSIVE | DISCL_BACKGROUND, DIERR_UNSUPPORTED},
      {DISCL_EXCLUSIVE | DISCL_FOREGROUND, DI_OK},
      {DISCL_NONEXCLUSIVE | DISCL_FOREGROUND | DISCL_NOWINKEY, DI_OK},
      {kBackground, DI_OK},
  };
  // Nonexclusive is 0x02 and background is 0x08, which together make 0x0A.
  EXPECT_EQ(kBackground, 0x0Au);
  for (const LevelCase& c : cases)
    EXPECT_EQ(keyboard_->SetCooperativeLevel(window_, c.flags), c.expected) << c.flags;
  EXPECT_EQ(keyboard_->SetCooperativeLevel(nullptr, kBackground), DIERR_INVALIDPARAM);
}

TEST_F(KeyboardTest, DataFormatsThatDoNotFitAKeyboardAreRefused) {
  EXPECT_EQ(keyboard_->SetDataFormat(nullptr), DIERR_INVALIDPARAM);
  DIOBJECTDATAFORMAT axis[] = {{nullptr, 0, DIDFT_AXIS | DIDFT_MAKEINSTANCE(0), 0}};
  // Offset 8 lies just outside the data size of 8 used with it below, where the last valid byte is
  // 7.
  DIOBJECTDATAFORMAT outside[] = {{&GUID_Key, 8, DIDFT_BUTTON | DIDFT_MAKEINSTANCE(1), 0}};
  DIOBJECTDATAFORMAT twice[] = {{&GUID_Key, 0, DIDFT_BUTTON | DIDFT_MAKEINSTANCE(1), 0},
                                {&GUID_Key, 1, DIDFT_BUTTON | DIDFT_MAKEINSTANCE(1), 0}};
  // Each row breaks one rule: a wrong struct size, a wrong object size, a data size that is no
  // multiple of four, an empty state, one object announced without an array, an axis on a
  // keyboard, an offset outside the state, and one key asked for twice.
  const DIDATAFORMAT bad[] = {
      {12, sizeof(DIOBJECTDATAFORMAT), 0, 256, 0, nullptr},
      {sizeof(DIDATAFORMAT), 8, 0, 256, 0, nullptr},
      {sizeof(DIDATAFORMAT), sizeof(DIOBJECTDATAFORMAT), 0, 6, 0, nullptr},
      {sizeof(DIDATAFORMAT), sizeof(DIOBJECTDATAFORMAT), 0, 0, 0, nullptr},
      {sizeof(DIDATAFORMAT), sizeof(DIOBJECTDATAFORMAT), 0, 4, 1, nullptr},
      {sizeof(DIDATAFORMAT), sizeof(DIOBJECTDATAFORMAT), 0, 4, 1, axis},
      {sizeof(DIDATAFORMAT), sizeof(DIOBJECTDATAFORMAT), 0, 8, 1, outside},
      {sizeof(DIDATAFORMAT), sizeof(DIOBJECTDATAFORMAT), 0, 4, 2, twice},
  };
  for (const DIDATAFORMAT& format : bad)
    EXPECT_EQ(keyboard_->SetDataFormat(&format), DIERR_INVALIDPARAM);
  // A refused format leaves nothing behind, so the device still counts as having none.
  EXPECT_EQ(keyboard_->Acquire(), DIERR_INVALIDPARAM);
}

// Without X11 (here SDL's offscreen driver) the keyboard still opens and reads, from SDL.
TEST(KeyboardWithoutX11, OpensAndReadsFromSdl) {
  // Runs in a child process so that the changed environment and SDL driver do not reach the other
  // tests. Each step returns its own number, and the result tells which one failed; 0 means all
  // passed.
  const int result = testsupport::RunInChild([] {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    unsetenv("DISPLAY");
    if (host::InitHost() != 1) return 1;
    if (host::OpenHostWindow(0, 0, 0, 64, 64, "keys", host::kWindowTitleBar) != 1) return 2;
    IDirectInput8A* input = nullptr;
    IDirectInputDevice8A* keyboard = nullptr;
    if (DirectInput8Create(nullptr, DIRECTINPUT_VERSION, IID_IDirectInput8A,
                           reinterpret_cast<void**>(&input), nullptr) != DI_OK)
      return 3;
    if (input->CreateDevice(GUID_SysKeyboard, &keyboard, nullptr) != DI_OK) return 4;
    if (keyboard->SetDataFormat(&c_dfDIKeyboard) != DI_OK) return 5;
    if (keyboard->SetCooperativeLevel(host::WindowHandle(0), kBackground) != DI_OK) return 6;
    if (keyboard->Acquire() != DI_OK) return 7;
    KeyBytes keys;
    // If the read left the bytes alone, DownKeys would report all 256 keys, so a successful return
    // that writes nothing is caught too.
    keys.fill(0xEE);
    if (keyboard->GetDeviceState(sizeof keys, keys.data()) != DI_OK) return 8;
    if (!DownKeys(keys).empty()) return 9;
    keyboard->Release();
    input->Release();
    host::EndHost();
    return 0;
  });
  EXPECT_EQ(result, 0);
}

TEST(KeyboardFormat, IsThePublishedOne) {
  EXPECT_EQ(c_dfDIKeyboard.dwSize, sizeof(DIDATAFORMAT));
  EXPECT_EQ(c_dfDIKeyboard.dwObjSize, sizeof(DIOBJECTDATAFORMAT));
  EXPECT_EQ(c_dfDIKeyboard.dwDataSize, 256u);
  ASSERT_EQ(c_dfDIKeyboard.dwNumObjs, 256u);
  // Object n describes key n at offset n, which is why a state byte can be looked up directly by
  // its DIK code.
  for (DWORD key = 0; key < 256; ++key) {
    const DIOBJECTDATAFORMAT& object = c_dfDIKeyboard.rgodf[key];
    EXPECT_EQ(*object.pguid, GUID_Key);
    EXPECT_EQ(object.dwOfs, key);
    EXPECT_EQ(DIDFT_GETINSTANCE(object.dwType), key);
    EXPECT_TRUE(object.dwType & DIDFT_BUTTON);
  }
}

TEST(DirectInput8Create, ChecksVersionInterfaceAndArguments) {
  // Starts as a non-null value so that the checks below can see a failed call setting it to null.
  void* out = reinterpret_cast<void*>(1);
  // The version accepted is 0x0800: 0x0700 is refused as too old and 0x0900 as too new, each with
  // its own error.
  EXPECT_EQ(DirectInput8Create(nullptr, 0x0700, IID_IDirectInput8A, &out, nullptr),
            DIERR_OLDDIRECTINPUTVERSION);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(DirectInput8Create(nullptr, 0x0900, IID_IDirectInput8A, &out, nullptr),
            DIERR_BETADIRECTINPUTVERSION);
  EXPECT_EQ(DirectInput8Create(nullptr, 0x0800, IID_IDirectInput8W, &out, nullptr),
            DIERR_NOINTERFACE);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(DirectInput8Create(nullptr, 0x0800, IID_IDirectInput8A, nullptr, nullptr),
            DIERR_INVALIDPARAM);
  // Any non-null outer object must be refused. This one is no real object, so the call must not
  // use it.
  IUnknown* outer = reinterpret_cast<IUnknown*>(&out);
  EXPECT_EQ(DirectInput8Create(nullptr, 0x0800, IID_IDirectInput8A, &out, outer),
            DIERR_NOAGGREGATION);
  EXPECT_EQ(out, nullptr);
}

TEST(DirectInput8Create, OffersTheKeyboardOnly) {
  IDirectInput8* input = nullptr;
  ASSERT_EQ(DirectInput8Create(nullptr, DIRECTINPUT_VERSION, IID_IDirectInput8,
                               reinterpret_cast<void**>(&input), nullptr),
            DI_OK);
  IDirectInputDevice8* device = reinterpret_cast<IDirectInputDevice8*>(1);
  EXPECT_EQ(input->CreateDevice(GUID_SysMouse, &device, nullptr), DIERR_DEVICENOTREG);
  EXPECT_EQ(device, nullptr);
  EXPECT_EQ(input->CreateDevice(GUID_SysKeyboard, nullptr, nullptr), DIERR_INVALIDPARAM);
  EXPECT_EQ(input->CreateDevice(GUID_SysKeyboard, &device, input), DIERR_NOAGGREGATION);
  EXPECT_EQ(input->GetDeviceStatus(GUID_SysKeyboard), DI_OK);
  EXPECT_EQ(input->GetDeviceStatus(GUID_SysMouse), DI_NOTATTACHED);
  // The count must drop to 0 here, which shows that the refused CreateDevice calls kept no
  // reference to the interface.
  EXPECT_EQ(input->Release(), 0u);
}

// The source code is an evdev code in one table and an SDL scancode in the other; a dik of 0 means
// that no key corresponds.
struct CodeCase {
  int from;
  int dik;
};

TEST(KeyCodes, EvdevCodesOfTheMainBlockPassThroughAndExtendedOnesAreMapped) {
  // In the main block the two numberings agree, so 1 stays 1 for Escape, while extended keys such
  // as 97 for right Control need a table. Codes without a key give 0, and so do those out of
  // range: -8, which is what X keycode 0 becomes after subtracting 8, and 300.
  const CodeCase cases[] = {
      {1, DIK_ESCAPE},
      {2, DIK_1},
      {3, DIK_2},
      {79, DIK_NUMPAD1},
      {80, DIK_NUMPAD2},
      {86, DIK_OEM_102},
      {88, DIK_F12},
      {96, DIK_NUMPADENTER},
      {97, DIK_RCONTROL},
      {98, DIK_DIVIDE},
      {99, DIK_SYSRQ},
      {100, DIK_RMENU},
      {102, DIK_HOME},
      {103, DIK_UP},
      {104, DIK_PRIOR},
      {105, DIK_LEFT},
      {106, DIK_RIGHT},
      {107, DIK_END},
      {108, DIK_DOWN},
      {109, DIK_NEXT},
      {110, DIK_INSERT},
      {111, DIK_DELETE},
      {119, DIK_PAUSE},
      {125, DIK_LWIN},
      {126, DIK_RWIN},
      {127, DIK_APPS},
      {0, 0},
      {84, 0},
      {-8, 0},
      {300, 0},
  };
  for (const CodeCase& c : cases) EXPECT_EQ(platform::input::DikFromEvdev(c.from), c.dik) << c.from;
}

TEST(KeyCodes, SdlScancodesMapToTheSameKeys) {
  // SDL numbers letters alphabetically while DIK codes follow the rows of the keyboard, so a fixed
  // offset cannot convert them. A and Z are 4 and 29 in SDL but 0x1E and 0x2C as DIK codes.
  const CodeCase cases[] = {
      {SDL_SCANCODE_ESCAPE, DIK_ESCAPE}, {SDL_SCANCODE_1, DIK_1},
      {SDL_SCANCODE_2, DIK_2},           {SDL_SCANCODE_0, DIK_0},
      {SDL_SCANCODE_KP_1, DIK_NUMPAD1},  {SDL_SCANCODE_KP_2, DIK_NUMPAD2},
      {SDL_SCANCODE_KP_0, DIK_NUMPAD0},  {SDL_SCANCODE_RCTRL, DIK_RCONTROL},
      {SDL_SCANCODE_A, DIK_A},           {SDL_SCANCODE_Z, DIK_Z},
      {SDL_SCANCODE_F1, DIK_F1},         {SDL_SCANCODE_F12, DIK_F12},
      {SDL_SCANCODE_UP, DIK_UP},         {SDL_SCANCODE_KP_ENTER, DIK_NUMPADENTER},
      {SDL_SCANCODE_UNKNOWN, 0},
  };
  for (const CodeCase& c : cases)
    EXPECT_EQ(platform::input::DikFromSdlScancode(c.from), c.dik) << c.from;
}

}  // namespace
