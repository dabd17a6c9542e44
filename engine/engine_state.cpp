// SPDX-License-Identifier: MIT
#include "engine/engine_state.h"

namespace engine {
namespace {

constexpr DWORD kTextureStages = 8;

template <typename T>
void ReleaseObject(T*& object) {
  if (object) object->Release();
  object = nullptr;
}

// Everything that lives in device memory goes before the device itself.
void ReleaseDeviceObjects(EngineState& state) {
  for (TextFont& font : state.textFonts) {
    ReleaseObject(font.font);
    ReleaseObject(font.sprite);
  }
  for (Sprite& sprite : state.sprites) ReleaseObject(sprite.batcher);
  for (MeshEntity& mesh : state.meshes) ReleaseObject(mesh.mesh);
  for (Texture& texture : state.textures) ReleaseObject(texture.texture);
}

// Whatever the last draw left bound holds a reference that would keep the device alive.
void UnbindResources(IDirect3DDevice9* device) {
  if (!device) return;
  device->SetStreamSource(0, nullptr, 0, 0);
  device->SetIndices(nullptr);
  for (DWORD stage = 0; stage < kTextureStages; ++stage) device->SetTexture(stage, nullptr);
}

void ReleaseInput(EngineState& state) {
  if (state.keyboardDevice) state.keyboardDevice->Unacquire();
  ReleaseObject(state.keyboardDevice);
  ReleaseObject(state.directInput);
}

}  // namespace

EngineState& Engine() {
  // Never destroyed: the engine has no shutdown, its objects end with the process.
  static EngineState* const state = new EngineState;
  return *state;
}

Handle NextHandle() {
  return ++Engine().lastHandle;
}

void ResetEngineState() {
  EngineState& state = Engine();
  UnbindResources(state.device);
  ReleaseDeviceObjects(state);
  ReleaseInput(state);
  ReleaseObject(state.device);
  ReleaseObject(state.direct3d);
  // Handles keep counting across a reset, so a handle from before can never name a new record.
  const Handle lastHandle = state.lastHandle;
  state = EngineState{};
  state.lastHandle = lastHandle;
}

}  // namespace engine
