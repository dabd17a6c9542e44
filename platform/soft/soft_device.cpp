// The software device's extras for D3DX, tests and tools.
#include "soft/soft_device.h"

#include "soft/device.h"
#include "soft/texture.h"

namespace soft {

DeviceState* StateOf(IDirect3DDevice9* device) {
  Device* soft = AsDevice(device);
  return soft != nullptr ? &soft->State() : nullptr;
}

RenderTarget TargetOf(IDirect3DDevice9* device) {
  Device* soft = AsDevice(device);
  return soft != nullptr ? soft->Target() : RenderTarget{};
}

const TextureData* DataOf(IDirect3DBaseTexture9* texture) {
  const auto* soft = dynamic_cast<const Texture*>(texture);
  return soft != nullptr ? &soft->Data() : nullptr;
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
