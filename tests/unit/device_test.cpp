// SPDX-License-Identifier: MIT
// The software Direct3D 9 device through its published interface: the adapter, device creation
// with the engine's parameters, Clear read back through the back buffer, the viewport, states,
// transforms, lights, scenes, reference counts and the error paths.
#include <gtest/gtest.h>

#include <d3d9.h>

#include <cmath>
#include <cstring>
#include <string>

#include "support/device_fixture.h"
#include "soft/soft_device.h"

namespace devicetest {
namespace {

// Red, green and blue all differ, so a read-back that swapped channels would not compare equal.
// The alpha is full because the tests compare all 32 bits.
constexpr D3DCOLOR kClearColour = 0xFF04000F;

// ---- Direct3D object and adapter ----

TEST(Direct3DCreate, AcceptsOnlyThisSdkVersion) {
  struct Case {
    UINT version;
    bool created;
  };
  // The SDK version is 32. The second value is the same 32 with the top bit set, the mark of a
  // debug build, and it is accepted as well.
  for (const Case& c :
       {Case{D3D_SDK_VERSION, true}, Case{0x80000020u, true}, Case{31, false}, Case{0, false}}) {
    IDirect3D9* direct3d = Direct3DCreate9(c.version);
    EXPECT_EQ(direct3d != nullptr, c.created) << std::hex << c.version;
    if (direct3d != nullptr) {
      // A count of 0 after one release shows that a new object starts with exactly one reference.
      EXPECT_EQ(direct3d->Release(), 0u);
    }
  }
}

using AdapterTest = DeviceTest;

// The adapter's mode is compared with what SDL reports for the first display, so the test holds on
// any desktop size.
TEST_F(AdapterTest, DisplayModeIsTheDesktopInTheDisplayFormat) {
  EXPECT_EQ(direct3d_->GetAdapterCount(), 1u);
  D3DDISPLAYMODE mode{};
  ASSERT_EQ(direct3d_->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &mode), D3D_OK);
  SDL_DisplayMode desktop{};
  ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &desktop), 0);
  EXPECT_EQ(mode.Format, D3DFMT_X8R8G8B8);
  EXPECT_EQ(mode.Width, static_cast<UINT>(desktop.w));
  EXPECT_EQ(mode.Height, static_cast<UINT>(desktop.h));
  // SDL gives 0 for a refresh rate it does not know, so the value cannot simply be compared with
  // SDL's; it just has to be positive.
  EXPECT_GT(mode.RefreshRate, 0u);
  // With one adapter, index 0 is the sole valid one and 1 is already out of range.
  EXPECT_EQ(direct3d_->GetAdapterDisplayMode(1, &mode), D3DERR_INVALIDCALL);
  EXPECT_EQ(direct3d_->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, nullptr), D3DERR_INVALIDCALL);

  const UINT modes = direct3d_->GetAdapterModeCount(D3DADAPTER_DEFAULT, D3DFMT_X8R8G8B8);
  ASSERT_GE(modes, 1u);
  D3DDISPLAYMODE listed{};
  EXPECT_EQ(direct3d_->EnumAdapterModes(D3DADAPTER_DEFAULT, D3DFMT_X8R8G8B8, 0, &listed), D3D_OK);
  EXPECT_EQ(listed.Format, D3DFMT_X8R8G8B8);
  // Mode indices run from 0 to the count less one, so the count itself is the first that must
  // fail.
  EXPECT_EQ(direct3d_->EnumAdapterModes(D3DADAPTER_DEFAULT, D3DFMT_X8R8G8B8, modes, &listed),
            D3DERR_INVALIDCALL);
  EXPECT_EQ(direct3d_->GetAdapterModeCount(D3DADAPTER_DEFAULT, D3DFMT_R5G6B5), 0u);
}

TEST_F(AdapterTest, CheckDeviceTypeAnswersForTheDisplayFormatOnly) {
  struct Case {
    UINT adapter;
    D3DDEVTYPE type;
    D3DFORMAT display;
    D3DFORMAT backBuffer;
    HRESULT expected;
  };
  // Two kinds of refusal are told apart: a combination the adapter does not offer gives
  // D3DERR_NOTAVAILABLE, while an adapter that does not exist makes the call itself invalid. The
  // third row has matching formats and still fails, because the display format is not X8R8G8B8.
  const Case cases[] = {
      {D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, D3D_OK},
      {D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DFMT_R5G6B5, D3DERR_NOTAVAILABLE},
      {D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, D3DFMT_R5G6B5, D3DFMT_R5G6B5, D3DERR_NOTAVAILABLE},
      {D3DADAPTER_DEFAULT, D3DDEVTYPE_REF, D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, D3DERR_NOTAVAILABLE},
      {1, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, D3DERR_INVALIDCALL},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(direct3d_->CheckDeviceType(c.adapter, c.type, c.display, c.backBuffer, TRUE),
              c.expected)
        << c.display << " " << c.backBuffer << " type " << c.type;
  }
  EXPECT_EQ(direct3d_->CheckDeviceType(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8,
                                       D3DFMT_X8R8G8B8, FALSE),
            D3DERR_NOTAVAILABLE);  // no full-screen modes, as CreateDevice says too
}

TEST_F(AdapterTest, CheckDeviceFormatKnowsWhatThePipelineSupports) {
  struct Case {
    DWORD usage;
    D3DRESOURCETYPE type;
    D3DFORMAT format;
    HRESULT expected;
  };
  // D3DOK_NOAUTOGEN is a success code: the texture can be created, but its lower levels will not
  // be generated. The render-target rows show that the usage is judged together with the resource
  // type, as a surface may be a target and a texture may not.
  const Case cases[] = {
      {D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, D3DFMT_D16, D3D_OK},
      {D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, D3DFMT_D24S8, D3DERR_NOTAVAILABLE},
      {0, D3DRTYPE_TEXTURE, D3DFMT_A8R8G8B8, D3D_OK},
      {0, D3DRTYPE_TEXTURE, D3DFMT_X8R8G8B8, D3D_OK},
      {D3DUSAGE_DYNAMIC, D3DRTYPE_TEXTURE, D3DFMT_A8R8G8B8, D3D_OK},
      {0, D3DRTYPE_TEXTURE, D3DFMT_R8G8B8, D3DERR_NOTAVAILABLE},
      {0, D3DRTYPE_TEXTURE, D3DFMT_DXT1, D3DERR_NOTAVAILABLE},
      {D3DUSAGE_RENDERTARGET, D3DRTYPE_TEXTURE, D3DFMT_A8R8G8B8, D3DERR_NOTAVAILABLE},
      {D3DUSAGE_AUTOGENMIPMAP, D3DRTYPE_TEXTURE, D3DFMT_A8R8G8B8, D3DOK_NOAUTOGEN},
      {0, D3DRTYPE_SURFACE, D3DFMT_A8R8G8B8, D3D_OK},
      {D3DUSAGE_RENDERTARGET, D3DRTYPE_SURFACE, D3DFMT_X8R8G8B8, D3D_OK},
      {0, D3DRTYPE_INDEXBUFFER, D3DFMT_INDEX16, D3D_OK},
      {0, D3DRTYPE_CUBETEXTURE, D3DFMT_A8R8G8B8, D3DERR_NOTAVAILABLE},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(direct3d_->CheckDeviceFormat(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8,
                                           c.usage, c.type, c.format),
              c.expected)
        << "format " << c.format << " usage " << c.usage << " type " << c.type;
  }
  // The same depth request succeeds in the first row of the table; here the display format alone
  // has changed, so that is what is refused.
  EXPECT_EQ(direct3d_->CheckDeviceFormat(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, D3DFMT_R5G6B5,
                                         D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, D3DFMT_D16),
            D3DERR_NOTAVAILABLE);
}

// Checks the few capabilities that promise hardware transform and lighting, eight lights, large
// enough textures and linear magnification. Sizes are lower bounds, so a larger limit does not
// break the test.
TEST_F(AdapterTest, CapsDescribeAHardwareTransformAndLightingDevice) {
  D3DCAPS9 caps{};
  ASSERT_EQ(direct3d_->GetDeviceCaps(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, &caps), D3D_OK);
  EXPECT_EQ(caps.DeviceType, D3DDEVTYPE_HAL);
  EXPECT_NE(caps.VertexProcessingCaps, 0u);
  EXPECT_NE(caps.DevCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT, 0u);
  EXPECT_EQ(caps.MaxActiveLights, 8u);
  EXPECT_GE(caps.MaxTextureWidth, 1024u);
  // Comparing the masked value with the flag itself asks for all of its bits, where a test against
  // 0 would accept a single one.
  EXPECT_EQ(caps.SrcBlendCaps & D3DPBLENDCAPS_BOTHINVSRCALPHA, D3DPBLENDCAPS_BOTHINVSRCALPHA);
  EXPECT_NE(caps.TextureFilterCaps & D3DPTFILTERCAPS_MAGFLINEAR, 0u);
  // The reference device is refused here with the same code as in CheckDeviceType, so the queries
  // agree with each other.
  EXPECT_EQ(direct3d_->GetDeviceCaps(D3DADAPTER_DEFAULT, D3DDEVTYPE_REF, &caps),
            D3DERR_NOTAVAILABLE);
  EXPECT_EQ(direct3d_->GetDeviceCaps(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, nullptr),
            D3DERR_INVALIDCALL);
}

// ---- Device creation ----

using CreateTest = DeviceTest;

// The presentation parameters are both input and output: CreateDevice fills in the size and format
// it chose, and the test then checks that the back buffer, the first viewport and the pipeline's
// target all agree with them.
TEST_F(CreateTest, ClientAreaSizeAndDisplayFormatAreWrittenBack) {
  D3DPRESENT_PARAMETERS parameters = EngineParameters(window_);
  // An unknown format asks the device to take the display's own, which is expected back as
  // X8R8G8B8.
  parameters.BackBufferFormat = D3DFMT_UNKNOWN;
  IDirect3DDevice9* device = CreateDevice(parameters);
  ASSERT_NE(device, nullptr);
  EXPECT_EQ(parameters.BackBufferWidth, static_cast<UINT>(kWindowWidth));
  EXPECT_EQ(parameters.BackBufferHeight, static_cast<UINT>(kWindowHeight));
  EXPECT_EQ(parameters.BackBufferFormat, D3DFMT_X8R8G8B8);

  IDirect3DSurface9* backBuffer = nullptr;
  ASSERT_EQ(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &backBuffer), D3D_OK);
  D3DSURFACE_DESC desc{};
  ASSERT_EQ(backBuffer->GetDesc(&desc), D3D_OK);
  EXPECT_EQ(desc.Format, D3DFMT_X8R8G8B8);
  EXPECT_EQ(desc.Pool, D3DPOOL_DEFAULT);
  EXPECT_EQ(desc.Usage, static_cast<DWORD>(D3DUSAGE_RENDERTARGET));
  // The size is spelled out here as 1000 x 504, the numbers that many later tests use for their
  // pixel positions.
  EXPECT_EQ(desc.Width, 1000u);
  EXPECT_EQ(desc.Height, 504u);
  backBuffer->Release();

  // A new device starts with a viewport over the whole back buffer and the full depth range, so a
  // clear works before any viewport is set.
  D3DVIEWPORT9 viewport{};
  ASSERT_EQ(device->GetViewport(&viewport), D3D_OK);
  EXPECT_EQ(viewport.X, 0u);
  EXPECT_EQ(viewport.Y, 0u);
  EXPECT_EQ(viewport.Width, 1000u);
  EXPECT_EQ(viewport.Height, 504u);
  EXPECT_EQ(viewport.MinZ, 0.0f);
  EXPECT_EQ(viewport.MaxZ, 1.0f);

  const soft::RenderTarget target = soft::TargetOf(device);
  EXPECT_EQ(target.width, 1000);
  EXPECT_EQ(target.height, 504);
  EXPECT_NE(target.depth, nullptr);
}

// A size given by the caller overrides the window's client area, and leaving out the depth buffer
// changes both the initial depth state and which clears are allowed.
TEST_F(CreateTest, ExplicitSizeAndNoDepthBuffer) {
  D3DPRESENT_PARAMETERS parameters = EngineParameters(window_);
  parameters.BackBufferWidth = 320;
  parameters.BackBufferHeight = 200;
  parameters.EnableAutoDepthStencil = FALSE;
  IDirect3DDevice9* device = CreateDevice(parameters, D3DCREATE_SOFTWARE_VERTEXPROCESSING);
  ASSERT_NE(device, nullptr);
  const soft::RenderTarget target = soft::TargetOf(device);
  EXPECT_EQ(target.width, 320);
  EXPECT_EQ(target.height, 200);
  EXPECT_EQ(target.depth, nullptr);
  // Starts at 1 so that the expected 0 must have been written by the call.
  DWORD zEnable = 1;
  ASSERT_EQ(device->GetRenderState(D3DRS_ZENABLE, &zEnable), D3D_OK);
  // The initial value of this state depends on the device having a depth buffer, and here there is
  // none.
  EXPECT_EQ(zEnable, static_cast<DWORD>(D3DZB_FALSE));
  // Without a depth buffer, a request to clear it is an error and not a silent no-op.
  EXPECT_EQ(device->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0), D3DERR_INVALIDCALL);
}

// Each case starts from parameters that work and breaks them in one respect, so the result can be
// traced to that change.
TEST_F(CreateTest, RefusesWhatItCannotDo) {
  struct Case {
    const char* what;
    // The lambdas capture nothing, so they convert to this plain function pointer, and their auto
    // parameters take their types from it.
    void (*change)(D3DPRESENT_PARAMETERS&, DWORD&, D3DDEVTYPE&);
    HRESULT expected;
  };
  const Case cases[] = {
      {"reference device", [](auto&, auto&, D3DDEVTYPE& t) { t = D3DDEVTYPE_REF; },
       D3DERR_NOTAVAILABLE},
      {"no vertex processing", [](auto&, DWORD& f, auto&) { f = 0; }, D3DERR_INVALIDCALL},
      {"two vertex processings",
       [](auto&, DWORD& f, auto&) {
         // Exactly one kind of vertex processing must be chosen, so both flags together are as
         // wrong as none.
         f = D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_SOFTWARE_VERTEXPROCESSING;
       },
       D3DERR_INVALIDCALL},
      {"pure software",
       [](auto&, DWORD& f, auto&) {
         // A pure device goes with hardware vertex processing and cannot be combined with the
         // software kind.
         f = D3DCREATE_SOFTWARE_VERTEXPROCESSING | D3DCREATE_PUREDEVICE;
       },
       D3DERR_INVALIDCALL},
      {"full screen", [](D3DPRESENT_PARAMETERS& p, auto&, auto&) { p.Windowed = FALSE; },
       D3DERR_NOTAVAILABLE},
      {"multisampling",
       [](D3DPRESENT_PARAMETERS& p, auto&, auto&) { p.MultiSampleType = D3DMULTISAMPLE_4_SAMPLES; },
       D3DERR_INVALIDCALL},
      {"24-bit depth",
       [](D3DPRESENT_PARAMETERS& p, auto&, auto&) { p.AutoDepthStencilFormat = D3DFMT_D24S8; },
       D3DERR_INVALIDCALL},
      {"two back buffers", [](D3DPRESENT_PARAMETERS& p, auto&, auto&) { p.BackBufferCount = 2; },
       D3DERR_INVALIDCALL},
      {"16-bit back buffer",
       [](D3DPRESENT_PARAMETERS& p, auto&, auto&) { p.BackBufferFormat = D3DFMT_R5G6B5; },
       D3DERR_INVALIDCALL},
      {"interval two",
       [](D3DPRESENT_PARAMETERS& p, auto&, auto&) {
         p.PresentationInterval = D3DPRESENT_INTERVAL_TWO;
       },
       D3DERR_INVALIDCALL},
      {"no window", [](D3DPRESENT_PARAMETERS& p, auto&, auto&) { p.hDeviceWindow = nullptr; },
       D3DERR_INVALIDCALL},
      {"huge back buffer",
       [](D3DPRESENT_PARAMETERS& p, auto&, auto&) { p.BackBufferWidth = 100000; },
       D3DERR_INVALIDCALL},
  };
  for (const Case& c : cases) {
    D3DPRESENT_PARAMETERS parameters = EngineParameters(window_);
    DWORD flags = D3DCREATE_HARDWARE_VERTEXPROCESSING;
    D3DDEVTYPE type = D3DDEVTYPE_HAL;
    c.change(parameters, flags, type);
    // Read after the change has been applied, so that in the no-window case the focus window is
    // null as well. Otherwise it would stand in for the missing device window and the creation
    // would succeed.
    HWND focus = parameters.hDeviceWindow;
    // A non-null value that is never dereferenced; the check for null below then proves that each
    // refusal clears the output.
    IDirect3DDevice9* device = reinterpret_cast<IDirect3DDevice9*>(&parameters);
    EXPECT_EQ(direct3d_->CreateDevice(D3DADAPTER_DEFAULT, type, focus, flags, &parameters, &device),
              c.expected)
        << c.what;
    EXPECT_EQ(device, nullptr) << c.what;
  }
  IDirect3DDevice9* device = nullptr;
  // The two calls from here on leave out the parameters and then the output pointer, with
  // everything else valid.
  EXPECT_EQ(direct3d_->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, AsHwnd(window_),
                                    D3DCREATE_HARDWARE_VERTEXPROCESSING, nullptr, &device),
            D3DERR_INVALIDCALL);
  D3DPRESENT_PARAMETERS parameters = EngineParameters(window_);
  EXPECT_EQ(direct3d_->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, AsHwnd(window_),
                                    D3DCREATE_HARDWARE_VERTEXPROCESSING, &parameters, nullptr),
            D3DERR_INVALIDCALL);
}

TEST_F(CreateTest, FocusWindowStandsInForAMissingDeviceWindow) {
  D3DPRESENT_PARAMETERS parameters = EngineParameters(window_);
  parameters.hDeviceWindow = nullptr;
  ASSERT_NE(CreateDevice(parameters), nullptr);  // the fixture passes the window as focus
  // The device was given no window of its own, so getting the client width back shows that the
  // focus window was measured instead.
  EXPECT_EQ(parameters.BackBufferWidth, static_cast<UINT>(kWindowWidth));
}

// ---- Clear ----

using ClearTest = DeviceTest;

// Clears colour and depth together, then depth alone, reading colour through the public interface
// and depth straight from the device's memory.
TEST_F(ClearTest, ColourAndDepthFillTheWholeTarget) {
  IDirect3DDevice9* device = CreateEngineDevice();
  ASSERT_NE(device, nullptr);
  ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kClearColour, 1.0f, 0),
            D3D_OK);
  const Pixels pixels = ReadBackBuffer(device);
  ASSERT_EQ(pixels.width, 1000);
  ASSERT_EQ(pixels.height, 504);
  // ASSERT stops at the first wrong pixel, where EXPECT could report up to 504000 of them.
  for (uint32_t value : pixels.pixels) ASSERT_EQ(value, kClearColour);

  const soft::RenderTarget target = soft::TargetOf(device);
  ASSERT_NE(target.depth, nullptr);
  EXPECT_EQ(target.depth[0], 0xFFFF);
  // The pitch counts 16-bit entries, not bytes, since it is used directly as an index. This is the
  // last pixel of the last row, and a depth of 1 is stored there as 65535.
  EXPECT_EQ(target.depth[503 * target.depthPitch + 999], 0xFFFF);
  ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 0.5f, 0), D3D_OK);
  // Half depth is 0.5 * 65535 = 32767.5, which is stored rounded up to 32768. The target was
  // fetched before this clear, so its pointer has to stay valid and show the new contents.
  EXPECT_EQ(target.depth[250 * target.depthPitch + 500], 32768);
  EXPECT_EQ(ReadBackBuffer(device).At(500, 250), kClearColour);  // colour untouched
}

TEST_F(ClearTest, OnlyTheViewportIsCleared) {
  IDirect3DDevice9* device = CreateEngineDevice();
  ASSERT_NE(device, nullptr);
  // This clear runs under the initial full viewport, so every pixel has a known colour before the
  // viewport shrinks.
  ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0), D3D_OK);
  // Starting at 10, 20 with a size of 100 x 50, the viewport covers columns 10 to 109 and rows 20
  // to 69. The checks take its first and last pixel and neighbours just outside each of the four
  // edges.
  const D3DVIEWPORT9 viewport{10, 20, 100, 50, 0.0f, 1.0f};
  ASSERT_EQ(device->SetViewport(&viewport), D3D_OK);
  ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFFFFFFFF, 1.0f, 0), D3D_OK);
  const Pixels pixels = ReadBackBuffer(device);
  EXPECT_EQ(pixels.At(10, 20), 0xFFFFFFFFu);
  EXPECT_EQ(pixels.At(109, 69), 0xFFFFFFFFu);
  EXPECT_EQ(pixels.At(9, 20), 0xFF000000u);
  EXPECT_EQ(pixels.At(110, 69), 0xFF000000u);
  EXPECT_EQ(pixels.At(109, 70), 0xFF000000u);
  EXPECT_EQ(pixels.At(10, 19), 0xFF000000u);
}

TEST_F(ClearTest, RectanglesAreCutToTheViewport) {
  IDirect3DDevice9* device = CreateEngineDevice();
  ASSERT_NE(device, nullptr);
  ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0), D3D_OK);
  const D3DVIEWPORT9 viewport{100, 100, 200, 200, 0.0f, 1.0f};
  ASSERT_EQ(device->SetViewport(&viewport), D3D_OK);
  // Each rectangle is left, top, right, bottom with the far edges exclusive, and the viewport
  // covers 100 to 299 both ways. The first is cut to 100 to 149 and the second to 250 to 299. The
  // third has nothing left, and the call still succeeds.
  const D3DRECT rects[] = {{0, 0, 150, 150}, {250, 250, 2000, 2000}, {400, 0, 500, 50}};
  ASSERT_EQ(device->Clear(3, rects, D3DCLEAR_TARGET, 0xFF00FF00, 1.0f, 0), D3D_OK);
  const Pixels pixels = ReadBackBuffer(device);
  EXPECT_EQ(pixels.At(100, 100), 0xFF00FF00u);
  EXPECT_EQ(pixels.At(149, 149), 0xFF00FF00u);
  EXPECT_EQ(pixels.At(150, 150), 0xFF000000u);
  EXPECT_EQ(pixels.At(99, 99), 0xFF000000u);
  EXPECT_EQ(pixels.At(250, 250), 0xFF00FF00u);
  EXPECT_EQ(pixels.At(299, 299), 0xFF00FF00u);
  EXPECT_EQ(pixels.At(300, 299), 0xFF000000u);
  EXPECT_EQ(pixels.At(450, 25), 0xFF000000u);  // outside the viewport altogether
}

TEST_F(ClearTest, RefusesInvalidRequests) {
  IDirect3DDevice9* device = CreateEngineDevice();
  ASSERT_NE(device, nullptr);
  const D3DRECT rect{0, 0, 1, 1};
  // With no flags there is nothing to clear, which is refused.
  EXPECT_EQ(device->Clear(0, nullptr, 0, 0, 1.0f, 0), D3DERR_INVALIDCALL);
  // The depth format is 16 bits of depth with no stencil part, so a stencil clear cannot be
  // carried out.
  EXPECT_EQ(device->Clear(0, nullptr, D3DCLEAR_STENCIL, 0, 1.0f, 0), D3DERR_INVALIDCALL);
  // The count and the array must agree: a count without an array fails, and so does an array with
  // a count of 0 on the next line.
  EXPECT_EQ(device->Clear(1, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0), D3DERR_INVALIDCALL);
  EXPECT_EQ(device->Clear(0, &rect, D3DCLEAR_TARGET, 0, 1.0f, 0), D3DERR_INVALIDCALL);
  EXPECT_EQ(device->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.5f, 0), D3DERR_INVALIDCALL);
  // NaN is neither below 0 nor above 1, so a range check that just looks for those two cases would
  // let it through.
  EXPECT_EQ(device->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, std::nanf(""), 0), D3DERR_INVALIDCALL);
}

// ---- Viewport ----

using ViewportTest = DeviceTest;

TEST_F(ViewportTest, MustLieInsideTheRenderTarget) {
  IDirect3DDevice9* device = CreateEngineDevice();
  ASSERT_NE(device, nullptr);
  struct Case {
    D3DVIEWPORT9 viewport;
    HRESULT expected;
  };
  // Equal near and far depths are allowed, as the third case shows, but an empty width is not. In
  // the wrapping case 0xFFFFFFF0 + 0x20 is 0x10 in 32 bits, so adding first and then comparing
  // with the width would wrongly accept it.
  const Case cases[] = {
      {{0, 0, 1000, 504, 0.0f, 1.0f}, D3D_OK},
      {{10, 20, 100, 50, 0.0f, 1.0f}, D3D_OK},
      {{999, 503, 1, 1, 0.5f, 0.5f}, D3D_OK},
      {{1, 0, 1000, 504, 0.0f, 1.0f}, D3DERR_INVALIDCALL},
      {{0, 1, 1000, 504, 0.0f, 1.0f}, D3DERR_INVALIDCALL},
      {{0, 0, 1001, 10, 0.0f, 1.0f}, D3DERR_INVALIDCALL},
      {{0xFFFFFFF0u, 0, 0x20, 10, 0.0f, 1.0f}, D3DERR_INVALIDCALL},  // wraps around
      {{0, 0, 0, 10, 0.0f, 1.0f}, D3DERR_INVALIDCALL},
      {{0, 0, 10, 10, -0.1f, 1.0f}, D3DERR_INVALIDCALL},
      {{0, 0, 10, 10, 0.0f, 1.5f}, D3DERR_INVALIDCALL},
  };
  // Set before every case, and unlike all of them, so that a refused viewport can be seen to leave
  // the previous one in force.
  const D3DVIEWPORT9 kept{3, 4, 5, 6, 0.0f, 1.0f};
  for (const Case& c : cases) {
    ASSERT_EQ(device->SetViewport(&kept), D3D_OK);
    EXPECT_EQ(device->SetViewport(&c.viewport), c.expected)
        << c.viewport.X << "," << c.viewport.Y << " " << c.viewport.Width << "x"
        << c.viewport.Height;
    D3DVIEWPORT9 now{};
    ASSERT_EQ(device->GetViewport(&now), D3D_OK);
    // After a success the new viewport must be read back, after a refusal the one kept from
    // before.
    const D3DVIEWPORT9& expected = c.expected == D3D_OK ? c.viewport : kept;
    EXPECT_EQ(now.X, expected.X);
    EXPECT_EQ(now.Width, expected.Width);
    EXPECT_EQ(now.MinZ, expected.MinZ);
  }
  EXPECT_EQ(device->SetViewport(nullptr), D3DERR_INVALIDCALL);
  EXPECT_EQ(device->GetViewport(nullptr), D3DERR_INVALIDCALL);
}

// ---- States, transforms, lights ----

using StateTest = DeviceTest;

// Sets each kind of state and reads it back, and for render and sampler states also looks into the
// structure that the pipeline works from.
TEST_F(StateTest, RenderSamplerAndStageStatesHoldWhatWasSet) {
  IDirect3DDevice9* device = CreateEngineDevice();
  ASSERT_NE(device, nullptr);
  DWORD value = 0;
  ASSERT_EQ(device->SetRenderState(D3DRS_FILLMODE, D3DFILL_WIREFRAME), D3D_OK);
  ASSERT_EQ(device->GetRenderState(D3DRS_FILLMODE, &value), D3D_OK);
  EXPECT_EQ(value, static_cast<DWORD>(D3DFILL_WIREFRAME));
  // The pipeline's table is indexed with the enumerator's own value, so there is no translation
  // between the public numbers and the stored ones.
  EXPECT_EQ(soft::StateOf(device)->renderStates[D3DRS_FILLMODE],
            static_cast<DWORD>(D3DFILL_WIREFRAME));
  // This state is number 209, the highest one defined, so it also checks that the table reaches
  // that far.
  ASSERT_EQ(device->SetRenderState(D3DRS_BLENDOPALPHA, D3DBLENDOP_MAX), D3D_OK);
  ASSERT_EQ(device->GetRenderState(D3DRS_BLENDOPALPHA, &value), D3D_OK);
  EXPECT_EQ(value, static_cast<DWORD>(D3DBLENDOP_MAX));

  // Sampler 1 is used so that the lookup below also proves the first index is the sampler and the
  // second the state.
  ASSERT_EQ(device->SetSamplerState(1, D3DSAMP_MINFILTER, D3DTEXF_POINT), D3D_OK);
  ASSERT_EQ(device->GetSamplerState(1, D3DSAMP_MINFILTER, &value), D3D_OK);
  EXPECT_EQ(value, static_cast<DWORD>(D3DTEXF_POINT));
  EXPECT_EQ(soft::StateOf(device)->samplerStates[1][D3DSAMP_MINFILTER],
            static_cast<DWORD>(D3DTEXF_POINT));

  // The per-stage constant is state 32, the last one; 33 is refused in the next test.
  ASSERT_EQ(device->SetTextureStageState(0, D3DTSS_CONSTANT, 0x12345678), D3D_OK);
  ASSERT_EQ(device->GetTextureStageState(0, D3DTSS_CONSTANT, &value), D3D_OK);
  EXPECT_EQ(value, 0x12345678u);

  ASSERT_EQ(device->SetFVF(D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1), D3D_OK);
  ASSERT_EQ(device->GetFVF(&value), D3D_OK);
  EXPECT_EQ(value, static_cast<DWORD>(D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1));
}

// Each number is the first beyond its range: render states stop below 256, samplers at 15, sampler
// states at 13, texture stages at 7 and stage states at 32. A number let through would index past
// the end of a table.
TEST_F(StateTest, RefusesUnknownStatesAndMissingPointers) {
  IDirect3DDevice9* device = CreateEngineDevice();
  ASSERT_NE(device, nullptr);
  DWORD value = 0;
  EXPECT_EQ(device->SetRenderState(static_cast<D3DRENDERSTATETYPE>(256), 1), D3DERR_INVALIDCALL);
  EXPECT_EQ(device->GetRenderState(D3DRS_ZENABLE, nullptr), D3DERR_INVALIDCALL);
  EXPECT_EQ(device->SetSamplerState(16, D3DSAMP_MINFILTER, 1), D3DERR_INVALIDCALL);
  EXPECT_EQ(device->SetSamplerState(0, static_cast<D3DSAMPLERSTATETYPE>(14), 1),
            D3DERR_INVALIDCALL);
  EXPECT_EQ(device->GetSamplerState(0, D3DSAMP_MINFILTER, nullptr), D3DERR_INVALIDCALL);
  EXPECT_EQ(device->SetTextureStageState(8, D3DTSS_COLOROP, 1), D3DERR_INVALIDCALL);
  EXPECT_EQ(device->GetTextureStageState(0, static_cast<D3DTEXTURESTAGESTATETYPE>(33), &value),
            D3DERR_INVALIDCALL);
  EXPECT_EQ(device->GetFVF(nullptr), D3DERR_INVALIDCALL);
}

// Fills the matrix with consecutive numbers row by row, so that a single element reveals both the
// matrix and the position it came from: _11 is base, _43 is base + 14 and _44 is base + 15.
D3DMATRIX Numbered(float base) {
  D3DMATRIX m{};
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) m.m[r][c] = base + static_cast<float>(r * 4 + c);
  return m;
}

TEST_F(StateTest, TransformsHoldWhatWasSetAndStartAsIdentity) {
  IDirect3DDevice9* device = CreateEngineDevice();
  ASSERT_NE(device, nullptr);
  struct Case {
    D3DTRANSFORMSTATETYPE state;
    float base;
  };
  // The bases are 100 apart while a matrix spans just 16 numbers, so no two matrices share a
  // value. The list covers both ends of the texture transforms and of the 256 world matrices.
  const Case cases[] = {{D3DTS_WORLD, 100},           {D3DTS_VIEW, 200},
                        {D3DTS_PROJECTION, 300},      {D3DTS_TEXTURE0, 400},
                        {D3DTS_TEXTURE7, 500},        {D3DTS_WORLD1, 600},
                        {D3DTS_WORLDMATRIX(255), 700}};
  for (const Case& c : cases) {
    D3DMATRIX before{};
    // The identity check is also a check for overlap: if two states shared storage, the later one
    // would already hold the numbers set for the earlier one.
    ASSERT_EQ(device->GetTransform(c.state, &before), D3D_OK);
    for (int r = 0; r < 4; ++r)
      for (int col = 0; col < 4; ++col) EXPECT_EQ(before.m[r][col], r == col ? 1.0f : 0.0f);
    const D3DMATRIX m = Numbered(c.base);
    ASSERT_EQ(device->SetTransform(c.state, &m), D3D_OK);
    D3DMATRIX after{};
    ASSERT_EQ(device->GetTransform(c.state, &after), D3D_OK);
    // Row 4, column 3 lies off the diagonal, so its value would differ if the matrix had been
    // transposed on the way.
    EXPECT_EQ(after._43, c.base + 14) << c.state;
  }
  const soft::DeviceState* state = soft::StateOf(device);
  EXPECT_EQ(state->world._11, 100.0f);
  EXPECT_EQ(state->view._11, 200.0f);
  // The last element of the matrix with base 300 is 300 + 15.
  EXPECT_EQ(state->projection._44, 315.0f);

  D3DMATRIX m{};
  // Number 1 lies below the view transform, which is 2, and names no transform. World matrices end
  // at 255, so the next line is one past them.
  EXPECT_EQ(device->SetTransform(static_cast<D3DTRANSFORMSTATETYPE>(1), &m), D3DERR_INVALIDCALL);
  EXPECT_EQ(device->SetTransform(D3DTS_WORLDMATRIX(256), &m), D3DERR_INVALIDCALL);
  EXPECT_EQ(device->SetTransform(D3DTS_VIEW, nullptr), D3DERR_INVALIDCALL);
  EXPECT_EQ(device->GetTransform(D3DTS_VIEW, nullptr), D3DERR_INVALIDCALL);
}

TEST_F(StateTest, LightsAndMaterial) {
  IDirect3DDevice9* device = CreateEngineDevice();
  ASSERT_NE(device, nullptr);
  D3DLIGHT9 light{};
  BOOL enabled = TRUE;
  // A light that was never set has no default to return; both getters fail until it is set or
  // enabled.
  EXPECT_EQ(device->GetLight(0, &light), D3DERR_INVALIDCALL);
  EXPECT_EQ(device->GetLightEnable(0, &enabled), D3DERR_INVALIDCALL);

  // Enabling a light that was never set makes Direct3D's default light.
  ASSERT_EQ(device->LightEnable(3, TRUE), D3D_OK);
  ASSERT_EQ(device->GetLight(3, &light), D3D_OK);
  EXPECT_EQ(light.Type, D3DLIGHT_DIRECTIONAL);
  EXPECT_EQ(light.Diffuse.r, 1.0f);
  // The default light is white with an alpha of 0, not 1, and shines along positive z.
  EXPECT_EQ(light.Diffuse.a, 0.0f);
  EXPECT_EQ(light.Direction.z, 1.0f);
  EXPECT_EQ(light.Specular.r, 0.0f);
  ASSERT_EQ(device->GetLightEnable(3, &enabled), D3D_OK);
  EXPECT_TRUE(enabled);
  EXPECT_EQ(device->GetLight(2, &light), D3DERR_INVALIDCALL);  // the gap stays unset

  // A complete point light, which replaces the default light in slot 3 and is later the valid base
  // for the two faulty ones.
  D3DLIGHT9 point{};
  point.Type = D3DLIGHT_POINT;
  point.Diffuse = {0.5f, 0.25f, 1.0f, 1.0f};
  point.Position = {1, 2, 3};
  point.Range = 100;
  point.Attenuation0 = 1;
  ASSERT_EQ(device->SetLight(3, &point), D3D_OK);
  ASSERT_EQ(device->GetLight(3, &light), D3D_OK);
  EXPECT_EQ(light.Type, D3DLIGHT_POINT);
  EXPECT_EQ(light.Position.y, 2.0f);
  ASSERT_EQ(device->GetLightEnable(3, &enabled), D3D_OK);
  EXPECT_TRUE(enabled);  // setting a light keeps its enable state
  ASSERT_EQ(device->LightEnable(3, FALSE), D3D_OK);
  ASSERT_EQ(device->GetLightEnable(3, &enabled), D3D_OK);
  EXPECT_FALSE(enabled);

  const soft::DeviceState* state = soft::StateOf(device);
  // Lights are stored by their index, so using number 3 needs at least four entries even though
  // the lower ones were never set.
  ASSERT_GE(state->lights.size(), 4u);
  EXPECT_EQ(state->lights[3].light.Diffuse.g, 0.25f);
  EXPECT_FALSE(state->lights[3].enabled);

  D3DLIGHT9 bad = point;
  // The light types are numbered 1 to 3, so 7 names none of them.
  bad.Type = static_cast<D3DLIGHTTYPE>(7);
  EXPECT_EQ(device->SetLight(0, &bad), D3DERR_INVALIDCALL);
  // Copied afresh to restore the valid type, which leaves the negative range as the one thing
  // wrong.
  bad = point;
  bad.Range = -1;
  EXPECT_EQ(device->SetLight(0, &bad), D3DERR_INVALIDCALL);
  EXPECT_EQ(device->SetLight(0, nullptr), D3DERR_INVALIDCALL);
  // This is the highest possible index. A table grown to index + 1 entries would wrap to a size of
  // 0 here, so the number has to be refused beforehand.
  EXPECT_EQ(device->SetLight(0xFFFFFFFF, &point), D3DERR_INVALIDCALL);

  D3DMATERIAL9 material{};
  material.Diffuse = {0.1f, 0.2f, 0.3f, 0.4f};
  material.Power = 5;
  ASSERT_EQ(device->SetMaterial(&material), D3D_OK);
  D3DMATERIAL9 read{};
  ASSERT_EQ(device->GetMaterial(&read), D3D_OK);
  // Exact comparison of floats is right here, because the material is handed back as it was given,
  // without arithmetic on it.
  EXPECT_EQ(read.Diffuse.b, 0.3f);
  EXPECT_EQ(read.Power, 5.0f);
  EXPECT_EQ(device->SetMaterial(nullptr), D3DERR_INVALIDCALL);
}

// ---- Scenes and drawing ----

struct ScreenVertex {
  // The order follows the vertex format below: position, then the reciprocal of w, then the
  // colour. The struct has no padding, so its size of 20 bytes is also the stride.
  float x, y, z, rhw;
  D3DCOLOR colour;
};
// Positions of this kind are already in pixels, so world, view and projection play no part in
// where the vertices land.
constexpr DWORD kScreenFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE;

using DrawTest = DeviceTest;

// Walks through the scene states in order. A scene must be open for drawing and for EndScene, and
// the refused calls in between must not change whether one is open.
TEST_F(DrawTest, ScenesDoNotNestAndDrawingNeedsOne) {
  IDirect3DDevice9* device = CreateEngineDevice();
  ASSERT_NE(device, nullptr);
  const ScreenVertex triangle[] = {
      {0, 0, 0, 1, 0xFFFF0000}, {10, 0, 0, 1, 0xFFFF0000}, {0, 10, 0, 1, 0xFFFF0000}};
  ASSERT_EQ(device->SetFVF(kScreenFvf), D3D_OK);
  EXPECT_EQ(device->EndScene(), D3DERR_INVALIDCALL);
  // The triangle and the format are valid, so the missing scene is the reason for the refusal.
  EXPECT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, triangle, sizeof(ScreenVertex)),
            D3DERR_INVALIDCALL);
  EXPECT_EQ(device->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1), D3DERR_INVALIDCALL);
  ASSERT_EQ(device->BeginScene(), D3D_OK);
  // A second begin fails without closing the first scene, which is why exactly one EndScene
  // succeeds further down.
  EXPECT_EQ(device->BeginScene(), D3DERR_INVALIDCALL);
  EXPECT_EQ(device->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1), D3DERR_INVALIDCALL);  // no stream
  // Primitive types run from 1 to 6, so 7 is the first unknown one.
  EXPECT_EQ(
      device->DrawPrimitiveUP(static_cast<D3DPRIMITIVETYPE>(7), 1, triangle, sizeof(ScreenVertex)),
      D3DERR_INVALIDCALL);
  EXPECT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, nullptr, sizeof(ScreenVertex)),
            D3DERR_INVALIDCALL);
  EXPECT_EQ(device->EndScene(), D3D_OK);
  EXPECT_EQ(device->EndScene(), D3DERR_INVALIDCALL);
}

// Takes a quad through vertex and index buffers to the screen and checks colour and depth inside
// and outside it. The buffers have to be filled and unlocked, then bound, before the draw inside
// the scene.
TEST_F(DrawTest, BoundBuffersReachThePipeline) {
  IDirect3DDevice9* device = CreateEngineDevice();
  ASSERT_NE(device, nullptr);
  ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0),
            D3D_OK);
  ASSERT_EQ(device->SetRenderState(D3DRS_LIGHTING, FALSE), D3D_OK);
  const ScreenVertex quad[] = {{100, 100, 0.5f, 1, 0xFF00FF00},
                               {300, 100, 0.5f, 1, 0xFF00FF00},
                               {100, 300, 0.5f, 1, 0xFF00FF00},
                               {300, 300, 0.5f, 1, 0xFF00FF00}};
  // Both triangles run clockwise on the screen, which the default culling keeps. They share the
  // edge from vertex 1 to vertex 2, the diagonal of the quad.
  const uint16_t indices[] = {0, 1, 2, 2, 1, 3};
  IDirect3DVertexBuffer9* vertices = nullptr;
  IDirect3DIndexBuffer9* indexBuffer = nullptr;
  ASSERT_EQ(device->CreateVertexBuffer(sizeof(quad), D3DUSAGE_WRITEONLY, kScreenFvf,
                                       D3DPOOL_MANAGED, &vertices, nullptr),
            D3D_OK);
  ASSERT_EQ(device->CreateIndexBuffer(sizeof(indices), D3DUSAGE_WRITEONLY, D3DFMT_INDEX16,
                                      D3DPOOL_MANAGED, &indexBuffer, nullptr),
            D3D_OK);
  void* data = nullptr;
  ASSERT_EQ(vertices->Lock(0, 0, &data, 0), D3D_OK);
  std::memcpy(data, quad, sizeof(quad));
  ASSERT_EQ(vertices->Unlock(), D3D_OK);
  ASSERT_EQ(indexBuffer->Lock(0, 0, &data, 0), D3D_OK);
  std::memcpy(data, indices, sizeof(indices));
  ASSERT_EQ(indexBuffer->Unlock(), D3D_OK);

  ASSERT_EQ(device->SetFVF(kScreenFvf), D3D_OK);
  // With a stride of 20, the 80 bytes of the buffer hold the four vertices 0 to 3.
  ASSERT_EQ(device->SetStreamSource(0, vertices, 0, sizeof(ScreenVertex)), D3D_OK);
  ASSERT_EQ(device->SetIndices(indexBuffer), D3D_OK);
  ASSERT_EQ(device->BeginScene(), D3D_OK);
  // More indices than the buffer holds is refused rather than read past its end.
  EXPECT_EQ(device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 0, 3), D3DERR_INVALIDCALL);
  // One triangle starting at vertex 2 needs vertices 2, 3 and 4, and the buffer ends at 3.
  EXPECT_EQ(device->DrawPrimitive(D3DPT_TRIANGLELIST, 2, 1), D3DERR_INVALIDCALL);
  // Two triangles use all six indices, exactly what the buffer holds. The refused draws before
  // this leave the scene open and the bindings usable.
  ASSERT_EQ(device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 0, 2), D3D_OK);
  ASSERT_EQ(device->EndScene(), D3D_OK);

  const Pixels pixels = ReadBackBuffer(device);
  // Alpha is masked off so that the colour alone decides. This point and the next lie on the line
  // x + y = 400, the edge shared by the two triangles, so a gap between them would show as black
  // here.
  EXPECT_EQ(pixels.At(200, 200) & 0x00FFFFFF, 0x0000FF00u);
  EXPECT_EQ(pixels.At(150, 250) & 0x00FFFFFF, 0x0000FF00u);
  EXPECT_EQ(pixels.At(50, 50) & 0x00FFFFFF, 0u);
  EXPECT_EQ(pixels.At(350, 200) & 0x00FFFFFF, 0u);
  // The depth test and write use the real 16-bit depth buffer.
  const soft::RenderTarget target = soft::TargetOf(device);
  // A depth of 0.5 becomes 32767.5 on the 16-bit scale; the tolerance of 2 leaves room for
  // interpolation across the triangle.
  EXPECT_NEAR(target.depth[200 * target.depthPitch + 200], 32768, 2);
  // Outside the quad the depth keeps the 1.0 written by the clear.
  EXPECT_EQ(target.depth[50 * target.depthPitch + 50], 0xFFFF);

  // The device keeps a reference to what is bound. Both buffers are unbound first so that the
  // releases below can return 0.
  ASSERT_EQ(device->SetStreamSource(0, nullptr, 0, 0), D3D_OK);
  ASSERT_EQ(device->SetIndices(nullptr), D3D_OK);
  EXPECT_EQ(vertices->Release(), 0u);
  EXPECT_EQ(indexBuffer->Release(), 0u);
}

// A draw from user memory uses stream 0 for itself and leaves it empty, so a caller has to bind
// its vertex buffer again before the next buffered draw.
TEST_F(DrawTest, DrawingFromUserMemoryUnbindsStreamZero) {
  IDirect3DDevice9* device = CreateEngineDevice();
  ASSERT_NE(device, nullptr);
  IDirect3DVertexBuffer9* vertices = nullptr;
  ASSERT_EQ(device->CreateVertexBuffer(3 * sizeof(ScreenVertex), 0, kScreenFvf, D3DPOOL_MANAGED,
                                       &vertices, nullptr),
            D3D_OK);
  ASSERT_EQ(device->SetStreamSource(0, vertices, 0, sizeof(ScreenVertex)), D3D_OK);
  const ScreenVertex triangle[] = {
      {0, 0, 0, 1, 0xFFFF0000}, {10, 0, 0, 1, 0xFFFF0000}, {0, 10, 0, 1, 0xFFFF0000}};
  ASSERT_EQ(device->SetFVF(kScreenFvf), D3D_OK);
  ASSERT_EQ(device->BeginScene(), D3D_OK);
  ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, triangle, sizeof(ScreenVertex)), D3D_OK);
  ASSERT_EQ(device->EndScene(), D3D_OK);
  // Starts as the old buffer, so that a null afterwards must come from the device.
  IDirect3DVertexBuffer9* bound = vertices;
  UINT offset = 1;
  UINT stride = 1;
  ASSERT_EQ(device->GetStreamSource(0, &bound, &offset, &stride), D3D_OK);
  EXPECT_EQ(bound, nullptr);
  // Nothing unbound the buffer explicitly, so a count of 0 shows that the draw also gave back the
  // reference held by the binding.
  EXPECT_EQ(vertices->Release(), 0u);
}

// ---- Reference counts ----

using ReferenceTest = DeviceTest;

// Follows the counts through creation, lookup and binding. An AddRef and Release pair is used to
// read a count: AddRef returns it with one added, and Release puts it back.
TEST_F(ReferenceTest, EveryHandedOutInterfaceIsCounted) {
  IDirect3DDevice9* device = CreateEngineDevice();
  ASSERT_NE(device, nullptr);
  // The device holds the Direct3D object; GetDirect3D adds one more.
  EXPECT_EQ(direct3d_->AddRef(), 3u);
  EXPECT_EQ(direct3d_->Release(), 2u);
  IDirect3D9* fromDevice = nullptr;
  ASSERT_EQ(device->GetDirect3D(&fromDevice), D3D_OK);
  EXPECT_EQ(fromDevice, direct3d_);
  // The count falls back to 2, the fixture's reference and the device's, so the getter had added
  // exactly one.
  EXPECT_EQ(fromDevice->Release(), 2u);

  // A texture holds the device; its level surfaces count on the texture.
  IDirect3DTexture9* texture = nullptr;
  ASSERT_EQ(device->CreateTexture(8, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr),
            D3D_OK);
  // One reference is ours, one belongs to the texture and one is the AddRef itself. The device
  // therefore cannot go away while the texture lives.
  EXPECT_EQ(device->AddRef(), 3u);
  EXPECT_EQ(device->Release(), 2u);
  IDirect3DSurface9* level = nullptr;
  ASSERT_EQ(texture->GetSurfaceLevel(0, &level), D3D_OK);
  // Ours, the level surface's and this AddRef make 3, as the surface adds to the texture's count
  // and keeps none of its own.
  EXPECT_EQ(texture->AddRef(), 3u);
  EXPECT_EQ(texture->Release(), 2u);
  IDirect3DTexture9* container = nullptr;
  // The container is returned with a reference added, which must be released for the counts
  // further down to come out.
  ASSERT_EQ(level->GetContainer(IID_IDirect3DTexture9, reinterpret_cast<void**>(&container)),
            D3D_OK);
  EXPECT_EQ(container, texture);
  container->Release();
  IDirect3DDevice9* owner = nullptr;
  ASSERT_EQ(texture->GetDevice(&owner), D3D_OK);
  EXPECT_EQ(owner, device);
  owner->Release();

  // Binding keeps a reference, and so does what GetTexture returns.
  ASSERT_EQ(device->SetTexture(0, texture), D3D_OK);
  // The pipeline's state points directly at the texture's own data, so later writes to the texture
  // need no new binding.
  EXPECT_EQ(soft::StateOf(device)->textures[0], soft::DataOf(texture));
  IDirect3DBaseTexture9* bound = nullptr;
  ASSERT_EQ(device->GetTexture(0, &bound), D3D_OK);
  EXPECT_EQ(bound, texture);
  EXPECT_EQ(bound->Release(), 3u);  // level + binding + ours
  ASSERT_EQ(device->SetTexture(0, nullptr), D3D_OK);
  EXPECT_EQ(soft::StateOf(device)->textures[0], nullptr);
  EXPECT_EQ(level->Release(), 1u);  // a level answers with its texture's count
  EXPECT_EQ(texture->Release(), 0u);
  // Back to one reference plus this AddRef: the texture gave its hold on the device back when it
  // was destroyed.
  EXPECT_EQ(device->AddRef(), 2u);
  EXPECT_EQ(device->Release(), 1u);

  // The back buffer counts on the device.
  IDirect3DSurface9* backBuffer = nullptr;
  ASSERT_EQ(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &backBuffer), D3D_OK);
  EXPECT_EQ(device->AddRef(), 3u);
  EXPECT_EQ(device->Release(), 2u);
  // The number returned is the device's count, since the back buffer has none of its own.
  EXPECT_EQ(backBuffer->Release(), 1u);

  void* unknown = nullptr;
  // A successful query adds a reference even when it returns the same object, hence the release
  // that follows.
  EXPECT_EQ(device->QueryInterface(IID_IDirect3DDevice9, &unknown), S_OK);
  EXPECT_EQ(unknown, device);
  device->Release();
  // An unsupported interface also clears the pointer, which until then held the device.
  EXPECT_EQ(device->QueryInterface(IID_IDirect3DTexture9, &unknown), E_NOINTERFACE);
  EXPECT_EQ(unknown, nullptr);
}

// Binding is limited to textures that this device created and that its pipeline can sample.
TEST_F(ReferenceTest, ForeignAndUnsamplableTexturesCannotBeBound) {
  IDirect3DDevice9* device = CreateEngineDevice();
  ASSERT_NE(device, nullptr);
  D3DPRESENT_PARAMETERS otherParameters = EngineParameters(window_);
  // A second device on the same window, whose texture is valid in itself but belongs to the wrong
  // owner.
  IDirect3DDevice9* other = CreateDevice(otherParameters);
  ASSERT_NE(other, nullptr);
  IDirect3DTexture9* foreign = nullptr;
  ASSERT_EQ(other->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &foreign, nullptr),
            D3D_OK);
  EXPECT_EQ(device->SetTexture(0, foreign), D3DERR_INVALIDCALL);
  IDirect3DTexture9* system = nullptr;
  ASSERT_EQ(device->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &system, nullptr),
            D3D_OK);
  // A texture in system memory can be created and held but not sampled, so the refusal comes at
  // binding and not at creation.
  EXPECT_EQ(device->SetTexture(0, system), D3DERR_INVALIDCALL);
  // The sampler number is checked even when the texture is null and the call would merely unbind.
  EXPECT_EQ(device->SetTexture(16, nullptr), D3DERR_INVALIDCALL);
  EXPECT_EQ(device->GetTexture(0, nullptr), D3DERR_INVALIDCALL);
  // Both counts reach 0 without any unbinding, so the refused calls took no reference.
  EXPECT_EQ(foreign->Release(), 0u);
  EXPECT_EQ(system->Release(), 0u);
}

}  // namespace
}  // namespace devicetest
