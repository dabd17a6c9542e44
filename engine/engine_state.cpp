#include "engine/engine_state.h"

namespace engine {
namespace {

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

void ReleaseInput(EngineState& state) {
  if (state.keyboardDevice) state.keyboardDevice->Unacquire();
  ReleaseObject(state.keyboardDevice);
  ReleaseObject(state.directInput);
}

}  // namespace

EngineState& Engine() {
  static EngineState state;
  return state;
}

Handle NextHandle() {
  return ++Engine().lastHandle;
}

void ResetEngineState() {
  EngineState& state = Engine();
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
