// Reference counting as COM defines it, shared by the software device's objects: AddRef and
// Release return the new count and the object deletes itself when it reaches zero.
#pragma once

#include <windows.h>

#include <initializer_list>
#include <utility>

namespace soft {

inline constexpr GUID kIidUnknown = {
    0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

template <class Interface>
class RefCounted : public Interface {
 public:
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override {
    if (references_ == 0) return 0;  // an unbalanced Release must not free the object twice
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }

 protected:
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

}  // namespace soft
