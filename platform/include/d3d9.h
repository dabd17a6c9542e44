// SPDX-License-Identifier: MIT
// Direct3D 9, the part of it this program uses: the Direct3D object, the device, textures,
// surfaces, vertex and index buffers. Declared for the Linux build from the published interface:
// names, parameter lists, results and values are the published ones, so code written against it
// compiles unchanged against the real header. Methods appear in their published order.
#pragma once

#include <windows.h>

#include "d3d9types.h"
#include "d3d9caps.h"

#define D3D_SDK_VERSION 32
#define D3DADAPTER_DEFAULT 0
#define D3DENUM_WHQL_LEVEL 0x00000002L

// Behaviour flags of CreateDevice.
#define D3DCREATE_FPU_PRESERVE 0x00000002L
#define D3DCREATE_MULTITHREADED 0x00000004L
// A pure device goes with hardware vertex processing, and gives up most of the Get calls for
// device state in return for speed.
#define D3DCREATE_PUREDEVICE 0x00000010L
// CreateDevice needs exactly one of the software, hardware and mixed vertex processing flags. The
// values are separate bits, so the chosen one is or-ed with the other behaviour flags.
#define D3DCREATE_SOFTWARE_VERTEXPROCESSING 0x00000020L
#define D3DCREATE_HARDWARE_VERTEXPROCESSING 0x00000040L
#define D3DCREATE_MIXED_VERTEXPROCESSING 0x00000080L
#define D3DCREATE_DISABLE_DRIVER_MANAGEMENT 0x00000100L
#define D3DCREATE_ADAPTERGROUP_DEVICE 0x00000200L
#define D3DCREATE_DISABLE_DRIVER_MANAGEMENT_EX 0x00000400L
#define D3DCREATE_NOWINDOWCHANGES 0x00000800L

// Results.
#define _FACD3D 0x876
// Severity 1 sets the top bit, which is what FAILED tests. D3DERR_INVALIDCALL, code 2156 or 0x86C,
// becomes 0x8876086C.
#define MAKE_D3DHRESULT(code) MAKE_HRESULT(1, _FACD3D, code)
// Severity 0 makes a success that is not D3D_OK: code 2159 gives 0x0876086F. SUCCEEDED accepts it,
// but a comparison with D3D_OK does not.
#define MAKE_D3DSTATUS(code) MAKE_HRESULT(0, _FACD3D, code)
#define D3D_OK S_OK
#define D3DERR_WRONGTEXTUREFORMAT MAKE_D3DHRESULT(2072)
#define D3DERR_UNSUPPORTEDCOLOROPERATION MAKE_D3DHRESULT(2073)
#define D3DERR_UNSUPPORTEDCOLORARG MAKE_D3DHRESULT(2074)
#define D3DERR_UNSUPPORTEDALPHAOPERATION MAKE_D3DHRESULT(2075)
#define D3DERR_UNSUPPORTEDALPHAARG MAKE_D3DHRESULT(2076)
#define D3DERR_TOOMANYOPERATIONS MAKE_D3DHRESULT(2077)
#define D3DERR_CONFLICTINGTEXTUREFILTER MAKE_D3DHRESULT(2078)
#define D3DERR_UNSUPPORTEDFACTORVALUE MAKE_D3DHRESULT(2079)
#define D3DERR_CONFLICTINGRENDERSTATE MAKE_D3DHRESULT(2081)
#define D3DERR_UNSUPPORTEDTEXTUREFILTER MAKE_D3DHRESULT(2082)
#define D3DERR_CONFLICTINGTEXTUREPALETTE MAKE_D3DHRESULT(2086)
#define D3DERR_DRIVERINTERNALERROR MAKE_D3DHRESULT(2087)
#define D3DERR_NOTFOUND MAKE_D3DHRESULT(2150)
#define D3DERR_MOREDATA MAKE_D3DHRESULT(2151)
// While the device is lost it cannot be reset yet; D3DERR_DEVICENOTRESET is the later state in
// which Reset may be tried. A recovery loop has to tell the two apart.
#define D3DERR_DEVICELOST MAKE_D3DHRESULT(2152)
#define D3DERR_DEVICENOTRESET MAKE_D3DHRESULT(2153)
#define D3DERR_NOTAVAILABLE MAKE_D3DHRESULT(2154)
#define D3DERR_OUTOFVIDEOMEMORY MAKE_D3DHRESULT(380)
#define D3DERR_INVALIDDEVICE MAKE_D3DHRESULT(2149)
#define D3DERR_INVALIDCALL MAKE_D3DHRESULT(2156)
#define D3DERR_DRIVERINVALIDCALL MAKE_D3DHRESULT(2157)
// A "try again later" answer to a call that was asked not to wait, not a sign that the device is
// broken.
#define D3DERR_WASSTILLDRAWING MAKE_D3DHRESULT(540)
#define D3DOK_NOAUTOGEN MAKE_D3DSTATUS(2159)

// Interface identifiers.
inline constexpr GUID IID_IDirect3D9 = {
    0x81BDCBCA, 0x64D4, 0x426D, {0xAE, 0x8D, 0xAD, 0x01, 0x47, 0xF4, 0x27, 0x5C}};
// The same identifier stands as text in the DECLSPEC_UUID of the interface below, and the two must
// agree. Being inline, the constant has one definition however many sources include this header.
inline constexpr GUID IID_IDirect3DDevice9 = {
    0xD0223B96, 0xBF7A, 0x43FD, {0x92, 0xBD, 0xA4, 0x3B, 0x0D, 0x82, 0xB9, 0xEB}};
inline constexpr GUID IID_IDirect3DResource9 = {
    0x05EEC05D, 0x8F7D, 0x4362, {0xB9, 0x99, 0xD1, 0xBA, 0xF3, 0x57, 0xC7, 0x04}};
inline constexpr GUID IID_IDirect3DBaseTexture9 = {
    0x580CA87E, 0x1D3C, 0x4D54, {0x99, 0x1D, 0xB7, 0xD3, 0xE3, 0xC2, 0x98, 0xCE}};
inline constexpr GUID IID_IDirect3DTexture9 = {
    0x85C31227, 0x3DE5, 0x4F00, {0x9B, 0x3A, 0xF1, 0x1A, 0xC3, 0x8C, 0x18, 0xB5}};
inline constexpr GUID IID_IDirect3DSurface9 = {
    0x0CFBAF3A, 0x9FF6, 0x429A, {0x99, 0xB3, 0xA2, 0x79, 0x6A, 0xF8, 0xB8, 0x9B}};
inline constexpr GUID IID_IDirect3DVertexBuffer9 = {
    0xB64BB1B5, 0xFD70, 0x4DF6, {0xBF, 0x91, 0x19, 0xD0, 0xA1, 0x24, 0x55, 0xE3}};
inline constexpr GUID IID_IDirect3DIndexBuffer9 = {
    0x7C9DD65E, 0xD3F7, 0x4529, {0xAC, 0xEE, 0x78, 0x58, 0x30, 0xAC, 0xDE, 0x35}};

// Declared ahead because the interfaces refer to one another: CreateDevice hands out an
// IDirect3DDevice9, whose GetDirect3D hands back an IDirect3D9.
struct IDirect3D9;
struct IDirect3DDevice9;
struct IDirect3DResource9;
struct IDirect3DBaseTexture9;
struct IDirect3DTexture9;
struct IDirect3DSurface9;
struct IDirect3DVertexBuffer9;
struct IDirect3DIndexBuffer9;

// The star belongs to the name and not to the type, so it is repeated for both aliases.
typedef IDirect3D9 *LPDIRECT3D9, *PDIRECT3D9;
typedef IDirect3DDevice9 *LPDIRECT3DDEVICE9, *PDIRECT3DDEVICE9;
typedef IDirect3DResource9 *LPDIRECT3DRESOURCE9, *PDIRECT3DRESOURCE9;
typedef IDirect3DBaseTexture9 *LPDIRECT3DBASETEXTURE9, *PDIRECT3DBASETEXTURE9;
typedef IDirect3DTexture9 *LPDIRECT3DTEXTURE9, *PDIRECT3DTEXTURE9;
typedef IDirect3DSurface9 *LPDIRECT3DSURFACE9, *PDIRECT3DSURFACE9;
typedef IDirect3DVertexBuffer9 *LPDIRECT3DVERTEXBUFFER9, *PDIRECT3DVERTEXBUFFER9;
typedef IDirect3DIndexBuffer9 *LPDIRECT3DINDEXBUFFER9, *PDIRECT3DINDEXBUFFER9;

// The Direct3D object: adapters, their modes and capabilities, and device creation.
struct DECLSPEC_UUID("81BDCBCA-64D4-426D-AE8D-AD0147F4275C") IDirect3D9 : public IUnknown {
  // STDMETHOD_ names its own return type, while plain STDMETHOD returns an HRESULT. The order of
  // declaration fixes the vtable, so callers and implementations must be built against the same
  // declarations.
  STDMETHOD_(UINT, GetAdapterCount)(THIS) PURE;
  STDMETHOD_(UINT, GetAdapterModeCount)(THIS_ UINT Adapter, D3DFORMAT Format) PURE;
  // Mode counts from 0 to one less than GetAdapterModeCount gives for the same adapter and format.
  STDMETHOD(EnumAdapterModes)
  (THIS_ UINT Adapter, D3DFORMAT Format, UINT Mode, D3DDISPLAYMODE* pMode) PURE;
  STDMETHOD(GetAdapterDisplayMode)(THIS_ UINT Adapter, D3DDISPLAYMODE* pMode) PURE;
  STDMETHOD(CheckDeviceType)
  (THIS_ UINT Adapter, D3DDEVTYPE DevType, D3DFORMAT AdapterFormat, D3DFORMAT BackBufferFormat,
   BOOL bWindowed) PURE;
  // AdapterFormat is the display mode's format and CheckFormat the one being asked about. The
  // answer holds for this Usage and RType; the same format may be refused for another use.
  STDMETHOD(CheckDeviceFormat)
  (THIS_ UINT Adapter, D3DDEVTYPE DeviceType, D3DFORMAT AdapterFormat, DWORD Usage,
   D3DRESOURCETYPE RType, D3DFORMAT CheckFormat) PURE;
  // A depth format that the device supports may still not work with a given render target, so this
  // is asked in addition to CheckDeviceFormat.
  STDMETHOD(CheckDepthStencilMatch)
  (THIS_ UINT Adapter, D3DDEVTYPE DeviceType, D3DFORMAT AdapterFormat, D3DFORMAT RenderTargetFormat,
   D3DFORMAT DepthStencilFormat) PURE;
  STDMETHOD(GetDeviceCaps)(THIS_ UINT Adapter, D3DDEVTYPE DeviceType, D3DCAPS9* pCaps) PURE;
  // The presentation parameters go both ways: in windowed mode a back buffer width or height of 0
  // is taken from the window and written back. The caller owns one reference to the returned
  // device.
  STDMETHOD(CreateDevice)
  (THIS_ UINT Adapter, D3DDEVTYPE DeviceType, HWND hFocusWindow, DWORD BehaviorFlags,
   D3DPRESENT_PARAMETERS* pPresentationParameters,
   IDirect3DDevice9** ppReturnedDeviceInterface) PURE;
};

// The rendering device.
struct DECLSPEC_UUID("D0223B96-BF7A-43FD-92BD-A43B0D82B9EB") IDirect3DDevice9 : public IUnknown {
  // Asks about the device's state without drawing: D3D_OK, D3DERR_DEVICELOST, or
  // D3DERR_DEVICENOTRESET once Reset can be tried.
  STDMETHOD(TestCooperativeLevel)(THIS) PURE;
  STDMETHOD_(UINT, GetAvailableTextureMem)(THIS) PURE;
  STDMETHOD(EvictManagedResources)(THIS) PURE;
  // The interface handed out carries a new reference, which the caller must release.
  // GetBackBuffer, GetTexture, GetStreamSource and GetIndices follow the same rule.
  STDMETHOD(GetDirect3D)(THIS_ IDirect3D9** ppD3D9) PURE;
  STDMETHOD(GetDeviceCaps)(THIS_ D3DCAPS9* pCaps) PURE;
  STDMETHOD(GetDisplayMode)(THIS_ UINT iSwapChain, D3DDISPLAYMODE* pMode) PURE;
  STDMETHOD(GetCreationParameters)(THIS_ D3DDEVICE_CREATION_PARAMETERS* pParameters) PURE;
  // Resources in the default pool must be released first or the call fails. Success puts device
  // state back to its defaults, so render states, transforms and bindings have to be set again.
  STDMETHOD(Reset)(THIS_ D3DPRESENT_PARAMETERS* pPresentationParameters) PURE;
  STDMETHOD(Present)
  (THIS_ CONST RECT* pSourceRect, CONST RECT* pDestRect, HWND hDestWindowOverride,
   CONST RGNDATA* pDirtyRegion) PURE;
  STDMETHOD(GetBackBuffer)
  (THIS_ UINT iSwapChain, UINT iBackBuffer, D3DBACKBUFFER_TYPE Type,
   IDirect3DSurface9** ppBackBuffer) PURE;
  // Levels 0 asks for the full mipmap chain down to 1 × 1: a 256 × 256 texture gets 9 levels.
  // Levels 1 gives the top image alone.
  STDMETHOD(CreateTexture)
  (THIS_ UINT Width, UINT Height, UINT Levels, DWORD Usage, D3DFORMAT Format, D3DPOOL Pool,
   IDirect3DTexture9** ppTexture, HANDLE* pSharedHandle) PURE;
  STDMETHOD(CreateVertexBuffer)
  (THIS_ UINT Length, DWORD Usage, DWORD FVF, D3DPOOL Pool, IDirect3DVertexBuffer9** ppVertexBuffer,
   HANDLE* pSharedHandle) PURE;
  // Length is in bytes, not indices: 36 indices of 16 bits need 72. Format chooses between 16-bit
  // and 32-bit indices.
  STDMETHOD(CreateIndexBuffer)
  (THIS_ UINT Length, DWORD Usage, D3DFORMAT Format, D3DPOOL Pool,
   IDirect3DIndexBuffer9** ppIndexBuffer, HANDLE* pSharedHandle) PURE;
  // Copies from video memory to where the CPU can read. The destination must be in system memory,
  // with the size and format of the render target.
  STDMETHOD(GetRenderTargetData)
  (THIS_ IDirect3DSurface9* pRenderTarget, IDirect3DSurface9* pDestSurface) PURE;
  STDMETHOD(CreateOffscreenPlainSurface)
  (THIS_ UINT Width, UINT Height, D3DFORMAT Format, D3DPOOL Pool, IDirect3DSurface9** ppSurface,
   HANDLE* pSharedHandle) PURE;
  // Draw calls belong between BeginScene and EndScene. Scenes do not nest, and Present comes after
  // EndScene.
  STDMETHOD(BeginScene)(THIS) PURE;
  STDMETHOD(EndScene)(THIS) PURE;
  // Count 0 with null pRects clears the whole viewport rather than nothing. Flags picks colour,
  // depth and stencil; asking for a depth or stencil buffer that is not there fails the call.
  STDMETHOD(Clear)
  (THIS_ DWORD Count, CONST D3DRECT* pRects, DWORD Flags, D3DCOLOR Color, float Z,
   DWORD Stencil) PURE;
  STDMETHOD(SetTransform)(THIS_ D3DTRANSFORMSTATETYPE State, CONST D3DMATRIX* pMatrix) PURE;
  STDMETHOD(GetTransform)(THIS_ D3DTRANSFORMSTATETYPE State, D3DMATRIX* pMatrix) PURE;
  STDMETHOD(SetViewport)(THIS_ CONST D3DVIEWPORT9* pViewport) PURE;
  STDMETHOD(GetViewport)(THIS_ D3DVIEWPORT9* pViewport) PURE;
  STDMETHOD(SetMaterial)(THIS_ CONST D3DMATERIAL9* pMaterial) PURE;
  STDMETHOD(GetMaterial)(THIS_ D3DMATERIAL9* pMaterial) PURE;
  STDMETHOD(SetLight)(THIS_ DWORD Index, CONST D3DLIGHT9* pLight) PURE;
  STDMETHOD(GetLight)(THIS_ DWORD Index, D3DLIGHT9* pLight) PURE;
  STDMETHOD(LightEnable)(THIS_ DWORD Index, BOOL Enable) PURE;
  STDMETHOD(GetLightEnable)(THIS_ DWORD Index, BOOL* pEnable) PURE;
  // Value is a DWORD even for states that hold a float; those take the float's bits, so 1.0f is
  // passed as 0x3F800000, not as 1.
  STDMETHOD(SetRenderState)(THIS_ D3DRENDERSTATETYPE State, DWORD Value) PURE;
  STDMETHOD(GetRenderState)(THIS_ D3DRENDERSTATETYPE State, DWORD* pValue) PURE;
  STDMETHOD(GetTexture)(THIS_ DWORD Stage, IDirect3DBaseTexture9** ppTexture) PURE;
  // The device keeps a reference to the bound texture, so one released by its owner lives on until
  // it is replaced. Null unbinds the stage.
  STDMETHOD(SetTexture)(THIS_ DWORD Stage, IDirect3DBaseTexture9* pTexture) PURE;
  STDMETHOD(GetTextureStageState)
  (THIS_ DWORD Stage, D3DTEXTURESTAGESTATETYPE Type, DWORD* pValue) PURE;
  STDMETHOD(SetTextureStageState)
  (THIS_ DWORD Stage, D3DTEXTURESTAGESTATETYPE Type, DWORD Value) PURE;
  STDMETHOD(GetSamplerState)(THIS_ DWORD Sampler, D3DSAMPLERSTATETYPE Type, DWORD* pValue) PURE;
  STDMETHOD(SetSamplerState)(THIS_ DWORD Sampler, D3DSAMPLERSTATETYPE Type, DWORD Value) PURE;
  // Counts primitives, not vertices: 12 triangles read 36 vertices from a list but 14 from a
  // strip.
  STDMETHOD(DrawPrimitive)
  (THIS_ D3DPRIMITIVETYPE PrimitiveType, UINT StartVertex, UINT PrimitiveCount) PURE;
  // BaseVertexIndex is added to the indices read: with 100, index 5 fetches vertex 105.
  // MinVertexIndex and NumVertices describe the range used before that addition, so 0 and 24 cover
  // vertices 100 to 123.
  STDMETHOD(DrawIndexedPrimitive)
  (THIS_ D3DPRIMITIVETYPE PrimitiveType, INT BaseVertexIndex, UINT MinVertexIndex, UINT NumVertices,
   UINT startIndex, UINT primCount) PURE;
  // Vertices come straight from the caller's memory, which may be reused after the call. Stream 0
  // is left unset, so a later DrawPrimitive needs SetStreamSource again.
  STDMETHOD(DrawPrimitiveUP)
  (THIS_ D3DPRIMITIVETYPE PrimitiveType, UINT PrimitiveCount, CONST void* pVertexStreamZeroData,
   UINT VertexStreamZeroStride) PURE;
  // Clears the index buffer binding as well as stream 0, so both must be set again before
  // DrawIndexedPrimitive.
  STDMETHOD(DrawIndexedPrimitiveUP)
  (THIS_ D3DPRIMITIVETYPE PrimitiveType, UINT MinVertexIndex, UINT NumVertices, UINT PrimitiveCount,
   CONST void* pIndexData, D3DFORMAT IndexDataFormat, CONST void* pVertexStreamZeroData,
   UINT VertexStreamZeroStride) PURE;
  STDMETHOD(SetFVF)(THIS_ DWORD FVF) PURE;
  STDMETHOD(GetFVF)(THIS_ DWORD* pFVF) PURE;
  // Stride is the byte distance between vertices and must fit the FVF layout: position 12, diffuse
  // colour 4 and one texture coordinate pair 8 make 24.
  STDMETHOD(SetStreamSource)
  (THIS_ UINT StreamNumber, IDirect3DVertexBuffer9* pStreamData, UINT OffsetInBytes,
   UINT Stride) PURE;
  STDMETHOD(GetStreamSource)
  (THIS_ UINT StreamNumber, IDirect3DVertexBuffer9** ppStreamData, UINT* pOffsetInBytes,
   UINT* pStride) PURE;
  STDMETHOD(SetIndices)(THIS_ IDirect3DIndexBuffer9* pIndexData) PURE;
  STDMETHOD(GetIndices)(THIS_ IDirect3DIndexBuffer9** ppIndexData) PURE;
};

// Anything the device holds memory for.
struct DECLSPEC_UUID("05EEC05D-8F7D-4362-B999-D1BAF357C704") IDirect3DResource9 : public IUnknown {
  // Adds a reference to the device; leaving it unreleased keeps the device alive.
  STDMETHOD(GetDevice)(THIS_ IDirect3DDevice9** ppDevice) PURE;
  STDMETHOD_(DWORD, SetPriority)(THIS_ DWORD PriorityNew) PURE;
  STDMETHOD_(DWORD, GetPriority)(THIS) PURE;
  STDMETHOD_(void, PreLoad)(THIS) PURE;
  STDMETHOD_(D3DRESOURCETYPE, GetType)(THIS) PURE;
};

struct DECLSPEC_UUID("580CA87E-1D3C-4D54-991D-B7D3E3C298CE") IDirect3DBaseTexture9
    : public IDirect3DResource9 {
  // Applies to managed textures and returns the previous value. Level 0 is the most detailed, so a
  // larger number drops detail.
  STDMETHOD_(DWORD, SetLOD)(THIS_ DWORD LODNew) PURE;
  STDMETHOD_(DWORD, GetLOD)(THIS) PURE;
  STDMETHOD_(DWORD, GetLevelCount)(THIS) PURE;
};

struct DECLSPEC_UUID("85C31227-3DE5-4F00-9B3A-F11AC38C18B5") IDirect3DTexture9
    : public IDirect3DBaseTexture9 {
  STDMETHOD(GetLevelDesc)(THIS_ UINT Level, D3DSURFACE_DESC* pDesc) PURE;
  // The surface is a view of the texture's own level, not a copy, and its reference must be
  // released.
  STDMETHOD(GetSurfaceLevel)(THIS_ UINT Level, IDirect3DSurface9** ppSurfaceLevel) PURE;
  // Rows are Pitch bytes apart, which may be more than width times pixel size, so code must step
  // by Pitch. A null pRect locks the whole level, and the pointer is valid until UnlockRect.
  STDMETHOD(LockRect)
  (THIS_ UINT Level, D3DLOCKED_RECT* pLockedRect, CONST RECT* pRect, DWORD Flags) PURE;
  STDMETHOD(UnlockRect)(THIS_ UINT Level) PURE;
  STDMETHOD(AddDirtyRect)(THIS_ CONST RECT* pDirtyRect) PURE;
};

struct DECLSPEC_UUID("0CFBAF3A-9FF6-429A-99B3-A2796AF8B89B") IDirect3DSurface9
    : public IDirect3DResource9 {
  // The container may be a texture or the device, so the caller names the interface it wants and
  // must be ready for a refusal.
  STDMETHOD(GetContainer)(THIS_ REFIID riid, void** ppContainer) PURE;
  STDMETHOD(GetDesc)(THIS_ D3DSURFACE_DESC* pDesc) PURE;
  STDMETHOD(LockRect)(THIS_ D3DLOCKED_RECT* pLockedRect, CONST RECT* pRect, DWORD Flags) PURE;
  STDMETHOD(UnlockRect)(THIS) PURE;
};

struct DECLSPEC_UUID("B64BB1B5-FD70-4DF6-BF91-19D0A12455E3") IDirect3DVertexBuffer9
    : public IDirect3DResource9 {
  // Offset and size are in bytes, and 0 for both locks the whole buffer. The pointer must not be
  // used after Unlock.
  STDMETHOD(Lock)(THIS_ UINT OffsetToLock, UINT SizeToLock, void** ppbData, DWORD Flags) PURE;
  STDMETHOD(Unlock)(THIS) PURE;
  STDMETHOD(GetDesc)(THIS_ D3DVERTEXBUFFER_DESC* pDesc) PURE;
};

struct DECLSPEC_UUID("7C9DD65E-D3F7-4529-ACEE-785830ACDE35") IDirect3DIndexBuffer9
    : public IDirect3DResource9 {
  // Same locking rule as the vertex buffer. The bytes are read as 16-bit or 32-bit indices
  // according to the format given at creation, so the writer must use that width.
  STDMETHOD(Lock)(THIS_ UINT OffsetToLock, UINT SizeToLock, void** ppbData, DWORD Flags) PURE;
  STDMETHOD(Unlock)(THIS) PURE;
  STDMETHOD(GetDesc)(THIS_ D3DINDEXBUFFER_DESC* pDesc) PURE;
};

// The Direct3D object, or none when the requested SDK version is not this one.
IDirect3D9* WINAPI Direct3DCreate9(UINT SDKVersion);
