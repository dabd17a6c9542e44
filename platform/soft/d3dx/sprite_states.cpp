// SPDX-License-Identifier: MIT
#include "soft/d3dx/sprite_states.h"

#include <d3dx9core.h>

#include <cstring>

#include "soft/soft_device.h"

namespace soft::d3dx {
namespace {

// Puts a device into the state needed for drawing 2D sprites and later takes it back.
// ApplySpriteStates writes constant tables of state and value pairs, ApplyScreenTransforms loads
// transforms derived from the viewport current at that moment, and RestoreState compares the
// device's state with a saved DeviceState and writes back the differences. The saved copy
// therefore has to be taken before either Apply function runs, and the viewport has to be set
// before ApplyScreenTransforms.
struct StateValue {
  D3DRENDERSTATETYPE state;
  DWORD value;
};

// All four channels are named so that a narrower write mask left by earlier drawing cannot drop
// colour or alpha from sprites.
constexpr DWORD kAllColourChannels = D3DCOLORWRITEENABLE_RED | D3DCOLORWRITEENABLE_GREEN |
                                     D3DCOLORWRITEENABLE_BLUE | D3DCOLORWRITEENABLE_ALPHA;

// Set for both blended and opaque sprites. Culling is off because a negative scale reverses a
// quad's winding and would otherwise make it vanish. With lighting off, the vertex colour reaches
// the texture stages without any material or light.
constexpr StateValue kCommonStates[] = {
    {D3DRS_CLIPPING, TRUE},
    {D3DRS_CLIPPLANEENABLE, FALSE},
    {D3DRS_COLORWRITEENABLE, kAllColourChannels},
    {D3DRS_CULLMODE, D3DCULL_NONE},
    {D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_COLOR1},
    {D3DRS_ENABLEADAPTIVETESSELLATION, FALSE},
    {D3DRS_FILLMODE, D3DFILL_SOLID},
    {D3DRS_FOGENABLE, FALSE},
    {D3DRS_INDEXEDVERTEXBLENDENABLE, FALSE},
    {D3DRS_LIGHTING, FALSE},
    {D3DRS_RANGEFOGENABLE, FALSE},
    {D3DRS_SEPARATEALPHABLENDENABLE, FALSE},
    {D3DRS_SHADEMODE, D3DSHADE_GOURAUD},
    {D3DRS_SPECULARENABLE, FALSE},
    {D3DRS_SRGBWRITEENABLE, FALSE},
    {D3DRS_STENCILENABLE, FALSE},
    {D3DRS_VERTEXBLEND, D3DVBF_DISABLE},
    {D3DRS_WRAP0, 0},
};

// The test drops texels of alpha 0 and passes alpha 1 and up. What passes is blended as source * a
// + destination * (1 - a), so a = 0.25 keeps three quarters of the background.
constexpr StateValue kAlphaBlendStates[] = {
    {D3DRS_ALPHABLENDENABLE, TRUE},      {D3DRS_ALPHATESTENABLE, TRUE},
    {D3DRS_ALPHAFUNC, D3DCMP_GREATER},   {D3DRS_ALPHAREF, 0x00},
    {D3DRS_SRCBLEND, D3DBLEND_SRCALPHA}, {D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA},
    {D3DRS_BLENDOP, D3DBLENDOP_ADD},
};

// Turning the two switches off is enough: the compare function, reference and blend factors have
// no effect while they are off, so they keep their previous values.
constexpr StateValue kOpaqueStates[] = {
    {D3DRS_ALPHABLENDENABLE, FALSE},
    {D3DRS_ALPHATESTENABLE, FALSE},
};

// Carries its own stage number because the table below covers two stages.
struct StageValue {
  DWORD stage;
  D3DTEXTURESTAGESTATETYPE type;
  DWORD value;
};

// Stage 0 multiplies texture by vertex colour, in colour and alpha alike, so a white opaque vertex
// leaves the texel unchanged. Disabling stage 1 ends the cascade, so later stages need no entries.
constexpr StageValue kStageStates[] = {
    {0, D3DTSS_COLOROP, D3DTOP_MODULATE}, {0, D3DTSS_COLORARG1, D3DTA_TEXTURE},
    {0, D3DTSS_COLORARG2, D3DTA_DIFFUSE}, {0, D3DTSS_ALPHAOP, D3DTOP_MODULATE},
    {0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE}, {0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE},
    {0, D3DTSS_TEXCOORDINDEX, 0},         {0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE},
    {1, D3DTSS_COLOROP, D3DTOP_DISABLE},  {1, D3DTSS_ALPHAOP, D3DTOP_DISABLE},
};

// Has no sampler number: ApplySpriteStates sends these entries to sampler 0.
struct SamplerValue {
  D3DSAMPLERSTATETYPE type;
  DWORD value;
};

// Clamping keeps linear filtering at a picture's border from blending in texels of the opposite
// edge. The LOD bias is passed as the bits of a float, and 0 is also the bit pattern of 0.0f.
constexpr SamplerValue kSamplerStates[] = {
    {D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP},
    {D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP},
    {D3DSAMP_MAGFILTER, D3DTEXF_LINEAR},
    {D3DSAMP_MINFILTER, D3DTEXF_LINEAR},
    {D3DSAMP_MIPFILTER, D3DTEXF_LINEAR},
    {D3DSAMP_MAXMIPLEVEL, 0},
    {D3DSAMP_MAXANISOTROPY, 1},
    {D3DSAMP_MIPMAPLODBIAS, 0},
    {D3DSAMP_SRGBTEXTURE, 0},
};

// The length is deduced from the array, so a table can grow or shrink without a count to keep in
// step.
template <size_t N>
void SetAll(IDirect3DDevice9* device, const StateValue (&states)[N]) {
  for (const StateValue& s : states) device->SetRenderState(s.state, s.value);
}

// Compares bits, not numbers: +0 and -0 count as different, which costs RestoreState at most a
// needless SetTransform.
bool SameMatrix(const D3DMATRIX& a, const D3DMATRIX& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

D3DMATRIX Identity() {
  D3DMATRIX m{};
  m._11 = m._22 = m._33 = m._44 = 1.0f;
  return m;
}

// An off-centre orthographic projection from the viewport's rectangle and depth range to
// clip space; the viewport mapping then brings each pixel back to where it started.
D3DMATRIX ViewportOrtho(const D3DVIEWPORT9& vp) {
  float left = static_cast<float>(vp.X), right = left + static_cast<float>(vp.Width);
  float top = static_cast<float>(vp.Y), bottom = top + static_cast<float>(vp.Height);
  float depth = vp.MaxZ - vp.MinZ;
  D3DMATRIX m{};
  // With X = 0 and Width = 640 this is 2/640 and _41 is 640/-640 = -1, so x = 0 maps to -1 and x =
  // 640 to +1.
  m._11 = 2.0f / (right - left);
  // The divisor is negative because pixel y grows downward and clip y upward. For Y = 0 and Height
  // = 480, _42 is 1, so y = 0 maps to +1 and y = 480 to -1.
  m._22 = 2.0f / (top - bottom);
  // An empty depth range would divide by zero, so z then passes through unchanged. For 0.25 to
  // 0.75 the scale is 2 and _43 is -0.5, taking 0.25 to 0 and 0.75 to 1.
  m._33 = depth != 0.0f ? 1.0f / depth : 1.0f;
  m._41 = (left + right) / (left - right);
  m._42 = (top + bottom) / (bottom - top);
  m._43 = depth != 0.0f ? -vp.MinZ / depth : 0.0f;
  m._44 = 1.0f;
  return m;
}

}  // namespace

void ApplySpriteStates(IDirect3DDevice9* device, DWORD flags) {
  SetAll(device, kCommonStates);
  if (flags & D3DXSPRITE_ALPHABLEND)
    SetAll(device, kAlphaBlendStates);
  else
    SetAll(device, kOpaqueStates);
  for (const StageValue& s : kStageStates) device->SetTextureStageState(s.stage, s.type, s.value);
  for (const SamplerValue& s : kSamplerStates) device->SetSamplerState(0, s.type, s.value);
}

void ApplyScreenTransforms(IDirect3DDevice9* device) {
  D3DMATRIX identity = Identity();
  device->SetTransform(D3DTS_WORLD, &identity);
  device->SetTransform(D3DTS_VIEW, &identity);
  D3DVIEWPORT9 viewport{};
  // An empty viewport would make ViewportOrtho divide by zero. In that case, or when the query
  // fails, the old projection stays although world and view are already identity.
  if (SUCCEEDED(device->GetViewport(&viewport)) && viewport.Width > 0 && viewport.Height > 0) {
    D3DMATRIX projection = ViewportOrtho(viewport);
    device->SetTransform(D3DTS_PROJECTION, &projection);
  }
}

void RestoreState(IDirect3DDevice9* device, const DeviceState& saved) {
  const DeviceState* now = StateOf(device);
  if (now == nullptr) return;
  // The index doubles as the D3DRENDERSTATETYPE value, so the arrays must stay laid out by enum
  // number.
  for (int i = 0; i < kRenderStateCount; ++i)
    if (now->renderStates[i] != saved.renderStates[i])
      device->SetRenderState(static_cast<D3DRENDERSTATETYPE>(i), saved.renderStates[i]);
  // Begin touches two stages and one sampler: whole rows that are unchanged are passed over.
  for (int stage = 0; stage < kTextureStageCount; ++stage) {
    // This needs a row type whose == compares contents, as std::array does; built-in arrays would
    // compare addresses and never match.
    if (now->stageStates[stage] == saved.stageStates[stage]) continue;
    for (int i = 0; i < kStageStateCount; ++i)
      if (now->stageStates[stage][i] != saved.stageStates[stage][i])
        device->SetTextureStageState(stage, static_cast<D3DTEXTURESTAGESTATETYPE>(i),
                                     saved.stageStates[stage][i]);
  }
  for (int sampler = 0; sampler < kSamplerCount; ++sampler) {
    if (now->samplerStates[sampler] == saved.samplerStates[sampler]) continue;
    for (int i = 0; i < kSamplerStateCount; ++i)
      if (now->samplerStates[sampler][i] != saved.samplerStates[sampler][i])
        device->SetSamplerState(sampler, static_cast<D3DSAMPLERSTATETYPE>(i),
                                saved.samplerStates[sampler][i]);
  }
  if (!SameMatrix(now->world, saved.world)) device->SetTransform(D3DTS_WORLD, &saved.world);
  if (!SameMatrix(now->view, saved.view)) device->SetTransform(D3DTS_VIEW, &saved.view);
  if (!SameMatrix(now->projection, saved.projection))
    device->SetTransform(D3DTS_PROJECTION, &saved.projection);
}

}  // namespace soft::d3dx
