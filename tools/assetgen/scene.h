// SPDX-License-Identifier: MIT
#pragma once

#include "canvas.h"

namespace assetgen {

// Layout of the 1000 × 504 title picture, shared by the painters of its layers.
inline constexpr int kPictureWidth = 1000;
inline constexpr int kPictureHeight = 504;
inline constexpr float kHorizonY = 336;
inline constexpr float kTrackTop = 392;
inline constexpr float kTrackFront = 436;
inline constexpr float kTrackBottom = 452;
// From here down the scroller waves: the picture stays dark and quiet.
inline constexpr float kScrollerZoneTop = 456;

// The layers, painted back to front.
void PaintSky(Canvas& canvas);
void PaintSkyline(Canvas& canvas);
void PaintTrack(Canvas& canvas);
void PaintRival(Canvas& canvas);
void PaintRacer(Canvas& canvas);
void PaintLogo(Canvas& canvas);
void PaintLegend(Canvas& canvas);
void PaintBadge(Canvas& canvas);

}  // namespace assetgen
