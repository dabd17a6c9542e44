// SPDX-License-Identifier: MIT
// Textures, plain surfaces and vertex and index buffers of the software device: sizes, locks,
// descriptions and the requests it refuses.
#include <gtest/gtest.h>

#include <d3d9.h>

#include <cstring>

#include "support/device_fixture.h"
#include "soft/soft_device.h"

namespace devicetest {
namespace {

using TextureTest = DeviceTest;

// Passing 0 as the level count asks for the full chain. The longer side, 64, needs six halvings to
// reach 1, so there are seven levels, and the test compares both the public descriptions and the
// stored levels with a hand-written table.
TEST_F(TextureTest, FullChainHalvesEachSideDownToOne) {
  IDirect3DDevice9* device = CreateEngineDevice();
  ASSERT_NE(device, nullptr);
  IDirect3DTexture9* texture = nullptr;
  ASSERT_EQ(
      device->CreateTexture(64, 16, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr),
      D3D_OK);
  // A side that has reached 1 stays there while the other goes on halving: the height is 1 from
  // level 4, the width only at level 6.
  const UINT expected[][2] = {{64, 16}, {32, 8}, {16, 4}, {8, 2}, {4, 1}, {2, 1}, {1, 1}};
  ASSERT_EQ(texture->GetLevelCount(), 7u);
  const soft::TextureData* data = soft::DataOf(texture);
  ASSERT_NE(data, nullptr);
  ASSERT_EQ(data->levels.size(), 7u);
  for (UINT level = 0; level < 7; ++level) {
    D3DSURFACE_DESC desc{};
    ASSERT_EQ(texture->GetLevelDesc(level, &desc), D3D_OK);
    EXPECT_EQ(desc.Width, expected[level][0]) << level;
    EXPECT_EQ(desc.Height, expected[level][1]) << level;
    EXPECT_EQ(desc.Format, D3DFMT_A8R8G8B8);
    EXPECT_EQ(desc.Pool, D3DPOOL_MANAGED);
    EXPECT_EQ(desc.Type, D3DRTYPE_SURFACE);
    EXPECT_EQ(data->levels[level].width, static_cast<int>(expected[level][0]));
    EXPECT_EQ(data->levels[level].height, static_cast<int>(expected[level][1]));
  }
  D3DSURFACE_DESC desc{};
  // Valid levels are 0 to 6, so 7 is the first index past the chain.
  EXPECT_EQ(texture->GetLevelDesc(7, &desc), D3DERR_INVALIDCALL);
  // A count of 0 shows that no other reference to the texture is left.
  EXPECT_EQ(texture->Release(), 0u);
}

// Writes a value through the public lock that encodes level, row and column, then looks for it in
// the storage behind the texture. A wrong pitch, a swapped axis or two levels sharing memory would
// each put a different number in the checked texel.
TEST_F(TextureTest, LockedTexelsReachTheStorageEveryLevel) {
  IDirect3DDevice9* device = CreateEngineDevice();
  ASSERT_NE(device, nullptr);
  IDirect3DTexture9* texture = nullptr;
  ASSERT_EQ(
      device->CreateTexture(20, 12, 0, 0, D3DFMT_X8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr),
      D3D_OK);
  const soft::TextureData* data = soft::DataOf(texture);
  EXPECT_EQ(data->format, D3DFMT_X8R8G8B8);
  for (UINT level = 0; level < texture->GetLevelCount(); ++level) {
    D3DSURFACE_DESC desc{};
    ASSERT_EQ(texture->GetLevelDesc(level, &desc), D3D_OK);
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(texture->LockRect(level, &locked, nullptr, 0), D3D_OK);
    // The pitch is in bytes and rows are packed without padding: level 0 is 20 texels wide, so its
    // pitch is 80.
    EXPECT_EQ(locked.Pitch, static_cast<INT>(desc.Width * 4));
    EXPECT_EQ(texture->LockRect(level, &locked, nullptr, 0), D3DERR_INVALIDCALL);  // once only
    for (UINT y = 0; y < desc.Height; ++y) {
      // The row offset is added to a byte pointer before the cast, because adding the pitch to a
      // uint32_t pointer would step four times too far.
      auto* row =
          reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch);
      // Both sides are below 256, so level, row and column each fit their own bits and no two
      // texels in the chain hold the same value.
      for (UINT x = 0; x < desc.Width; ++x) row[x] = (level << 24) | (y << 8) | x;
    }
    ASSERT_EQ(texture->UnlockRect(level), D3D_OK);
    // Texture locks are not counted: one unlock ends the lock, and a second one has nothing to
    // release. Vertex buffers behave differently, as their own test shows.
    EXPECT_EQ(texture->UnlockRect(level), D3DERR_INVALIDCALL);
  }
  for (size_t level = 0; level < data->levels.size(); ++level) {
    const soft::PixelLevel& pixels = data->levels[level];
    // The last texel of a level depends on every row before it having the right length. On level 0
    // it is x 19, y 11, at index 11 * 20 + 19 = 239, with the value 0x00000B13.
    const int x = pixels.width - 1;
    const int y = pixels.height - 1;
    EXPECT_EQ(pixels.texels[static_cast<size_t>(y) * pixels.width + x],
              (level << 24) | (static_cast<uint32_t>(y) << 8) | static_cast<uint32_t>(x));
  }
  // A sub-rectangle starts at its own top-left texel; the surface of a level shares its pixels.
  IDirect3DSurface9* level1 = nullptr;
  ASSERT_EQ(texture->GetSurfaceLevel(1, &level1), D3D_OK);
  // The members are left, top, right and bottom, with right and bottom exclusive. Level 1 is 10 x
  // 6, so a bottom of 6 just touches the edge and is accepted.
  const RECT part{2, 3, 5, 6};
  D3DLOCKED_RECT locked{};
  ASSERT_EQ(level1->LockRect(&locked, &part, 0), D3D_OK);
  EXPECT_EQ(*static_cast<uint32_t*>(locked.pBits), (1u << 24) | (3u << 8) | 2u);
  *static_cast<uint32_t*>(locked.pBits) = 0xCAFEF00D;
  EXPECT_EQ(texture->LockRect(1, &locked, nullptr, 0), D3DERR_INVALIDCALL);  // same lock
  ASSERT_EQ(level1->UnlockRect(), D3D_OK);
  // Column 2 of row 3 in a level 10 texels wide is index 32, the texel just written through the
  // surface.
  EXPECT_EQ(data->levels[1].texels[3 * 10 + 2], 0xCAFEF00Du);
  // The right edge of 11 passes the level's width of 10, though the rectangle starts inside it.
  const RECT outside{8, 0, 11, 2};
  EXPECT_EQ(level1->LockRect(&locked, &outside, 0), D3DERR_INVALIDCALL);
  // Here the right edge, 2, lies left of the left edge, 4.
  const RECT inverted{4, 0, 2, 2};
  EXPECT_EQ(level1->LockRect(&locked, &inverted, 0), D3DERR_INVALIDCALL);
  // The level surface counts on its texture, so it has to go first for the texture's own release
  // to return 0.
  level1->Release();
  EXPECT_EQ(texture->Release(), 0u);
}

TEST_F(TextureTest, RefusesWhatThePipelineCannotSample) {
  IDirect3DDevice9* device = CreateEngineDevice();
  ASSERT_NE(device, nullptr);
  struct Case {
    const char* what;
    UINT width, height, levels;
    DWORD usage;
    D3DFORMAT format;
    D3DPOOL pool;
  };
  // Apart from the 24-bit format, the zero width and the flags, the limits are these: 8 x 8 has a
  // chain of four levels, so five are too many, and 16384 x 8 needs just 512 KiB, so it is the
  // side length and not the memory that is refused.
  const Case cases[] = {
      {"24-bit texels", 8, 8, 1, 0, D3DFMT_R8G8B8, D3DPOOL_MANAGED},
      {"no width", 0, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED},
      {"too large", 16384, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED},
      {"more levels than the chain", 8, 8, 5, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED},
      {"render target", 8, 8, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT},
      {"dynamic and managed", 8, 8, 1, D3DUSAGE_DYNAMIC, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED},
  };
  for (const Case& c : cases) {
    // The pointer starts as a non-null value that is never dereferenced, so finding null
    // afterwards proves that the failing call wrote it.
    IDirect3DTexture9* texture = reinterpret_cast<IDirect3DTexture9*>(device);
    EXPECT_EQ(device->CreateTexture(c.width, c.height, c.levels, c.usage, c.format, c.pool,
                                    &texture, nullptr),
              D3DERR_INVALIDCALL)
        << c.what;
    EXPECT_EQ(texture, nullptr) << c.what;
  }
  EXPECT_EQ(device->CreateTexture(8, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, nullptr, nullptr),
            D3DERR_INVALIDCALL);
  // The address of the handle is what counts: the request is refused although the handle itself is
  // null.
  HANDLE shared = nullptr;
  IDirect3DTexture9* texture = nullptr;
  EXPECT_EQ(device->CreateTexture(8, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, &shared),
            D3DERR_INVALIDCALL);
}

// One texture with its chain may take the device's whole texture memory, not a byte more.
TEST_F(TextureTest, TheChainMustFitTheTextureMemory) {
  IDirect3DDevice9* device = CreateEngineDevice();
  ASSERT_NE(device, nullptr);
  // The sizes below are worked out for exactly 4 MiB, or 4194304 bytes, so the test stops here if
  // the device reports another amount.
  ASSERT_EQ(device->GetAvailableTextureMem(), 4u << 20);
  struct Case {
    const char* what;
    UINT width, height, levels;
    HRESULT expected;
  };
  // At four bytes a texel, 1024 x 1024 takes 4194304 bytes. The full chain of 1024 x 768 has
  // 1048575 texels, or 4194300 bytes. One more row adds 1024 texels to level 0 and none to the
  // lower levels, since 769 / 2 is still 384, and that ends 4092 bytes over.
  const Case cases[] = {
      {"one level of 1024 x 1024: exactly the memory", 1024, 1024, 1, D3D_OK},
      {"full chain four bytes below", 1024, 768, 0, D3D_OK},
      {"full chain just above", 1024, 769, 0, D3DERR_OUTOFVIDEOMEMORY},
      {"two levels of 1024 x 1024", 1024, 1024, 2, D3DERR_OUTOFVIDEOMEMORY},
      {"one level of the largest side", 8192, 8192, 1, D3DERR_OUTOFVIDEOMEMORY},
  };
  for (const Case& c : cases) {
    IDirect3DTexture9* texture = reinterpret_cast<IDirect3DTexture9*>(device);
    EXPECT_EQ(device->CreateTexture(c.width, c.height, c.levels, 0, D3DFMT_A8R8G8B8,
                                    D3DPOOL_MANAGED, &texture, nullptr),
              c.expected)
        << c.what;
    // A texture that was created is released at once, so the next case starts with none left over
    // from this loop.
    if (c.expected == D3D_OK) {
      ASSERT_NE(texture, nullptr) << c.what;
      EXPECT_EQ(texture->Release(), 0u);
    } else {
      EXPECT_EQ(texture, nullptr) << c.what;
    }
  }
}

TEST_F(TextureTest, DefaultPoolTexturesLockOnlyWhenDynamic) {
  IDirect3DDevice9* device = CreateEngineDevice();
  ASSERT_NE(device, nullptr);
  IDirect3DTexture9* fixed = nullptr;
  IDirect3DTexture9* dynamic = nullptr;
  ASSERT_EQ(device->CreateTexture(8, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &fixed, nullptr),
            D3D_OK);
  ASSERT_EQ(device->CreateTexture(8, 8, 1, D3DUSAGE_DYNAMIC, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT,
                                  &dynamic, nullptr),
            D3D_OK);
  D3DLOCKED_RECT locked{};
  // A default-pool texture created without the dynamic usage has no lock at all, whatever the
  // flags.
  EXPECT_EQ(fixed->LockRect(0, &locked, nullptr, 0), D3DERR_INVALIDCALL);
  ASSERT_EQ(dynamic->LockRect(0, &locked, nullptr, D3DLOCK_DISCARD), D3D_OK);
  EXPECT_EQ(dynamic->UnlockRect(0), D3D_OK);
  EXPECT_EQ(fixed->Release(), 0u);
  EXPECT_EQ(dynamic->Release(), 0u);
}

// Copies a cleared back buffer into system memory and reads it there. The copy has to match the
// back buffer's 1000 x 504 size, since the call does not stretch.
TEST_F(TextureTest, OffscreenPlainSurfaceTakesACopyOfTheBackBuffer) {
  IDirect3DDevice9* device = CreateEngineDevice();
  ASSERT_NE(device, nullptr);
  ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF123456, 1.0f, 0), D3D_OK);
  IDirect3DSurface9* copy = nullptr;
  ASSERT_EQ(device->CreateOffscreenPlainSurface(1000, 504, D3DFMT_X8R8G8B8, D3DPOOL_SYSTEMMEM,
                                                &copy, nullptr),
            D3D_OK);
  IDirect3DSurface9* backBuffer = nullptr;
  ASSERT_EQ(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &backBuffer), D3D_OK);
  ASSERT_EQ(device->GetRenderTargetData(backBuffer, copy), D3D_OK);
  // The copy runs in one direction: a system-memory surface is not a render target and cannot be
  // the source.
  EXPECT_EQ(device->GetRenderTargetData(copy, backBuffer), D3DERR_INVALIDCALL);
  const Pixels pixels = ReadSurface(copy);
  ASSERT_EQ(pixels.width, 1000);
  EXPECT_EQ(pixels.At(999, 503), 0xFF123456u);
  IDirect3DSurface9* small = nullptr;
  ASSERT_EQ(device->CreateOffscreenPlainSurface(10, 10, D3DFMT_A8R8G8B8, D3DPOOL_SCRATCH, &small,
                                                nullptr),
            D3D_OK);
  EXPECT_EQ(device->GetRenderTargetData(backBuffer, small), D3DERR_INVALIDCALL);
  EXPECT_EQ(small->Release(), 0u);
  // The variable still holds the address of the surface released above, so the null check after
  // this call shows that the failure cleared it.
  EXPECT_EQ(device->CreateOffscreenPlainSurface(10, 10, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &small,
                                                nullptr),
            D3DERR_INVALIDCALL);
  EXPECT_EQ(small, nullptr);
  // The back buffer counts on the device, so its release returns the device's count and is not
  // compared with 0.
  backBuffer->Release();
  EXPECT_EQ(copy->Release(), 0u);
}

using BufferTest = DeviceTest;

// Buffer locks take an offset and a size in bytes and are counted, so each successful lock needs
// its own unlock.
TEST_F(BufferTest, VertexBufferLocksByteRanges) {
  IDirect3DDevice9* device = CreateEngineDevice();
  ASSERT_NE(device, nullptr);
  IDirect3DVertexBuffer9* buffer = nullptr;
  ASSERT_EQ(device->CreateVertexBuffer(64, D3DUSAGE_WRITEONLY, D3DFVF_XYZ, D3DPOOL_MANAGED, &buffer,
                                       nullptr),
            D3D_OK);
  D3DVERTEXBUFFER_DESC desc{};
  ASSERT_EQ(buffer->GetDesc(&desc), D3D_OK);
  EXPECT_EQ(desc.Size, 64u);
  EXPECT_EQ(desc.FVF, static_cast<DWORD>(D3DFVF_XYZ));
  EXPECT_EQ(desc.Pool, D3DPOOL_MANAGED);
  EXPECT_EQ(desc.Type, D3DRTYPE_VERTEXBUFFER);
  EXPECT_EQ(desc.Format, D3DFMT_VERTEXDATA);

  void* whole = nullptr;
  void* part = nullptr;
  // A size of 0 locks the whole buffer, which gives the base address that the partial lock is
  // measured against.
  ASSERT_EQ(buffer->Lock(0, 0, &whole, 0), D3D_OK);
  ASSERT_EQ(buffer->Lock(16, 8, &part, 0), D3D_OK);  // locks nest
  EXPECT_EQ(static_cast<uint8_t*>(part), static_cast<uint8_t*>(whole) + 16);
  EXPECT_EQ(buffer->Unlock(), D3D_OK);
  EXPECT_EQ(buffer->Unlock(), D3D_OK);
  // Two locks were taken and two released, so the third unlock finds none open.
  EXPECT_EQ(buffer->Unlock(), D3DERR_INVALIDCALL);
  // The offset of 60 is inside the 64 bytes but the range ends at 68. The refused lock also sets
  // the pointer to null, replacing the address left from the earlier lock.
  EXPECT_EQ(buffer->Lock(60, 8, &part, 0), D3DERR_INVALIDCALL);
  EXPECT_EQ(part, nullptr);
  EXPECT_EQ(buffer->Lock(0, 0, nullptr, 0), D3DERR_INVALIDCALL);
  EXPECT_EQ(buffer->Release(), 0u);

  EXPECT_EQ(device->CreateVertexBuffer(0, 0, 0, D3DPOOL_MANAGED, &buffer, nullptr),
            D3DERR_INVALIDCALL);
  EXPECT_EQ(device->CreateVertexBuffer(16, 0, 0, D3DPOOL_SCRATCH, &buffer, nullptr),
            D3DERR_INVALIDCALL);
  EXPECT_EQ(device->CreateVertexBuffer(16, 0, 0, D3DPOOL_MANAGED, nullptr, nullptr),
            D3DERR_INVALIDCALL);
}

// The 36 bytes are room for nine 32-bit indices. The format given at creation comes back in the
// description, and a colour format is refused as an index format.
TEST_F(BufferTest, IndexBufferKnowsItsFormat) {
  IDirect3DDevice9* device = CreateEngineDevice();
  ASSERT_NE(device, nullptr);
  IDirect3DIndexBuffer9* buffer = nullptr;
  ASSERT_EQ(device->CreateIndexBuffer(36, 0, D3DFMT_INDEX32, D3DPOOL_SYSTEMMEM, &buffer, nullptr),
            D3D_OK);
  D3DINDEXBUFFER_DESC desc{};
  ASSERT_EQ(buffer->GetDesc(&desc), D3D_OK);
  EXPECT_EQ(desc.Format, D3DFMT_INDEX32);
  EXPECT_EQ(desc.Size, 36u);
  EXPECT_EQ(desc.Pool, D3DPOOL_SYSTEMMEM);
  EXPECT_EQ(buffer->GetType(), D3DRTYPE_INDEXBUFFER);
  ASSERT_EQ(device->SetIndices(buffer), D3D_OK);
  IDirect3DIndexBuffer9* bound = nullptr;
  // The getter adds a reference for the caller, which is why the result is released although it is
  // the same buffer.
  ASSERT_EQ(device->GetIndices(&bound), D3D_OK);
  EXPECT_EQ(bound, buffer);
  bound->Release();
  // The binding holds a reference too, so without this the release below would not return 0.
  ASSERT_EQ(device->SetIndices(nullptr), D3D_OK);
  EXPECT_EQ(buffer->Release(), 0u);
  EXPECT_EQ(device->CreateIndexBuffer(36, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &buffer, nullptr),
            D3DERR_INVALIDCALL);
}

}  // namespace
}  // namespace devicetest
