// SPDX-License-Identifier: MIT
// What the software pipeline can do, in the terms of D3DCAPS9 and CheckDeviceFormat. The device
// presents itself as a hardware (HAL) device with transform and lighting, since that is what it
// does: the whole fixed-function pipeline runs inside it.
#include "soft/adapter.h"

#include "soft/device_state.h"

namespace soft {
namespace {

// Answers what the device supports in two ways: one filled-in D3DCAPS9, and a result code for a
// resource type, format and usage. Both are worked out from constants, with no device or stored
// state, so the order of calls does not matter. The two format predicates feed the resource check,
// so a format added to one of them changes that answer too.
constexpr DWORD kNoVertexShaders = 0xFFFE0000;  // D3DVS_VERSION(0, 0)
constexpr DWORD kNoPixelShaders = 0xFFFF0000;   // D3DPS_VERSION(0, 0)
// Comparison n owns bit n − 1, so the eight of them, numbered 1 to 8, fill 0xFF.
constexpr DWORD kAllCompares = 0xFF;            // NEVER … ALWAYS
// The factors are numbered from 1 as well: BOTHINVSRCALPHA is 13 and owns bit 12 (0x1000), so the
// full set is 0x1FFF.
constexpr DWORD kBlendFactors = 0x1FFF;         // ZERO … BOTHINVSRCALPHA
constexpr DWORD kMaxPrimitives = 0xFFFFF;
constexpr DWORD kMaxVertexIndex = 0xFFFFFF;
constexpr DWORD kMaxStreamStride = 255;
constexpr DWORD kTextureCoordinateSets = 8;

}  // namespace

D3DCAPS9 DeviceCaps() {
  // Zeroed first, so a capability not set below reads as unsupported, stencil operations and cube
  // textures among them.
  D3DCAPS9 caps{};
  caps.DeviceType = D3DDEVTYPE_HAL;
  caps.AdapterOrdinal = D3DADAPTER_DEFAULT;
  caps.Caps2 = D3DCAPS2_DYNAMICTEXTURES | D3DCAPS2_CANMANAGERESOURCE;
  caps.Caps3 = D3DCAPS3_COPY_TO_VIDMEM | D3DCAPS3_COPY_TO_SYSTEMMEM;
  caps.PresentationIntervals = D3DPRESENT_INTERVAL_ONE | D3DPRESENT_INTERVAL_IMMEDIATE;
  caps.DevCaps = D3DDEVCAPS_EXECUTESYSTEMMEMORY | D3DDEVCAPS_TLVERTEXSYSTEMMEMORY |
                 D3DDEVCAPS_TEXTURESYSTEMMEMORY | D3DDEVCAPS_DRAWPRIMTLVERTEX |
                 D3DDEVCAPS_CANRENDERAFTERFLIP | D3DDEVCAPS_DRAWPRIMITIVES2 |
                 D3DDEVCAPS_DRAWPRIMITIVES2EX | D3DDEVCAPS_HWTRANSFORMANDLIGHT |
                 D3DDEVCAPS_HWRASTERIZATION;
  caps.PrimitiveMiscCaps = D3DPMISCCAPS_MASKZ | D3DPMISCCAPS_CULLNONE | D3DPMISCCAPS_CULLCW |
                           D3DPMISCCAPS_CULLCCW | D3DPMISCCAPS_CLIPTLVERTS;
  caps.RasterCaps = D3DPRASTERCAPS_ZTEST;
  caps.ZCmpCaps = kAllCompares;
  caps.AlphaCmpCaps = kAllCompares;
  caps.SrcBlendCaps = kBlendFactors;
  caps.DestBlendCaps = kBlendFactors;
  caps.ShadeCaps = D3DPSHADECAPS_COLORGOURAUDRGB | D3DPSHADECAPS_ALPHAGOURAUDBLEND;
  // With neither the POW2 nor the SQUAREONLY restriction set, a program may ask for sizes such as
  // 640 × 480.
  caps.TextureCaps = D3DPTEXTURECAPS_PERSPECTIVE | D3DPTEXTURECAPS_ALPHA | D3DPTEXTURECAPS_MIPMAP;
  caps.TextureFilterCaps = D3DPTFILTERCAPS_MINFPOINT | D3DPTFILTERCAPS_MINFLINEAR |
                           D3DPTFILTERCAPS_MIPFPOINT | D3DPTFILTERCAPS_MIPFLINEAR |
                           D3DPTFILTERCAPS_MAGFPOINT | D3DPTFILTERCAPS_MAGFLINEAR;
  caps.TextureAddressCaps =
      D3DPTADDRESSCAPS_WRAP | D3DPTADDRESSCAPS_CLAMP | D3DPTADDRESSCAPS_INDEPENDENTUV;
  caps.LineCaps =
      D3DLINECAPS_TEXTURE | D3DLINECAPS_ZTEST | D3DLINECAPS_BLEND | D3DLINECAPS_ALPHACMP;
  // These limit one side, not the area: 8192 × 8192 texels of four bytes would be 256 MiB, far
  // over kTextureBudgetBytes.
  caps.MaxTextureWidth = kMaxSurfaceSide;
  caps.MaxTextureHeight = kMaxSurfaceSide;
  caps.MaxTextureRepeat = kMaxSurfaceSide;
  caps.MaxTextureAspectRatio = kMaxSurfaceSide;
  caps.MaxAnisotropy = 1;
  caps.MaxVertexW = 1e10f;
  // The low 16 bits of this field hold a count, not flags: eight coordinate sets.
  caps.FVFCaps = kTextureCoordinateSets | D3DFVFCAPS_DONOTSTRIPELEMENTS;
  caps.TextureOpCaps = D3DTEXOPCAPS_DISABLE | D3DTEXOPCAPS_SELECTARG1 | D3DTEXOPCAPS_SELECTARG2 |
                       D3DTEXOPCAPS_MODULATE;
  caps.MaxTextureBlendStages = 1;
  caps.MaxSimultaneousTextures = 1;
  caps.VertexProcessingCaps =
      D3DVTXPCAPS_MATERIALSOURCE7 | D3DVTXPCAPS_DIRECTIONALLIGHTS | D3DVTXPCAPS_POSITIONALLIGHTS;
  caps.MaxActiveLights = kMaxActiveLights;
  caps.MaxVertexBlendMatrices = 1;
  caps.MaxPointSize = 1.0f;
  caps.MaxPrimitiveCount = kMaxPrimitives;
  caps.MaxVertexIndex = kMaxVertexIndex;
  caps.MaxStreams = 1;
  caps.MaxStreamStride = kMaxStreamStride;
  caps.VertexShaderVersion = kNoVertexShaders;
  caps.PixelShaderVersion = kNoPixelShaders;
  caps.NumberOfAdaptersInGroup = 1;
  caps.NumSimultaneousRTs = 1;
  return caps;
}

bool IsTextureFormat(D3DFORMAT format) {
  return format == D3DFMT_A8R8G8B8 || format == D3DFMT_X8R8G8B8;
}

bool IsBackBufferFormat(D3DFORMAT format) {
  return format == D3DFMT_X8R8G8B8;
}

HRESULT CheckResourceFormat(DWORD usage, D3DRESOURCETYPE type, D3DFORMAT format) {
  constexpr DWORD kAnsweredQueries = D3DUSAGE_QUERY_FILTER | D3DUSAGE_QUERY_WRAPANDMIP;
  // A plain surface may carry these usages and no others; a single bit outside the set, such as
  // D3DUSAGE_QUERY_SRGBREAD, refuses the request.
  constexpr DWORD kPlainUsages = D3DUSAGE_DYNAMIC | kAnsweredQueries;
  const bool depth = (usage & D3DUSAGE_DEPTHSTENCIL) != 0;
  const bool renderTarget = (usage & D3DUSAGE_RENDERTARGET) != 0;
  switch (type) {
    case D3DRTYPE_SURFACE:
      // Depth is tested first, so a request with both flags is judged as a depth surface. This
      // branch and the next ignore the remaining usage bits.
      if (depth) return format == D3DFMT_D16 ? D3D_OK : D3DERR_NOTAVAILABLE;
      if (renderTarget) return IsBackBufferFormat(format) ? D3D_OK : D3DERR_NOTAVAILABLE;
      return IsTextureFormat(format) && (usage & ~kPlainUsages) == 0 ? D3D_OK : D3DERR_NOTAVAILABLE;
    case D3DRTYPE_TEXTURE:
      if (!IsTextureFormat(format) || depth || renderTarget) return D3DERR_NOTAVAILABLE;
      // A success code, not a failure: the texture can be made, but its mip levels are not
      // generated for it. The usage bits tested on the next line are not looked at in this case.
      if ((usage & D3DUSAGE_AUTOGENMIPMAP) != 0) return D3DOK_NOAUTOGEN;
      return (usage & ~kPlainUsages) == 0 ? D3D_OK : D3DERR_NOTAVAILABLE;
    case D3DRTYPE_VERTEXBUFFER:
      // Buffers are judged by format alone; usage plays no part.
      return format == D3DFMT_VERTEXDATA ? D3D_OK : D3DERR_NOTAVAILABLE;
    case D3DRTYPE_INDEXBUFFER:
      return format == D3DFMT_INDEX16 || format == D3DFMT_INDEX32 ? D3D_OK : D3DERR_NOTAVAILABLE;
    default:
      return D3DERR_NOTAVAILABLE;
  }
}

}  // namespace soft
