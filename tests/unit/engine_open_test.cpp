// SPDX-License-Identifier: MIT
// OpenGraphics's result codes, one for each step that can fail, through a Direct3D object that
// forwards to the software device's and fails where told. The engine takes an existing
// Direct3D object as its own, which is how the stand-in gets in.
#include <gtest/gtest.h>

#include <d3d9.h>

#include "engine/engine.h"
#include "support/engine_fixture.h"
#include "soft/soft_device.h"
#include "support/forwarding_device.h"

namespace {

using engine::Engine;

// Each value names the one call that FailingDirect3D refuses; the others go on to the software
// implementation. Only one step fails at a time, so the code OpenGraphics returns can be tied to
// that step.
enum class FailAt {
  kNothing,
  kDisplayMode,
  kDeviceType,
  kDeviceFormat,
  kCaps,
  kCreateDevice,
  kTextures,  // the device works but can make no texture: no font either
};

// A device that refuses every texture.
class NoTextureDevice : public enginetest::ForwardingDevice {
 public:
  using ForwardingDevice::ForwardingDevice;
  // Clears the output before refusing, so a caller that ignores the result finds null and not a
  // stale pointer. The other device calls are left to ForwardingDevice.
  HRESULT STDMETHODCALLTYPE CreateTexture(UINT, UINT, UINT, DWORD, D3DFORMAT, D3DPOOL,
                                          IDirect3DTexture9** out, HANDLE*) override {
    *out = nullptr;
    return D3DERR_OUTOFVIDEOMEMORY;
  }
};

class FailingDirect3D : public IDirect3D9 {
 public:
  // Makes the Direct3D object that the calls are forwarded to. The two arguments are independent:
  // one picks a call to refuse, the other only changes what GetDeviceCaps reports.
  FailingDirect3D(FailAt failAt, bool noVertexProcessingCaps)
      : inner_(Direct3DCreate9(D3D_SDK_VERSION)),
        failAt_(failAt),
        noVertexProcessingCaps_(noVertexProcessingCaps) {}

  // Refuses each interface asked for, IUnknown included, so code under test can only use the
  // pointer it was given.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** object) override {
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  // The count is copied to a local first because the member is gone once the object has deleted
  // itself.
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }

  UINT STDMETHODCALLTYPE GetAdapterCount() override { return inner_->GetAdapterCount(); }
  UINT STDMETHODCALLTYPE GetAdapterModeCount(UINT adapter, D3DFORMAT format) override {
    return inner_->GetAdapterModeCount(adapter, format);
  }
  HRESULT STDMETHODCALLTYPE EnumAdapterModes(UINT adapter, D3DFORMAT format, UINT mode,
                                             D3DDISPLAYMODE* out) override {
    return inner_->EnumAdapterModes(adapter, format, mode, out);
  }
  HRESULT STDMETHODCALLTYPE GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* mode) override {
    // The refusal comes before forwarding, so the caller's mode structure is left unwritten.
    if (failAt_ == FailAt::kDisplayMode) return D3DERR_NOTAVAILABLE;
    return inner_->GetAdapterDisplayMode(adapter, mode);
  }
  HRESULT STDMETHODCALLTYPE CheckDeviceType(UINT adapter, D3DDEVTYPE type, D3DFORMAT display,
                                            D3DFORMAT backBuffer, BOOL windowed) override {
    // Recorded before the failure check, so the argument can be read even when the call is
    // refused.
    checkedWindowed = windowed;
    if (failAt_ == FailAt::kDeviceType) return D3DERR_NOTAVAILABLE;
    return inner_->CheckDeviceType(adapter, type, display, backBuffer, windowed);
  }
  HRESULT STDMETHODCALLTYPE CheckDeviceFormat(UINT adapter, D3DDEVTYPE type, D3DFORMAT display,
                                              DWORD usage, D3DRESOURCETYPE resource,
                                              D3DFORMAT format) override {
    // Format and usage hold the latest call only. If OpenGraphics came to check another format
    // after the depth buffer's, the test that expects D3DFMT_D16 here would see that one instead.
    checkedFormat = format;
    checkedUsage = usage;
    if (failAt_ == FailAt::kDeviceFormat) return D3DERR_NOTAVAILABLE;
    return inner_->CheckDeviceFormat(adapter, type, display, usage, resource, format);
  }
  HRESULT STDMETHODCALLTYPE CheckDepthStencilMatch(UINT adapter, D3DDEVTYPE type, D3DFORMAT display,
                                                   D3DFORMAT target, D3DFORMAT depth) override {
    return inner_->CheckDepthStencilMatch(adapter, type, display, target, depth);
  }
  HRESULT STDMETHODCALLTYPE GetDeviceCaps(UINT adapter, D3DDEVTYPE type, D3DCAPS9* caps) override {
    if (failAt_ == FailAt::kCaps) return D3DERR_INVALIDCALL;
    const HRESULT result = inner_->GetDeviceCaps(adapter, type, caps);
    // Must follow the forwarded call, which fills the whole structure and would overwrite the
    // zero. Every caller gets this answer, the test's own query included.
    if (noVertexProcessingCaps_) caps->VertexProcessingCaps = 0;
    return result;
  }
  HRESULT STDMETHODCALLTYPE CreateDevice(UINT adapter, D3DDEVTYPE type, HWND focus, DWORD behaviour,
                                         D3DPRESENT_PARAMETERS* params,
                                         IDirect3DDevice9** device) override {
    // The behaviour flags and window are kept before anything can fail;
    // VertexProcessingFollowsTheCapabilities compares the flags with those it expects.
    createdWith = behaviour;
    focusWindow = focus;
    if (failAt_ == FailAt::kCreateDevice) {
      *device = nullptr;
      return D3DERR_NOTAVAILABLE;
    }
    const HRESULT result = inner_->CreateDevice(adapter, type, focus, behaviour, params, device);
    // Wraps only a device that was really made. From here on the engine holds the wrapper, so a
    // test that needs the software device itself has to go through Inner().
    if (SUCCEEDED(result) && failAt_ == FailAt::kTextures) *device = new NoTextureDevice(*device);
    return result;
  }

  // What the engine asked for, read by the tests after OpenGraphics. The starting values differ
  // from the expected ones, so a call that was left out shows as a mismatch: FALSE against TRUE,
  // or D3DFMT_UNKNOWN against D3DFMT_D16.
  BOOL checkedWindowed = FALSE;
  D3DFORMAT checkedFormat = D3DFMT_UNKNOWN;
  DWORD checkedUsage = 0;
  DWORD createdWith = 0;
  HWND focusWindow = nullptr;

 private:
  // Private, so the object has to live on the heap and end through Release; a local variable or an
  // outside delete does not compile. The override needs the IDirect3D9 in use to have a virtual
  // destructor.
  ~FailingDirect3D() override {
    if (inner_) inner_->Release();
  }

  IDirect3D9* inner_;
  FailAt failAt_;
  bool noVertexProcessingCaps_;
  // Starts at one for the creator. The tests hand that reference to the engine by storing the
  // pointer in Engine().direct3d, without an AddRef of their own.
  ULONG references_ = 1;
};

using EngineOpen = enginetest::EngineTest;

// kTextures is not in the table because it does leave a device; it has the next test to itself.
TEST_F(EngineOpen, EachFailingStepHasItsOwnCodeAndLeavesNoDevice) {
  const struct {
    FailAt failAt;
    int32_t code;
  } cases[] = {
      {FailAt::kDisplayMode, 5}, {FailAt::kDeviceType, 4},   {FailAt::kDeviceFormat, 3},
      {FailAt::kCaps, 11},       {FailAt::kCreateDevice, 2},
  };
  for (const auto& entry : cases) {
    // Each pass starts from a cleared engine. The reset also puts frameTime back to 0, so the
    // value checked below must have been set by this pass's OpenGraphics and not by an earlier
    // one.
    engine::ResetEngineState();
    Engine().direct3d = new FailingDirect3D(entry.failAt, false);
    EXPECT_EQ(engine::OpenGraphics(Window()), entry.code) << static_cast<int>(entry.failAt);
    EXPECT_EQ(Engine().device, nullptr);
    EXPECT_TRUE(Engine().textFonts.empty());
    // The preparation ran all the same.
    EXPECT_EQ(Engine().frameTime, 0.016666668f);
    // The clock is only compared with zero, as its value depends on when the test runs.
    EXPECT_NE(Engine().lastFrameClock, 0u);
    // Nothing to draw with: the frame cycle runs on, drawing nothing.
    EXPECT_EQ(engine::BeginFrame(), 0);
    EXPECT_EQ(engine::PresentFrame(), 0);
  }
}

TEST_F(EngineOpen, AFontThatCannotBeMadeLeavesTheDeviceOpen) {
  Engine().direct3d = new FailingDirect3D(FailAt::kTextures, false);
  EXPECT_EQ(engine::OpenGraphics(Window()), 10);
  ASSERT_NE(Engine().device, nullptr);
  // The font gets its record although it could not be made. Code that walks textFonts must
  // therefore expect a null font with a filled-in description.
  ASSERT_EQ(Engine().textFonts.size(), 1u);
  EXPECT_EQ(Engine().textFonts[0].font, nullptr);
  EXPECT_EQ(Engine().textFonts[0].desc.Height, 16);
  // Set up before the font: standing states and keyboard. The viewport is read after it.
  DWORD lighting = FALSE;
  Engine().device->GetRenderState(D3DRS_LIGHTING, &lighting);
  EXPECT_EQ(lighting, static_cast<DWORD>(TRUE));
  EXPECT_NE(Engine().keyboardDevice, nullptr);
  // OpenGraphics returned 10 at the font, before it read the viewport, so the width is still zero
  // although a device exists.
  EXPECT_EQ(engine::ScreenWidth(), 0);
  // A device exists: a second opening is refused.
  EXPECT_EQ(engine::OpenGraphics(Window()), 6);
  // The engine still draws: recovery copes with the missing font.
  EXPECT_NE(engine::CreateCamera(), 0u);
  // The cast holds because kTextures made CreateDevice return a NoTextureDevice, which is a
  // ForwardingDevice. The loss has to be forced on the software device underneath. One loss means
  // the next Present fails and the Reset that follows is accepted, so lastPresentResult ends as
  // D3D_OK.
  soft::ForceDeviceLoss(static_cast<enginetest::ForwardingDevice*>(Engine().device)->Inner(), 1);
  EXPECT_EQ(engine::PresentFrame(), 0);
  EXPECT_EQ(Engine().lastPresentResult, D3D_OK);
}

TEST_F(EngineOpen, ChecksForAWindowedDeviceWithASixteenBitDepthBuffer) {
  // The raw pointer is kept to read the recorded arguments. It stays valid only while the engine
  // holds its reference, so the checks must come before any reset of the engine.
  auto* direct3d = new FailingDirect3D(FailAt::kNothing, false);
  Engine().direct3d = direct3d;
  ASSERT_EQ(engine::OpenGraphics(Window()), 1);
  EXPECT_EQ(direct3d->checkedWindowed, TRUE);
  EXPECT_EQ(direct3d->checkedFormat, D3DFMT_D16);
  EXPECT_EQ(direct3d->checkedUsage, static_cast<DWORD>(D3DUSAGE_DEPTHSTENCIL));
  EXPECT_EQ(direct3d->focusWindow, Window());
}

TEST_F(EngineOpen, VertexProcessingFollowsTheCapabilities) {
  // The first pass leaves the software device's capabilities as they are; the second reports none,
  // which must lead to software vertex processing.
  for (bool none : {false, true}) {
    engine::ResetEngineState();
    auto* direct3d = new FailingDirect3D(FailAt::kNothing, none);
    Engine().direct3d = direct3d;
    ASSERT_EQ(engine::OpenGraphics(Window()), 1);
    D3DCAPS9 caps{};
    // Asks the same object that the engine asked, so the expectation follows what was reported.
    // With none set, VertexProcessingCaps is 0 and the software flag is expected; the first pass
    // does not assume what the software device supports.
    Engine().direct3d->GetDeviceCaps(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, &caps);
    const DWORD expected = caps.VertexProcessingCaps != 0 ? D3DCREATE_HARDWARE_VERTEXPROCESSING
                                                          : D3DCREATE_SOFTWARE_VERTEXPROCESSING;
    EXPECT_EQ(direct3d->createdWith, expected) << none;
  }
}

TEST_F(EngineOpen, AFailedOpeningCanBeFollowedByASuccessfulOne) {
  Engine().direct3d = new FailingDirect3D(FailAt::kCreateDevice, false);
  ASSERT_EQ(engine::OpenGraphics(Window()), 2);
  // The same Direct3D object is used again; it refuses again.
  EXPECT_EQ(engine::OpenGraphics(Window()), 2);
  Engine().direct3d->Release();
  Engine().direct3d = nullptr;
  EXPECT_EQ(engine::OpenGraphics(Window()), 1);
  // One font after three openings: the two refused ones added no record.
  EXPECT_EQ(Engine().textFonts.size(), 1u);
}

}  // namespace
