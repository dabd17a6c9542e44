// SPDX-License-Identifier: MIT
// ID3DXSprite: Begin saves the device state and sets the sprite states, Draw queues quads,
// Flush draws them under the device's current states (callers may change blend factors
// between draws), End flushes and puts the saved state back. Its quad storage is default-pool
// device memory, given up at OnLostDevice and made again at OnResetDevice.
#include <d3dx9core.h>

#include <algorithm>
#include <new>

#include "com/com_object.h"
#include "soft/d3dx/com_ptr.h"
#include "soft/d3dx/sprite_batch.h"
#include "soft/d3dx/sprite_quad.h"
#include "soft/d3dx/sprite_states.h"
#include "soft/soft_device.h"

namespace soft::d3dx {
namespace {

// Implements a sprite object that turns Draw calls into quads and hands them to a SpriteBatch.
// Begin must come first: it may save the device state and set its own, and it records the flags
// that later calls use. Draw clips the source rectangle, works out the transform and fills one
// quad in the batch, drawing the batch first if it is full. Flush and End draw what is queued, and
// End and OnLostDevice go through FinishBatch to restore the state and allow another Begin.
D3DXMATRIX IdentityMatrix() {
  D3DXMATRIX m;
  D3DMATRIX& raw = m;
  raw = D3DMATRIX{};
  raw._11 = raw._22 = raw._33 = raw._44 = 1.0f;
  return m;
}

// When several sort flags are set the first test wins: depth goes before texture, and front to
// back before back to front.
BatchOrder OrderOf(DWORD flags) {
  if (flags & D3DXSPRITE_SORT_DEPTH_FRONTTOBACK) return BatchOrder::kFrontToBack;
  if (flags & D3DXSPRITE_SORT_DEPTH_BACKTOFRONT) return BatchOrder::kBackToFront;
  if (flags & D3DXSPRITE_SORT_TEXTURE) return BatchOrder::kTexture;
  return BatchOrder::kQueued;
}

// The source rectangle within level 0, clipped to it; the whole level when none is given.
RECT SourceRect(const TextureData& texture, const RECT* asked) {
  RECT whole{0, 0, 0, 0};
  if (!texture.levels.empty()) {
    whole.right = texture.levels[0].width;
    whole.bottom = texture.levels[0].height;
  }
  if (asked == nullptr) return whole;
  RECT rect;
  // Right and bottom are clamped against the left and top just found, so the result never inverts.
  // On a 64-wide level, 70 to 80 becomes 64 to 64, an empty rectangle that Draw skips.
  rect.left = std::clamp(asked->left, whole.left, whole.right);
  rect.top = std::clamp(asked->top, whole.top, whole.bottom);
  rect.right = std::clamp(asked->right, rect.left, whole.right);
  rect.bottom = std::clamp(asked->bottom, rect.top, whole.bottom);
  return rect;
}

class Sprite final : public com::ComObject<ID3DXSprite, IID_ID3DXSprite> {
 public:
  explicit Sprite(IDirect3DDevice9* device)
      : device_(Share(device)),
        state_(StateOf(device)),
        batch_(device),
        transform_(IdentityMatrix()) {}

  HRESULT Create() { return batch_.Create(); }

  HRESULT STDMETHODCALLTYPE GetDevice(LPDIRECT3DDEVICE9* device) override {
    if (device == nullptr) return D3DERR_INVALIDCALL;
    // The caller receives a reference of its own and has to release it.
    device_->AddRef();
    *device = device_.get();
    return D3D_OK;
  }

  HRESULT STDMETHODCALLTYPE GetTransform(D3DXMATRIX* transform) override {
    if (transform == nullptr) return D3DERR_INVALIDCALL;
    *transform = transform_;
    return D3D_OK;
  }

  HRESULT STDMETHODCALLTYPE SetTransform(CONST D3DXMATRIX* transform) override {
    if (transform == nullptr) return D3DERR_INVALIDCALL;
    transform_ = *transform;
    return D3D_OK;
  }

  HRESULT STDMETHODCALLTYPE Begin(DWORD flags) override {
    // A second Begin before End is refused, since it would overwrite the saved state with the
    // sprite's own settings.
    if (begun_ || !batch_.Created() || state_ == nullptr) return D3DERR_INVALIDCALL;
    // Assigning into the kept copy reuses its storage: a Begin per frame allocates nothing.
    stateSaved_ = !(flags & D3DXSPRITE_DONOTSAVESTATE);
    // Taken before the two calls below change the device, so it holds the state the caller had.
    if (stateSaved_) saved_ = *state_;
    if (!(flags & D3DXSPRITE_DONOTMODIFY_RENDERSTATE)) ApplySpriteStates(device_.get(), flags);
    if (!(flags & D3DXSPRITE_OBJECTSPACE)) ApplyScreenTransforms(device_.get());
    flags_ = flags;
    begun_ = true;
    return D3D_OK;
  }

  HRESULT STDMETHODCALLTYPE Draw(LPDIRECT3DTEXTURE9 texture, CONST RECT* sourceRect,
                                 CONST D3DXVECTOR3* centre, CONST D3DXVECTOR3* position,
                                 D3DCOLOR colour) override {
    const TextureData* data = texture != nullptr ? DataOf(texture) : nullptr;
    if (!begun_ || !batch_.Created() || data == nullptr || state_ == nullptr)
      return D3DERR_INVALIDCALL;
    RECT source = SourceRect(*data, sourceRect);
    // Nothing to show counts as success, and no quad or texture reference is queued.
    if (source.right <= source.left || source.bottom <= source.top) return D3D_OK;
    SpritePlacement placement;
    if (centre != nullptr) placement.centre = *centre;
    if (position != nullptr) placement.position = *position;
    // Worked out for each quad, so a later SetTransform or, in object space, a changed device
    // transform affects only the quads drawn after it.
    D3DMATRIX toTarget =
        SpriteToTarget(transform_, (flags_ & D3DXSPRITE_OBJECTSPACE) != 0, *state_);
    // The 257th quad first sends out the 256 queued ones. Sorting therefore holds within one batch
    // and not across two.
    if (batch_.Full()) {
      HRESULT hr = batch_.Draw(OrderOf(flags_));
      if (FAILED(hr)) return hr;
    }
    SpriteQuad* quad = batch_.Append(texture);
    if (quad == nullptr) return D3DERR_INVALIDCALL;
    PlaceQuad(*quad, toTarget, data, source, placement, colour);
    return D3D_OK;
  }

  HRESULT STDMETHODCALLTYPE Flush() override {
    if (!begun_) return D3DERR_INVALIDCALL;
    return batch_.Draw(OrderOf(flags_));
  }

  HRESULT STDMETHODCALLTYPE End() override {
    if (!begun_) return D3DERR_INVALIDCALL;
    // The quads need the states in force now, so drawing precedes the restore. FinishBatch runs
    // even if drawing failed, so the sprite does not stay begun.
    HRESULT hr = batch_.Draw(OrderOf(flags_));
    FinishBatch();
    return hr;
  }

  HRESULT STDMETHODCALLTYPE OnLostDevice() override {
    Journal(device_.get(), "ID3DXSprite::OnLostDevice");
    if (begun_) {
      // Queued quads are dropped undrawn. The batch is then closed, so a following End returns
      // D3DERR_INVALIDCALL, and with the storage gone Begin is refused until it has been created
      // again.
      batch_.Discard();
      FinishBatch();
    }
    batch_.Release();
    return D3D_OK;
  }

  HRESULT STDMETHODCALLTYPE OnResetDevice() override {
    Journal(device_.get(), "ID3DXSprite::OnResetDevice");
    return batch_.Create();
  }

 private:
  ~Sprite() override { batch_.Release(); }

  void FinishBatch() {
    // With D3DXSPRITE_DONOTSAVESTATE nothing was saved, and saved_ may still hold an earlier
    // batch's state.
    if (stateSaved_) RestoreState(device_.get(), saved_);
    stateSaved_ = false;
    begun_ = false;
  }

  // Declared before batch_ and so destroyed after it, which matters because the batch keeps only a
  // plain pointer to the device.
  ComPtr<IDirect3DDevice9> device_;
  DeviceState* state_;  // the device's, which lives as long as the device
  SpriteBatch batch_;
  D3DXMATRIX transform_;
  DWORD flags_ = 0;
  bool begun_ = false;
  // Meaningful only while stateSaved_ is true.
  DeviceState saved_;
  bool stateSaved_ = false;
};

}  // namespace
}  // namespace soft::d3dx

HRESULT WINAPI D3DXCreateSprite(LPDIRECT3DDEVICE9 pDevice, LPD3DXSPRITE* ppSprite) {
  using soft::d3dx::Sprite;
  if (ppSprite != nullptr) *ppSprite = nullptr;
  if (pDevice == nullptr || ppSprite == nullptr || soft::StateOf(pDevice) == nullptr)
    return D3DERR_INVALIDCALL;
  auto* sprite = new (std::nothrow) Sprite(pDevice);
  if (sprite == nullptr) return E_OUTOFMEMORY;
  HRESULT hr = sprite->Create();
  if (FAILED(hr)) {
    // Release and not delete, as the destructor is private.
    sprite->Release();
    return hr;
  }
  *ppSprite = sprite;
  return D3D_OK;
}
