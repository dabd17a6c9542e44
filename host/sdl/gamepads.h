// SPDX-License-Identifier: MIT
// Bringing the game controllers up with the toolkit and closing them in its end step.
#pragma once

namespace host::sdl {

// Starts SDL's game controller support, read in the background and kept out of the event queue.
void OpenGamepads();
// Closes the controllers HeldGamepadChoices opened; SDL itself is shut down by the end step.
void CloseGamepads();

}  // namespace host::sdl
