// Reference counting and QueryInterface as COM defines them, for the D3DX objects of this
// platform, and an owning pointer that releases an interface when it goes.
#pragma once

#include <d3d9.h>

#include <memory>

namespace soft::d3dx {

// {00000000-0000-0000-C000-000000000046}, the identifier of IUnknown itself.
inline constexpr GUID kIidUnknown = {
    0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

template <class Interface, const GUID& kInterfaceId>
class ComObject : public Interface {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override {
    if (object == nullptr) return E_POINTER;
    if (riid == kIidUnknown || riid == kInterfaceId) {
      this->AddRef();
      *object = static_cast<Interface*>(this);
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override {
    ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }

 private:
  ULONG references_ = 1;
};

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
