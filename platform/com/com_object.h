// SPDX-License-Identifier: MIT
// The one COM base of the platform's objects, the software Direct3D 9 device and its resources,
// the D3DX objects and DirectInput's: reference counting and QueryInterface as COM defines them.
//   AddRef and Release return the new count; the last Release ends the object (an object of its
//   own deletes itself; one its container owns stays for the container).
//   A Release with no reference left changes nothing and returns 0: an unbalanced Release must
//   neither wrap the count round nor free an object twice.
//   QueryInterface hands out an interface with a reference added, answers IUnknown for every
//   object, E_NOINTERFACE (and a null pointer) for an interface the object does not have and
//   E_POINTER for no place to put it.
#pragma once

#include <windows.h>

#include <initializer_list>
#include <utility>

namespace com {

// {00000000-0000-0000-C000-000000000046}, the identifier of IUnknown itself.
inline constexpr GUID kIidUnknown = {
    0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

template <class Interface>
class RefCounted : public Interface {
 public:
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override {
    if (references_ == 0) return 0;
    const ULONG left = --references_;
    if (left == 0) LastReleased();
    return left;
  }

 protected:
  RefCounted() = default;
  explicit RefCounted(ULONG references) : references_(references) {}

  // What the last Release does; an object its container owns overrides it to stay.
  virtual void LastReleased() { delete this; }
  ULONG References() const { return references_; }

 private:
  ULONG references_ = 1;
};

// QueryInterface over a list of (identifier, interface pointer of that type) pairs; the answer
// is AddRef'd through self.
inline HRESULT AnswerQuery(IUnknown* self, REFIID riid, void** object,
                           std::initializer_list<std::pair<GUID, void*>> interfaces) {
  if (object == nullptr) return E_POINTER;
  for (const auto& [iid, pointer] : interfaces) {
    if (iid == riid) {
      self->AddRef();
      *object = pointer;
      return S_OK;
    }
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

// An object with one interface besides IUnknown.
template <class Interface, const GUID& kInterfaceId>
class ComObject : public RefCounted<Interface> {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override {
    return AnswerQuery(this, riid, object,
                       {{kIidUnknown, static_cast<IUnknown*>(this)},
                        {kInterfaceId, static_cast<Interface*>(this)}});
  }
};

}  // namespace com
