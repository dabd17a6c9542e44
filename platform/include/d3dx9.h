// SPDX-License-Identifier: MIT
// D3DX 9, the subset the program uses: matrix and vector helpers, the box mesh, pictures to and
// from memory, the sprite batcher, the text font and memory buffers. Declared for the Linux
// build; on Windows the real SDK header is used.
#pragma once

#include <d3d9.h>

#include "d3dx9math.h"
#include "d3dx9core.h"
#include "d3dx9mesh.h"
#include "d3dx9tex.h"
