// SPDX-License-Identifier: MIT
// Writing pictures into the levels of a texture through LockRect.
#pragma once

#include <d3d9.h>

#include <vector>

#include "soft/d3dx/picture.h"

namespace soft::d3dx {

// Every texel equal to the key (A8R8G8B8) becomes transparent black; key 0 keys nothing.
void ApplyColourKey(Picture& picture, D3DCOLOR key);

// Level i of the texture takes levels[i], which must have the level's size. X8R8G8B8 levels
// get 0xFF in their unused byte.
HRESULT FillTexture(IDirect3DTexture9* texture, D3DFORMAT format,
                    const std::vector<Picture>& levels);

}  // namespace soft::d3dx
