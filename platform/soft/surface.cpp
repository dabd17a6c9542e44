// SPDX-License-Identifier: MIT
#include "soft/surface.h"

#include "soft/adapter.h"
#include "soft/device.h"

namespace soft {

// Serves two kinds of surface from one class, told apart by container_. One inside a container
// borrows its pixels, starts with a count of 0 and passes references on to the container, which
// deletes it; a plain one owns its pixels, holds a reference on the device and deletes itself.
// LockRect hands out a pointer straight into the texels, after telling the device or its recorder
// where a container is involved, and UnlockRect only ends the lock. Borrowed pixels must outlive
// the surface's use of them.
Surface::Surface(Device* device, IUnknown* container, PixelLevel* pixels,
                 const D3DSURFACE_DESC& desc, bool lockable)
    : RefCounted(0),
      device_(device),
      container_(container),
      pixels_(pixels),
      desc_(desc),
      lockable_(lockable) {}

// ownPixels_ is declared before pixels_ in the class and so is filled first; the other way round,
// get() would read a member not yet built.
Surface::Surface(Device* device, std::unique_ptr<PixelLevel> pixels, const D3DSURFACE_DESC& desc)
    : device_(device),
      container_(nullptr),
      ownPixels_(std::move(pixels)),
      pixels_(ownPixels_.get()),
      desc_(desc),
      lockable_(true) {
  device_->AddRef();
  if (desc_.Pool == D3DPOOL_DEFAULT) device_->AddDefaultPoolResource();
}

Surface::~Surface() {
  // A contained surface took no device reference and no default-pool count, so it has none to give
  // back.
  if (container_ != nullptr) return;
  if (desc_.Pool == D3DPOOL_DEFAULT) device_->RemoveDefaultPoolResource();
  // Last, since this may be the reference that keeps the device alive.
  device_->Release();
}

HRESULT Surface::CreatePlain(Device* device, UINT width, UINT height, D3DFORMAT format,
                             D3DPOOL pool, IDirect3DSurface9** surface) {
  if (surface == nullptr) return D3DERR_INVALIDCALL;
  *surface = nullptr;
  if (width == 0 || height == 0 || width > kMaxSurfaceSide || height > kMaxSurfaceSide ||
      !IsTextureFormat(format) || pool == D3DPOOL_MANAGED || pool > D3DPOOL_SCRATCH) {
    return D3DERR_INVALIDCALL;
  }
  auto pixels = std::make_unique<PixelLevel>();
  pixels->width = static_cast<int>(width);
  pixels->height = static_cast<int>(height);
  pixels->texels.assign(static_cast<size_t>(width) * height, 0);
  D3DSURFACE_DESC desc{};
  desc.Format = format;
  desc.Type = D3DRTYPE_SURFACE;
  desc.Pool = pool;
  desc.MultiSampleType = D3DMULTISAMPLE_NONE;
  desc.Width = width;
  desc.Height = height;
  *surface = new Surface(device, std::move(pixels), desc);
  return D3D_OK;
}

HRESULT Surface::QueryInterface(REFIID riid, void** object) {
  return com::AnswerQuery(this, riid, object,
                          {{com::kIidUnknown, static_cast<IUnknown*>(this)},
                           {IID_IDirect3DResource9, static_cast<IDirect3DResource9*>(this)},
                           {IID_IDirect3DSurface9, static_cast<IDirect3DSurface9*>(this)}});
}

// A surface inside a container answers with the container's count, as Direct3D's do; its own
// count only tells whether anyone holds it.
ULONG Surface::AddRef() {
  const ULONG own = RefCounted::AddRef();
  // With a texture held once, the first AddRef on a level takes this surface from 0 to 1 and the
  // texture from 1 to 2, and 2 is the answer.
  return container_ != nullptr ? container_->AddRef() : own;
}

ULONG Surface::Release() {
  if (container_ == nullptr) return RefCounted::Release();
  if (References() == 0) return 0;  // an unbalanced Release must not reach the container
  RefCounted::Release();
  return container_->Release();  // may delete this surface too
}

void Surface::LastReleased() {
  // For a contained surface 0 only means that nobody outside holds it; a later AddRef may raise it
  // again.
  if (container_ == nullptr) delete this;
}

HRESULT Surface::GetDevice(IDirect3DDevice9** ppDevice) {
  if (ppDevice == nullptr) return D3DERR_INVALIDCALL;
  device_->AddRef();
  *ppDevice = device_;
  return D3D_OK;
}

DWORD Surface::SetPriority(DWORD PriorityNew) {
  const DWORD previous = priority_;
  if (desc_.Pool == D3DPOOL_MANAGED) priority_ = PriorityNew;
  return previous;
}

DWORD Surface::GetPriority() {
  return priority_;
}

HRESULT Surface::GetContainer(REFIID riid, void** ppContainer) {
  if (ppContainer == nullptr) return D3DERR_INVALIDCALL;
  IUnknown* container = container_ != nullptr ? container_ : static_cast<IUnknown*>(device_);
  return container->QueryInterface(riid, ppContainer);
}

HRESULT Surface::GetDesc(D3DSURFACE_DESC* pDesc) {
  if (pDesc == nullptr) return D3DERR_INVALIDCALL;
  *pDesc = desc_;
  return D3D_OK;
}

HRESULT Surface::LockRect(D3DLOCKED_RECT* pLockedRect, CONST RECT* pRect, DWORD Flags) {
  if (pLockedRect == nullptr || !lockable_ || locked_ ||
      !IsValidLockRect(pRect, pixels_->width, pixels_->height)) {
    return D3DERR_INVALIDCALL;
  }
  // Whatever a lock may write must not reach draws deferred before it, nor look unchanged to
  // the device's comparison of frames.
  const bool write = (Flags & D3DLOCK_READONLY) == 0;
  // The back buffer reports reads too, a texture level only writes.
  if (container_ == static_cast<IUnknown*>(device_)) {
    device_->BeforeBackBufferAccess(write);
  } else if (container_ != nullptr && write) {
    // The recorder hears of the write before the caller gets the pointer; the version goes up even
    // if nothing is then written.
    device_->Recorder().BeforeTextureWrite(pixels_);
    ++pixels_->version;
  }
  *pLockedRect = LockedRectOf(*pixels_, pRect);
  locked_ = true;
  return D3D_OK;
}

HRESULT Surface::UnlockRect() {
  if (!locked_) return D3DERR_INVALIDCALL;
  locked_ = false;
  return D3D_OK;
}

bool IsValidLockRect(const RECT* rect, int width, int height) {
  if (rect == nullptr) return true;
  // right and bottom are exclusive: on 256 × 128, {0, 0, 256, 128} passes and the empty {10, 10,
  // 10, 20} fails.
  return rect->left >= 0 && rect->top >= 0 && rect->left < rect->right &&
         rect->top < rect->bottom && rect->right <= width && rect->bottom <= height;
}

D3DLOCKED_RECT LockedRectOf(PixelLevel& pixels, const RECT* rect) {
  const size_t left = rect != nullptr ? static_cast<size_t>(rect->left) : 0;
  const size_t top = rect != nullptr ? static_cast<size_t>(rect->top) : 0;
  D3DLOCKED_RECT locked{};
  locked.Pitch = pixels.width * static_cast<INT>(sizeof(uint32_t));
  // The pitch stays that of a full row whatever the rectangle: at width 256 with left 3 and top 2,
  // pBits starts 2 × 256 + 3 = 515 texels in and the next row is 1024 bytes on.
  locked.pBits = pixels.texels.data() + top * static_cast<size_t>(pixels.width) + left;
  return locked;
}

}  // namespace soft
