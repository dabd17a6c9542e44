// SPDX-License-Identifier: MIT
// The software device's extras for D3DX, tests and tools.
#include "soft/soft_device.h"

#include <typeinfo>

#include "soft/device.h"
#include "soft/texture.h"

namespace soft {

// Narrows the public device interface with AsDevice and forwards each call to the software device
// behind it, its recorder or its journal. When AsDevice answers null, readers get a neutral value
// (nullptr, an empty target, false, 0, an empty list) and setters do nothing, so callers need no
// check of their own. DataOf does the same for textures, by exact type.
DeviceState* StateOf(IDirect3DDevice9* device) {
  Device* soft = AsDevice(device);
  return soft != nullptr ? &soft->State() : nullptr;
}

RenderTarget TargetOf(IDirect3DDevice9* device) {
  Device* soft = AsDevice(device);
  return soft != nullptr ? soft->Target() : RenderTarget{};
}

// Texture is final: the exact type test is dynamic_cast's answer at a comparison's cost.
const TextureData* DataOf(IDirect3DBaseTexture9* texture) {
  // The null test comes first because typeid of a dereferenced null pointer throws
  // std::bad_typeid.
  if (texture == nullptr || typeid(*texture) != typeid(Texture)) return nullptr;
  // Points into the texture without taking a reference, so it is good only while the texture
  // lives.
  return &static_cast<const Texture*>(texture)->Data();
}

void DrawSprites(IDirect3DDevice9* device, const SpriteQuad* quads, UINT count) {
  if (Device* soft = AsDevice(device)) soft->DrawSprites(quads, count);
}

void SetDamageTracking(IDirect3DDevice9* device, bool on) {
  if (Device* soft = AsDevice(device)) soft->Recorder().SetTracking(on);
}

bool DamageTracking(IDirect3DDevice9* device) {
  Device* soft = AsDevice(device);
  return soft != nullptr && soft->Recorder().Tracking();
}

int64_t RedrawnArea(IDirect3DDevice9* device) {
  Device* soft = AsDevice(device);
  // 0 also stands for a device of another kind, not only for a frame with nothing to redraw.
  return soft != nullptr ? soft->Recorder().RedrawnArea() : 0;
}

uint32_t ItemsFromSnapshot(IDirect3DDevice9* device) {
  Device* soft = AsDevice(device);
  return soft != nullptr ? soft->Recorder().ItemsFromSnapshot() : 0;
}

void EnableJournal(IDirect3DDevice9* device, bool on) {
  if (Device* soft = AsDevice(device)) soft->EnableJournal(on);
}

void Journal(IDirect3DDevice9* device, std::string_view entry) {
  if (Device* soft = AsDevice(device)) soft->AddJournal(entry);
}

std::vector<std::string> JournalOf(IDirect3DDevice9* device) {
  Device* soft = AsDevice(device);
  return soft != nullptr ? soft->JournalEntries() : std::vector<std::string>{};
}

void ForceDeviceLoss(IDirect3DDevice9* device, int presentations) {
  if (Device* soft = AsDevice(device)) soft->ForceLoss(presentations);
}

}  // namespace soft
