// SPDX-License-Identifier: MIT
// Presentation of the software device: what reaches the window, with and without rectangles, the
// journal of presentations, two devices sharing one window, and a loss reported by SDL.
#include <gtest/gtest.h>

#include <d3d9.h>

#include <string>
#include <vector>

#include "support/device_fixture.h"
#include "soft/soft_device.h"

namespace devicetest {
namespace {

constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kGreen = 0xFF00FF00;
constexpr uint32_t kBlue = 0xFF0000FF;

// Colours read from a window come back with the top byte zero, while the constants carry 0xFF
// there. Expected values for ReadWindow go through this mask, so kRed 0xFFFF0000 is compared as
// 0x00FF0000. Values read from a back buffer keep their alpha and must not be masked.
uint32_t Rgb(uint32_t colour) {
  return colour & 0x00FFFFFF;
}

using PresentTest = DeviceTest;

// Marks two opposite corners of a blue frame, so that a picture shifted, cropped or scaled on its
// way to the window would miss at least one of the sampled pixels.
TEST_F(PresentTest, PresentedFrameReachesTheWindow) {
  IDirect3DDevice9* device = CreateEngineDevice();
  ASSERT_NE(device, nullptr);
  ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, kBlue, 1.0f, 0), D3D_OK);
  // The right and bottom edges are exclusive: (9, 9) is the last red pixel and (10, 10) is blue
  // again.
  PaintBackBuffer(device, RECT{0, 0, 10, 10}, kRed);
  // Ends exactly at the window's size of 1000 by 504, so (999, 503) is the very last pixel of the
  // frame.
  PaintBackBuffer(device, RECT{990, 494, 1000, 504}, kGreen);
  ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
  const Pixels shown = ReadWindow(window_);
  ASSERT_EQ(shown.width, kWindowWidth);
  ASSERT_EQ(shown.height, kWindowHeight);
  EXPECT_EQ(shown.At(0, 0), Rgb(kRed));
  EXPECT_EQ(shown.At(9, 9), Rgb(kRed));
  EXPECT_EQ(shown.At(10, 10), Rgb(kBlue));
  EXPECT_EQ(shown.At(500, 250), Rgb(kBlue));
  EXPECT_EQ(shown.At(999, 503), Rgb(kGreen));

  // The next frame replaces it completely.
  ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, kGreen, 1.0f, 0), D3D_OK);
  ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
  EXPECT_EQ(ReadWindow(window_).At(0, 0), Rgb(kGreen));
}

// Paints the back buffer in three bands: red for x below 250, green up to 500 and blue beyond. The
// colour at a window position then tells which source column it came from.
TEST_F(PresentTest, SourceRectangleIsScaledIntoTheDestination) {
  IDirect3DDevice9* device = CreateEngineDevice();
  ASSERT_NE(device, nullptr);
  ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, kBlue, 1.0f, 0), D3D_OK);
  PaintBackBuffer(device, RECT{0, 0, 250, 504}, kRed);
  PaintBackBuffer(device, RECT{250, 0, 500, 504}, kGreen);
  // The left half of the back buffer fills the whole window: red then green, no blue.
  const RECT source{0, 0, 500, 504};
  // 500 source columns fill 1000 window columns, a factor of two, so the seam between red and
  // green moves from 250 to 500. The samples at 480 and 520 come from about columns 240 and 260,
  // far enough from the seam for filtering not to matter.
  ASSERT_EQ(device->Present(&source, nullptr, nullptr, nullptr), D3D_OK);
  Pixels shown = ReadWindow(window_);
  EXPECT_EQ(shown.At(10, 250), Rgb(kRed));
  EXPECT_EQ(shown.At(480, 250), Rgb(kRed));
  EXPECT_EQ(shown.At(520, 250), Rgb(kGreen));
  EXPECT_EQ(shown.At(990, 250), Rgb(kGreen));

  // The same rectangle as source and destination shows those pixels where they are.
  const RECT same{0, 0, 1000, 504};
  // Nothing is drawn between the two presentations, so this one also relies on the back buffer
  // keeping its contents through the first Present. The seam must now be back at 250, and blue
  // shows beyond 500.
  ASSERT_EQ(device->Present(&same, &same, nullptr, nullptr), D3D_OK);
  shown = ReadWindow(window_);
  EXPECT_EQ(shown.At(240, 250), Rgb(kRed));
  EXPECT_EQ(shown.At(260, 250), Rgb(kGreen));
  EXPECT_EQ(shown.At(700, 250), Rgb(kBlue));
}

// Scribbles over the window's surface behind the device's back, as a window that lost its
// contents would show.
void ScribbleOnWindow(SDL_Window* window, const SDL_Rect& area) {
  // The surface belongs to the window and must not be freed here. A failed ASSERT leaves just this
  // helper; the calling test runs on with the failure recorded.
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  ASSERT_NE(surface, nullptr);
  ASSERT_EQ(SDL_FillRect(surface, &area, SDL_MapRGB(surface->format, 255, 255, 255)), 0);
}

// White pixels put on the window by hand act as a marker: they last as long as the device copies
// just the changed area, and vanish once it copies the whole frame.
TEST_F(PresentTest, OnlyWhatChangedTravelsUntilTheWindowIsExposed) {
  parameters_ = EngineParameters(window_);
  parameters_.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
  IDirect3DDevice9* device = CreateDevice(parameters_);
  ASSERT_NE(device, nullptr);
  const D3DRECT square{100, 100, 120, 120};
  // Both clears are repeated in each frame, as a real renderer would do, so the calls alone do not
  // tell that little changed. Two frames differ just in the colour of the 20 by 20 square.
  const auto frame = [&](uint32_t squareColour) {
    ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kBlue, 1.0f, 0),
              D3D_OK);
    ASSERT_EQ(device->Clear(1, &square, D3DCLEAR_TARGET, squareColour, 1.0f, 0), D3D_OK);
    ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
  };
  frame(kRed);
  // The first frame has no earlier one to be compared with; the second repeats it exactly, which
  // is what makes a redrawn area of 0 the right answer.
  frame(kRed);
  EXPECT_EQ(soft::RedrawnArea(device), 0);  // nothing changed, nothing drawn again
  // Lies well away from the square at 100 to 120, so that an update of the square, even one
  // rounded outwards, does not reach it.
  ScribbleOnWindow(window_, SDL_Rect{600, 300, 10, 10});
  frame(kGreen);
  EXPECT_GT(soft::RedrawnArea(device), 0);
  // The square covers 400 pixels. The limit of 10000 leaves room for a device that rounds the
  // changed area up, yet is about 2 percent of the frame's 504000 pixels.
  EXPECT_LT(soft::RedrawnArea(device), 100 * 100);
  Pixels shown = ReadWindow(window_);
  EXPECT_EQ(shown.At(110, 110), Rgb(kGreen));
  EXPECT_EQ(shown.At(605, 305), 0x00FFFFFFu);  // not copied again: it had not changed

  SDL_Event exposed{};
  exposed.type = SDL_WINDOWEVENT;
  exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
  // The event names its window by id, as SDL's own expose events do, so that it can be matched to
  // the window the device presents to.
  exposed.window.windowID = SDL_GetWindowID(window_);
  ASSERT_EQ(SDL_PushEvent(&exposed), 1);
  // The same green as in the frame before: no pixel of the frame changed, so the exposure alone
  // accounts for the white marker being covered with blue again.
  frame(kGreen);
  shown = ReadWindow(window_);
  EXPECT_EQ(shown.At(605, 305), Rgb(kBlue));  // an exposed window gets all of the frame
  EXPECT_EQ(shown.At(110, 110), Rgb(kGreen));
  // The pushed event was not polled by anyone; it is dropped here so that it does not stay in
  // SDL's queue, which is shared by the whole process.
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

TEST_F(PresentTest, SourceOutsideTheBackBufferIsRefused) {
  IDirect3DDevice9* device = CreateEngineDevice();
  ASSERT_NE(device, nullptr);
  // One column too far on each side: the back buffer spans 0 to 1000, so a right edge of 1001 and
  // a left edge of -1 are the nearest values outside it.
  const RECT tooWide{0, 0, 1001, 504};
  const RECT negative{-1, 0, 100, 100};
  EXPECT_EQ(device->Present(&tooWide, nullptr, nullptr, nullptr), D3DERR_INVALIDCALL);
  EXPECT_EQ(device->Present(&negative, nullptr, nullptr, nullptr), D3DERR_INVALIDCALL);
  // Zero columns wide but inside the back buffer, which separates an empty source from an invalid
  // one: the first succeeds, the second is refused.
  const RECT empty{10, 10, 10, 20};
  EXPECT_EQ(device->Present(&empty, nullptr, nullptr, nullptr), D3D_OK);  // nothing to show
}

// Makes one call of each kind and compares the whole list, so a missing, doubled or reordered
// entry fails as well. Rectangles are written as left, top, right, bottom, and a null one as
// "none".
TEST_F(PresentTest, JournalRecordsRectanglesAndRecoveryCalls) {
  IDirect3DDevice9* device = CreateEngineDevice();
  ASSERT_NE(device, nullptr);
  // This entry must be absent from the expected list below, which shows that calls made before
  // enabling leave no trace.
  soft::Journal(device, "before");  // off until enabled
  soft::EnableJournal(device, true);
  const RECT rect{0, 0, 1000, 504};
  const RECT part{10, 20, 110, 70};
  ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
  ASSERT_EQ(device->Present(&rect, &rect, nullptr, nullptr), D3D_OK);
  ASSERT_EQ(device->Present(&part, nullptr, nullptr, nullptr), D3D_OK);
  device->TestCooperativeLevel();
  // Callers can add lines of their own, which land in order among the device's entries; that lets
  // a recovery sequence be checked across both.
  soft::Journal(device, "ID3DXFont::OnLostDevice");
  device->Reset(&parameters_);
  const std::vector<std::string> expected = {
      "Present src=none dst=none",         "Present src=0,0,1000,504 dst=0,0,1000,504",
      "Present src=10,20,110,70 dst=none", "TestCooperativeLevel",
      "ID3DXFont::OnLostDevice",           "Reset",
  };
  EXPECT_EQ(soft::JournalOf(device), expected);
  soft::EnableJournal(device, true);  // enabling again starts afresh
  EXPECT_TRUE(soft::JournalOf(device).empty());
  soft::EnableJournal(device, false);
  // TestCooperativeLevel was recorded above while the journal was on, so a list that stays empty
  // here shows that disabling stops the recording.
  device->TestCooperativeLevel();
  EXPECT_TRUE(soft::JournalOf(device).empty());
}

// Two live devices present in turn to one window. A device that compared its frame just with its
// own previous one would find nothing to copy and leave the other's picture standing, so the turns
// repeat the same colours on purpose.
TEST_F(PresentTest, GateDeviceAndEngineDeviceShareTheWindow) {
  // The host's gate: its own device on the window, copy swap effect, no depth buffer.
  D3DPRESENT_PARAMETERS gateParameters{};
  gateParameters.BackBufferWidth = kWindowWidth;
  gateParameters.BackBufferHeight = kWindowHeight;
  gateParameters.BackBufferCount = 1;
  gateParameters.SwapEffect = D3DSWAPEFFECT_COPY;
  gateParameters.hDeviceWindow = AsHwnd(window_);
  gateParameters.Windowed = TRUE;
  gateParameters.PresentationInterval = D3DPRESENT_INTERVAL_ONE;
  IDirect3DDevice9* gate = CreateDevice(gateParameters, D3DCREATE_SOFTWARE_VERTEXPROCESSING);
  ASSERT_NE(gate, nullptr);
  ASSERT_EQ(gate->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0), D3D_OK);
  ASSERT_EQ(gate->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);

  // Created while the gate's device is still alive and has already shown a frame: neither creation
  // nor presentation may depend on having the window alone.
  IDirect3DDevice9* engine = CreateEngineDevice();
  ASSERT_NE(engine, nullptr);
  ASSERT_EQ(engine->Clear(0, nullptr, D3DCLEAR_TARGET, kRed, 1.0f, 0), D3D_OK);
  ASSERT_EQ(engine->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
  EXPECT_EQ(ReadWindow(window_).At(500, 250), Rgb(kRed));
  // Each device's frame replaces the other's whole, though neither changed since it last showed.
  ASSERT_EQ(gate->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0), D3D_OK);
  ASSERT_EQ(gate->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
  EXPECT_EQ(ReadWindow(window_).At(500, 250), 0u);
  ASSERT_EQ(engine->Clear(0, nullptr, D3DCLEAR_TARGET, kRed, 1.0f, 0), D3D_OK);
  ASSERT_EQ(engine->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
  EXPECT_EQ(ReadWindow(window_).At(500, 250), Rgb(kRed));
  const soft::RenderTarget gateTarget = soft::TargetOf(gate);
  // The engine cleared to red after the gate's last clear, so black here shows that the devices
  // share the window but not their back buffers. The index works because colorPitch counts pixels,
  // not bytes: row 250, column 500. Alpha is kept in this memory, hence 0xFF000000.
  EXPECT_EQ(gateTarget.color[250 * gateTarget.colorPitch + 500], 0xFF000000u);
  // The gate's parameters start zeroed and do not ask for an automatic depth buffer, so there is
  // none to point to.
  EXPECT_EQ(gateTarget.depth, nullptr);
  // Without D3DPRESENTFLAG_LOCKABLE_BACKBUFFER the gate's back buffer cannot be locked.
  IDirect3DSurface9* backBuffer = nullptr;
  ASSERT_EQ(gate->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &backBuffer), D3D_OK);
  D3DLOCKED_RECT locked{};
  EXPECT_EQ(backBuffer->LockRect(&locked, nullptr, 0), D3DERR_INVALIDCALL);
  // A refused LockRect needs no UnlockRect, but the reference from GetBackBuffer has to be given
  // back.
  backBuffer->Release();
}

// The two presentations use different colours, so that red left in the device's own window proves
// that the second one went to the override window alone.
TEST_F(PresentTest, OverrideWindowShowsTheFrameInstead) {
  IDirect3DDevice9* device = CreateEngineDevice();
  ASSERT_NE(device, nullptr);
  SDL_Window* other = CreateOtherWindow(200, 100);
  ASSERT_NE(other, nullptr);
  ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, kRed, 1.0f, 0), D3D_OK);
  ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
  ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, kGreen, 1.0f, 0), D3D_OK);
  ASSERT_EQ(device->Present(nullptr, nullptr, AsHwnd(other), nullptr), D3D_OK);
  const Pixels shown = ReadWindow(other);
  EXPECT_EQ(shown.width, 200);
  EXPECT_EQ(shown.At(100, 50), Rgb(kGreen));               // scaled into the other window
  EXPECT_EQ(ReadWindow(window_).At(500, 250), Rgb(kRed));  // the device's own window kept
}

TEST_F(PresentTest, RenderResetReportedBySdlLosesTheDeviceUntilReset) {
  IDirect3DDevice9* device = CreateEngineDevice();
  ASSERT_NE(device, nullptr);
  ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);

  // The application's own event loop still gets the event: it is only watched.
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  SDL_Event reset{};
  reset.type = SDL_RENDER_DEVICE_RESET;
  ASSERT_EQ(SDL_PushEvent(&reset), 1);
  SDL_Event seen{};
  bool delivered = false;
  while (SDL_PollEvent(&seen)) delivered = delivered || seen.type == SDL_RENDER_DEVICE_RESET;
  EXPECT_TRUE(delivered);

  // By now the application has taken the event out of the queue, yet the device still reports the
  // loss: it noted the event when it was pushed and does not look for it in the queue.
  EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
  // Unlike a forced loss with presentations still to count, this one can be ended at once: the
  // answer is already "not reset". Present goes on answering "lost" until Reset succeeds.
  EXPECT_EQ(device->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
  EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
  ASSERT_EQ(device->Reset(&parameters_), D3D_OK);
  EXPECT_EQ(device->TestCooperativeLevel(), D3D_OK);
  ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, kGreen, 1.0f, 0), D3D_OK);
  ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
  EXPECT_EQ(ReadWindow(window_).At(500, 250), Rgb(kGreen));
}

TEST_F(PresentTest, TargetsResetAlsoLosesTheDevice) {
  IDirect3DDevice9* device = CreateEngineDevice();
  ASSERT_NE(device, nullptr);
  SDL_Event reset{};
  reset.type = SDL_RENDER_TARGETS_RESET;
  ASSERT_EQ(SDL_PushEvent(&reset), 1);
  // Here nobody polls between the push and the Present, so the loss is noticed without the
  // application's event loop running.
  EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
  ASSERT_EQ(device->Reset(&parameters_), D3D_OK);
  // The event is still in the queue, yet the device is not lost a second time: one event counts
  // for one loss.
  EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

TEST_F(PresentTest, ImmediatePresentationShowsEveryFrame) {
  parameters_ = EngineParameters(window_);
  parameters_.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
  IDirect3DDevice9* device = CreateDevice(parameters_);
  ASSERT_NE(device, nullptr);
  for (int frame = 0; frame < 3; ++frame) {
    // Red, blue, red: neighbouring frames differ, so a frame that was dropped or shown late would
    // leave the wrong colour in the window.
    const uint32_t colour = frame % 2 == 0 ? kRed : kBlue;
    ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, colour, 1.0f, 0), D3D_OK);
    ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    EXPECT_EQ(ReadWindow(window_).At(1, 1), Rgb(colour));
  }
}

TEST_F(PresentTest, WindowDestroyedUnderTheDeviceKeepsItLost) {
  IDirect3DDevice9* device = CreateEngineDevice();
  ASSERT_NE(device, nullptr);
  ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
  SDL_DestroyWindow(window_);
  // The pointer is dangling once SDL has destroyed the window, so the fixture's member must not
  // keep it.
  window_ = nullptr;
  EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
  // The cause lasts: there is nothing to present to any more, so no Reset can help.
  EXPECT_EQ(device->TestCooperativeLevel(), D3DERR_DEVICELOST);
  EXPECT_EQ(device->Reset(&parameters_), D3DERR_DEVICELOST);
  EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
}

TEST_F(PresentTest, DeviceKeepsTheApplicationsWindow) {
  const Uint32 before = SDL_GetWindowFlags(window_);
  // A precondition: if the window had the OpenGL flag from the start, finding it later would say
  // nothing about the device.
  ASSERT_EQ(before & SDL_WINDOW_OPENGL, 0u);
  ASSERT_NE(CreateEngineDevice(), nullptr);
  // The flags are read again after a Present rather than right after creation, so that anything
  // set up on the first presentation is covered too.
  ASSERT_EQ(devices_.front()->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
  // A GPU renderer would have made SDL re-create the window for OpenGL, dropping what its owner
  // had set on it (the host's frame hints).
  EXPECT_EQ(SDL_GetWindowFlags(window_) & SDL_WINDOW_OPENGL, 0u);
}

}  // namespace
}  // namespace devicetest
