// Where the scene renderer's window goes when nobody asked for a screen.
#pragma once

namespace shot {

// On Linux, SDL's offscreen driver unless a video driver was chosen: a real window to render
// into without any display. On Windows there is always a desktop (under Wine, its X display),
// so nothing needs choosing.
void PrepareHeadlessDisplay();

}  // namespace shot
