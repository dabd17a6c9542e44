// SPDX-License-Identifier: MIT
// d3dx9_43.dll comes with Microsoft's DirectX End-User Runtime, not with Windows. The program
// imports it delay-loaded (cmake/windows.cmake), so a system without it reaches us here, at the
// gate before the first D3DX call, rather than failing in the system's loader with a message
// that names no remedy.
#include <cstdio>
#include <string>

#include "host/host.h"
#include "host/win32/host_state.h"

namespace host {
namespace {

constexpr const char* kLibrary = "d3dx9_43.dll";
constexpr UINT kExitFailed = 1;

std::string Explanation() {
  return std::string(kLibrary) +
         " was not found. Zantolo needs it for its graphics, and it is not part of Windows: "
         "install Microsoft's DirectX End-User Runtime (from Microsoft's download site), then "
         "start Zantolo again.";
}

std::string CaptionOf(HWND window) {
  char caption[256] = {};
  GetWindowTextA(window, caption, sizeof caption);
  return caption;
}

}  // namespace

void win32::RequireDirectXRuntime(HWND window) {
  // Kept loaded: the delay-load helper finds it there at the first D3DX call.
  if (LoadLibraryA(kLibrary) != nullptr) return;
  // As the loader would have, the program ends here; the music first, so that the box is not
  // shown over it.
  StopEveryProgram();
  const std::string text = Explanation();
  std::fprintf(stderr, "zantolo: %s\n", text.c_str());
  std::fflush(stderr);
  MessageBoxA(window, text.c_str(), CaptionOf(window).c_str(), MB_OK | MB_ICONERROR);
  EndHost();
  ExitProcess(kExitFailed);
}

}  // namespace host
