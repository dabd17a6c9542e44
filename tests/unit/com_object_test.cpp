// SPDX-License-Identifier: MIT
// Reference counting and QueryInterface as every platform object answers them through the one
// base they share: an object of each family (Direct3D 9 and its resources, D3DX 9, DirectInput
// 8) counts as COM defines, hands out its interfaces and gives back what it held when its last
// reference goes; and a Release that meets no reference left changes nothing, neither in the
// base nor in a surface whose texture owns it.
#include <gtest/gtest.h>

#include <d3dx9.h>
#include <dinput.h>

#include <functional>
#include <string>

#include "com/com_object.h"
#include "support/d3dx_device.h"

namespace d3dxtest {
namespace {

using com::kIidUnknown;

constexpr GUID kIidProbe = {
    0x6b1e2d4c, 0x5a3f, 0x4e21, {0x9c, 0x7d, 0x12, 0x34, 0x56, 0x78, 0x9a, 0xbc}};
struct IProbe : IUnknown {};

// An object on the base that stays after its last Release, so that the test can count how
// often the base ended it and look at the count afterwards.
class Probe final : public com::ComObject<IProbe, kIidProbe> {
 public:
  int ended = 0;

 private:
  void LastReleased() override { ++ended; }
};

TEST(ComBase, AReleaseWithNoReferenceLeftNeitherEndsTheObjectAgainNorWrapsTheCount) {
  Probe probe;
  EXPECT_EQ(probe.AddRef(), 2u);
  EXPECT_EQ(probe.Release(), 1u);
  EXPECT_EQ(probe.Release(), 0u);
  EXPECT_EQ(probe.ended, 1);
  EXPECT_EQ(probe.Release(), 0u);
  EXPECT_EQ(probe.Release(), 0u);
  EXPECT_EQ(probe.ended, 1) << "an unbalanced Release ended the object again";
  EXPECT_EQ(probe.AddRef(), 1u) << "the count went below 0";
}

// Made by each case: the object with its one reference, and its own interface.
struct Made {
  IUnknown* object = nullptr;
  GUID own{};
};

struct Family {
  std::string name;
  std::function<Made(IDirect3DDevice9*)> make;
};

// What a creation made; the result is taken before the pointer it wrote is read.
template <class Interface>
Made IfMade(HRESULT result, Interface* object, const GUID& own) {
  return {SUCCEEDED(result) ? object : nullptr, own};
}

Made Texture(IDirect3DDevice9* device) {
  IDirect3DTexture9* texture = nullptr;
  const HRESULT result =
      device->CreateTexture(8, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr);
  return IfMade(result, texture, IID_IDirect3DTexture9);
}
Made PlainSurface(IDirect3DDevice9* device) {
  IDirect3DSurface9* surface = nullptr;
  const HRESULT result = device->CreateOffscreenPlainSurface(8, 8, D3DFMT_A8R8G8B8,
                                                             D3DPOOL_SYSTEMMEM, &surface, nullptr);
  return IfMade(result, surface, IID_IDirect3DSurface9);
}
Made VertexBuffer(IDirect3DDevice9* device) {
  IDirect3DVertexBuffer9* buffer = nullptr;
  const HRESULT result =
      device->CreateVertexBuffer(64, 0, D3DFVF_XYZ, D3DPOOL_MANAGED, &buffer, nullptr);
  return IfMade(result, buffer, IID_IDirect3DVertexBuffer9);
}
Made IndexBuffer(IDirect3DDevice9* device) {
  IDirect3DIndexBuffer9* buffer = nullptr;
  const HRESULT result =
      device->CreateIndexBuffer(64, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, &buffer, nullptr);
  return IfMade(result, buffer, IID_IDirect3DIndexBuffer9);
}
Made Direct3D(IDirect3DDevice9*) {
  return {Direct3DCreate9(D3D_SDK_VERSION), IID_IDirect3D9};
}
Made D3dxBuffer(IDirect3DDevice9*) {
  ID3DXBuffer* buffer = nullptr;
  const HRESULT result = D3DXCreateBuffer(16, &buffer);
  return IfMade(result, buffer, IID_ID3DXBuffer);
}
Made Sprite(IDirect3DDevice9* device) {
  ID3DXSprite* sprite = nullptr;
  const HRESULT result = D3DXCreateSprite(device, &sprite);
  return IfMade(result, sprite, IID_ID3DXSprite);
}
Made Font(IDirect3DDevice9* device) {
  D3DXFONT_DESCA desc{};
  desc.Height = 16;
  ID3DXFont* font = nullptr;
  const HRESULT result = D3DXCreateFontIndirectA(device, &desc, &font);
  return IfMade(result, font, IID_ID3DXFont);
}
Made Mesh(IDirect3DDevice9* device) {
  ID3DXMesh* mesh = nullptr;
  const HRESULT result = D3DXCreateBox(device, 1, 1, 1, &mesh, nullptr);
  return IfMade(result, mesh, IID_ID3DXMesh);
}
Made DirectInput(IDirect3DDevice9*) {
  IDirectInput8A* input = nullptr;
  const HRESULT result = DirectInput8Create(nullptr, DIRECTINPUT_VERSION, IID_IDirectInput8A,
                                            reinterpret_cast<void**>(&input), nullptr);
  return IfMade(result, input, IID_IDirectInput8A);
}
// The keyboard outlives the DirectInput object that made it.
Made Keyboard(IDirect3DDevice9* device) {
  auto* input = static_cast<IDirectInput8A*>(DirectInput(device).object);
  if (input == nullptr) return {};
  IDirectInputDevice8A* keyboard = nullptr;
  const HRESULT result = input->CreateDevice(GUID_SysKeyboard, &keyboard, nullptr);
  input->Release();
  return IfMade(result, keyboard, IID_IDirectInputDevice8A);
}

// The device's count as AddRef and Release tell it.
ULONG CountOf(IUnknown* object) {
  object->AddRef();
  return object->Release();
}

class ComFamilies : public DeviceTest, public ::testing::WithParamInterface<Family> {};

TEST_P(ComFamilies, CountAndAnswerAsComDefines) {
  const ULONG deviceCount = CountOf(device_);
  const Made made = GetParam().make(device_);
  IUnknown* object = made.object;
  ASSERT_NE(object, nullptr);

  EXPECT_EQ(object->AddRef(), 2u);
  void* answer = nullptr;
  EXPECT_EQ(object->QueryInterface(kIidUnknown, &answer), S_OK);
  EXPECT_EQ(answer, object);
  EXPECT_EQ(object->QueryInterface(made.own, &answer), S_OK);
  EXPECT_EQ(answer, object);
  EXPECT_EQ(object->Release(), 3u) << "each answer adds a reference";
  EXPECT_EQ(object->Release(), 2u);

  answer = reinterpret_cast<void*>(1);
  EXPECT_EQ(object->QueryInterface(kIidProbe, &answer), E_NOINTERFACE);
  EXPECT_EQ(answer, nullptr);
  EXPECT_EQ(object->QueryInterface(made.own, nullptr), E_POINTER);
  EXPECT_EQ(object->Release(), 1u) << "a refused query added a reference";

  EXPECT_EQ(object->Release(), 0u);
  EXPECT_EQ(CountOf(device_), deviceCount) << "the object kept its reference on the device";
}

INSTANTIATE_TEST_SUITE_P(
    EveryFamily, ComFamilies,
    ::testing::Values(Family{"Direct3D", Direct3D}, Family{"Texture", Texture},
                      Family{"PlainSurface", PlainSurface}, Family{"VertexBuffer", VertexBuffer},
                      Family{"IndexBuffer", IndexBuffer}, Family{"D3dxBuffer", D3dxBuffer},
                      Family{"Sprite", Sprite}, Family{"Font", Font}, Family{"Mesh", Mesh},
                      Family{"DirectInput", DirectInput}, Family{"Keyboard", Keyboard}),
    [](const ::testing::TestParamInfo<Family>& info) { return info.param.name; });

using ContainedSurface = DeviceTest;

// A texture's level counts on the texture; a Release the level no longer holds must not take
// the texture's own reference with it.
TEST_F(ContainedSurface, AReleaseWithNoReferenceLeftLeavesTheContainerAlone) {
  IDirect3DTexture9* texture = nullptr;
  ASSERT_EQ(device_->CreateTexture(8, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr),
            D3D_OK);
  IDirect3DSurface9* level = nullptr;
  ASSERT_EQ(texture->GetSurfaceLevel(0, &level), D3D_OK);
  EXPECT_EQ(level->AddRef(), 3u) << "a level answers with its texture's count";
  EXPECT_EQ(level->Release(), 2u);
  EXPECT_EQ(level->Release(), 1u);
  // A second reference on the texture keeps it should the unbalanced Release reach it.
  EXPECT_EQ(texture->AddRef(), 2u);
  EXPECT_EQ(level->Release(), 0u);
  ASSERT_EQ(texture->Release(), 1u) << "the unbalanced Release reached the texture";
  EXPECT_EQ(texture->Release(), 0u);
}

}  // namespace
}  // namespace d3dxtest
