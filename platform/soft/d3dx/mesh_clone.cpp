// SPDX-License-Identifier: MIT
// Cloning into another vertex format and other options: same vertex and face order, shared
// components copied, new components zero, indices widened or narrowed as the options say.
#include "soft/d3dx/mesh.h"

#include <cstring>

#include "soft/d3dx/fvf_layout.h"

namespace soft::d3dx {
namespace {

// Holds a buffer lock for the length of a scope.
template <class Buffer>
class Locked {
 public:
  Locked(Buffer* buffer, DWORD flags) : buffer_(buffer) {
    // A null data_ marks a failed lock: bytes() then returns null for the caller to test, and the
    // destructor skips the unlock.
    if (FAILED(buffer_->Lock(0, 0, &data_, flags))) data_ = nullptr;
  }
  ~Locked() {
    if (data_) buffer_->Unlock();
  }
  // A copy would unlock the same buffer a second time.
  Locked(const Locked&) = delete;
  Locked& operator=(const Locked&) = delete;
  uint8_t* bytes() const { return static_cast<uint8_t*>(data_); }

 private:
  Buffer* buffer_;
  void* data_ = nullptr;
};

// Narrowing keeps the low 16 bits. Create refuses a 16-bit clone of more than 65536 vertices, so
// an index that names an existing vertex keeps its value.
void WriteIndices(const std::vector<DWORD>& indices, bool wide, void* target) {
  for (size_t i = 0; i < indices.size(); ++i) {
    if (wide)
      static_cast<uint32_t*>(target)[i] = indices[i];
    else
      static_cast<uint16_t*>(target)[i] = static_cast<uint16_t>(indices[i]);
  }
}

}  // namespace

// Needs a clone with the same face and vertex counts, as CloneMeshFVF creates it; only format and
// options may differ.
HRESULT Mesh::CopyInto(Mesh& clone) {
  std::vector<DWORD> indices = ReadIndices();
  // Create admits no mesh without faces, so an empty result means that the index buffer could not
  // be locked.
  if (indices.empty()) return D3DERR_INVALIDCALL;
  Locked<IDirect3DVertexBuffer9> from(vertices_.get(), D3DLOCK_READONLY);
  Locked<IDirect3DVertexBuffer9> to(clone.vertices_.get(), 0);
  Locked<IDirect3DIndexBuffer9> toIndices(clone.indices_.get(), 0);
  // Locks that did succeed are undone by the destructors on return.
  if (!from.bytes() || !to.bytes() || !toIndices.bytes()) return D3DERR_INVALIDCALL;
  FvfLayout source = LayoutOf(fvf_), target = LayoutOf(clone.fvf_);
  // Each side steps by its own stride: from 24-byte to 32-byte vertices, vertex 2 is read at byte
  // 48 and written at byte 64.
  for (DWORD v = 0; v < numVertices_; ++v)
    ConvertVertex(from.bytes() + v * source.stride, source, to.bytes() + v * target.stride, target);
  WriteIndices(indices, clone.Uses32BitIndices(), toIndices.bytes());
  clone.attributes_ = attributes_;
  return D3D_OK;
}

HRESULT STDMETHODCALLTYPE Mesh::CloneMeshFVF(DWORD Options, DWORD FVF, LPDIRECT3DDEVICE9 pD3DDevice,
                                             LPD3DXMESH* ppCloneMesh) {
  if (ppCloneMesh == nullptr) return D3DERR_INVALIDCALL;
  *ppCloneMesh = nullptr;
  Mesh* clone = nullptr;
  HRESULT result = Create(numFaces_, numVertices_, Options, FVF, pD3DDevice, &clone);
  if (FAILED(result)) return result;
  result = CopyInto(*clone);
  if (FAILED(result)) {
    // The clone is handed out only once filled, so a failed copy leaves *ppCloneMesh null.
    clone->Release();
    return result;
  }
  *ppCloneMesh = clone;
  return D3D_OK;
}

}  // namespace soft::d3dx
