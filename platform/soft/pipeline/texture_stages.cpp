// SPDX-License-Identifier: MIT
#include "soft/pipeline/texture_stages.h"

#include "soft/pipeline/render_states.h"

namespace soft::pipeline {
namespace {

// Turns the device's texture stage states into a StagesSetup and then blends a pixel's colours by
// it. MakeStagesSetup decodes the states, notes where a texture is needed but not set, and lets
// FindShortcut pick a faster route. CombineStages takes that route or walks the stages in order,
// with a Registers value carrying the running colour from one stage to the next. It looks at no
// device state itself, so the setup has to be rebuilt when the states change.
constexpr DWORD kTexCoordIndexMask = 0xFFFF;

bool ArgIsTexture(DWORD arg) {
  return (arg & D3DTA_SELECTMASK) == D3DTA_TEXTURE;
}

// An operation that Apply computes from x0 must be listed here; otherwise ReadUsedArg hands it an
// empty colour and OpReadsTexture overlooks a texture in arg0.
bool OpUsesArg0(DWORD op) {
  return op == D3DTOP_MULTIPLYADD || op == D3DTOP_LERP;
}

bool OpReadsTexture(DWORD op, const DWORD args[3]) {
  if (op == D3DTOP_DISABLE) return false;
  // Apply blends these two by the texture's alpha, so they need the texture even when no argument
  // names it.
  if (op == D3DTOP_BLENDTEXTUREALPHA || op == D3DTOP_BLENDTEXTUREALPHAPM) return true;
  return ArgIsTexture(args[1]) || ArgIsTexture(args[2]) ||
         (OpUsesArg0(op) && ArgIsTexture(args[0]));
}

// The values one pixel's stages can read. Current and temp carry results between stages, texture
// and constant are reloaded for each stage, and the rest stay fixed.
struct Registers {
  Colour4 diffuse, specular, current, temp, texture, factor, constant;
};

Colour4 ReadArg(DWORD arg, const Registers& r) {
  Colour4 c;
  switch (arg & D3DTA_SELECTMASK) {
    case D3DTA_DIFFUSE:
      c = r.diffuse;
      break;
    case D3DTA_CURRENT:
      c = r.current;
      break;
    case D3DTA_TEXTURE:
      c = r.texture;
      break;
    case D3DTA_TFACTOR:
      c = r.factor;
      break;
    case D3DTA_SPECULAR:
      c = r.specular;
      break;
    case D3DTA_TEMP:
      c = r.temp;
      break;
    case D3DTA_CONSTANT:
      c = r.constant;
      break;
    default:
      c = r.current;
      break;
  }
  // Replicate comes before complement, so both flags together give 1 − alpha: with alpha 0.25
  // every channel ends as 0.75.
  if (arg & D3DTA_ALPHAREPLICATE) c.r = c.g = c.b = c.a;
  if (arg & D3DTA_COMPLEMENT) c = {1 - c.r, 1 - c.g, 1 - c.b, 1 - c.a};
  return c;
}

// One channel of an operation; a1/a2 alpha of the arguments, for the ops that mix by alpha.
float Apply(DWORD op, float x0, float x1, float x2, float a1, const Registers& r) {
  switch (op) {
    case D3DTOP_SELECTARG1:
      return x1;
    case D3DTOP_SELECTARG2:
      return x2;
    case D3DTOP_MODULATE:
      return x1 * x2;
    case D3DTOP_MODULATE2X:
      return x1 * x2 * 2;
    case D3DTOP_MODULATE4X:
      return x1 * x2 * 4;
    case D3DTOP_ADD:
      return x1 + x2;
    case D3DTOP_ADDSIGNED:
      return x1 + x2 - 0.5f;
    case D3DTOP_ADDSIGNED2X:
      return (x1 + x2 - 0.5f) * 2;
    case D3DTOP_SUBTRACT:
      return x1 - x2;
    case D3DTOP_ADDSMOOTH:
      return x1 + x2 - x1 * x2;
    case D3DTOP_BLENDDIFFUSEALPHA:
      return x1 * r.diffuse.a + x2 * (1 - r.diffuse.a);
    case D3DTOP_BLENDTEXTUREALPHA:
      return x1 * r.texture.a + x2 * (1 - r.texture.a);
    case D3DTOP_BLENDFACTORALPHA:
      return x1 * r.factor.a + x2 * (1 - r.factor.a);
    case D3DTOP_BLENDTEXTUREALPHAPM:
      return x1 + x2 * (1 - r.texture.a);
    case D3DTOP_BLENDCURRENTALPHA:
      return x1 * r.current.a + x2 * (1 - r.current.a);
    case D3DTOP_MODULATEALPHA_ADDCOLOR:
      return x1 + a1 * x2;
    case D3DTOP_MODULATECOLOR_ADDALPHA:
      return x1 * x2 + a1;
    case D3DTOP_MODULATEINVALPHA_ADDCOLOR:
      return (1 - a1) * x2 + x1;
    case D3DTOP_MODULATEINVCOLOR_ADDALPHA:
      return (1 - x1) * x2 + a1;
    case D3DTOP_MULTIPLYADD:
      return x0 + x1 * x2;
    case D3DTOP_LERP:
      return x0 * x1 + (1 - x0) * x2;
    default:
      return x1;  // operations this device does not offer behave as SELECTARG1
  }
}

// Which of arg0, arg1, arg2 an operation reads.
bool OpReads(DWORD op, int arg) {
  switch (arg) {
    case 0:
      return OpUsesArg0(op);
    case 1:
      return op != D3DTOP_SELECTARG2;
    default:
      return op != D3DTOP_SELECTARG1;
  }
}

Colour4 ReadUsedArg(DWORD op, int index, const DWORD args[3], const Registers& r) {
  return OpReads(op, index) ? ReadArg(args[index], r) : Colour4{};
}

Colour4 RunColourOp(const StageSetup& s, const Registers& r) {
  const Colour4 x0 = ReadUsedArg(s.colourOp, 0, s.colourArg, r);
  const Colour4 x1 = ReadUsedArg(s.colourOp, 1, s.colourArg, r);
  const Colour4 x2 = ReadUsedArg(s.colourOp, 2, s.colourArg, r);
  if (s.colourOp == D3DTOP_DOTPRODUCT3) {
    // The factor 4 folds in the expansion of both arguments from 0..1 to −1..1, since (2a − 1)(2b
    // − 1) = 4(a − 0.5)(b − 0.5). Two colours (1, 0.5, 0.5) give 4 · 0.25 = 1.
    const float d = Saturate(4 * ((x1.r - 0.5f) * (x2.r - 0.5f) + (x1.g - 0.5f) * (x2.g - 0.5f) +
                                  (x1.b - 0.5f) * (x2.b - 0.5f)));
    return {d, d, d, d};
  }
  // The operations that mix by arg1's alpha get it as ReadArg returned it, modifiers included. The
  // alpha of 0 is a filler that CombineStages overwrites.
  return {Saturate(Apply(s.colourOp, x0.r, x1.r, x2.r, x1.a, r)),
          Saturate(Apply(s.colourOp, x0.g, x1.g, x2.g, x1.a, r)),
          Saturate(Apply(s.colourOp, x0.b, x1.b, x2.b, x1.a, r)), 0};
}

float RunAlphaOp(const StageSetup& s, const Registers& r, float fallback) {
  // A disabled alpha operation keeps the alpha so far, although the stage's colour operation still
  // runs.
  if (s.alphaOp == D3DTOP_DISABLE) return fallback;
  const float x0 = ReadUsedArg(s.alphaOp, 0, s.alphaArg, r).a;
  const float x1 = ReadUsedArg(s.alphaOp, 1, s.alphaArg, r).a;
  const float x2 = ReadUsedArg(s.alphaOp, 2, s.alphaArg, r).a;
  return Saturate(Apply(s.alphaOp, x0, x1, x2, x1, r));
}

bool IsPlain(DWORD arg, DWORD select) {
  return arg == select;
}

StageShortcut FindShortcut(const StagesSetup& setup) {
  if (setup.count == 0) return StageShortcut::kDiffuse;
  if (setup.count != 1) return StageShortcut::kGeneral;
  const StageSetup& s = setup.stages[0];
  // The shortcuts describe a result that ends up in current, so a stage that writes temp is left
  // to the general loop.
  if (s.resultToTemp) return StageShortcut::kGeneral;
  // A disabled alpha operation does not set alphaPassThrough, yet it keeps the diffuse alpha just
  // as well, so it is tested separately.
  if (s.colourPassThrough && (s.alphaPassThrough || s.alphaOp == D3DTOP_DISABLE)) {
    return StageShortcut::kDiffuse;
  }
  // Stage 0's current is the diffuse colour, so CURRENT and DIFFUSE read the same.
  const bool secondIsDiffuse =
      IsPlain(s.colourArg[2], D3DTA_CURRENT) || IsPlain(s.colourArg[2], D3DTA_DIFFUSE);
  // The arguments have to match exactly: a complement or replicate flag changes the value to be
  // multiplied, so such a stage stays general.
  if (s.readsTexture && s.colourOp == D3DTOP_MODULATE && IsPlain(s.colourArg[1], D3DTA_TEXTURE) &&
      secondIsDiffuse && s.alphaOp == D3DTOP_SELECTARG1 && IsPlain(s.alphaArg[1], D3DTA_TEXTURE)) {
    return StageShortcut::kModulateTexture;
  }
  return StageShortcut::kGeneral;
}

}  // namespace

StagesSetup MakeStagesSetup(const DeviceState& state) {
  StagesSetup setup;
  setup.textureFactor = UnpackColour(RenderState(state, D3DRS_TEXTUREFACTOR));
  setup.specularAdd = RenderStateOn(state, D3DRS_SPECULARENABLE);
  for (int i = 0; i < kTextureStageCount; ++i) {
    StageSetup& s = setup.stages[i];
    s.colourOp = StageState(state, i, D3DTSS_COLOROP);
    // The first disabled colour operation ends the cascade: with stages 0 and 1 enabled and 2
    // disabled, count stays 2 and an enabled stage 3 is ignored.
    if (s.colourOp == D3DTOP_DISABLE) break;
    s.colourArg[0] = StageState(state, i, D3DTSS_COLORARG0);
    s.colourArg[1] = StageState(state, i, D3DTSS_COLORARG1);
    s.colourArg[2] = StageState(state, i, D3DTSS_COLORARG2);
    s.alphaOp = StageState(state, i, D3DTSS_ALPHAOP);
    s.alphaArg[0] = StageState(state, i, D3DTSS_ALPHAARG0);
    s.alphaArg[1] = StageState(state, i, D3DTSS_ALPHAARG1);
    s.alphaArg[2] = StageState(state, i, D3DTSS_ALPHAARG2);
    s.resultToTemp = StageState(state, i, D3DTSS_RESULTARG) == D3DTA_TEMP;
    s.constant = UnpackColour(StageState(state, i, D3DTSS_CONSTANT));
    // The high half of this state holds Direct3D's coordinate generation flags, which are dropped
    // here: 0x20001 gives set 1.
    s.texSet = static_cast<int>(StageState(state, i, D3DTSS_TEXCOORDINDEX) & kTexCoordIndexMask);
    s.sampler = MakeSamplerSetup(state, i);
    const bool colourReads = OpReadsTexture(s.colourOp, s.colourArg);
    const bool alphaReads = OpReadsTexture(s.alphaOp, s.alphaArg);
    const bool hasTexture = s.sampler.texture != nullptr && !s.sampler.texture->levels.empty();
    s.readsTexture = hasTexture && (colourReads || alphaReads);
    // Pass-through is decided separately for colour and alpha. With no texture, a lone stage of
    // MODULATE and alpha SELECTARG1 on the texture sets both flags, and FindShortcut then returns
    // kDiffuse if the result goes to current.
    s.colourPassThrough = !hasTexture && colourReads;
    s.alphaPassThrough = !hasTexture && alphaReads;
    setup.count = i + 1;
  }
  setup.shortcut = FindShortcut(setup);
  return setup;
}

Colour4 CombineStages(const StagesSetup& setup, const Colour4& diffuse, const Colour4& specular,
                      const Colour4* textures) {
  switch (setup.shortcut) {
    case StageShortcut::kDiffuse:
      return AddSpecular(setup, diffuse, specular);
    case StageShortcut::kModulateTexture:
      return ModulateByTexture(setup, diffuse, specular, textures[0]);
    default:
      break;
  }
  Registers r;
  r.diffuse = diffuse;
  r.specular = specular;
  r.current = diffuse;
  r.factor = setup.textureFactor;
  for (int i = 0; i < setup.count; ++i) {
    const StageSetup& s = setup.stages[i];
    r.texture = s.readsTexture ? textures[i] : Colour4{1, 1, 1, 1};
    r.constant = s.constant;
    Colour4 result = s.colourPassThrough ? r.current : RunColourOp(s, r);
    // The colour result waits in a local so that the alpha operation still sees current and temp
    // as the stage found them; storing it earlier would feed this stage's own output back into its
    // arguments.
    result.a = s.alphaPassThrough ? r.current.a : RunAlphaOp(s, r, r.current.a);
    (s.resultToTemp ? r.temp : r.current) = result;
  }
  return AddSpecular(setup, r.current, specular);
}

}  // namespace soft::pipeline
