// SPDX-License-Identifier: MIT
#pragma once

#include "canvas.h"

namespace assetgen {

// The background's colours. Nothing is pure black: that would turn see-through on screen.
inline const Rgb kInk = FromBytes(14, 8, 30);
// Being inline, each colour is one object shared by the source files that include this header.
inline const Rgb kNight = FromBytes(34, 14, 70);
inline const Rgb kDusk = FromBytes(120, 36, 120);
inline const Rgb kGlow = FromBytes(255, 120, 70);
inline const Rgb kHorizon = FromBytes(255, 186, 90);
inline const Rgb kSunCore = FromBytes(255, 236, 140);
inline const Rgb kSunEdge = FromBytes(255, 110, 60);
inline const Rgb kFarCity = FromBytes(104, 36, 110);
inline const Rgb kNearCity = FromBytes(36, 16, 60);
inline const Rgb kRimLight = FromBytes(255, 130, 90);
inline const Rgb kWindowWarm = FromBytes(255, 210, 100);
inline const Rgb kWindowCool = FromBytes(120, 230, 255);
// The darkest colour here after kInk: its highest channel is 46 against 30. Both stay well above
// the level of 8 that main.cpp demands of at least one channel after decoding.
inline const Rgb kGround = FromBytes(26, 14, 46);
inline const Rgb kNeonCyan = FromBytes(60, 240, 255);
inline const Rgb kNeonPink = FromBytes(255, 60, 180);
inline const Rgb kYellow = FromBytes(255, 226, 40);
inline const Rgb kWhite = FromBytes(250, 248, 255);

}  // namespace assetgen
