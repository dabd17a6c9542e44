// SPDX-License-Identifier: MIT
// The host's game controllers through SDL's virtual joysticks: which buttons ask for what,
// controllers plugged in before or after the start, unplugged, several at once, and that none
// of it shows up among the window's events.
#include "host/host.h"
#include "virtual_gamepad.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

using testsupport::VirtualGamepad;

// Plugs virtual controllers into SDL, holds and releases their buttons, and compares the bits that
// host::HeldGamepadChoices returns with a table pairing buttons and choices. The fixture attaches
// the pads and owns them until TearDown, so a test works with plain references to pads it goes on
// to press or unplug. Each test starts the host itself, because the order of starting and plugging
// in is part of what is checked. The bits of held buttons are ORed, on one pad or across several,
// and zero means that nothing is asked for.
struct ButtonCase {
  SDL_GameControllerButton button;
  int choices;
};

// Every other button asks for nothing.
constexpr ButtonCase kChoosingButtons[] = {
    {SDL_CONTROLLER_BUTTON_A, host::kGamepadWindowed},
    {SDL_CONTROLLER_BUTTON_START, host::kGamepadWindowed},
    {SDL_CONTROLLER_BUTTON_X, host::kGamepadFullScreen},
    {SDL_CONTROLLER_BUTTON_Y, host::kGamepadFullScreen},
    {SDL_CONTROLLER_BUTTON_B, host::kGamepadQuit},
    {SDL_CONTROLLER_BUTTON_BACK, host::kGamepadQuit},
};

// A button absent from the table gives 0, so START gives kGamepadWindowed while a shoulder button
// gives 0.
int ExpectedChoices(int button) {
  for (const ButtonCase& entry : kChoosingButtons)
    if (entry.button == button) return entry.choices;
  return 0;
}

// No display: the controllers need none, and the shared one is left to the tests that use it.
class HeldGamepadChoices : public ::testing::Test {
 protected:
  void SetUp() override {
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("SDL_VIDEODRIVER");
  }
  void TearDown() override {
    // The pads go while the host is still up, so none of them outlives EndHost.
    pads_.clear();
    host::EndHost();
  }

  VirtualGamepad& PlugIn() {
    pads_.push_back(std::make_unique<VirtualGamepad>());
    EXPECT_TRUE(pads_.back()->ok()) << SDL_GetError();
    return *pads_.back();
  }
  VirtualGamepad& PlugInHolding(SDL_GameControllerButton button) {
    VirtualGamepad& pad = PlugIn();
    EXPECT_TRUE(pad.Hold(button));
    return pad;
  }

 private:
  // Held by pointer so that growing the vector does not move the pads: a reference from an earlier
  // PlugIn stays good after a later one.
  std::vector<std::unique_ptr<VirtualGamepad>> pads_;
};

TEST_F(HeldGamepadChoices, NothingWithoutTheHostOrWithoutControllers) {
  EXPECT_EQ(host::HeldGamepadChoices(), 0);
  host::InitHost();
  EXPECT_EQ(host::HeldGamepadChoices(), 0);
}

TEST_F(HeldGamepadChoices, EachButtonAsksForItsChoiceWhileHeld) {
  host::InitHost();
  VirtualGamepad& pad = PlugIn();
  for (int button = 0; button < SDL_CONTROLLER_BUTTON_MAX; ++button) {
    const auto name = static_cast<SDL_GameControllerButton>(button);
    SCOPED_TRACE(SDL_GameControllerGetStringForButton(name));
    // A pad may lack a button, but only one that asks for nothing; otherwise a choice would go
    // untested without notice.
    if (!pad.Hold(name)) {
      EXPECT_EQ(ExpectedChoices(button), 0) << "a choosing button the pad cannot press";
      continue;
    }
    EXPECT_EQ(host::HeldGamepadChoices(), ExpectedChoices(button));
    ASSERT_TRUE(pad.Release(name));
    // Back to zero before the next button, or the bits of this one would be added to the next
    // result.
    EXPECT_EQ(host::HeldGamepadChoices(), 0);
  }
}

TEST_F(HeldGamepadChoices, ButtonsHeldTogetherAddUp) {
  host::InitHost();
  VirtualGamepad& pad = PlugIn();
  pad.Hold(SDL_CONTROLLER_BUTTON_START);
  pad.Hold(SDL_CONTROLLER_BUTTON_Y);
  EXPECT_EQ(host::HeldGamepadChoices(), host::kGamepadWindowed | host::kGamepadFullScreen);
  pad.Hold(SDL_CONTROLLER_BUTTON_BACK);
  EXPECT_EQ(host::HeldGamepadChoices(),
            host::kGamepadWindowed | host::kGamepadFullScreen | host::kGamepadQuit);
}

TEST_F(HeldGamepadChoices, AControllerPluggedInBeforeTheStartCounts) {
  // The host is not up yet, so the test starts SDL's joystick subsystem itself to have something
  // to plug the pad into.
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
  PlugInHolding(SDL_CONTROLLER_BUTTON_X);
  host::InitHost();
  EXPECT_EQ(host::HeldGamepadChoices(), host::kGamepadFullScreen);
}

TEST_F(HeldGamepadChoices, AnUnpluggedControllerIsLetGoAndANewOneCounts) {
  host::InitHost();
  VirtualGamepad& first = PlugInHolding(SDL_CONTROLLER_BUTTON_A);
  ASSERT_EQ(host::HeldGamepadChoices(), host::kGamepadWindowed);
  // Read before unplugging, as the lookup below needs it. SDL finds only opened controllers by
  // instance id, so a null result shows that the host has closed this one.
  const SDL_JoystickID unplugged = first.id();
  first.Unplug();
  EXPECT_EQ(host::HeldGamepadChoices(), 0);
  EXPECT_EQ(SDL_GameControllerFromInstanceID(unplugged), nullptr) << "still held open";

  PlugInHolding(SDL_CONTROLLER_BUTTON_B);
  EXPECT_EQ(host::HeldGamepadChoices(), host::kGamepadQuit);
}

TEST_F(HeldGamepadChoices, ASecondControllerPluggedInLaterCountsWithTheFirst) {
  host::InitHost();
  VirtualGamepad& one = PlugInHolding(SDL_CONTROLLER_BUTTON_A);
  ASSERT_EQ(host::HeldGamepadChoices(), host::kGamepadWindowed);
  VirtualGamepad& two = PlugInHolding(SDL_CONTROLLER_BUTTON_B);
  EXPECT_EQ(host::HeldGamepadChoices(), host::kGamepadWindowed | host::kGamepadQuit);
  // Only this pad's bit may go; the button still held on the other one has to keep counting.
  one.Unplug();
  EXPECT_EQ(host::HeldGamepadChoices(), host::kGamepadQuit);
  two.Release(SDL_CONTROLLER_BUTTON_B);
  EXPECT_EQ(host::HeldGamepadChoices(), 0);
}

// The launcher drains events until a poll comes back empty: a controller must not keep it busy.
TEST_F(HeldGamepadChoices, ControllersNeverShowUpAmongTheWindowEvents) {
  host::InitHost();
  VirtualGamepad& pad = PlugIn();
  EXPECT_EQ(host::HeldGamepadChoices(), 0);
  EXPECT_EQ(host::PollWindowEvent(0), 0) << "plugging in";
  pad.Hold(SDL_CONTROLLER_BUTTON_A);
  pad.MoveAxis(SDL_CONTROLLER_AXIS_LEFTX, 20000);
  EXPECT_EQ(host::HeldGamepadChoices(), host::kGamepadWindowed);
  EXPECT_EQ(host::PollWindowEvent(0), 0) << "a button and a stick";
  pad.Release(SDL_CONTROLLER_BUTTON_A);
  pad.MoveAxis(SDL_CONTROLLER_AXIS_LEFTX, -20000);
  // No HeldGamepadChoices call comes between these changes and the poll, unlike in the steps
  // above, so the poll has to deal with the controller events on its own.
  EXPECT_EQ(host::PollWindowEvent(10), 0) << "pumped by the poll itself";
  pad.Unplug();
  EXPECT_EQ(host::HeldGamepadChoices(), 0);
  EXPECT_EQ(host::PollWindowEvent(0), 0) << "unplugging";
}

}  // namespace
