// SPDX-License-Identifier: MIT
// The title screen: built once after the engine is up, then drawn once per pass of the frame
// loop between BeginFrame and EndFrame.
#pragma once

#include <cstdint>

#include "engine/engine_state.h"

namespace launcher {

struct TitleScene {
  engine::Handle camera = 0;
  engine::Handle sceneLight = 0;
  engine::Handle cube = 0;
  engine::Handle background = 0;
  engine::Handle overlay = 0;
  float starDirection = 0.0f;
  float swayPhase = 0.0f;
  float cameraX = 0.0f;
  int32_t viewArea[4] = {0, 0, 1000, 504};
};

// The scene's variables, all zero at program start.
TitleScene& Scene();

void BuildTitleScene();
void DrawTitleScene();

}  // namespace launcher
