// SPDX-License-Identifier: MIT
// The software Direct3D 9 device: its state (a DeviceState the pipeline draws from), the back
// buffer and 16-bit depth buffer it owns, the resources bound to it, presentation through the
// window's presenter, loss and Reset. The methods are spread over device_*.cpp by concern; what
// is drawn goes through the frame recorder (frame_recorder.h), which draws it, at the latest
// by Present, only where the frame differs from the last.
#pragma once

#include <d3d9.h>

#include <array>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "com/com_object.h"
#include "soft/device_state.h"
#include "soft/frame_recorder.h"
#include "soft/loss_schedule.h"

struct SDL_Window;

namespace soft {

class Presenter;
class Surface;
class VertexBuffer;
class IndexBuffer;

// Where the device stands between losing its presentation and being reset.
enum class Loss {
  kNone,      // usable
  kLost,      // lost and not yet resettable (TestCooperativeLevel: D3DERR_DEVICELOST)
  kNotReset,  // lost, waiting for Reset (TestCooperativeLevel: D3DERR_DEVICENOTRESET)
};

class Device final : public com::RefCounted<IDirect3DDevice9> {
 public:
  static HRESULT Create(IDirect3D9* direct3d, HWND focusWindow, DWORD behaviorFlags,
                        D3DPRESENT_PARAMETERS* parameters, IDirect3DDevice9** device);
  ~Device() override;

  // IUnknown and device information (device.cpp).
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
  HRESULT STDMETHODCALLTYPE GetDirect3D(IDirect3D9** ppD3D9) override;
  HRESULT STDMETHODCALLTYPE GetDeviceCaps(D3DCAPS9* pCaps) override;
  HRESULT STDMETHODCALLTYPE GetDisplayMode(UINT iSwapChain, D3DDISPLAYMODE* pMode) override;
  HRESULT STDMETHODCALLTYPE
  GetCreationParameters(D3DDEVICE_CREATION_PARAMETERS* pParameters) override;
  UINT STDMETHODCALLTYPE GetAvailableTextureMem() override;
  HRESULT STDMETHODCALLTYPE EvictManagedResources() override;

  // Loss and Reset (device_reset.cpp).
  HRESULT STDMETHODCALLTYPE TestCooperativeLevel() override;
  HRESULT STDMETHODCALLTYPE Reset(D3DPRESENT_PARAMETERS* pPresentationParameters) override;

  // Presentation and the back buffer (device_present.cpp).
  HRESULT STDMETHODCALLTYPE Present(CONST RECT* pSourceRect, CONST RECT* pDestRect,
                                    HWND hDestWindowOverride, CONST RGNDATA* pDirtyRegion) override;
  HRESULT STDMETHODCALLTYPE GetBackBuffer(UINT iSwapChain, UINT iBackBuffer,
                                          D3DBACKBUFFER_TYPE Type,
                                          IDirect3DSurface9** ppBackBuffer) override;

  // Resources (device_resources.cpp).
  HRESULT STDMETHODCALLTYPE CreateTexture(UINT Width, UINT Height, UINT Levels, DWORD Usage,
                                          D3DFORMAT Format, D3DPOOL Pool,
                                          IDirect3DTexture9** ppTexture,
                                          HANDLE* pSharedHandle) override;
  HRESULT STDMETHODCALLTYPE CreateVertexBuffer(UINT Length, DWORD Usage, DWORD FVF, D3DPOOL Pool,
                                               IDirect3DVertexBuffer9** ppVertexBuffer,
                                               HANDLE* pSharedHandle) override;
  HRESULT STDMETHODCALLTYPE CreateIndexBuffer(UINT Length, DWORD Usage, D3DFORMAT Format,
                                              D3DPOOL Pool, IDirect3DIndexBuffer9** ppIndexBuffer,
                                              HANDLE* pSharedHandle) override;
  HRESULT STDMETHODCALLTYPE CreateOffscreenPlainSurface(UINT Width, UINT Height, D3DFORMAT Format,
                                                        D3DPOOL Pool, IDirect3DSurface9** ppSurface,
                                                        HANDLE* pSharedHandle) override;
  HRESULT STDMETHODCALLTYPE GetRenderTargetData(IDirect3DSurface9* pRenderTarget,
                                                IDirect3DSurface9* pDestSurface) override;

  // Bindings (device_bindings.cpp).
  HRESULT STDMETHODCALLTYPE GetTexture(DWORD Stage, IDirect3DBaseTexture9** ppTexture) override;
  HRESULT STDMETHODCALLTYPE SetTexture(DWORD Stage, IDirect3DBaseTexture9* pTexture) override;
  HRESULT STDMETHODCALLTYPE SetStreamSource(UINT StreamNumber, IDirect3DVertexBuffer9* pStreamData,
                                            UINT OffsetInBytes, UINT Stride) override;
  HRESULT STDMETHODCALLTYPE GetStreamSource(UINT StreamNumber,
                                            IDirect3DVertexBuffer9** ppStreamData,
                                            UINT* pOffsetInBytes, UINT* pStride) override;
  HRESULT STDMETHODCALLTYPE SetIndices(IDirect3DIndexBuffer9* pIndexData) override;
  HRESULT STDMETHODCALLTYPE GetIndices(IDirect3DIndexBuffer9** ppIndexData) override;

  // Scenes, clearing and drawing (device_draw.cpp, device_clear.cpp).
  HRESULT STDMETHODCALLTYPE BeginScene() override;
  HRESULT STDMETHODCALLTYPE EndScene() override;
  HRESULT STDMETHODCALLTYPE Clear(DWORD Count, CONST D3DRECT* pRects, DWORD Flags, D3DCOLOR Color,
                                  float Z, DWORD Stencil) override;
  HRESULT STDMETHODCALLTYPE DrawPrimitive(D3DPRIMITIVETYPE PrimitiveType, UINT StartVertex,
                                          UINT PrimitiveCount) override;
  HRESULT STDMETHODCALLTYPE DrawIndexedPrimitive(D3DPRIMITIVETYPE PrimitiveType,
                                                 INT BaseVertexIndex, UINT MinVertexIndex,
                                                 UINT NumVertices, UINT startIndex,
                                                 UINT primCount) override;
  HRESULT STDMETHODCALLTYPE DrawPrimitiveUP(D3DPRIMITIVETYPE PrimitiveType, UINT PrimitiveCount,
                                            CONST void* pVertexStreamZeroData,
                                            UINT VertexStreamZeroStride) override;
  HRESULT STDMETHODCALLTYPE DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE PrimitiveType,
                                                   UINT MinVertexIndex, UINT NumVertices,
                                                   UINT PrimitiveCount, CONST void* pIndexData,
                                                   D3DFORMAT IndexDataFormat,
                                                   CONST void* pVertexStreamZeroData,
                                                   UINT VertexStreamZeroStride) override;

  // Render, sampler and texture-stage states and the vertex format (device_states.cpp).
  HRESULT STDMETHODCALLTYPE SetRenderState(D3DRENDERSTATETYPE State, DWORD Value) override;
  HRESULT STDMETHODCALLTYPE GetRenderState(D3DRENDERSTATETYPE State, DWORD* pValue) override;
  HRESULT STDMETHODCALLTYPE GetTextureStageState(DWORD Stage, D3DTEXTURESTAGESTATETYPE Type,
                                                 DWORD* pValue) override;
  HRESULT STDMETHODCALLTYPE SetTextureStageState(DWORD Stage, D3DTEXTURESTAGESTATETYPE Type,
                                                 DWORD Value) override;
  HRESULT STDMETHODCALLTYPE GetSamplerState(DWORD Sampler, D3DSAMPLERSTATETYPE Type,
                                            DWORD* pValue) override;
  HRESULT STDMETHODCALLTYPE SetSamplerState(DWORD Sampler, D3DSAMPLERSTATETYPE Type,
                                            DWORD Value) override;
  HRESULT STDMETHODCALLTYPE SetFVF(DWORD FVF) override;
  HRESULT STDMETHODCALLTYPE GetFVF(DWORD* pFVF) override;

  // Transforms, viewport (device_transforms.cpp); material and lights (device_lights.cpp).
  HRESULT STDMETHODCALLTYPE SetTransform(D3DTRANSFORMSTATETYPE State,
                                         CONST D3DMATRIX* pMatrix) override;
  HRESULT STDMETHODCALLTYPE GetTransform(D3DTRANSFORMSTATETYPE State, D3DMATRIX* pMatrix) override;
  HRESULT STDMETHODCALLTYPE SetViewport(CONST D3DVIEWPORT9* pViewport) override;
  HRESULT STDMETHODCALLTYPE GetViewport(D3DVIEWPORT9* pViewport) override;
  HRESULT STDMETHODCALLTYPE SetMaterial(CONST D3DMATERIAL9* pMaterial) override;
  HRESULT STDMETHODCALLTYPE GetMaterial(D3DMATERIAL9* pMaterial) override;
  HRESULT STDMETHODCALLTYPE SetLight(DWORD Index, CONST D3DLIGHT9* pLight) override;
  HRESULT STDMETHODCALLTYPE GetLight(DWORD Index, D3DLIGHT9* pLight) override;
  HRESULT STDMETHODCALLTYPE LightEnable(DWORD Index, BOOL Enable) override;
  HRESULT STDMETHODCALLTYPE GetLightEnable(DWORD Index, BOOL* pEnable) override;

  // The software device's own extras (soft_device.h). Target() hands out the back buffer for
  // reading and writing, so the frame so far is drawn first and the next one drawn whole.
  DeviceState& State() { return state_; }
  RenderTarget Target();
  void EnableJournal(bool on);
  void AddJournal(std::string_view entry);
  const std::vector<std::string>& JournalEntries() const { return journal_; }
  void ForceLoss(int presentations);

  // Damage tracking: whatever reads or writes what a deferred draw would have touched or read
  // calls in first, the back buffer's surface through BeforeBackBufferAccess.
  FrameRecorder& Recorder() { return recorder_; }
  void DrawSprites(const SpriteQuad* quads, UINT count);
  void BeforeBackBufferAccess(bool write);

  // Resources in D3DPOOL_DEFAULT keep Reset from succeeding while they live.
  void AddDefaultPoolResource() { ++defaultPoolResources_; }
  void RemoveDefaultPoolResource() { --defaultPoolResources_; }

 private:
  Device(IDirect3D9* direct3d, HWND focusWindow, DWORD behaviorFlags);

  // device_swap_chain.cpp: checks and completes presentation parameters, then (re)builds the
  // back buffer, the depth buffer and the presenter from them.
  HRESULT CompleteParameters(D3DPRESENT_PARAMETERS& parameters) const;
  HRESULT BuildSwapChain(const D3DPRESENT_PARAMETERS& parameters);
  SDL_Window* WindowFor(const D3DPRESENT_PARAMETERS& parameters) const;

  // device_reset.cpp
  void RestoreDefaultState();
  void UnbindAll();
  void UpdateLoss();
  void LoseDevice();

  // device_draw.cpp
  HRESULT CheckDraw(D3DPRIMITIVETYPE type) const;

  // device.cpp: the back buffer and depth buffer as the pipeline draws into them.
  RenderTarget RawTarget();

  IDirect3D9* direct3d_;
  HWND focusWindow_;
  DWORD behaviorFlags_;
  D3DPRESENT_PARAMETERS parameters_{};

  std::shared_ptr<Presenter> presenter_;
  std::shared_ptr<Presenter> overridePresenter_;  // the window last presented to instead
  PixelLevel backBuffer_;
  PixelVector<uint16_t> depthBuffer_;
  std::unique_ptr<Surface> backBufferSurface_;

  DeviceState state_;
  std::map<DWORD, D3DMATRIX> otherTransforms_;  // texture matrices and the further world matrices
  std::array<IDirect3DBaseTexture9*, kSamplerCount> textures_{};
  VertexBuffer* stream_ = nullptr;
  UINT streamOffset_ = 0;
  UINT streamStride_ = 0;
  IndexBuffer* indices_ = nullptr;
  bool inScene_ = false;
  int defaultPoolResources_ = 0;

  Loss loss_ = Loss::kNone;
  int forcedPresentations_ = 0;  // presentations a forced loss still answers with DEVICELOST
  LossSchedule scheduledLoss_;   // the whole-program test hook's loss, counted down by Present

  bool journalOn_ = false;
  std::vector<std::string> journal_;

  FrameRecorder recorder_;
  std::vector<Rect> changed_;  // the part of the recorder's damage presented
};

// Clears colour and/or depth of the viewport or of rectangles within it, inside target's clip.
void ClearTarget(const RenderTarget& target, const D3DVIEWPORT9& viewport, DWORD count,
                 const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z);

// The software device behind an interface pointer, or nullptr for any other implementation.
Device* AsDevice(IDirect3DDevice9* device);

}  // namespace soft
