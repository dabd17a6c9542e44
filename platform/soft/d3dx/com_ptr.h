// SPDX-License-Identifier: MIT
// An owning pointer for the D3DX objects' interfaces: it releases the interface when it goes.
#pragma once

#include <windows.h>

#include <memory>

namespace soft::d3dx {

struct ComRelease {
  void operator()(IUnknown* object) const {
    if (object != nullptr) object->Release();
  }
};
template <class Interface>
using ComPtr = std::unique_ptr<Interface, ComRelease>;

// Takes a reference of its own on an interface someone else keeps.
template <class Interface>
ComPtr<Interface> Share(Interface* object) {
  if (object != nullptr) object->AddRef();
  return ComPtr<Interface>(object);
}

}  // namespace soft::d3dx
