#include "entries/mesh_device.h"

#include "entries/rule.h"
#include "host/host.h"

namespace fuzzentries {
namespace {

constexpr int kMeshWindow = 1;
constexpr D3DCOLOR kClearColour = 0xFF336699;
constexpr uint32_t kColourChannels = 0x00FFFFFF;

MeshDevice MakeMeshDevice() {
  MeshDevice made;
  FUZZ_RULE(host::OpenHostWindow(kMeshWindow, 0, 0, MeshDevice::width, MeshDevice::height,
                                 "fuzz meshes", 0) == 1);
  host::SetWindowHidden(kMeshWindow, 1);
  IDirect3D9* direct3d = Direct3DCreate9(D3D_SDK_VERSION);
  FUZZ_RULE(direct3d != nullptr);
  D3DPRESENT_PARAMETERS& p = made.parameters;
  p.BackBufferWidth = MeshDevice::width;
  p.BackBufferHeight = MeshDevice::height;
  p.BackBufferFormat = D3DFMT_X8R8G8B8;
  p.BackBufferCount = 1;
  p.SwapEffect = D3DSWAPEFFECT_DISCARD;
  p.hDeviceWindow = host::WindowHandle(kMeshWindow);
  p.Windowed = TRUE;
  p.EnableAutoDepthStencil = TRUE;
  p.AutoDepthStencilFormat = D3DFMT_D16;
  p.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
  D3DPRESENT_PARAMETERS asked = p;
  FUZZ_RULE(direct3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, p.hDeviceWindow,
                                   D3DCREATE_HARDWARE_VERTEXPROCESSING, &asked,
                                   &made.device) == D3D_OK);
  direct3d->Release();
  FUZZ_RULE(made.device->CreateOffscreenPlainSurface(MeshDevice::width, MeshDevice::height,
                                                     D3DFMT_X8R8G8B8, D3DPOOL_SYSTEMMEM, &made.copy,
                                                     nullptr) == D3D_OK);
  return made;
}

}  // namespace

void MeshDevice::Restart() {
  D3DPRESENT_PARAMETERS asked = parameters;
  FUZZ_RULE(device->Reset(&asked) == D3D_OK);
  FUZZ_RULE(device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kClearColour, 1.0f, 0) ==
            D3D_OK);
}

std::vector<uint32_t> MeshDevice::ReadBack() {
  IDirect3DSurface9* backBuffer = nullptr;
  FUZZ_RULE(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &backBuffer) == D3D_OK);
  FUZZ_RULE(device->GetRenderTargetData(backBuffer, copy) == D3D_OK);
  backBuffer->Release();
  D3DLOCKED_RECT locked{};
  FUZZ_RULE(copy->LockRect(&locked, nullptr, D3DLOCK_READONLY) == D3D_OK);
  std::vector<uint32_t> pixels(size_t{width} * height);
  for (int y = 0; y < height; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(locked.pBits) +
                                                        y * locked.Pitch);
    for (int x = 0; x < width; ++x) pixels[size_t(y) * width + x] = row[x] & kColourChannels;
  }
  copy->UnlockRect();
  return pixels;
}

MeshDevice& TheMeshDevice() {
  static MeshDevice device = MakeMeshDevice();
  return device;
}

}  // namespace fuzzentries
