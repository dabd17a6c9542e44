// SPDX-License-Identifier: MIT
// ID3DXBuffer: a block of bytes with COM lifetime.
#include "soft/d3dx/buffer.h"

#include <new>

#include "com/com_object.h"

namespace soft::d3dx {
namespace {

// Wraps a vector of bytes as an ID3DXBuffer. D3DXCreateBuffer makes a zeroed vector and passes it
// to MakeBuffer, which moves it into the object, so the bytes are not copied on the way.
class Buffer final : public com::ComObject<ID3DXBuffer, IID_ID3DXBuffer> {
 public:
  explicit Buffer(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}

  LPVOID STDMETHODCALLTYPE GetBufferPointer() override {
    // A buffer of zero bytes can be created and gives a null pointer, whatever data() would
    // return.
    return bytes_.empty() ? nullptr : bytes_.data();
  }
  DWORD STDMETHODCALLTYPE GetBufferSize() override { return static_cast<DWORD>(bytes_.size()); }

 private:
  std::vector<uint8_t> bytes_;
};

}  // namespace

HRESULT MakeBuffer(std::vector<uint8_t> bytes, LPD3DXBUFFER* buffer) {
  if (buffer == nullptr) return D3DERR_INVALIDCALL;
  *buffer = new (std::nothrow) Buffer(std::move(bytes));
  return *buffer != nullptr ? D3D_OK : E_OUTOFMEMORY;
}

}  // namespace soft::d3dx

HRESULT WINAPI D3DXCreateBuffer(DWORD NumBytes, LPD3DXBUFFER* ppBuffer) {
  if (ppBuffer == nullptr) return D3DERR_INVALIDCALL;
  std::vector<uint8_t> bytes;
  // A failed allocation throws here, but callers of this function expect an HRESULT.
  try {
    bytes.assign(NumBytes, 0);
  } catch (const std::bad_alloc&) {
    *ppBuffer = nullptr;
    return E_OUTOFMEMORY;
  }
  return soft::d3dx::MakeBuffer(std::move(bytes), ppBuffer);
}
