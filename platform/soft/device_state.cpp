// SPDX-License-Identifier: MIT
// The state of a new (or reset) device, as Direct3D 9 documents each default.
#include "soft/device_state.h"

#include <bit>

namespace soft {
namespace {

// Puts a DeviceState back to its starting values, whatever it held before. ResetToDefaults drives
// the work: three helpers fill the render, sampler and texture-stage tables, then it sets the
// transforms, lights, material, textures, viewport and vertex format itself. Each helper zeroes
// its table before writing the named defaults, so nothing from earlier use survives. The tables
// hold DWORDs, so float-valued states are stored as their bit pattern, not converted: 1.0f becomes
// 0x3F800000, not 1.
DWORD FloatBits(float v) {
  return std::bit_cast<DWORD>(v);
}

// Serves in two roles: as a mask with each bit open (stencil and multisample masks) and as an
// A8R8G8B8 colour with the four channels at 255, opaque white (texture factor, blend factor, stage
// constant).
constexpr DWORD kAllBits = 0xFFFFFFFF;
constexpr DWORD kAllChannels = D3DCOLORWRITEENABLE_RED | D3DCOLORWRITEENABLE_GREEN |
                               D3DCOLORWRITEENABLE_BLUE | D3DCOLORWRITEENABLE_ALPHA;
// Kept as a float because the render state holds its bits: 64.0f is stored as 0x42800000.
constexpr float kMaxPointSize = 64.0f;

void SetRenderDefaults(DeviceState& s, bool hasDepthBuffer) {
  // Indexes the table directly with no range check, so a type passed here must be below
  // kRenderStateCount.
  auto set = [&](D3DRENDERSTATETYPE type, DWORD value) { s.renderStates[type] = value; };
  // Must stay ahead of the calls below, which it would otherwise wipe out. It also gives 0 to
  // table entries that no call names.
  s.renderStates.fill(0);
  set(D3DRS_ZENABLE, hasDepthBuffer ? D3DZB_TRUE : D3DZB_FALSE);
  set(D3DRS_FILLMODE, D3DFILL_SOLID);
  set(D3DRS_SHADEMODE, D3DSHADE_GOURAUD);
  set(D3DRS_ZWRITEENABLE, TRUE);
  set(D3DRS_ALPHATESTENABLE, FALSE);
  set(D3DRS_LASTPIXEL, TRUE);
  set(D3DRS_SRCBLEND, D3DBLEND_ONE);
  set(D3DRS_DESTBLEND, D3DBLEND_ZERO);
  set(D3DRS_CULLMODE, D3DCULL_CCW);
  set(D3DRS_ZFUNC, D3DCMP_LESSEQUAL);
  set(D3DRS_ALPHAREF, 0);
  set(D3DRS_ALPHAFUNC, D3DCMP_ALWAYS);
  set(D3DRS_DITHERENABLE, FALSE);
  set(D3DRS_ALPHABLENDENABLE, FALSE);
  set(D3DRS_FOGENABLE, FALSE);
  set(D3DRS_SPECULARENABLE, FALSE);
  set(D3DRS_FOGCOLOR, 0);
  set(D3DRS_FOGTABLEMODE, D3DFOG_NONE);
  set(D3DRS_FOGSTART, FloatBits(0.0f));
  set(D3DRS_FOGEND, FloatBits(1.0f));
  set(D3DRS_FOGDENSITY, FloatBits(1.0f));
  set(D3DRS_RANGEFOGENABLE, FALSE);
  set(D3DRS_STENCILENABLE, FALSE);
  set(D3DRS_STENCILFAIL, D3DSTENCILOP_KEEP);
  set(D3DRS_STENCILZFAIL, D3DSTENCILOP_KEEP);
  set(D3DRS_STENCILPASS, D3DSTENCILOP_KEEP);
  set(D3DRS_STENCILFUNC, D3DCMP_ALWAYS);
  set(D3DRS_STENCILREF, 0);
  set(D3DRS_STENCILMASK, kAllBits);
  set(D3DRS_STENCILWRITEMASK, kAllBits);
  set(D3DRS_TEXTUREFACTOR, kAllBits);
  set(D3DRS_CLIPPING, TRUE);
  set(D3DRS_LIGHTING, TRUE);
  set(D3DRS_AMBIENT, 0);
  set(D3DRS_FOGVERTEXMODE, D3DFOG_NONE);
  set(D3DRS_COLORVERTEX, TRUE);
  set(D3DRS_LOCALVIEWER, TRUE);
  set(D3DRS_NORMALIZENORMALS, FALSE);
  set(D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_COLOR1);
  set(D3DRS_SPECULARMATERIALSOURCE, D3DMCS_COLOR2);
  set(D3DRS_AMBIENTMATERIALSOURCE, D3DMCS_MATERIAL);
  set(D3DRS_EMISSIVEMATERIALSOURCE, D3DMCS_MATERIAL);
  set(D3DRS_VERTEXBLEND, D3DVBF_DISABLE);
  set(D3DRS_CLIPPLANEENABLE, 0);
  set(D3DRS_POINTSIZE, FloatBits(1.0f));
  set(D3DRS_POINTSIZE_MIN, FloatBits(1.0f));
  set(D3DRS_POINTSPRITEENABLE, FALSE);
  set(D3DRS_POINTSCALEENABLE, FALSE);
  set(D3DRS_POINTSCALE_A, FloatBits(1.0f));
  set(D3DRS_POINTSCALE_B, FloatBits(0.0f));
  set(D3DRS_POINTSCALE_C, FloatBits(0.0f));
  set(D3DRS_MULTISAMPLEANTIALIAS, TRUE);
  set(D3DRS_MULTISAMPLEMASK, kAllBits);
  set(D3DRS_PATCHEDGESTYLE, 0);     // D3DPATCHEDGE_DISCRETE
  set(D3DRS_DEBUGMONITORTOKEN, 0);  // D3DDMT_ENABLE
  set(D3DRS_POINTSIZE_MAX, FloatBits(kMaxPointSize));
  set(D3DRS_INDEXEDVERTEXBLENDENABLE, FALSE);
  set(D3DRS_COLORWRITEENABLE, kAllChannels);
  set(D3DRS_TWEENFACTOR, FloatBits(0.0f));
  set(D3DRS_BLENDOP, D3DBLENDOP_ADD);
  set(D3DRS_POSITIONDEGREE, 3);  // D3DDEGREE_CUBIC
  set(D3DRS_NORMALDEGREE, 1);    // D3DDEGREE_LINEAR
  set(D3DRS_SCISSORTESTENABLE, FALSE);
  set(D3DRS_SLOPESCALEDEPTHBIAS, 0);
  set(D3DRS_ANTIALIASEDLINEENABLE, FALSE);
  set(D3DRS_MINTESSELLATIONLEVEL, FloatBits(1.0f));
  set(D3DRS_MAXTESSELLATIONLEVEL, FloatBits(1.0f));
  set(D3DRS_ADAPTIVETESS_X, FloatBits(0.0f));
  set(D3DRS_ADAPTIVETESS_Y, FloatBits(0.0f));
  set(D3DRS_ADAPTIVETESS_Z, FloatBits(1.0f));
  set(D3DRS_ADAPTIVETESS_W, FloatBits(0.0f));
  set(D3DRS_ENABLEADAPTIVETESSELLATION, FALSE);
  set(D3DRS_TWOSIDEDSTENCILMODE, FALSE);
  set(D3DRS_CCW_STENCILFAIL, D3DSTENCILOP_KEEP);
  set(D3DRS_CCW_STENCILZFAIL, D3DSTENCILOP_KEEP);
  set(D3DRS_CCW_STENCILPASS, D3DSTENCILOP_KEEP);
  set(D3DRS_CCW_STENCILFUNC, D3DCMP_ALWAYS);
  set(D3DRS_COLORWRITEENABLE1, kAllChannels);
  set(D3DRS_COLORWRITEENABLE2, kAllChannels);
  set(D3DRS_COLORWRITEENABLE3, kAllChannels);
  set(D3DRS_BLENDFACTOR, kAllBits);
  set(D3DRS_SRGBWRITEENABLE, FALSE);
  set(D3DRS_DEPTHBIAS, 0);
  set(D3DRS_SEPARATEALPHABLENDENABLE, FALSE);
  set(D3DRS_SRCBLENDALPHA, D3DBLEND_ONE);
  set(D3DRS_DESTBLENDALPHA, D3DBLEND_ZERO);
  set(D3DRS_BLENDOPALPHA, D3DBLENDOP_ADD);
  // D3DRS_WRAP0…15 stay 0: no cylindrical wrapping.
}

// The samplers start out identical; unlike the texture stages, the first one gets no special
// treatment.
void SetSamplerDefaults(DeviceState& s) {
  for (auto& sampler : s.samplerStates) {
    sampler.fill(0);
    sampler[D3DSAMP_ADDRESSU] = D3DTADDRESS_WRAP;
    sampler[D3DSAMP_ADDRESSV] = D3DTADDRESS_WRAP;
    sampler[D3DSAMP_ADDRESSW] = D3DTADDRESS_WRAP;
    sampler[D3DSAMP_BORDERCOLOR] = 0;
    sampler[D3DSAMP_MAGFILTER] = D3DTEXF_POINT;
    sampler[D3DSAMP_MINFILTER] = D3DTEXF_POINT;
    sampler[D3DSAMP_MIPFILTER] = D3DTEXF_NONE;
    // This state is read as a float, but 0.0f has the bit pattern 0, so a plain zero needs no
    // FloatBits.
    sampler[D3DSAMP_MIPMAPLODBIAS] = 0;
    sampler[D3DSAMP_MAXMIPLEVEL] = 0;
    sampler[D3DSAMP_MAXANISOTROPY] = 1;
    sampler[D3DSAMP_SRGBTEXTURE] = 0;
    sampler[D3DSAMP_ELEMENTINDEX] = 0;
    sampler[D3DSAMP_DMAPOFFSET] = 0;
  }
}

// Leaves stage 0 active and stages 1 to 7 off, so a new device draws with a single texture until
// the application turns on more stages.
void SetStageDefaults(DeviceState& s) {
  for (int i = 0; i < kTextureStageCount; ++i) {
    auto& stage = s.stageStates[i];
    stage.fill(0);
    // Stage 0 multiplies the texture colour by the current colour, which at the first stage is the
    // diffuse colour. A disabled colour operation ends the chain, so stage 1 stops the later ones
    // too.
    stage[D3DTSS_COLOROP] = i == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE;
    stage[D3DTSS_COLORARG1] = D3DTA_TEXTURE;
    stage[D3DTSS_COLORARG2] = D3DTA_CURRENT;
    // Takes alpha from the first argument, the texture, alone: with the defaults, vertex alpha has
    // no influence while a texture is bound.
    stage[D3DTSS_ALPHAOP] = i == 0 ? D3DTOP_SELECTARG1 : D3DTOP_DISABLE;
    stage[D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
    stage[D3DTSS_ALPHAARG2] = D3DTA_CURRENT;
    stage[D3DTSS_BUMPENVMAT00] = FloatBits(0.0f);
    stage[D3DTSS_BUMPENVMAT01] = FloatBits(0.0f);
    stage[D3DTSS_BUMPENVMAT10] = FloatBits(0.0f);
    stage[D3DTSS_BUMPENVMAT11] = FloatBits(0.0f);
    // Each stage reads the coordinate set of its own number, so stage 3 uses set 3. The upper bits
    // stay 0, which means the coordinates come from the vertex and are not generated.
    stage[D3DTSS_TEXCOORDINDEX] = static_cast<DWORD>(i);
    stage[D3DTSS_BUMPENVLSCALE] = FloatBits(0.0f);
    stage[D3DTSS_BUMPENVLOFFSET] = FloatBits(0.0f);
    stage[D3DTSS_TEXTURETRANSFORMFLAGS] = D3DTTFF_DISABLE;
    stage[D3DTSS_COLORARG0] = D3DTA_CURRENT;
    stage[D3DTSS_ALPHAARG0] = D3DTA_CURRENT;
    stage[D3DTSS_RESULTARG] = D3DTA_CURRENT;
    stage[D3DTSS_CONSTANT] = kAllBits;
  }
}

// The braces zero the sixteen elements first, so only the diagonal is left to write.
D3DMATRIX Identity() {
  D3DMATRIX m{};
  m._11 = m._22 = m._33 = m._44 = 1.0f;
  return m;
}

}  // namespace

// Assigns each field of DeviceState. A field added to that struct needs a line here as well, or
// its old value would outlive a reset. The three helpers write separate tables, so their order
// among themselves does not matter.
void ResetToDefaults(DeviceState& state, bool hasDepthBuffer, int backBufferWidth,
                     int backBufferHeight) {
  SetRenderDefaults(state, hasDepthBuffer);
  SetSamplerDefaults(state);
  SetStageDefaults(state);
  state.world = state.view = state.projection = Identity();
  // With the list empty no light is enabled, even though D3DRS_LIGHTING starts as TRUE.
  state.lights.clear();
  state.material = D3DMATERIAL9{};
  // The entries are plain pointers that own nothing, so clearing them releases no texture; any
  // reference held on a texture has to be dropped by its holder.
  state.textures.fill(nullptr);
  // Covers the whole back buffer with the full depth range 0 to 1. Negative sizes are clamped to 0
  // before the cast, since -1 as a DWORD would be 4294967295.
  state.viewport = D3DVIEWPORT9{0,
                                0,
                                static_cast<DWORD>(backBufferWidth > 0 ? backBufferWidth : 0),
                                static_cast<DWORD>(backBufferHeight > 0 ? backBufferHeight : 0),
                                0.0f,
                                1.0f};
  state.fvf = 0;
}

}  // namespace soft
