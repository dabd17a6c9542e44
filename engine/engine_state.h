// SPDX-License-Identifier: MIT
// The engine's one process-wide context: the platform objects, the view and timing values of the
// frame cycle, the keyboard snapshot, the ordered record lists and the numbered slot tables of
// both the 3D engine and its 2D layer. Every engine operation reads and writes it directly.
#pragma once

#include <windows.h>
#include <d3d9.h>
#include <d3dx9.h>
#include <dinput.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Identity of an engine record: non-zero, unique for the life of the process, never reused.
using Handle = uint32_t;

constexpr int kSlotCount = 100;

// Entity kinds.
constexpr int32_t kKindMesh = 1;
constexpr int32_t kKindCamera = 4;
constexpr int32_t kKindLight = 5;

// The drawing rectangle on the back buffer, right and bottom exclusive, and its depth range.
struct Viewport {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
  float minZ = 0.0f;
  float maxZ = 0.0f;
};

struct TextFont {
  ID3DXFont* font = nullptr;
  ID3DXSprite* sprite = nullptr;
  D3DXFONT_DESCA desc{};
};

struct Texture {
  Handle handle = 0;
  IDirect3DTexture9* texture = nullptr;
  D3DMATERIAL9 material{};
  int32_t stage = 0;
  int32_t format = 0;
  int32_t height = 0;
  int32_t width = 0;
};

struct MeshLayer {
  Handle texture = 0;  // 0: no texture
};

// D3DX's matrix and vector types leave their values undefined when default-constructed (their
// constructors are user-written), so records start from these zeros explicitly.
inline constexpr D3DMATRIX kZeroMatrix{};
inline constexpr D3DVECTOR kZeroVector{};

struct MeshEntity {
  Handle handle = 0;
  int32_t kind = kKindMesh;
  ID3DXMesh* mesh = nullptr;
  D3DXMATRIX world{kZeroMatrix};
  D3DXVECTOR3 scale{kZeroVector};
  float yaw = 0.0f;
  float pitch = 0.0f;
  float roll = 0.0f;
  uint8_t depthWrite = 0;
  std::vector<MeshLayer> layers;
  D3DMATERIAL9 material{};
};

struct CameraEntity {
  Handle handle = 0;
  int32_t kind = kKindCamera;
  D3DXMATRIX view{kZeroMatrix};
  float yaw = 0.0f;
  float pitch = 0.0f;
  float roll = 0.0f;
  D3DXMATRIX projection{kZeroMatrix};
  float fieldOfView = 0.0f;
  float nearPlane = 0.0f;
  float farPlane = 0.0f;
  int32_t viewportWidth = 0;
  int32_t viewportHeight = 0;
  D3DXVECTOR3 eye{kZeroVector};
  D3DXVECTOR3 target{kZeroVector};
  D3DXVECTOR3 up{kZeroVector};
  float orthoZoom = 0.0f;
  uint8_t active = 0;
};

struct LightEntity {
  Handle handle = 0;
  int32_t kind = kKindLight;
  D3DLIGHT9 light{};
  int32_t index = 0;
  float lightYaw = 0.0f;
  float lightPitch = 0.0f;
};

struct Sprite {
  Handle handle = 0;
  ID3DXSprite* batcher = nullptr;
  Handle texture = 0;
  float centreX = 0.0f;
  float centreY = 0.0f;
  float centreZ = 0.0f;
  float scaleX = 1.0f;
  float scaleY = 1.0f;
  DWORD batchFlags = 0;
  float depth = 0.0f;
  int32_t sourceBlend = 0;
  int32_t destinationBlend = 0;
};

struct SpriteDraw {
  Handle sprite = 0;
  float x = 0.0f;
  float y = 0.0f;
  float scaleX = 1.0f;
  float scaleY = 1.0f;
  float depth = 0.0f;
  int32_t alpha = 0;
  int32_t sourceBlend = 0;
  int32_t destinationBlend = 0;
  int32_t hasRectangle = 0;
  RECT source{};
};

struct BitmapFont {
  Handle sprite = 0;
};

struct Scroller {
  int32_t textSlot = 0;
  Handle fontSprite = 0;
  int32_t left = 0;
  int32_t y = 0;
  int32_t width = 0;
  int32_t speed = 0;
  int32_t index = 0;
  int32_t length = 0;
  int32_t offset = 0;
  int32_t waveOn = 0;
  int32_t zoomMode = 0;
  float phase = 0.0f;
  int32_t amplitude = 0;
  float phaseStep = 0.0f;
};

struct FrameStrip {
  Handle sprite = 0;
  int32_t frameSize = 0;
};

struct Star {
  float x = 0.0f;
  float y = 0.0f;
  float speed = 0.0f;
};

struct Starfield {
  int32_t left = 0;
  int32_t top = 0;
  int32_t width = 0;
  int32_t height = 0;
  float speedFactor = 0.0f;
  float direction = 0.0f;
};

struct EngineState {
  // Device and frame cycle.
  IDirect3D9* direct3d = nullptr;
  IDirect3DDevice9* device = nullptr;
  D3DPRESENT_PARAMETERS presentParams{};
  IDirectInput8* directInput = nullptr;
  Viewport viewport{};
  uint8_t viewportSet = 0;
  int32_t screenWidth = 0;
  int32_t screenHeight = 0;
  uint32_t clearColor = 0;
  uint64_t lastFrameClock = 0;
  float frameTime = 0.0f;
  uint32_t timerResolution = 0;
  HRESULT lastPresentResult = 0;
  std::vector<TextFont> textFonts;

  // Keyboard.
  IDirectInputDevice8* keyboardDevice = nullptr;
  std::array<uint8_t, 256> keyboardState{};

  // Record lists, in creation order.
  std::vector<MeshEntity> meshes;
  std::vector<CameraEntity> cameras;
  std::vector<LightEntity> lights;
  std::vector<Texture> textures;
  std::vector<Sprite> sprites;
  std::vector<SpriteDraw> drawQueue;
  std::vector<Star> stars;

  // Numbered slot tables; empty (size 0) until InitEngine gives them their kSlotCount slots.
  std::vector<BitmapFont> fontSlots;
  std::vector<Scroller> scrollerSlots;
  std::vector<std::string> textSlots;
  std::vector<FrameStrip> stripSlots;

  // The 2D layer: its copy of the screen size and the starfield's parameters.
  int32_t layerScreenWidth = 0;
  int32_t layerScreenHeight = 0;
  Starfield starfield{};

  Handle lastHandle = 0;
};

// The process-wide context.
EngineState& Engine();

// A fresh handle for a new record.
Handle NextHandle();

// Puts the context back to its start state (for tests: drops every record and releases the
// platform objects it holds).
void ResetEngineState();

}  // namespace engine
