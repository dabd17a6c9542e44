// SPDX-License-Identifier: MIT
#include "soft/texture.h"

#include <algorithm>
#include <atomic>

#include "soft/adapter.h"
#include "soft/device.h"
#include "soft/surface.h"

namespace soft {
namespace {

// Makes textures as a chain of zeroed levels in data_, with one Surface per level that points at
// the level's pixels. Create checks the request, settles the level count and the byte budget, and
// only then allocates. The lock methods check the index and hand over to that level's Surface,
// which keeps the lock state, so a lock through the texture and one through the surface exclude
// each other. The texture holds a reference on its device from constructor to destructor.
HRESULT CheckTextureRequest(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
                            D3DPOOL pool) {
  constexpr DWORD kSupportedUsages = D3DUSAGE_DYNAMIC | D3DUSAGE_AUTOGENMIPMAP;
  if (width == 0 || height == 0 || width > kMaxSurfaceSide || height > kMaxSurfaceSide) {
    return D3DERR_INVALIDCALL;
  }
  // A level count of 0 passes: Create turns it into the full chain.
  if (levels > FullChainLength(width, height) || !IsTextureFormat(format)) {
    return D3DERR_INVALIDCALL;
  }
  if ((usage & ~kSupportedUsages) != 0 || pool > D3DPOOL_SCRATCH) return D3DERR_INVALIDCALL;
  // Dynamic textures live where the application can write them at any time, never managed.
  if ((usage & D3DUSAGE_DYNAMIC) != 0 && pool == D3DPOOL_MANAGED) return D3DERR_INVALIDCALL;
  // Mip maps the hardware would generate come as one level (the device generates none).
  if ((usage & D3DUSAGE_AUTOGENMIPMAP) != 0 && levels > 1) return D3DERR_INVALIDCALL;
  return D3D_OK;
}

bool IsLockable(DWORD usage, D3DPOOL pool) {
  return pool != D3DPOOL_DEFAULT || (usage & D3DUSAGE_DYNAMIC) != 0;
}

}  // namespace

UINT FullChainLength(UINT width, UINT height) {
  UINT side = std::max(width, height);
  UINT levels = 1;
  // 256 × 64 halves 256 eight times to reach 1, which gives 9 levels; a longer side of 5 goes 5,
  // 2, 1 and gives 3.
  while (side > 1) {
    side /= 2;
    ++levels;
  }
  return levels;
}

uint64_t ChainBytes(UINT width, UINT height, UINT levels) {
  uint64_t bytes = 0;
  for (UINT i = 0; i < levels; ++i) {
    // The shorter side stays at 1 once it runs out: 4 × 2 with 3 levels is 8 + 2 + 1 = 11 texels,
    // 44 bytes. The 64-bit sides keep the product from wrapping.
    const uint64_t w = std::max(1u, width >> i), h = std::max(1u, height >> i);
    bytes += w * h * sizeof(uint32_t);
  }
  return bytes;
}

Texture::Texture(Device* device) : device_(device) {
  device_->AddRef();
}

Texture::~Texture() {
  // The recorder is told while data_ and its pixels still exist.
  device_->Recorder().BeforeTextureGone(data_);
  levels_.clear();
  if (data_.pool == D3DPOOL_DEFAULT) device_->RemoveDefaultPoolResource();
  device_->Release();
}

HRESULT Texture::Create(Device* device, UINT width, UINT height, UINT levels, DWORD usage,
                        D3DFORMAT format, D3DPOOL pool, IDirect3DTexture9** texture) {
  if (texture == nullptr) return D3DERR_INVALIDCALL;
  *texture = nullptr;
  if (const HRESULT checked = CheckTextureRequest(width, height, levels, usage, format, pool);
      checked != D3D_OK) {
    return checked;
  }
  // Must precede the next line, which would turn a 0 into a full chain.
  if ((usage & D3DUSAGE_AUTOGENMIPMAP) != 0) levels = 1;
  if (levels == 0) levels = FullChainLength(width, height);
  // Refused before anything is allocated or counted, so there is nothing to undo.
  if (ChainBytes(width, height, levels) > kTextureBudgetBytes) return D3DERR_OUTOFVIDEOMEMORY;

  auto* made = new Texture(device);
  static std::atomic<uint64_t> lastId{0};
  // Ids run from 1 across all devices of the process, so a new texture at a freed one's address
  // still has a different id.
  made->data_.id = ++lastId;
  made->data_.format = format;
  made->data_.pool = pool;
  if (pool == D3DPOOL_DEFAULT) device->AddDefaultPoolResource();
  // The surfaces below keep pointers to these levels, so the vector gets its full size first and
  // must not be resized afterwards.
  made->data_.levels.resize(levels);
  for (UINT i = 0; i < levels; ++i) {
    PixelLevel& level = made->data_.levels[i];
    level.width = static_cast<int>(std::max(1u, width >> i));
    level.height = static_cast<int>(std::max(1u, height >> i));
    level.texels.assign(static_cast<size_t>(level.width) * level.height, 0);
  }
  for (PixelLevel& level : made->data_.levels) {
    D3DSURFACE_DESC desc{};
    desc.Format = format;
    desc.Type = D3DRTYPE_SURFACE;
    desc.Usage = usage;
    desc.Pool = pool;
    desc.MultiSampleType = D3DMULTISAMPLE_NONE;
    desc.Width = static_cast<UINT>(level.width);
    desc.Height = static_cast<UINT>(level.height);
    // The surface takes no reference on the texture here; that would be a cycle keeping the
    // texture alive for ever.
    made->levels_.push_back(
        std::make_unique<Surface>(device, made, &level, desc, IsLockable(usage, pool)));
  }
  *texture = made;
  return D3D_OK;
}

HRESULT Texture::QueryInterface(REFIID riid, void** object) {
  return com::AnswerQuery(this, riid, object,
                          {{com::kIidUnknown, static_cast<IUnknown*>(this)},
                           {IID_IDirect3DResource9, static_cast<IDirect3DResource9*>(this)},
                           {IID_IDirect3DBaseTexture9, static_cast<IDirect3DBaseTexture9*>(this)},
                           {IID_IDirect3DTexture9, static_cast<IDirect3DTexture9*>(this)}});
}

HRESULT Texture::GetDevice(IDirect3DDevice9** ppDevice) {
  if (ppDevice == nullptr) return D3DERR_INVALIDCALL;
  device_->AddRef();
  *ppDevice = device_;
  return D3D_OK;
}

DWORD Texture::SetPriority(DWORD PriorityNew) {
  const DWORD previous = priority_;
  if (data_.pool == D3DPOOL_MANAGED) priority_ = PriorityNew;
  return previous;
}

DWORD Texture::SetLOD(DWORD LODNew) {
  const DWORD previous = lod_;
  // Clamped to the last level: with 9 levels, 20 is stored as 8. Create makes at least one level,
  // so the subtraction cannot wrap.
  if (data_.pool == D3DPOOL_MANAGED) lod_ = std::min<DWORD>(LODNew, GetLevelCount() - 1);
  return previous;
}

DWORD Texture::GetLevelCount() {
  return static_cast<DWORD>(data_.levels.size());
}

HRESULT Texture::GetLevelDesc(UINT Level, D3DSURFACE_DESC* pDesc) {
  if (Level >= levels_.size()) return D3DERR_INVALIDCALL;
  return levels_[Level]->GetDesc(pDesc);
}

HRESULT Texture::GetSurfaceLevel(UINT Level, IDirect3DSurface9** ppSurfaceLevel) {
  if (ppSurfaceLevel == nullptr) return D3DERR_INVALIDCALL;
  *ppSurfaceLevel = nullptr;
  if (Level >= levels_.size()) return D3DERR_INVALIDCALL;
  // Counts on the texture as well, so a held level keeps the whole texture alive.
  levels_[Level]->AddRef();
  *ppSurfaceLevel = levels_[Level].get();
  return D3D_OK;
}

HRESULT Texture::LockRect(UINT Level, D3DLOCKED_RECT* pLockedRect, CONST RECT* pRect, DWORD Flags) {
  if (Level >= levels_.size()) return D3DERR_INVALIDCALL;
  return levels_[Level]->LockRect(pLockedRect, pRect, Flags);
}

HRESULT Texture::UnlockRect(UINT Level) {
  if (Level >= levels_.size()) return D3DERR_INVALIDCALL;
  return levels_[Level]->UnlockRect();
}

HRESULT Texture::AddDirtyRect(CONST RECT* pDirtyRect) {
  // The rectangle is checked against level 0 but not recorded: writes are noticed when a level is
  // locked.
  if (pDirtyRect != nullptr &&
      !IsValidLockRect(pDirtyRect, data_.levels[0].width, data_.levels[0].height)) {
    return D3DERR_INVALIDCALL;
  }
  return D3D_OK;
}

}  // namespace soft
