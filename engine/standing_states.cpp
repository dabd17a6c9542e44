// SPDX-License-Identifier: MIT
#include <d3d9.h>

#include "engine/engine_state.h"
#include "engine/graphics.h"

namespace engine {
namespace {

struct RenderStateValue {
  D3DRENDERSTATETYPE state;
  DWORD value;
};

struct SamplerStateValue {
  D3DSAMPLERSTATETYPE state;
  DWORD value;
};

// Fog is off, so its end and density are the plain 32-bit value 1, not the float 1.0.
constexpr DWORD kFogStartZero = 0;  // the bits of 0.0f
constexpr DWORD kFogUnused = 1;

// Depth-tested (less or equal) and depth-writing, nothing culled, lit, no blending or fog.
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
    {D3DRS_FOGSTART, kFogStartZero},
    {D3DRS_FOGEND, kFogUnused},
    {D3DRS_FOGDENSITY, kFogUnused},
    {D3DRS_RANGEFOGENABLE, FALSE},
    {D3DRS_CLIPPING, TRUE},
    {D3DRS_LIGHTING, TRUE},
    {D3DRS_SPECULARENABLE, FALSE},
};

constexpr SamplerStateValue kStandingSamplerStates[] = {
    {D3DSAMP_MINFILTER, D3DTEXF_LINEAR},  {D3DSAMP_MAGFILTER, D3DTEXF_LINEAR},
    {D3DSAMP_MIPFILTER, D3DTEXF_LINEAR},  {D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP},
    {D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP},
};

constexpr DWORD kStandingSamplers = 2;  // samplers 0 and 1

}  // namespace

void ApplyStandingStates() {
  IDirect3DDevice9* device = Engine().device;
  if (!device) return;
  for (const RenderStateValue& entry : kStandingRenderStates) {
    device->SetRenderState(entry.state, entry.value);
  }
  for (DWORD sampler = 0; sampler < kStandingSamplers; ++sampler) {
    for (const SamplerStateValue& entry : kStandingSamplerStates) {
      device->SetSamplerState(sampler, entry.state, entry.value);
    }
  }
}

}  // namespace engine
