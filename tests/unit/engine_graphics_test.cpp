// SPDX-License-Identifier: MIT
// Bringing the engine up on the software device and its frame cycle: result codes, the
// presentation parameters, standing states, clear colour, viewport, frame timing, wireframe,
// and every frame operation without a device.
#include <gtest/gtest.h>

#include <d3d9.h>
#include <d3dx9.h>

#include <chrono>
#include <string>
#include <vector>
#include <cstdint>
#include <thread>

#include "engine/engine.h"
#include "engine/frame_clock.h"
#include "platform/ntdll/timer_resolution.h"
#include "support/engine_fixture.h"
#include "soft/soft_device.h"

namespace {

using engine::Engine;
using enginetest::EngineTest;

using EngineGraphics = EngineTest;

// Opens the engine on a software Direct3D 9 device and checks each stage against both the engine's
// state and the device itself. A frame runs BeginFrame, EndFrame, PresentFrame; the first clears
// the buffers and the last hands over the picture and measures the frame time. Settings such as
// the viewport, the clear colour and the standing states are kept between frames, so tests change
// them first and then look at what later calls do with them. Read-backs of pixels, depth and the
// device's journal show what arrived, beyond the result codes.
TEST_F(EngineGraphics, OpensWithAWindowedPresentationAndTheDefaultFont) {
  // Calls OpenGraphics directly, because its result code 1 for success is part of what is checked.
  ASSERT_EQ(engine::OpenGraphics(Window()), 1);
  const engine::EngineState& state = Engine();
  // Fatal, since the lines below use the interfaces that exist only after a successful opening.
  ASSERT_NE(state.device, nullptr);
  const D3DPRESENT_PARAMETERS& params = state.presentParams;
  EXPECT_EQ(params.BackBufferCount, 1u);
  EXPECT_EQ(params.MultiSampleType, D3DMULTISAMPLE_NONE);
  EXPECT_EQ(params.MultiSampleQuality, 0u);
  EXPECT_EQ(params.SwapEffect, D3DSWAPEFFECT_DISCARD);
  EXPECT_EQ(params.hDeviceWindow, Window());
  EXPECT_EQ(params.Windowed, TRUE);
  EXPECT_EQ(params.EnableAutoDepthStencil, TRUE);
  EXPECT_EQ(params.AutoDepthStencilFormat, D3DFMT_D16);
  EXPECT_EQ(params.Flags, static_cast<DWORD>(D3DPRESENTFLAG_LOCKABLE_BACKBUFFER));
  EXPECT_EQ(params.FullScreen_RefreshRateInHz, 0u);
  EXPECT_EQ(params.PresentationInterval, static_cast<UINT>(D3DPRESENT_INTERVAL_DEFAULT));
  // The back buffer must have the format of the current display mode, so the expected value is
  // asked of the adapter rather than written down.
  D3DDISPLAYMODE mode{};
  state.direct3d->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &mode);
  EXPECT_EQ(params.BackBufferFormat, mode.Format);

  // Opening creates one font by itself, so index 0 is filled before a caller makes any. The size
  // check guards the indexing below.
  ASSERT_EQ(state.textFonts.size(), 1u);
  const engine::TextFont& text = state.textFonts[0];
  EXPECT_NE(text.font, nullptr);
  EXPECT_NE(text.sprite, nullptr);
  EXPECT_EQ(text.desc.Height, 16);
  EXPECT_EQ(text.desc.Width, 0u);
  EXPECT_EQ(text.desc.Weight, 600u);
  EXPECT_EQ(text.desc.MipLevels, 0u);
  EXPECT_EQ(text.desc.Italic, FALSE);
  EXPECT_EQ(text.desc.CharSet, DEFAULT_CHARSET);
  EXPECT_EQ(text.desc.OutputPrecision, OUT_TT_PRECIS);
  EXPECT_EQ(text.desc.Quality, DEFAULT_QUALITY);
  EXPECT_EQ(text.desc.PitchAndFamily, 0);
  EXPECT_EQ(text.desc.FaceName[0], '\0');
}

TEST_F(EngineGraphics, AsksForAOneMillisecondTimerWithinWhatTheSystemOffers) {
  ASSERT_TRUE(OpenEngine());
  ULONG coarsest = 0, finest = 0, current = 0;
  // The call returns an NTSTATUS, where negative values are errors. The resolutions come in units
  // of 100 ns, so a larger number is a coarser timer.
  ASSERT_GE(NtQueryTimerResolution(&coarsest, &finest, &current), 0);
  // 10000 units of 100 ns are 1 ms, held between the two limits. With limits of 156250 and 5000 it
  // stays 10000; with a finest of 12000 it would become 12000.
  const ULONG expected = 10000 > coarsest ? coarsest : (10000 < finest ? finest : 10000);
  EXPECT_EQ(Engine().timerResolution, expected);
  EXPECT_EQ(current, expected);
}

TEST_F(EngineGraphics, TakesTheScreenSizeFromTheFreshViewport) {
  ASSERT_TRUE(OpenEngine());
  const engine::Viewport& viewport = Engine().viewport;
  EXPECT_EQ(viewport.left, 0);
  EXPECT_EQ(viewport.top, 0);
  EXPECT_EQ(viewport.right, enginetest::kWindowWidth);
  EXPECT_EQ(viewport.bottom, enginetest::kWindowHeight);
  EXPECT_EQ(viewport.minZ, 0.0f);
  EXPECT_EQ(viewport.maxZ, 1.0f);
  // The rectangle is filled from the device, yet it does not count as set by a caller.
  // PresentFrame behaves differently in the two cases.
  EXPECT_EQ(Engine().viewportSet, 0);
  EXPECT_EQ(engine::ScreenWidth(), 1000);
  EXPECT_EQ(engine::ScreenHeight(), 504);
}

TEST_F(EngineGraphics, ASecondOpeningIsRefusedAndDropsNothing) {
  ASSERT_TRUE(OpenEngine());
  engine::InitEngine();
  engine::SetViewport(0, 0, 1000, 504);
  const engine::Handle camera = engine::CreateCamera();
  const engine::Handle light = engine::CreateLight(1);
  const engine::Handle cube = engine::CreateCube();
  // A value that opening does not produce: a fresh start would put 1/60 here, so finding 0.5
  // afterwards shows that the state was left alone.
  Engine().frameTime = 0.5f;
  IDirect3DDevice9* device = Device();

  // Result 6 is the refusal while a device already exists; the checks below show that the device,
  // the font and the entities outlive it.
  EXPECT_EQ(engine::OpenGraphics(Window()), 6);

  EXPECT_EQ(Device(), device);
  EXPECT_EQ(Engine().frameTime, 0.5f);
  EXPECT_EQ(Engine().textFonts.size(), 1u);
  EXPECT_EQ(engine::FindEntity(camera).kind, engine::kKindCamera);
  EXPECT_EQ(engine::FindEntity(light).kind, engine::kKindLight);
  EXPECT_EQ(engine::FindEntity(cube).kind, engine::kKindMesh);
  // The cube can still be used, not merely found.
  EXPECT_EQ(engine::SetEntityPosition(cube, 0.0f, 0.0f, 3.5f), 1);
}

// The standing states as the engine documents them. Most equal a fresh device's defaults, so
// each case first sets something else on the device and then has the engine set its own.
struct RenderStateValue {
  D3DRENDERSTATETYPE state;
  DWORD value;
};
// Both helpers below walk this table, so a state takes part in the tests only if it is listed
// here.
constexpr RenderStateValue kStandingRenderStates[] = {
    {D3DRS_ZENABLE, D3DZB_TRUE},
    {D3DRS_FILLMODE, D3DFILL_SOLID},
    {D3DRS_SHADEMODE, D3DSHADE_GOURAUD},
    {D3DRS_ZWRITEENABLE, TRUE},
    {D3DRS_ALPHATESTENABLE, FALSE},
    {D3DRS_LASTPIXEL, TRUE},
    {D3DRS_SRCBLEND, D3DBLEND_ONE},
    {D3DRS_CULLMODE, D3DCULL_NONE},
    {D3DRS_ZFUNC, D3DCMP_LESSEQUAL},
    {D3DRS_ALPHAREF, 0},
    {D3DRS_ALPHAFUNC, D3DCMP_ALWAYS},
    {D3DRS_DITHERENABLE, FALSE},
    {D3DRS_ALPHABLENDENABLE, FALSE},
    {D3DRS_FOGENABLE, FALSE},
    {D3DRS_FOGCOLOR, 0},
    {D3DRS_FOGTABLEMODE, D3DFOG_NONE},
    {D3DRS_FOGSTART, 0},  // the bits of 0.0f
    {D3DRS_FOGEND, 1},    // the plain value 1, not 1.0f: fog is off
    {D3DRS_FOGDENSITY, 1},
    {D3DRS_RANGEFOGENABLE, FALSE},
    {D3DRS_CLIPPING, TRUE},
    {D3DRS_LIGHTING, TRUE},
    {D3DRS_SPECULARENABLE, FALSE},
};
struct SamplerStateValue {
  D3DSAMPLERSTATETYPE state;
  DWORD value;
};
// These apply to each sampler in kStandingSamplers; ADDRESSW is not among them and stays as the
// device has it.
constexpr SamplerStateValue kStandingSamplerStates[] = {
    {D3DSAMP_MINFILTER, D3DTEXF_LINEAR},  {D3DSAMP_MAGFILTER, D3DTEXF_LINEAR},
    {D3DSAMP_MIPFILTER, D3DTEXF_LINEAR},  {D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP},
    {D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP},
};
constexpr DWORD kStandingSamplers[] = {0, 1};
// A value of every standing state's type that none of them stands at.
constexpr DWORD kElsewhere = 7;

DWORD SamplerState(IDirect3DDevice9* device, DWORD sampler, D3DSAMPLERSTATETYPE type) {
  // Preset to a value that no table entry has, so a read that fails to write shows up as a
  // mismatch.
  DWORD value = 0xDEADBEEF;
  device->GetSamplerState(sampler, type, &value);
  return value;
}

void ExpectStandingStates(IDirect3DDevice9* device) {
  for (const RenderStateValue& entry : kStandingRenderStates) {
    DWORD value = 0xDEADBEEF;
    // Reads from the device, not from a copy in the engine, so a state that was never sent is
    // noticed.
    device->GetRenderState(entry.state, &value);
    EXPECT_EQ(value, entry.value) << "render state " << entry.state;
  }
  for (DWORD sampler : kStandingSamplers) {
    for (const SamplerStateValue& entry : kStandingSamplerStates) {
      EXPECT_EQ(SamplerState(device, sampler, entry.state), entry.value)
          << "sampler " << sampler << " state " << entry.state;
    }
  }
}

// Moves each listed state away from its standing value, so that ApplyStandingStates has something
// to restore. A state that already had the right value would pass even if the engine skipped it.
void MoveEveryStandingState(IDirect3DDevice9* device) {
  for (const RenderStateValue& entry : kStandingRenderStates) {
    device->SetRenderState(entry.state, kElsewhere);
    DWORD value = 0;
    device->GetRenderState(entry.state, &value);
    // Proves that the device took the value. The check ends only this function, so the caller
    // needs ASSERT_NO_FATAL_FAILURE to stop as well.
    ASSERT_EQ(value, kElsewhere) << "render state " << entry.state;
  }
  for (DWORD sampler : kStandingSamplers) {
    for (const SamplerStateValue& entry : kStandingSamplerStates) {
      device->SetSamplerState(sampler, entry.state, kElsewhere);
      ASSERT_EQ(SamplerState(device, sampler, entry.state), kElsewhere);
    }
  }
}

TEST_F(EngineGraphics, TheDeviceHoldsTheStandingStatesOnceOpened) {
  ASSERT_TRUE(OpenEngine());
  ExpectStandingStates(Device());
}

TEST_F(EngineGraphics, ApplyingTheStandingStatesSetsEachOfThem) {
  ASSERT_TRUE(OpenEngine());
  // Must come before ApplyStandingStates; the comparison afterwards then depends on that call
  // alone.
  ASSERT_NO_FATAL_FAILURE(MoveEveryStandingState(Device()));
  engine::ApplyStandingStates();
  ExpectStandingStates(Device());
}

TEST_F(EngineGraphics, StatesOutsideTheStandingOnesKeepWhatTheDeviceHolds) {
  ASSERT_TRUE(OpenEngine());
  // D3DRS_DESTBLEND and D3DRS_AMBIENT in particular: never set by the engine.
  const RenderStateValue others[] = {{D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA},
                                     {D3DRS_AMBIENT, 0xFF102030},
                                     {D3DRS_STENCILENABLE, TRUE},
                                     {D3DRS_COLORVERTEX, FALSE}};
  for (const RenderStateValue& entry : others) Device()->SetRenderState(entry.state, entry.value);
  // Two near misses: an unlisted state on a standing sampler, and a listed state on sampler 2,
  // which is not a standing one. Setting too much in either direction would overwrite them.
  Device()->SetSamplerState(1, D3DSAMP_ADDRESSW, D3DTADDRESS_MIRROR);
  Device()->SetSamplerState(2, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
  engine::ApplyStandingStates();
  // Each value differs from the device's default, so a reset to defaults would be noticed as well
  // as an overwrite.
  for (const RenderStateValue& entry : others) {
    EXPECT_EQ(RenderState(entry.state), entry.value) << "render state " << entry.state;
  }
  EXPECT_EQ(SamplerState(Device(), 1, D3DSAMP_ADDRESSW), static_cast<DWORD>(D3DTADDRESS_MIRROR));
  EXPECT_EQ(SamplerState(Device(), 2, D3DSAMP_MINFILTER), static_cast<DWORD>(D3DTEXF_LINEAR));
}

TEST_F(EngineGraphics, AFreshEngineLeavesTheDevicesDefaultsElsewhere) {
  ASSERT_TRUE(OpenEngine());
  // Read straight after opening, with nothing set by the test, so a stray write during opening
  // would show here.
  EXPECT_EQ(RenderState(D3DRS_DESTBLEND), static_cast<DWORD>(D3DBLEND_ZERO));
  EXPECT_EQ(RenderState(D3DRS_AMBIENT), 0u);
  // Sampler 2 keeps the device's default point filtering.
  EXPECT_EQ(SamplerState(Device(), 2, D3DSAMP_MINFILTER), static_cast<DWORD>(D3DTEXF_POINT));
}

TEST_F(EngineGraphics, ClearColourIsOpaqueWithRedAndBlueSwapped) {
  // The stored form has alpha on top, then red, green and blue: 4, 0, 15 becomes FF 04 00 0F. The
  // second case sets a top byte of AB, which must be replaced by FF. No device is needed, since
  // the colour is only kept for the next clear.
  const struct {
    host::Color given;
    uint32_t stored;
  } cases[] = {
      {host::PackColor(4, 0, 15), 0xFF04000Fu},
      {host::PackColor(4, 0, 15) | 0xAB000000u, 0xFF04000Fu},
      {host::PackColor(255, 0, 0), 0xFFFF0000u},
      {host::PackColor(0, 0, 255), 0xFF0000FFu},
      {0xFFFFFFFFu, 0xFFFFFFFFu},
      {0, 0xFF000000u},
  };
  for (const auto& entry : cases) {
    // 0 is the ordinary result here, not a failure; the stored colour is what tells whether the
    // call worked.
    EXPECT_EQ(engine::SetClearColor(entry.given), 0);
    EXPECT_EQ(Engine().clearColor, entry.stored) << std::hex << entry.given;
  }
}

TEST_F(EngineGraphics, BeginFrameClearsColourAndDepthEverywhere) {
  ASSERT_TRUE(OpenEngine());
  engine::SetClearColor(host::PackColor(4, 0, 15));
  // Something else in the buffers first, so the clear has work to do.
  Device()->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF808080u, 0.25f, 0);
  // The clear belongs to BeginFrame, so an empty frame is enough and nothing has to be presented
  // before reading back.
  EXPECT_EQ(engine::BeginFrame(), 0);
  EXPECT_EQ(engine::EndFrame(), 0);

  const enginetest::BackBuffer buffer = enginetest::ReadBackBuffer(Device());
  ASSERT_EQ(buffer.width, 1000);
  ASSERT_EQ(buffer.height, 504);
  // Counts the wrong pixels and checks once, instead of reporting each of the 504000 pixels
  // separately.
  size_t wrong = 0;
  // The pixels read back carry no alpha, so the colour is compared without its FF byte.
  for (uint32_t pixel : buffer.pixels) wrong += pixel != 0x04000Fu;
  EXPECT_EQ(wrong, 0u);

  const soft::RenderTarget target = soft::TargetOf(Device());
  ASSERT_NE(target.depth, nullptr);
  size_t nearer = 0;
  for (int y = 0; y < target.height; ++y) {
    for (int x = 0; x < target.width; ++x)
      nearer += target.depth[y * target.depthPitch + x] != 0xFFFF;
  }
  EXPECT_EQ(nearer, 0u);
}

TEST_F(EngineGraphics, ViewportIsKeptRightAndBottomExclusive) {
  ASSERT_TRUE(OpenEngine());
  // Takes a position and a size but keeps edges: 10 + 100 = 110 and 20 + 50 = 70. The device gets
  // the size back as 100 by 50.
  EXPECT_EQ(engine::SetViewport(10, 20, 100, 50), 1);
  const engine::Viewport& viewport = Engine().viewport;
  EXPECT_EQ(viewport.left, 10);
  EXPECT_EQ(viewport.top, 20);
  EXPECT_EQ(viewport.right, 110);
  EXPECT_EQ(viewport.bottom, 70);
  EXPECT_EQ(viewport.minZ, 0.0f);
  EXPECT_EQ(viewport.maxZ, 1.0f);
  EXPECT_EQ(Engine().viewportSet, 1);
  D3DVIEWPORT9 device{};
  Device()->GetViewport(&device);
  EXPECT_EQ(device.X, 10u);
  EXPECT_EQ(device.Y, 20u);
  EXPECT_EQ(device.Width, 100u);
  EXPECT_EQ(device.Height, 50u);
  EXPECT_EQ(device.MinZ, 0.0f);
  EXPECT_EQ(device.MaxZ, 1.0f);
  // The screen size follows only when a camera or a recovery recomputes it.
  EXPECT_EQ(engine::ScreenWidth(), 1000);
  EXPECT_EQ(engine::ScreenHeight(), 504);
}

TEST_F(EngineGraphics, AViewportOutsideTheBackBufferIsRefused) {
  ASSERT_TRUE(OpenEngine());
  // The right edge would be 900 + 200 = 1100, beyond the buffer's 1000. The result is 0, but the
  // engine's rectangle has already taken the new edges.
  EXPECT_EQ(engine::SetViewport(900, 0, 200, 504), 0);
  // Edges beyond 32 bits are refused before anything is kept.
  EXPECT_EQ(engine::SetViewport(INT32_MAX, 0, 10, 10), 0);
  EXPECT_EQ(engine::SetViewport(0, INT32_MAX - 5, 10, 10), 0);
  // Still the 1100 from the first call, which shows that the two overflowing ones, such as
  // INT32_MAX + 10, left the rectangle alone.
  EXPECT_EQ(Engine().viewport.right, 1100);
}

// What PresentFrame handed to Present, as the device's journal records it.
std::vector<std::string> Presentations(IDirect3DDevice9* device, int frames) {
  // Recording is on only while these frames run, so the setup calls and later work stay out of the
  // journal.
  soft::EnableJournal(device, true);
  for (int i = 0; i < frames; ++i) {
    engine::BeginFrame();
    engine::EndFrame();
    engine::PresentFrame();
  }
  std::vector<std::string> presented;
  for (const std::string& entry : soft::JournalOf(device)) {
    // rfind with position 0 can match only at the start, so this keeps the entries that begin with
    // Present. Clears and other calls made in the same frames are dropped.
    if (entry.rfind("Present", 0) == 0) presented.push_back(entry);
  }
  soft::EnableJournal(device, false);
  return presented;
}

TEST_F(EngineGraphics, BeforeAnyViewportPresentPassesNoRectangles) {
  ASSERT_TRUE(OpenEngine());
  // One entry for each frame, so the comparison also catches a frame that was presented twice or
  // not at all.
  const std::vector<std::string> expected(2, "Present src=none dst=none");
  EXPECT_EQ(Presentations(Device(), 2), expected);
  EXPECT_EQ(Engine().lastPresentResult, D3D_OK);
}

TEST_F(EngineGraphics, AfterSetViewportEveryPresentUsesItsRectangle) {
  ASSERT_TRUE(OpenEngine());
  // One call is enough for all three frames below: the rectangle stays in force until another
  // SetViewport replaces it.
  ASSERT_EQ(engine::SetViewport(10, 20, 100, 50), 1);
  EXPECT_EQ(Presentations(Device(), 3),
            std::vector<std::string>(3, "Present src=10,20,110,70 dst=10,20,110,70"));
  // A viewport covering the whole buffer is still passed as a rectangle; there is no return to
  // presenting without one.
  ASSERT_EQ(engine::SetViewport(0, 0, 1000, 504), 1);
  EXPECT_EQ(Presentations(Device(), 1),
            std::vector<std::string>(1, "Present src=0,0,1000,504 dst=0,0,1000,504"));
  EXPECT_EQ(Engine().lastPresentResult, D3D_OK);
}

TEST_F(EngineGraphics, FrameTimeIsOneSixtiethUntilTheFirstPresentation) {
  ASSERT_TRUE(OpenEngine());
  EXPECT_EQ(Engine().frameTime, 0.016666668f);
  // The first presentation only gives the clock a starting point; the measured time appears with
  // the second.
  EmptyFrame();
  const uint64_t before = Engine().lastFrameClock;
  // Gives the next difference a known lower size: 16.7 ms are 167000 units, or 0.0167 seconds.
  std::this_thread::sleep_for(std::chrono::microseconds(16700));
  EmptyFrame();
  const uint64_t after = Engine().lastFrameClock;
  // Guards the subtraction below: the clocks are unsigned, so a smaller second value would wrap to
  // a huge number.
  ASSERT_GT(after, before);
  // The exact difference in 100 ns units, times the float nearest 1e-7.
  EXPECT_EQ(Engine().frameTime,
            static_cast<float>(static_cast<double>(after - before) * static_cast<double>(1e-7f)));
  EXPECT_GE(Engine().frameTime, 0.0160f);
  // The upper bound is generous because a busy machine may sleep far longer than asked.
  EXPECT_LT(Engine().frameTime, 5.0f);
}

TEST_F(EngineGraphics, WireframeOnlyForExactlyOne) {
  ASSERT_TRUE(OpenEngine());
  // The order matters: going from 1 to 0 and back to 1 shows that each call sets both states
  // afresh. 2 and -1 count as off, so the argument is not a plain truth value.
  const struct {
    int32_t on;
    DWORD lighting;
    DWORD fill;
  } cases[] = {
      {1, FALSE, D3DFILL_WIREFRAME}, {0, TRUE, D3DFILL_SOLID},  {1, FALSE, D3DFILL_WIREFRAME},
      {2, TRUE, D3DFILL_SOLID},      {-1, TRUE, D3DFILL_SOLID},
  };
  for (const auto& entry : cases) {
    EXPECT_EQ(engine::SetWireframe(entry.on), 0);
    // Lighting is switched off with the wireframe and comes back with solid fill, returning both
    // to their standing values.
    EXPECT_EQ(RenderState(D3DRS_LIGHTING), entry.lighting) << entry.on;
    EXPECT_EQ(RenderState(D3DRS_FILLMODE), entry.fill) << entry.on;
  }
}

TEST_F(EngineGraphics, EveryOperationIsHarmlessWithoutADevice) {
  // The engine has not been opened in this test, so each call must return its failure value
  // without touching a null device.
  EXPECT_EQ(engine::SetViewport(0, 0, 1000, 504), 0);
  EXPECT_EQ(Engine().viewportSet, 0);
  EXPECT_EQ(engine::SetWireframe(1), 0);
  EXPECT_EQ(engine::BeginFrame(), 0);
  EXPECT_EQ(engine::EndFrame(), 0);
  EXPECT_EQ(engine::PresentFrame(), 0);
  engine::ApplyStandingStates();
  EXPECT_EQ(engine::ScreenWidth(), 0);
  EXPECT_EQ(engine::ScreenHeight(), 0);
  // Creation gives handle 0 and adds nothing to the lists, so handle 1 in the calls below names no
  // entity.
  EXPECT_EQ(engine::CreateCamera(), 0u);
  EXPECT_EQ(engine::CreateLight(1), 0u);
  EXPECT_EQ(engine::CreateCube(), 0u);
  EXPECT_EQ(engine::RenderEntity(1), 0);
  EXPECT_EQ(engine::SetEntityPosition(1, 0, 0, 0), 0);
  EXPECT_EQ(engine::AddEntityTurn(1, 1, 1, 1), 0);
  EXPECT_EQ(engine::AttachTexture(1, 0), 0);
  EXPECT_EQ(engine::TextureFromImage(0), 0u);
  EXPECT_EQ(Engine().device, nullptr);
  EXPECT_TRUE(Engine().cameras.empty());
  EXPECT_TRUE(Engine().lights.empty());
  EXPECT_TRUE(Engine().meshes.empty());
  EXPECT_TRUE(Engine().textures.empty());
  // The frame time stays 0 until the engine is opened; the 1/60 start value comes from opening.
  EXPECT_EQ(Engine().frameTime, 0.0f);
}

}  // namespace
