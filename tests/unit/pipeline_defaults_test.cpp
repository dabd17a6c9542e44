// SPDX-License-Identifier: MIT
// The state of a new device, and where each vertex component is read from.
#include <gtest/gtest.h>

#include <bit>

#include "soft/pipeline/vertex_fetch.h"
#include "support/pipeline_canvas.h"

namespace {

using namespace pipeline_test;

// Checks what ResetToDefaults leaves in a DeviceState, and how DescribeFvf and FetchVertex turn a
// vertex format into component positions. Two of the three state tests dirty the structure first,
// so that a value the reset skips shows up as a failure. The vertex tests follow two steps:
// DescribeFvf derives offsets and a total size from the format bits, then FetchVertex uses that
// layout to read one vertex out of raw bytes. The tests share no state, so they can run in any
// order.
TEST(PipelineDefaults, RenderStatesAsDocumented) {
  soft::DeviceState s;
  // No row of the table expects this value, so a listed state that the reset fails to write cannot
  // match by chance.
  s.renderStates.fill(0xDEADBEEF);
  soft::ResetToDefaults(s, true, 1000, 504);
  // Every value is compared as a raw DWORD because Direct3D 9 keeps float states as their bit
  // pattern: a fog end of 1.0f is stored as 0x3F800000, not as the integer 1.
  const struct {
    D3DRENDERSTATETYPE state;
    DWORD value;
  } cases[] = {
      {D3DRS_ZENABLE, D3DZB_TRUE},
      {D3DRS_FILLMODE, D3DFILL_SOLID},
      {D3DRS_SHADEMODE, D3DSHADE_GOURAUD},
      {D3DRS_ZWRITEENABLE, TRUE},
      {D3DRS_ALPHATESTENABLE, FALSE},
      {D3DRS_LASTPIXEL, TRUE},
      {D3DRS_SRCBLEND, D3DBLEND_ONE},
      {D3DRS_DESTBLEND, D3DBLEND_ZERO},
      {D3DRS_CULLMODE, D3DCULL_CCW},
      {D3DRS_ZFUNC, D3DCMP_LESSEQUAL},
      {D3DRS_ALPHAREF, 0},
      {D3DRS_ALPHAFUNC, D3DCMP_ALWAYS},
      {D3DRS_DITHERENABLE, FALSE},
      {D3DRS_ALPHABLENDENABLE, FALSE},
      {D3DRS_FOGENABLE, FALSE},
      {D3DRS_SPECULARENABLE, FALSE},
      {D3DRS_FOGEND, FloatBits(1.0f)},
      {D3DRS_FOGDENSITY, FloatBits(1.0f)},
      {D3DRS_STENCILFUNC, D3DCMP_ALWAYS},
      {D3DRS_STENCILMASK, 0xFFFFFFFF},
      {D3DRS_TEXTUREFACTOR, 0xFFFFFFFF},
      {D3DRS_WRAP0, 0},
      {D3DRS_CLIPPING, TRUE},
      {D3DRS_LIGHTING, TRUE},
      {D3DRS_AMBIENT, 0},
      {D3DRS_COLORVERTEX, TRUE},
      {D3DRS_LOCALVIEWER, TRUE},
      {D3DRS_NORMALIZENORMALS, FALSE},
      {D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_COLOR1},
      {D3DRS_SPECULARMATERIALSOURCE, D3DMCS_COLOR2},
      {D3DRS_AMBIENTMATERIALSOURCE, D3DMCS_MATERIAL},
      {D3DRS_EMISSIVEMATERIALSOURCE, D3DMCS_MATERIAL},
      {D3DRS_POINTSIZE, FloatBits(1.0f)},
      {D3DRS_POINTSCALE_A, FloatBits(1.0f)},
      {D3DRS_MULTISAMPLEANTIALIAS, TRUE},
      {D3DRS_MULTISAMPLEMASK, 0xFFFFFFFF},
      {D3DRS_COLORWRITEENABLE, 0xF},
      {D3DRS_BLENDOP, D3DBLENDOP_ADD},
      {D3DRS_SCISSORTESTENABLE, FALSE},
      {D3DRS_BLENDFACTOR, 0xFFFFFFFF},
      {D3DRS_SRCBLENDALPHA, D3DBLEND_ONE},
      {D3DRS_DESTBLENDALPHA, D3DBLEND_ZERO},
      {D3DRS_BLENDOPALPHA, D3DBLENDOP_ADD},
  };
  for (const auto& k : cases) EXPECT_EQ(s.renderStates[k.state], k.value) << k.state;
  // The state already holds D3DZB_TRUE from the first call, so this one must overwrite it: the
  // flag alone decides the default of D3DRS_ZENABLE.
  soft::ResetToDefaults(s, false, 1000, 504);
  EXPECT_EQ(s.renderStates[D3DRS_ZENABLE], DWORD(D3DZB_FALSE));
}

TEST(PipelineDefaults, SamplerAndStageStates) {
  soft::DeviceState s;
  soft::ResetToDefaults(s, true, 64, 32);
  for (int i = 0; i < soft::kSamplerCount; ++i) {
    const auto& smp = s.samplerStates[i];
    EXPECT_EQ(smp[D3DSAMP_ADDRESSU], DWORD(D3DTADDRESS_WRAP));
    EXPECT_EQ(smp[D3DSAMP_ADDRESSV], DWORD(D3DTADDRESS_WRAP));
    EXPECT_EQ(smp[D3DSAMP_ADDRESSW], DWORD(D3DTADDRESS_WRAP));
    EXPECT_EQ(smp[D3DSAMP_BORDERCOLOR], 0u);
    EXPECT_EQ(smp[D3DSAMP_MAGFILTER], DWORD(D3DTEXF_POINT));
    EXPECT_EQ(smp[D3DSAMP_MINFILTER], DWORD(D3DTEXF_POINT));
    EXPECT_EQ(smp[D3DSAMP_MIPFILTER], DWORD(D3DTEXF_NONE));
    EXPECT_EQ(smp[D3DSAMP_MAXANISOTROPY], 1u);
    EXPECT_EQ(smp[D3DSAMP_MAXMIPLEVEL], 0u);
  }
  for (int i = 0; i < soft::kTextureStageCount; ++i) {
    const auto& st = s.stageStates[i];
    // Only stage 0 is active by default. It multiplies texture and current colour but takes alpha
    // from its first argument alone, the texture; a disabled colour operation ends the cascade at
    // stage 1.
    EXPECT_EQ(st[D3DTSS_COLOROP], DWORD(i == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE));
    EXPECT_EQ(st[D3DTSS_ALPHAOP], DWORD(i == 0 ? D3DTOP_SELECTARG1 : D3DTOP_DISABLE));
    EXPECT_EQ(st[D3DTSS_COLORARG1], DWORD(D3DTA_TEXTURE));
    EXPECT_EQ(st[D3DTSS_COLORARG2], DWORD(D3DTA_CURRENT));
    EXPECT_EQ(st[D3DTSS_ALPHAARG1], DWORD(D3DTA_TEXTURE));
    EXPECT_EQ(st[D3DTSS_ALPHAARG2], DWORD(D3DTA_CURRENT));
    // Each stage starts out reading the coordinate set with its own number, so this default
    // differs from stage to stage.
    EXPECT_EQ(st[D3DTSS_TEXCOORDINDEX], DWORD(i));
    EXPECT_EQ(st[D3DTSS_TEXTURETRANSFORMFLAGS], DWORD(D3DTTFF_DISABLE));
    EXPECT_EQ(st[D3DTSS_RESULTARG], DWORD(D3DTA_CURRENT));
    EXPECT_EQ(st[D3DTSS_CONSTANT], 0xFFFFFFFFu);
  }
}

TEST(PipelineDefaults, TransformsViewportLightsMaterialTextures) {
  soft::DeviceState s;
  // One matrix element, a light, the material's power and a texture slot are dirtied here, and the
  // checks after the reset expect all four to be gone.
  s.world._41 = 5;
  s.lights.push_back({});
  s.material.Power = 3;
  soft::TextureData t;
  // The slot holds just the address of the local texture, so clearing it means setting the pointer
  // to null.
  s.textures[3] = &t;
  soft::ResetToDefaults(s, true, 1000, 504);
  for (const D3DMATRIX* m : {&s.world, &s.view, &s.projection})
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 4; ++c) EXPECT_EQ(m->m[r][c], r == c ? 1.0f : 0.0f);
  EXPECT_EQ(s.viewport.X, 0u);
  EXPECT_EQ(s.viewport.Y, 0u);
  EXPECT_EQ(s.viewport.Width, 1000u);
  EXPECT_EQ(s.viewport.Height, 504u);
  EXPECT_EQ(s.viewport.MinZ, 0.0f);
  EXPECT_EQ(s.viewport.MaxZ, 1.0f);
  EXPECT_TRUE(s.lights.empty());
  EXPECT_EQ(s.material.Power, 0.0f);
  EXPECT_EQ(s.material.Diffuse.r, 0.0f);
  for (auto* tex : s.textures) EXPECT_EQ(tex, nullptr);
}

TEST(PipelineDefaults, VertexLayouts) {
  using soft::pipeline::DescribeFvf;
  // 0x152 is XYZ, NORMAL, DIFFUSE and TEX1 together: 12 bytes of position, 12 of normal, 4 of
  // diffuse and 8 of texture coordinates, which puts them at offsets 0, 12, 24 and 28 and gives 36
  // in total.
  const auto engine = DescribeFvf(0x152);
  EXPECT_TRUE(engine.valid);
  EXPECT_EQ(engine.size, 36);
  EXPECT_EQ(engine.normalOffset, 12);
  EXPECT_EQ(engine.diffuseOffset, 24);
  // An offset of -1 marks a component the format lacks; 0 could not serve, being a real offset.
  EXPECT_EQ(engine.specularOffset, -1);
  EXPECT_EQ(engine.texCount, 1);
  EXPECT_EQ(engine.texOffset[0], 28);
  // The sizes add up component by component. XYZB2 with a normal is 12 + 2·4 + 12 = 32, and the
  // last row is 12 + 4 + 16 = 32 because its two coordinate sets have one and four floats instead
  // of the usual two.
  const struct {
    DWORD fvf;
    int size;
    bool pretransformed;
  } cases[] = {
      {D3DFVF_XYZ, 12, false},
      {D3DFVF_XYZRHW | D3DFVF_DIFFUSE, 20, true},
      {D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_SPECULAR | D3DFVF_TEX2, 40, true},
      {D3DFVF_XYZB2 | D3DFVF_NORMAL, 32, false},
      {D3DFVF_XYZW | D3DFVF_PSIZE | D3DFVF_TEX1 | D3DFVF_TEXCOORDSIZE3(0), 32, false},
      {D3DFVF_XYZ | D3DFVF_TEX8, 12 + 64, false},
      {D3DFVF_XYZ | D3DFVF_TEX2 | D3DFVF_TEXCOORDSIZE1(0) | D3DFVF_TEXCOORDSIZE4(1), 32, false},
  };
  for (const auto& k : cases) {
    const auto l = DescribeFvf(k.fvf);
    EXPECT_TRUE(l.valid) << k.fvf;
    EXPECT_EQ(l.size, k.size) << std::hex << k.fvf;
    EXPECT_EQ(l.pretransformed, k.pretransformed) << k.fvf;
  }
  // A format without a position type describes no usable vertex, so the layout must be reported as
  // invalid.
  EXPECT_FALSE(DescribeFvf(D3DFVF_DIFFUSE).valid);
}

TEST(PipelineDefaults, MissingColoursReadAsOpaqueWhiteDiffuseAndNoSpecular) {
  const float xyz[3] = {1, 2, 3};
  soft::VertexInput in{reinterpret_cast<const uint8_t*>(xyz), 12, D3DFVF_XYZ, 1};
  soft::pipeline::InputVertex v;
  ASSERT_TRUE(soft::pipeline::FetchVertex(in, soft::pipeline::DescribeFvf(D3DFVF_XYZ), 0, v));
  EXPECT_EQ(v.diffuse, 0xFFFFFFFFu);
  EXPECT_EQ(v.specular, 0u);
  EXPECT_EQ(v.position[2], 3.0f);
  // XYZ supplies three floats; w is filled in as 1 so that the translation row of a matrix applies
  // to the position.
  EXPECT_EQ(v.position[3], 1.0f);
  // The input holds one vertex, so index 1 is the first one out of range and the fetch must refuse
  // it.
  EXPECT_FALSE(soft::pipeline::FetchVertex(in, soft::pipeline::DescribeFvf(D3DFVF_XYZ), 1, v));
  // The engine's vertex: every component where the format puts it.
  MeshVertex m{1, 2, 3, 0, 1, 0, 0x00FFFFFF, 0.25f, 0.75f};
  soft::VertexInput engine{reinterpret_cast<const uint8_t*>(&m), sizeof m, kMeshFvf, 1};
  // The stride comes from sizeof and the offsets from the format, so padding in MeshVertex would
  // make the two disagree.
  ASSERT_EQ(sizeof m, 36u);
  ASSERT_TRUE(soft::pipeline::FetchVertex(engine, soft::pipeline::DescribeFvf(kMeshFvf), 0, v));
  EXPECT_EQ(v.normal[1], 1.0f);
  // The zero alpha must survive: opaque white replaces a missing diffuse colour, not one that is
  // present and transparent. As v is reused, this also shows that the earlier default was
  // overwritten.
  EXPECT_EQ(v.diffuse, 0x00FFFFFFu);
  EXPECT_EQ(v.tex[0][0], 0.25f);
  EXPECT_EQ(v.tex[0][1], 0.75f);
}

}  // namespace
