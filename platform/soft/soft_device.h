// SPDX-License-Identifier: MIT
// The software device's own extras, beyond the Direct3D 9 interfaces: access to its state and
// render target for the D3DX pieces that draw through it, the journal of what it was asked
// (read by tests), and a forced device loss (tests and the soak run).
#pragma once

#include <d3d9.h>

#include <string>
#include <string_view>
#include <vector>

#include "soft/device_state.h"

namespace soft {

// The state and render target of a device made by this platform's IDirect3D9::CreateDevice;
// nullptr for anything else.
DeviceState* StateOf(IDirect3DDevice9* device);
RenderTarget TargetOf(IDirect3DDevice9* device);

// Draws sprite quads under the device's current states, as ID3DXSprite flushes them.
void DrawSprites(IDirect3DDevice9* device, const SpriteQuad* quads, UINT count);

// Damage tracking: the device redraws and presents only what changed since the previous frame,
// and every frame has the same pixels as when it draws all of it. On unless turned off here or
// by ZANTOLO_FULL_REDRAW=1 in the environment (for every device of the process).
void SetDamageTracking(IDirect3DDevice9* device, bool on);
bool DamageTracking(IDirect3DDevice9* device);
// How many pixels the last Present had to draw again (the whole back buffer without tracking).
int64_t RedrawnArea(IDirect3DDevice9* device);
// How many of the last Present's first items came from the snapshot of the frame's unchanged
// beginning instead of being drawn again (0 when none did).
uint32_t ItemsFromSnapshot(IDirect3DDevice9* device);

// The storage of a texture made by this platform; nullptr for anything else.
const TextureData* DataOf(IDirect3DBaseTexture9* texture);

// The device's journal: one entry per call that matters for the order of device recovery
// ("Present", "Reset", "TestCooperativeLevel", and entries other objects add for themselves,
// e.g. "ID3DXFont::OnLostDevice"). Off until enabled; enabling clears it.
void EnableJournal(IDirect3DDevice9* device, bool on);
void Journal(IDirect3DDevice9* device, std::string_view entry);
std::vector<std::string> JournalOf(IDirect3DDevice9* device);

// Makes the device lost for the next `presentations` calls of Present: each of them answers
// D3DERR_DEVICELOST, and so do Reset and TestCooperativeLevel until the last of them has been
// answered; from then on TestCooperativeLevel answers D3DERR_DEVICENOTRESET, Present still
// fails, and the next Reset succeeds and makes the device usable again.
void ForceDeviceLoss(IDirect3DDevice9* device, int presentations);

}  // namespace soft
