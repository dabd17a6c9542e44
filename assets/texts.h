// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>

namespace assets {

// Keeps the launcher's wording and command lines as compile-time views of string literals, which
// last as long as the program and need no owner; a zero follows each view's last character, though
// size() leaves it out.
inline constexpr std::string_view kWindowTitle = "Zantolo V0.9A";

inline constexpr std::string_view kErrorCaption = "Error";
inline constexpr std::string_view kErrorText = "Shice - da geht was nicht";

inline constexpr std::string_view kPlayerProgram = "vsid.exe";
inline constexpr std::string_view kPlayerParameters = "-soundvolume 80 152.sid";

inline constexpr std::string_view kEmulatorProgram = "zsnesw.exe";
inline constexpr std::string_view kWindowedParameters = "-v 5 fzero.sfc";
inline constexpr std::string_view kFullScreenParameters = "-v 19 fzero.sfc";

// Both programs start in the launcher's own working directory.
inline constexpr std::string_view kWorkingDirectory = "";

// One line for the scroller, drawn only from characters the glyph sheet holds.
inline constexpr std::string_view kScrollMessage =
    "ZANTOLO V0.9A IS HERE ... THE LAUNCHER FOR VELTRA RUSH - THE FASTEST HOVER RACE IN TOWN. "
    "PRESS 1 TO RACE IN A WINDOW OR 2 TO RACE IN FULL SCREEN ... "
    "MADE BY THE ZANTOLO CREW: CODE BY KRILLTAPE AND MOSSBYTE ... "
    "GRAPHICS AND FONT BY GLIMMERFOX ... "
    "TUNE PICKED BY WOMBATRONIC ... "
    "GREETINGS AND THANKS GO TO: THE VOID SPROCKETS - PIXEL PIRANHAS - QUANTUM TOASTERS - "
    "BIT HARVEST - NEON NOODLE CLUB - SILICON SQUIRRELS (KEEP THOSE CHIPS SINGING) ... "
    "SEE YOU ON THE TRACK ... BYE FOR NOW ... ";

// The message's literals join with nothing between them, so each carries its own trailing space.
// An edit that changes the length stops the build until this number follows.
inline constexpr std::string_view::size_type kScrollMessageLength = 485;
static_assert(kScrollMessage.size() == kScrollMessageLength);
// The length alone would not catch a full stop put in place of the last space.
static_assert(kScrollMessage.back() == ' ');

}  // namespace assets
