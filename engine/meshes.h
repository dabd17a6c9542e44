// SPDX-License-Identifier: MIT
// The unit cube in the engine's vertex format, and drawing a mesh entity with its texture layers.
#pragma once

#include <d3d9.h>

#include <cstdint>

#include "engine/engine_state.h"

namespace engine {

// Position, normal, diffuse colour, one set of texture coordinates: 36 bytes a vertex.
constexpr DWORD kEngineVertexFormat = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_TEX1;

struct EngineVertex {
  float x, y, z;
  float nx, ny, nz;
  DWORD diffuse;
  float tu, tv;
};
static_assert(sizeof(EngineVertex) == 36);

// A 1 × 1 × 1 box centred on the origin, every face showing the whole texture once, white vertex
// colour (alpha 0), one empty texture layer; 0 when it cannot be made.
Handle CreateCube();

// Draws a mesh entity (cameras and lights are not drawn) and then puts the device's depth-write
// state and world matrix back; 0 for a handle that names no mesh, else the device's answer to
// the last restore (0 when it worked).
int32_t RenderEntity(Handle entity);

// The mesh's states, world matrix, textures and materials, and its draws; the caller restores.
void DrawMeshEntity(const MeshEntity& mesh);

}  // namespace engine
