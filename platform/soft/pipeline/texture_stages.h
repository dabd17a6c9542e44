// SPDX-License-Identifier: MIT
// The fixed-function texture blending cascade: each enabled stage combines its arguments
// (diffuse, current, texture, texture factor, specular, temp, constant; with complement and
// alpha replicate) by its colour and alpha operations, until the first stage whose colour
// operation is D3DTOP_DISABLE. An operation that reads the texture of a stage that has none
// leaves the current colour (or alpha) as it is, so the default stage 0 (colour MODULATE,
// alpha SELECTARG1 of the texture) draws untextured geometry in its vertex colour and alpha.
#pragma once

#include <array>

#include "soft/device_state.h"
#include "soft/pipeline/colour.h"
#include "soft/pipeline/texture_sampler.h"

namespace soft::pipeline {

struct StageSetup {
  DWORD colourOp = D3DTOP_DISABLE;
  DWORD colourArg[3] = {};  // arg0, arg1, arg2
  DWORD alphaOp = D3DTOP_DISABLE;
  DWORD alphaArg[3] = {};
  bool resultToTemp = false;
  Colour4 constant;
  int texSet = 0;                  // which texture coordinate set the stage reads
  bool readsTexture = false;       // a texture is set and some operation reads it
  bool colourPassThrough = false;  // the colour operation reads a texture that is not set
  bool alphaPassThrough = false;
  SamplerSetup sampler;
};

// The cascades most draws use, recognised once per draw so that their pixels skip the general
// interpreter; each gives exactly what the general one gives.
enum class StageShortcut {
  kGeneral,
  kDiffuse,          // nothing changes the vertex colour
  kModulateTexture,  // one stage: colour texture × current, alpha the texture's
};

struct StagesSetup {
  std::array<StageSetup, kTextureStageCount> stages{};
  int count = 0;  // stages before the first disabled one
  StageShortcut shortcut = StageShortcut::kGeneral;
  Colour4 textureFactor;
  bool specularAdd = false;
};

StagesSetup MakeStagesSetup(const DeviceState& state);

// The specular colour added after the cascade, where D3DRS_SPECULARENABLE asks for it.
inline Colour4 AddSpecular(const StagesSetup& setup, Colour4 c, const Colour4& specular) {
  if (setup.specularAdd) {
    c.r = Saturate(c.r + specular.r);
    c.g = Saturate(c.g + specular.g);
    c.b = Saturate(c.b + specular.b);
  }
  return c;
}

// What StageShortcut::kModulateTexture makes of the diffuse colour and stage 0's texel.
inline Colour4 ModulateByTexture(const StagesSetup& setup, const Colour4& diffuse,
                                 const Colour4& specular, const Colour4& t) {
  return AddSpecular(setup,
                     {Saturate(t.r * diffuse.r), Saturate(t.g * diffuse.g),
                      Saturate(t.b * diffuse.b), Saturate(t.a)},
                     specular);
}

// textures[i]: the sampled colour of stage i (only read where the stage reads its texture).
Colour4 CombineStages(const StagesSetup& setup, const Colour4& diffuse, const Colour4& specular,
                      const Colour4* textures);

}  // namespace soft::pipeline
