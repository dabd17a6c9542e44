// SPDX-License-Identifier: MIT
#include "engine/textures.h"

#include <d3dx9.h>

#include "engine/bmp_picture.h"
#include "engine/entities.h"

namespace engine {
namespace {

// Lit drawing shows the texture at full strength whatever the lights do.
D3DMATERIAL9 ImageMaterial() {
  // Value-initialised, so the ambient and specular colours that are not set below stay zero.
  D3DMATERIAL9 material{};
  material.Diffuse = D3DCOLORVALUE{1.0f, 1.0f, 1.0f, 1.0f};
  material.Emissive = D3DCOLORVALUE{1.0f, 1.0f, 1.0f, 0.0f};
  material.Power = 0.0f;
  return material;
}

// The top row of the picture lands at tv 0; D3DX may enlarge or convert it for the device.
IDirect3DTexture9* LoadBmp(IDirect3DDevice9* device, const std::vector<uint8_t>& bmp, UINT width,
                           UINT height) {
  IDirect3DTexture9* texture = nullptr;
  // Zero mip levels asks for a full chain, which the standing linear mip filter can use. The
  // managed pool lets the texture survive a device Reset, so RecoverDevice has no textures to
  // rebuild.
  if (FAILED(D3DXCreateTextureFromFileInMemoryEx(
          device, bmp.data(), static_cast<UINT>(bmp.size()), width, height, 0, 0, D3DFMT_R8G8B8,
          D3DPOOL_MANAGED, D3DX_FILTER_TRIANGLE, D3DX_DEFAULT, 0, nullptr, nullptr, &texture))) {
    return nullptr;
  }
  return texture;
}

}  // namespace

Handle TextureFromImage(int32_t image) {
  EngineState& state = Engine();
  if (!state.device) return 0;
  const std::vector<uint8_t> bmp = HostImageAsBmp(image);
  if (bmp.empty()) return 0;
  IDirect3DTexture9* made =
      LoadBmp(state.device, bmp, static_cast<UINT>(host::HostImageWidth(image)),
              static_cast<UINT>(host::HostImageHeight(image)));
  // Nothing is listed until the texture exists, so a failure leaves state.textures unchanged.
  if (!made) return 0;
  state.textures.push_back(Texture{});
  Texture& texture = state.textures.back();
  texture.handle = NextHandle();
  texture.material = ImageMaterial();
  texture.texture = made;
  // The size and format are read back from level 0, since D3DX may not grant what was asked: a
  // picture 100 wide can become 128 where powers of two are required.
  D3DSURFACE_DESC level{};
  made->GetLevelDesc(0, &level);
  texture.format = static_cast<int32_t>(level.Format);
  texture.height = static_cast<int32_t>(level.Height);
  texture.width = static_cast<int32_t>(level.Width);
  return texture.handle;
}

// Success is 1, and a mesh without layers gives 0. Handle 0 clears the first layer's texture but
// keeps the layer itself.
int32_t AttachTexture(Handle entity, Handle texture) {
  if (texture == 0) {
    MeshEntity* mesh = FindMesh(entity);
    if (!mesh || mesh->layers.empty()) return 0;
    mesh->layers.front().texture = 0;
    return 1;
  }
  Texture* record = FindTexture(texture);
  if (!record) return 0;
  MeshEntity* mesh = FindMesh(entity);
  if (!mesh || mesh->layers.empty()) return 0;
  // Reached only once both lookups have succeeded, so a failed call changes neither record.
  record->stage = 0;
  mesh->layers.front().texture = texture;
  return 1;
}

// Linear search; 0 means no texture and is refused before the list is looked at.
Texture* FindTexture(Handle handle) {
  if (handle == 0) return nullptr;
  for (Texture& texture : Engine().textures) {
    if (texture.handle == handle) return &texture;
  }
  return nullptr;
}

}  // namespace engine
