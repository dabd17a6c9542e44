// SPDX-License-Identifier: MIT
// The one adapter the software device offers: the desktop's display mode as SDL reports it, the
// formats the device can render to and sample from, and its capabilities.
#pragma once

#include <d3d9.h>

#include <vector>

namespace soft {

// Largest texture or back buffer side the device accepts.
constexpr UINT kMaxSurfaceSide = 8192;
// Most memory one texture with its mip chain may take: 1024 × 1024 texels of one level, twice
// the title screen's largest texture. A request for more is refused before anything is
// allocated, so that no picture or request makes texture creation take seconds or gigabytes
// (the largest takes a quarter of a second even in the fuzzers' instrumented build). Also what
// the device reports as its available texture memory.
constexpr UINT kTextureBudgetBytes = 4u << 20;
// Refresh rate assumed when the display does not report one.
constexpr int kDefaultRefreshRate = 60;

D3DDISPLAYMODE DesktopDisplayMode();
// The display's modes in the display format (X8R8G8B8), distinct and in SDL's order.
std::vector<D3DDISPLAYMODE> DisplayModes();

D3DCAPS9 DeviceCaps();

bool IsTextureFormat(D3DFORMAT format);     // sampled by the pipeline
bool IsBackBufferFormat(D3DFORMAT format);  // rendered to and presented
HRESULT CheckResourceFormat(DWORD usage, D3DRESOURCETYPE type, D3DFORMAT format);

}  // namespace soft
