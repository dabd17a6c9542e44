// SPDX-License-Identifier: MIT
// Textures made from host images, the four-corner gradient the cube's skin is drawn with, and
// putting a texture on a mesh.
#pragma once

#include <cstdint>

#include "engine/engine_state.h"
#include "host/host.h"

namespace engine {

// Fills host image `image` with a gradient from c1 (top left), c2 (top right), c3 (bottom left)
// and c4 (bottom right), interpolating by x / W and y / H. mode is not used. Always 0.
int32_t CreateGradientImage(int32_t image, int32_t mode, host::Color c1, host::Color c2,
                            host::Color c3, host::Color c4);

// A managed texture showing the image, top row at tv 0; 0 when there is no such image, no
// device, the picture is too large or the texture cannot be made.
Handle TextureFromImage(int32_t image);

// Puts texture (0: none) on the mesh's first layer; 0 when the entity is no mesh or the
// texture is not in the texture list.
int32_t AttachTexture(Handle entity, Handle texture);

Texture* FindTexture(Handle handle);

}  // namespace engine
