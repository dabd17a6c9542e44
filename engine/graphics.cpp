// SPDX-License-Identifier: MIT
#include "engine/graphics.h"

#include <d3d9.h>
#include <d3dx9.h>
#include <dinput.h>

#include "engine/engine_state.h"
#include "engine/frame_clock.h"
#include "engine/keyboard.h"
#include "engine/viewport.h"

namespace engine {
namespace {

// SDK version 32 with the debug-information bit.
constexpr UINT kDirect3DVersion = 0x80000020;
constexpr DWORD kDirectInputVersion = 0x0800;
// CreateDevice checks this format and WindowedPresentation asks for it, so both must go on using
// the same constant.
constexpr D3DFORMAT kDepthFormat = D3DFMT_D16;

constexpr INT kFontHeight = 16;
constexpr UINT kFontWeight = 600;

// Every list the engine makes records in starts empty; the star list belongs to InitEngine.
void EmptyRecordLists(EngineState& state) {
  state.textFonts.clear();
  state.meshes.clear();
  state.cameras.clear();
  state.lights.clear();
  state.textures.clear();
  state.sprites.clear();
  state.drawQueue.clear();
}

// The parts of bringing the engine up that happen whatever becomes of the device.
void Prepare(EngineState& state) {
  EmptyRecordLists(state);
  state.keyboardState.fill(0);
  state.frameTime = kDefaultFrameTime;
  // The first PresentFrame measures from this reading; until then frameTime keeps its default.
  state.lastFrameClock = ReadFrameClock();
  state.timerResolution = RequestMillisecondTimer();
  // Both interface objects survive a failed opening, so another attempt uses them again instead of
  // creating a second pair.
  if (!state.direct3d) state.direct3d = Direct3DCreate9(kDirect3DVersion);
  if (!state.directInput) {
    void* directInput = nullptr;
    if (FAILED(DirectInput8Create(GetModuleHandleA(nullptr), kDirectInputVersion,
                                  IID_IDirectInput8A, &directInput, nullptr))) {
      // A failure here does not stop the opening: OpenKeyboard finds no DirectInput and reports
      // kKeyboardCreateFailed.
      directInput = nullptr;
    }
    state.directInput = static_cast<IDirectInput8*>(directInput);
  }
}

// Checks the adapter and creates the device; kOpenOk or the failing step's code.
int32_t CreateDevice(EngineState& state, HWND window) {
  IDirect3D9* d3d = state.direct3d;
  D3DDISPLAYMODE mode{};
  if (FAILED(d3d->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &mode))) return kOpenDisplayModeFailed;
  // The display format serves as the back buffer format too, matching what WindowedPresentation is
  // given below.
  if (FAILED(d3d->CheckDeviceType(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, mode.Format, mode.Format,
                                  TRUE))) {
    return kOpenNoWindowedDevice;
  }
  if (FAILED(d3d->CheckDeviceFormat(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, mode.Format,
                                    D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, kDepthFormat))) {
    return kOpenNoDepthFormat;
  }
  D3DCAPS9 caps{};
  if (FAILED(d3d->GetDeviceCaps(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, &caps))) return kOpenCapsFailed;
  // Any vertex processing capability at all selects hardware processing; software is the fallback.
  const DWORD behaviour = caps.VertexProcessingCaps != 0 ? D3DCREATE_HARDWARE_VERTEXPROCESSING
                                                         : D3DCREATE_SOFTWARE_VERTEXPROCESSING;
  // Kept in the state because CreateDevice writes back into it, for instance the real size in
  // place of the zeros.
  state.presentParams = WindowedPresentation(window, mode.Format);
  IDirect3DDevice9* device = nullptr;
  if (FAILED(d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window, behaviour,
                               &state.presentParams, &device))) {
    return kOpenCreateDeviceFailed;
  }
  // Stored only after success, since a non-null device is what makes OpenGraphics refuse another
  // call.
  state.device = device;
  return kOpenOk;
}

// DirectInput accepts only a top-level window for its cooperative level, so this climbs until
// GetParent returns null. GetParent also returns the owner of an owned pop-up window, so the climb
// can pass from a dialog to its owner.
HWND TopLevelWindow(HWND window) {
  HWND topLevel = window;
  for (HWND parent = GetParent(topLevel); parent; parent = GetParent(topLevel)) topLevel = parent;
  return topLevel;
}

D3DXFONT_DESCA DefaultFontDescription() {
  D3DXFONT_DESCA desc{};
  desc.Height = kFontHeight;
  // Width 0 lets the font mapper choose a width to suit the height.
  desc.Width = 0;
  desc.Weight = kFontWeight;
  desc.MipLevels = 0;
  desc.Italic = FALSE;
  desc.CharSet = DEFAULT_CHARSET;
  desc.OutputPrecision = OUT_TT_PRECIS;
  desc.Quality = DEFAULT_QUALITY;
  desc.PitchAndFamily = 0;
  desc.FaceName[0] = '\0';
  return desc;
}

// The record stays in the list even when its font cannot be made.
bool CreateDefaultFont(EngineState& state) {
  state.textFonts.push_back(TextFont{});
  // This reference holds only until another font is added to the list.
  TextFont& text = state.textFonts.back();
  text.desc = DefaultFontDescription();
  D3DXCreateSprite(state.device, &text.sprite);
  if (FAILED(D3DXCreateFontIndirectA(state.device, &text.desc, &text.font))) {
    text.font = nullptr;
    return false;
  }
  return true;
}

}  // namespace

D3DPRESENT_PARAMETERS WindowedPresentation(HWND window, D3DFORMAT displayFormat) {
  D3DPRESENT_PARAMETERS params{};
  params.BackBufferWidth = 0;  // the client area's size
  params.BackBufferHeight = 0;
  params.BackBufferFormat = displayFormat;
  params.BackBufferCount = 1;
  params.MultiSampleType = D3DMULTISAMPLE_NONE;
  params.MultiSampleQuality = 0;
  // Discarding leaves the back buffer undefined after each presentation, so every frame has to be
  // drawn in full; BeginFrame clears it first.
  params.SwapEffect = D3DSWAPEFFECT_DISCARD;
  params.hDeviceWindow = window;
  params.Windowed = TRUE;
  params.EnableAutoDepthStencil = TRUE;
  params.AutoDepthStencilFormat = kDepthFormat;
  // Direct3D allows a lockable back buffer only without multisampling, so this flag and
  // D3DMULTISAMPLE_NONE go together.
  params.Flags = D3DPRESENTFLAG_LOCKABLE_BACKBUFFER;
  params.FullScreen_RefreshRateInHz = 0;
  params.PresentationInterval = D3DPRESENT_INTERVAL_DEFAULT;  // waits for the retrace
  return params;
}

int32_t OpenGraphics(HWND window) {
  EngineState& state = Engine();
  // Refused before anything is touched: a repeated call must not drop the records made so far.
  if (state.device) return kOpenUnavailable;
  Prepare(state);
  if (!state.direct3d) return kOpenUnavailable;
  const int32_t created = CreateDevice(state, window);
  // No device is stored at this point, so the caller may try again; Prepare then empties the lists
  // once more.
  if (created != kOpenOk) return created;
  ApplyStandingStates();
  // The result is ignored on purpose of order: the device is usable without a keyboard, and
  // IsKeyHeld then reports 0.
  OpenKeyboard(TopLevelWindow(window));
  // The device is already stored, so a further call after this failure returns kOpenUnavailable.
  if (!CreateDefaultFont(state)) return kOpenFontFailed;
  ReadDeviceViewport();
  return kOpenOk;
}

}  // namespace engine
