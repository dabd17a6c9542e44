// SPDX-License-Identifier: MIT
// The quads an ID3DXSprite has queued since its last flush, kept in a vertex buffer of the
// device's default pool (device memory that must be given up before the device can be reset),
// with a reference on each quad's texture until it has been drawn. The buffer stays locked
// from a batch's first quad until the batch has been drawn: one lock per batch, not one per
// quad, and each quad is written once, where it is drawn from.
#pragma once

#include <d3d9.h>

#include <cstdint>
#include <vector>

#include "soft/d3dx/com_ptr.h"
#include "soft/device_state.h"

namespace soft::d3dx {

enum class BatchOrder { kQueued, kTexture, kFrontToBack, kBackToFront };

class SpriteBatch {
 public:
  static constexpr UINT kCapacity = 256;  // quads; a full batch is drawn before the next is queued

  explicit SpriteBatch(IDirect3DDevice9* device);

  // Device memory: made by Create, given up by Release (queued quads are dropped).
  HRESULT Create();
  void Release();
  bool Created() const { return storage_ != nullptr; }

  bool Full() const { return count_ == kCapacity; }
  // Room for one more quad, to be filled in by the caller, with a reference on its texture;
  // nullptr when the batch is full or has no device memory.
  SpriteQuad* Append(IDirect3DTexture9* texture);
  // Draws the queued quads under the device's current states and empties the batch.
  HRESULT Draw(BatchOrder order);
  void Discard();

 private:
  HRESULT Map();
  void Unmap();
  const SpriteQuad* Quads() const;

  IDirect3DDevice9* device_;  // the owning sprite holds the reference
  ComPtr<IDirect3DVertexBuffer9> storage_;
  uint8_t* mapped_ = nullptr;  // the locked buffer while a batch is being queued
  std::vector<ComPtr<IDirect3DTexture9>> textures_;
  std::vector<SpriteQuad> sorted_;  // a sorted batch's drawing order, kept to reuse its memory
  UINT count_ = 0;
};

}  // namespace soft::d3dx
