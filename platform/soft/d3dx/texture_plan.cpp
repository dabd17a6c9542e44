// SPDX-License-Identifier: MIT
#include "soft/d3dx/texture_plan.h"

#include <algorithm>

#include "soft/d3dx/image_info.h"

namespace soft::d3dx {
namespace {

// Turns a texture request and a picture's header data into a concrete plan. PlanTexture parses
// both filters, picks each side, fits the size to the device's caps, and only then derives the
// level count, format and memory need. It allocates nothing, and the plan may be partly written
// when it fails.
constexpr DWORD kFilterMask = 0xFFFF;
constexpr DWORD kKnownFlags =
    D3DX_FILTER_MIRROR | D3DX_FILTER_DITHER | D3DX_FILTER_DITHER_DIFFUSION | D3DX_FILTER_SRGB;
// These bits hold a count of DDS levels to skip, not a filter, so ParseFilter clears them before
// checking for unknown bits.
constexpr DWORD kSkipLevelsBits = D3DX_SKIP_DDS_MIP_LEVELS_MASK << D3DX_SKIP_DDS_MIP_LEVELS_SHIFT;

// For a file side of 100, D3DX_DEFAULT gives 128, 0 gives 100, and an explicit 50 stays 50.
UINT SideFromRequest(UINT asked, UINT fromFile) {
  if (asked == D3DX_DEFAULT) return NextPowerOfTwo(fromFile);
  if (asked == 0 || asked == D3DX_DEFAULT_NONPOW2 || asked == D3DX_FROM_FILE) return fromFile;
  return asked;
}

UINT LevelsFromRequest(UINT asked, UINT width, UINT height) {
  UINT full = FullMipChain(width, height);
  if (asked == 0 || asked == D3DX_DEFAULT) return full;
  if (asked == D3DX_FROM_FILE) return 1;  // BMP, JPEG and PNG files hold one level
  return std::min(asked, full);
}

// The texture formats are 32-bit: a request for anything else becomes the nearest of them, with
// alpha when the request (or, for UNKNOWN, the file) has alpha.
D3DFORMAT FormatFromRequest(D3DFORMAT asked, D3DFORMAT fromFile) {
  if (asked == D3DFMT_A8R8G8B8 || asked == D3DFMT_X8R8G8B8) return asked;
  D3DFORMAT model = (asked == D3DFMT_UNKNOWN || asked == D3DFMT_FROM_FILE) ? fromFile : asked;
  return FormatHasAlpha(model) ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8;
}

// Devices that cannot sample every size get powers of two (unless they allow other sizes for
// one-level textures) and square textures where they ask for them, within their maximum.
void FitToCaps(const D3DCAPS9& caps, TexturePlan& plan, UINT askedLevels) {
  bool conditional = (caps.TextureCaps & D3DPTEXTURECAPS_NONPOW2CONDITIONAL) != 0;
  bool powersOnly = (caps.TextureCaps & D3DPTEXTURECAPS_POW2) != 0;
  // Judged on the size before rounding, with the same rule PlanTexture later applies to the final
  // size.
  bool oneLevel = LevelsFromRequest(askedLevels, plan.width, plan.height) == 1;
  if (powersOnly && !(conditional && oneLevel)) {
    plan.width = NextPowerOfTwo(plan.width);
    plan.height = NextPowerOfTwo(plan.height);
  }
  // Squaring takes the longer side, and the maximum is applied last: 100x60 becomes 128x64 on a
  // powers-only device, then 128x128 if it must be square. A maximum of 0 sets no limit.
  if (caps.TextureCaps & D3DPTEXTURECAPS_SQUAREONLY)
    plan.width = plan.height = std::max(plan.width, plan.height);
  if (caps.MaxTextureWidth != 0) plan.width = std::min<UINT>(plan.width, caps.MaxTextureWidth);
  if (caps.MaxTextureHeight != 0) plan.height = std::min<UINT>(plan.height, caps.MaxTextureHeight);
}

}  // namespace

// Gives 128 for 100, 64 for 64 and 1 for 0. The loop stops at 2^31 because one more shift would
// make power 0 and it would never end.
UINT NextPowerOfTwo(UINT value) {
  UINT power = 1;
  while (power < value && power < (1u << 31)) power <<= 1;
  return power;
}

// Counts halvings of the longer side down to 1: 256x64 has 9 levels, the shorter side staying at 1
// once it gets there.
UINT FullMipChain(UINT width, UINT height) {
  UINT levels = 1;
  for (UINT side = std::max(width, height); side > 1; side >>= 1) ++levels;
  return levels;
}

uint64_t PlannedBytes(const TexturePlan& plan) {
  uint64_t bytes = 0;
  // The first factor is widened so the product is computed in 64 bits. A 4x2 texture with 3 levels
  // takes 32 + 8 + 4 = 44 bytes.
  for (UINT level = 0; level < plan.levels; ++level)
    bytes += uint64_t{std::max(1u, plan.width >> level)} * std::max(1u, plan.height >> level) * 4;
  return bytes;
}

std::optional<ResizeOptions> ParseFilter(DWORD filter, ResizeFilter fallback) {
  // Tested before any masking, because D3DX_DEFAULT has all bits set and would otherwise be taken
  // apart as flags.
  if (filter == D3DX_DEFAULT) return ResizeOptions{fallback, false, false};
  filter &= ~kSkipLevelsBits;
  if ((filter & ~(kFilterMask | kKnownFlags)) != 0) return std::nullopt;
  ResizeOptions options;
  switch (filter & kFilterMask) {
    case D3DX_FILTER_NONE:
      options.filter = ResizeFilter::kNone;
      break;
    case D3DX_FILTER_POINT:
      options.filter = ResizeFilter::kPoint;
      break;
    case D3DX_FILTER_LINEAR:
      options.filter = ResizeFilter::kLinear;
      break;
    case D3DX_FILTER_TRIANGLE:
      options.filter = ResizeFilter::kTriangle;
      break;
    case D3DX_FILTER_BOX:
      options.filter = ResizeFilter::kBox;
      break;
    // Reached for 0 and for combined filter values, so a caller must name exactly one filter or
    // pass D3DX_DEFAULT.
    default:
      return std::nullopt;
  }
  // D3DX_FILTER_MIRROR includes both bits, so it sets both options. Dither and sRGB flags are
  // accepted but leave no trace in the options.
  options.mirrorU = (filter & D3DX_FILTER_MIRROR_U) != 0;
  options.mirrorV = (filter & D3DX_FILTER_MIRROR_V) != 0;
  return options;
}

HRESULT PlanTexture(IDirect3DDevice9* device, const D3DXIMAGE_INFO& info, const TextureAsk& ask,
                    TexturePlan* plan) {
  std::optional<ResizeOptions> filter = ParseFilter(ask.filter, ResizeFilter::kTriangle);
  std::optional<ResizeOptions> mipFilter = ParseFilter(ask.mipFilter, ResizeFilter::kBox);
  if (!filter || !mipFilter) return D3DERR_INVALIDCALL;
  plan->filter = *filter;
  plan->mipFilter = *mipFilter;
  plan->width = SideFromRequest(ask.width, info.Width);
  plan->height = SideFromRequest(ask.height, info.Height);
  D3DCAPS9 caps{};
  // If the caps cannot be read, the requested size stands.
  if (SUCCEEDED(device->GetDeviceCaps(&caps))) FitToCaps(caps, *plan, ask.mipLevels);
  // Must follow the fitting: a side reduced from 4096 to 2048 has one level fewer in its full
  // chain.
  plan->levels = LevelsFromRequest(ask.mipLevels, plan->width, plan->height);
  plan->format = FormatFromRequest(ask.format, info.Format);
  if (PlannedBytes(*plan) > device->GetAvailableTextureMem()) return D3DERR_OUTOFVIDEOMEMORY;
  return D3D_OK;
}

}  // namespace soft::d3dx
