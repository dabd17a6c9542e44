// SPDX-License-Identifier: MIT
// The keyboard: the opening steps and their codes, the snapshot logic of IsKeyHeld (through a
// DirectInput stand-in that answers with chosen key states), and real keys pressed on the
// X display the tests run on.
#include <gtest/gtest.h>

#include <dinput.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <string>
#include <thread>

#include "engine/engine.h"
#include "support/engine_fixture.h"
#include "x11_helpers.h"

namespace {

using engine::Engine;

enum class FailAt { kNothing, kCreate, kFormat, kCooperation, kAcquire, kRead };

struct KeyboardScript {
  FailAt failAt = FailAt::kNothing;
  std::array<uint8_t, 256> keys{};
  int releases = 0;
  int reads = 0;
  HWND cooperativeWindow = nullptr;
  DWORD cooperativeFlags = 0;
  const DIDATAFORMAT* format = nullptr;
};

class ScriptedKeyboard : public IDirectInputDevice8 {
 public:
  explicit ScriptedKeyboard(KeyboardScript& script) : script_(script) {}
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** object) override {
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override {
    // Counted in the script and not in the object, because the object may be gone by the time the
    // test looks.
    ++script_.releases;
    // The new count goes into a local first: after delete this, reading references_ would touch
    // freed memory.
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }
  HRESULT STDMETHODCALLTYPE Acquire() override { return Fails(FailAt::kAcquire); }
  HRESULT STDMETHODCALLTYPE Unacquire() override { return DI_OK; }
  HRESULT STDMETHODCALLTYPE GetDeviceState(DWORD size, LPVOID data) override {
    // Counted before the checks below, so a refused read counts too. A total of zero then proves
    // that IsKeyHeld never asked the device.
    ++script_.reads;
    if (script_.failAt == FailAt::kRead) return DIERR_INPUTLOST;
    // The caller's buffer must be exactly 256 bytes, one per key code; any other size is refused
    // before the copy can overrun it.
    if (size != script_.keys.size()) return DIERR_INVALIDPARAM;
    std::copy(script_.keys.begin(), script_.keys.end(), static_cast<uint8_t*>(data));
    return DI_OK;
  }
  HRESULT STDMETHODCALLTYPE SetDataFormat(LPCDIDATAFORMAT format) override {
    // Keeps the pointer itself, so a test can compare it with the address of c_dfDIKeyboard.
    script_.format = format;
    return Fails(FailAt::kFormat);
  }
  HRESULT STDMETHODCALLTYPE SetCooperativeLevel(HWND window, DWORD flags) override {
    script_.cooperativeWindow = window;
    script_.cooperativeFlags = flags;
    return Fails(FailAt::kCooperation);
  }
  HRESULT STDMETHODCALLTYPE Poll() override { return DI_NOEFFECT; }

 private:
  HRESULT Fails(FailAt step) const { return script_.failAt == step ? DIERR_GENERIC : DI_OK; }
  KeyboardScript& script_;
  // A new COM object already carries its creator's reference, so a single Release with no AddRef
  // destroys it.
  ULONG references_ = 1;
};

class ScriptedInput : public IDirectInput8 {
 public:
  explicit ScriptedInput(KeyboardScript& script) : script_(script) {}
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** object) override {
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }
  HRESULT STDMETHODCALLTYPE CreateDevice(REFGUID guid, LPDIRECTINPUTDEVICE8A* device,
                                         LPUNKNOWN) override {
    *device = nullptr;
    // Only the system keyboard is accepted. Asking for another device fails just like the scripted
    // kCreate step, and in both cases the out pointer has already been set to null.
    if (script_.failAt == FailAt::kCreate || guid != GUID_SysKeyboard) return DIERR_DEVICENOTREG;
    *device = new ScriptedKeyboard(script_);
    return DI_OK;
  }
  HRESULT STDMETHODCALLTYPE GetDeviceStatus(REFGUID) override { return DI_OK; }

 private:
  KeyboardScript& script_;
  ULONG references_ = 1;
};

class EngineKeyboard : public enginetest::EngineTest {
 protected:
  // OpenKeyboard on the stand-in, as OpenGraphics would call it.
  int32_t OpenScripted() {
    Engine().directInput = new ScriptedInput(script_);
    return engine::OpenKeyboard(Window());
  }
  KeyboardScript script_;
};

// The codes count down as opening gets further: 5 for creation, 4 for the format, 3 for the
// cooperative level, 2 for Acquire, and 1 for success in the next test. A failed creation leaves
// no device to release; each later failure must release it exactly once.
TEST_F(EngineKeyboard, EachFailingOpeningStepGivesTheKeyboardBack) {
  const struct {
    FailAt failAt;
    int32_t code;
    int releases;
  } cases[] = {
      {FailAt::kCreate, 5, 0},
      {FailAt::kFormat, 4, 1},
      {FailAt::kCooperation, 3, 1},
      {FailAt::kAcquire, 2, 1},
  };
  for (const auto& entry : cases) {
    // Resetting comes before the script is renewed, so a release made by the reset cannot count
    // towards the new row.
    engine::ResetEngineState();
    // Without a fresh script the releases would add up over the rows, and the last one would read
    // 3 instead of 1.
    script_ = KeyboardScript{};
    script_.failAt = entry.failAt;
    // Escape is down in the script, so the zeros expected below come from the missing device and
    // not from an idle keyboard.
    script_.keys[DIK_ESCAPE] = 0x80;
    EXPECT_EQ(OpenScripted(), entry.code);
    EXPECT_EQ(Engine().keyboardDevice, nullptr);
    EXPECT_EQ(script_.releases, entry.releases);
    EXPECT_EQ(engine::IsKeyHeld(DIK_ESCAPE), 0);
    EXPECT_EQ(engine::IsKeyHeld(engine::kAnyKey), 0);
  }
}

TEST_F(EngineKeyboard, OpensNonExclusiveInTheBackgroundWithTheKeyboardFormat) {
  EXPECT_EQ(OpenScripted(), 1);
  EXPECT_NE(Engine().keyboardDevice, nullptr);
  EXPECT_EQ(script_.format, &c_dfDIKeyboard);
  EXPECT_EQ(script_.cooperativeWindow, Window());
  // DISCL_BACKGROUND (8) plus DISCL_NONEXCLUSIVE (2) gives 0x0A.
  EXPECT_EQ(script_.cooperativeFlags, 0x0Au);
}

TEST_F(EngineKeyboard, AnswersFromAFreshReadEveryTime) {
  ASSERT_EQ(OpenScripted(), 1);
  script_.keys[DIK_2] = 0x80;
  EXPECT_EQ(engine::IsKeyHeld(DIK_2), 1);
  EXPECT_EQ(engine::IsKeyHeld(DIK_NUMPAD1), 0);
  EXPECT_EQ(engine::IsKeyHeld(DIK_1), 0);
  script_.keys[DIK_2] = 0;
  script_.keys[DIK_NUMPAD1] = 0x80;
  EXPECT_EQ(engine::IsKeyHeld(DIK_2), 0);
  EXPECT_EQ(engine::IsKeyHeld(DIK_NUMPAD1), 1);
  // Five questions, five reads: no answer comes from an earlier snapshot, and opening the keyboard
  // reads nothing by itself.
  EXPECT_EQ(script_.reads, 5);
}

TEST_F(EngineKeyboard, AnyKeyLooksAtAllTwoHundredFiftySixCodes) {
  ASSERT_EQ(OpenScripted(), 1);
  EXPECT_EQ(engine::IsKeyHeld(engine::kAnyKey), 0);
  // 0 and 255 are the two ends of the table, and DIK_RCONTROL lies in its upper half, so a scan
  // that starts late or stops early is caught.
  for (int code : {0, 1, DIK_RCONTROL, 255}) {
    script_.keys.fill(0);
    script_.keys[code] = 0x80;
    EXPECT_EQ(engine::IsKeyHeld(engine::kAnyKey), 1) << code;
    EXPECT_EQ(engine::IsKeyHeld(code), 1) << code;
  }
  // Any non-zero byte counts as down, not only the high bit.
  script_.keys.fill(0);
  script_.keys[DIK_ESCAPE] = 0x01;
  EXPECT_EQ(engine::IsKeyHeld(DIK_ESCAPE), 1);
}

TEST_F(EngineKeyboard, AFailedReadAnswersNoAndKeepsTheSnapshot) {
  ASSERT_EQ(OpenScripted(), 1);
  script_.keys[DIK_ESCAPE] = 0x80;
  // This successful read has to come first: it puts 0x80 into the engine's snapshot, which the
  // failed reads below must neither use nor overwrite.
  ASSERT_EQ(engine::IsKeyHeld(DIK_ESCAPE), 1);
  script_.failAt = FailAt::kRead;
  EXPECT_EQ(engine::IsKeyHeld(DIK_ESCAPE), 0);
  EXPECT_EQ(engine::IsKeyHeld(engine::kAnyKey), 0);
  EXPECT_EQ(Engine().keyboardState[DIK_ESCAPE], 0x80);
}

TEST_F(EngineKeyboard, KeysOutsideTheCodeRangeAreNeverHeldAndNotRead) {
  ASSERT_EQ(OpenScripted(), 1);
  // Every key is down, so a zero can only come from the range check. -2 and 256 sit close to the
  // valid codes, and INT_MIN and INT_MAX catch arithmetic that would wrap.
  script_.keys.fill(0x80);
  for (int32_t key : {-2, 256, 257, 1000, INT_MIN, INT_MAX}) {
    EXPECT_EQ(engine::IsKeyHeld(key), 0) << key;
  }
  // The range check has to come before the device is asked.
  EXPECT_EQ(script_.reads, 0);
}

TEST_F(EngineKeyboard, NoKeyIsHeldBeforeOpenGraphics) {
  for (int32_t key = -1; key <= 255; ++key) EXPECT_EQ(engine::IsKeyHeld(key), 0) << key;
}

TEST_F(EngineKeyboard, OpenGraphicsOpensTheSystemKeyboard) {
  ASSERT_TRUE(OpenEngine());
  EXPECT_NE(Engine().directInput, nullptr);
  EXPECT_NE(Engine().keyboardDevice, nullptr);
}

// Real keys on the X display the window lives on, read in the background. The suite name ends in
// OnSharedKeyboard, so ctest runs it apart from every other test that presses keys there.
class EngineRealKeysOnSharedKeyboard : public enginetest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    const char* display = std::getenv("DISPLAY");
    // A set SDL_VIDEODRIVER may put the window somewhere other than the X display, where the sent
    // keys would not arrive. Skipping in SetUp also keeps the test body from running.
    if (!display || std::getenv("SDL_VIDEODRIVER")) GTEST_SKIP() << "needs an X display";
    display_ = display;
    ASSERT_TRUE(OpenEngine());
    ASSERT_NE(Engine().keyboardDevice, nullptr);
  }
  // Polls for a while: the X server sees the key a moment after xdotool sends it.
  bool Becomes(int32_t key, int32_t held) {
    // At most 200 tries with 10 ms between them, so about two seconds before giving up.
    for (int i = 0; i < 200; ++i) {
      if (engine::IsKeyHeld(key) == held) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }
  std::string display_;
};

TEST_F(EngineRealKeysOnSharedKeyboard, EscapeAndRightControlAreSeenWhileHeld) {
  // A key still down from earlier would spoil the any-key checks, so the test starts only once the
  // keyboard is quiet.
  ASSERT_TRUE(Becomes(engine::kAnyKey, 0));
  ASSERT_TRUE(testsupport::PressKeys(display_, {"Escape"}));
  // The checks between press and release are EXPECT and not ASSERT: a failure must not end the
  // test before the key is released on the shared display.
  EXPECT_TRUE(Becomes(DIK_ESCAPE, 1));
  EXPECT_EQ(engine::IsKeyHeld(engine::kAnyKey), 1);
  EXPECT_EQ(engine::IsKeyHeld(DIK_1), 0);
  ASSERT_TRUE(testsupport::ReleaseKeys(display_, {"Escape"}));
  EXPECT_TRUE(Becomes(DIK_ESCAPE, 0));

  ASSERT_TRUE(testsupport::PressKeys(display_, {"Control_R"}));
  EXPECT_TRUE(Becomes(DIK_RCONTROL, 1));
  EXPECT_EQ(engine::IsKeyHeld(engine::kAnyKey), 1);
  ASSERT_TRUE(testsupport::ReleaseKeys(display_, {"Control_R"}));
  EXPECT_TRUE(Becomes(engine::kAnyKey, 0));
}

TEST_F(EngineRealKeysOnSharedKeyboard, MainRowAndKeypadOneAreDifferentKeys) {
  ASSERT_TRUE(testsupport::PressKeys(display_, {"1"}));
  EXPECT_TRUE(Becomes(DIK_1, 1));
  // Asked only after DIK_1 has been seen, so the zero cannot just mean that the key press has not
  // arrived yet.
  EXPECT_EQ(engine::IsKeyHeld(DIK_NUMPAD1), 0);
  ASSERT_TRUE(testsupport::ReleaseKeys(display_, {"1"}));
  EXPECT_TRUE(Becomes(DIK_1, 0));
}

}  // namespace
