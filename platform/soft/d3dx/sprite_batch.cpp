// SPDX-License-Identifier: MIT
#include "soft/d3dx/sprite_batch.h"

#include <algorithm>
#include <new>

#include "soft/soft_device.h"

namespace soft::d3dx {
namespace {

// Queues quads directly in a locked vertex buffer and draws them together. Append locks the buffer
// through Map when the first quad arrives and builds each quad in place. Draw passes the quads on,
// sorted in a copy if an order is asked for, and then calls Discard, which unlocks the buffer and
// drops the texture references. Create must have succeeded before Append can return a quad.
constexpr UINT kQuadBytes = sizeof(SpriteQuad);

void Order(std::vector<SpriteQuad>& quads, BatchOrder order) {
  switch (order) {
    case BatchOrder::kTexture:
      // Stable, as are the depth sorts, so quads with equal keys keep their queued order.
      // std::less gives unrelated pointers a consistent order, which a plain < does not promise.
      std::stable_sort(quads.begin(), quads.end(), [](const SpriteQuad& a, const SpriteQuad& b) {
        return std::less<const TextureData*>()(a.texture, b.texture);
      });
      break;
    case BatchOrder::kFrontToBack:
      std::stable_sort(quads.begin(), quads.end(),
                       [](const SpriteQuad& a, const SpriteQuad& b) { return a.z < b.z; });
      break;
    case BatchOrder::kBackToFront:
      std::stable_sort(quads.begin(), quads.end(),
                       [](const SpriteQuad& a, const SpriteQuad& b) { return a.z > b.z; });
      break;
    case BatchOrder::kQueued:
      break;
  }
}

}  // namespace

SpriteBatch::SpriteBatch(IDirect3DDevice9* device) : device_(device) {}

HRESULT SpriteBatch::Create() {
  if (storage_) return D3D_OK;
  IDirect3DVertexBuffer9* buffer = nullptr;
  HRESULT hr = device_->CreateVertexBuffer(kCapacity * kQuadBytes, D3DUSAGE_DYNAMIC, 0,
                                           D3DPOOL_DEFAULT, &buffer, nullptr);
  if (FAILED(hr)) return hr;
  storage_.reset(buffer);
  return D3D_OK;
}

void SpriteBatch::Release() {
  // Has to come first, because unlocking needs the buffer that the next line lets go.
  Discard();
  storage_.reset();
}

void SpriteBatch::Discard() {
  Unmap();
  textures_.clear();
  count_ = 0;
}

HRESULT SpriteBatch::Map() {
  if (mapped_ != nullptr) return D3D_OK;
  void* bytes = nullptr;
  // Locks the whole buffer at once, and D3DLOCK_DISCARD says the previous batch's contents are no
  // longer needed.
  HRESULT hr = storage_->Lock(0, kCapacity * kQuadBytes, &bytes, D3DLOCK_DISCARD);
  if (FAILED(hr)) return hr;
  mapped_ = static_cast<uint8_t*>(bytes);
  return D3D_OK;
}

void SpriteBatch::Unmap() {
  if (mapped_ == nullptr) return;
  storage_->Unlock();
  mapped_ = nullptr;
}

const SpriteQuad* SpriteBatch::Quads() const {
  return std::launder(reinterpret_cast<const SpriteQuad*>(mapped_));
}

SpriteQuad* SpriteBatch::Append(IDirect3DTexture9* texture) {
  if (!storage_ || Full() || FAILED(Map())) return nullptr;
  // Starts a quad's lifetime in the raw buffer without setting plain fields, so the caller must
  // fill them before Draw reads them.
  auto* quad = new (mapped_ + count_ * kQuadBytes) SpriteQuad;
  textures_.push_back(Share(texture));
  ++count_;
  return quad;
}

HRESULT SpriteBatch::Draw(BatchOrder order) {
  if (count_ == 0) return D3D_OK;
  if (!storage_ || mapped_ == nullptr) return D3DERR_INVALIDCALL;
  const SpriteQuad* quads = Quads();
  if (order != BatchOrder::kQueued) {
    // The sort works on this copy, leaving the locked buffer as it was queued.
    sorted_.assign(quads, quads + count_);
    Order(sorted_, order);
    quads = sorted_.data();
  }
  DrawSprites(device_, quads, count_);
  // Must follow the drawing: unsorted quads are read from the locked buffer, and the textures have
  // to stay referenced until then.
  Discard();
  return D3D_OK;
}

}  // namespace soft::d3dx
