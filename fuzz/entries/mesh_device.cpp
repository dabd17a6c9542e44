// SPDX-License-Identifier: MIT
#include "entries/mesh_device.h"

#include <utility>

#include "entries/rule.h"
#include "host/host.h"
#include "testbed/launcher_window.h"
#include "testbed/pixels.h"

namespace fuzzentries {
namespace {

constexpr int kMeshWindow = 1;
constexpr D3DCOLOR kClearColour = 0xFF336699;

// Called once, from TheMeshDevice. Any step that fails ends the process, so a returned MeshDevice
// has a working device.
MeshDevice MakeMeshDevice() {
  MeshDevice made;
  FUZZ_RULE(host::OpenHostWindow(kMeshWindow, 0, 0, MeshDevice::width, MeshDevice::height,
                                 "fuzz meshes", 0) == 1);
  host::SetWindowHidden(kMeshWindow, 1);
  IDirect3D9* direct3d = Direct3DCreate9(D3D_SDK_VERSION);
  FUZZ_RULE(direct3d != nullptr);
  D3DPRESENT_PARAMETERS& p = made.parameters;
  p = testbed::EnginePresentation(host::WindowHandle(kMeshWindow));
  p.BackBufferWidth = MeshDevice::width;
  p.BackBufferHeight = MeshDevice::height;
  // Every input presents: waiting for the retrace would hold the fuzzer to its rate.
  p.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
  // CreateDevice may write into the structure it is given, so it gets a copy and parameters keeps
  // the request as asked, ready for each Restart.
  D3DPRESENT_PARAMETERS asked = p;
  FUZZ_RULE(direct3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, p.hDeviceWindow,
                                   D3DCREATE_HARDWARE_VERTEXPROCESSING, &asked,
                                   &made.device) == D3D_OK);
  // The device holds its own reference to the interface, so this one can go.
  direct3d->Release();
  return made;
}

}  // namespace

// Reset fails while resources in the default pool are alive. Program makes its texture and buffers
// in the managed pool, which survives a Reset.
void MeshDevice::Restart() {
  D3DPRESENT_PARAMETERS asked = parameters;
  FUZZ_RULE(device->Reset(&asked) == D3D_OK);
  FUZZ_RULE(device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kClearColour, 1.0f, 0) ==
            D3D_OK);
}

std::vector<uint32_t> MeshDevice::ReadBack() {
  // A read-only lock: the device goes on tracking what changes from frame to frame.
  testbed::Pixels read = testbed::ColourOnly(testbed::ReadBackBuffer(device, D3DLOCK_READONLY));
  // Program compares pixels by y * width + x, so a picture of another size would be indexed
  // wrongly.
  FUZZ_RULE(read.width == width && read.height == height);
  return std::move(read.pixels);
}

MeshDevice& TheMeshDevice() {
  static MeshDevice device = MakeMeshDevice();
  return device;
}

}  // namespace fuzzentries
