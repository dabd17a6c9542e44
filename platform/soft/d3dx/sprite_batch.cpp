#include "soft/d3dx/sprite_batch.h"

#include <algorithm>
#include <cstring>

#include "soft/soft_device.h"

namespace soft::d3dx {
namespace {

constexpr UINT kQuadBytes = sizeof(SpriteQuad);

void Order(std::vector<SpriteQuad>& quads, BatchOrder order) {
  switch (order) {
    case BatchOrder::kTexture:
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

HRESULT SpriteBatch::Add(const SpriteQuad& quad, IDirect3DTexture9* texture) {
  if (!storage_ || Full()) return D3DERR_INVALIDCALL;
  HRESULT hr = Map();
  if (FAILED(hr)) return hr;
  std::memcpy(mapped_ + count_ * kQuadBytes, &quad, kQuadBytes);
  textures_.push_back(Share(texture));
  ++count_;
  return D3D_OK;
}

HRESULT SpriteBatch::Draw(BatchOrder order) {
  if (count_ == 0) return D3D_OK;
  if (!storage_ || mapped_ == nullptr) return D3DERR_INVALIDCALL;
  drawing_.resize(count_);
  std::memcpy(drawing_.data(), mapped_, count_ * kQuadBytes);
  Unmap();

  Order(drawing_, order);
  const DeviceState* state = StateOf(device_);
  RenderTarget target = TargetOf(device_);
  if (state != nullptr)
    for (const SpriteQuad& quad : drawing_) DrawSpriteQuad(*state, target, quad);
  Discard();
  return D3D_OK;
}

}  // namespace soft::d3dx
