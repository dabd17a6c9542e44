// SPDX-License-Identifier: MIT
// Scenes and drawing: the bound stream and indices are checked and handed on to be drawn.
#include <algorithm>

#include "soft/buffers.h"
#include "soft/device.h"
#include "soft/primitive_elements.h"

namespace soft {
namespace {

// Runs the draw calls: each checks its arguments, describes its vertices and any indices as
// VertexInput and IndexInput, and offers the draw to the recorder. If the recorder returns false,
// the draw goes straight into the back buffer through RawTarget. The Direct3D draw methods work
// only between BeginScene and EndScene, which CheckDraw enforces; DrawSprites makes no such check.
bool IsPrimitiveType(D3DPRIMITIVETYPE type) {
  return type >= D3DPT_POINTLIST && type <= D3DPT_TRIANGLEFAN;
}

UINT IndexSize(bool is32Bit) {
  return is32Bit ? 4 : 2;
}

}  // namespace

HRESULT Device::BeginScene() {
  // Scenes do not nest: a second BeginScene fails and leaves the open scene as it was.
  if (inScene_) return D3DERR_INVALIDCALL;
  inScene_ = true;
  return D3D_OK;
}

HRESULT Device::EndScene() {
  if (!inScene_) return D3DERR_INVALIDCALL;
  inScene_ = false;
  return D3D_OK;
}

HRESULT Device::CheckDraw(D3DPRIMITIVETYPE type) const {
  return inScene_ && IsPrimitiveType(type) ? D3D_OK : D3DERR_INVALIDCALL;
}

HRESULT Device::DrawPrimitive(D3DPRIMITIVETYPE PrimitiveType, UINT StartVertex,
                              UINT PrimitiveCount) {
  if (const HRESULT checked = CheckDraw(PrimitiveType); checked != D3D_OK) return checked;
  // Tested before the count, so an empty draw still fails without a stream. The stride must not be
  // 0 because the vertex count below divides by it.
  if (stream_ == nullptr || streamStride_ == 0) return D3DERR_INVALIDCALL;
  if (PrimitiveCount == 0) return D3D_OK;
  const BufferStorage& storage = stream_->Storage();
  // Whole vertices from the offset to the end: 100 bytes, offset 20 and stride 24 give 80 / 24 =
  // 3, with the 8 bytes left over ignored. An offset at or past the end gives 0 instead of letting
  // the unsigned subtraction wrap.
  const UINT available =
      streamOffset_ < storage.Length() ? (storage.Length() - streamOffset_) / streamStride_ : 0;
  // A triangle list of 2 primitives needs 6 vertices, so from StartVertex 2 at least 8 must be
  // available.
  if (StartVertex + ElementsForPrimitives(PrimitiveType, PrimitiveCount) > available) {
    return D3DERR_INVALIDCALL;
  }
  const VertexInput vertices{storage.Bytes() + streamOffset_, streamStride_, state_.fvf, available};
  if (!recorder_.RecordDraw(state_, PrimitiveType, vertices, StartVertex, PrimitiveCount))
    soft::DrawPrimitive(state_, RawTarget(), PrimitiveType, vertices, StartVertex, PrimitiveCount);
  return D3D_OK;
}

HRESULT Device::DrawIndexedPrimitive(D3DPRIMITIVETYPE PrimitiveType, INT BaseVertexIndex,
                                     UINT /*MinVertexIndex*/, UINT /*NumVertices*/, UINT startIndex,
                                     UINT primCount) {
  if (const HRESULT checked = CheckDraw(PrimitiveType); checked != D3D_OK) return checked;
  if (stream_ == nullptr || streamStride_ == 0 || indices_ == nullptr) return D3DERR_INVALIDCALL;
  if (primCount == 0) return D3D_OK;
  const BufferStorage& indexStorage = indices_->Storage();
  // The index format sets the divisor: 64 bytes hold 32 indices of 16 bits or 16 of 32 bits.
  const UINT indexCount = indexStorage.Length() / IndexSize(indices_->Is32Bit());
  if (startIndex + ElementsForPrimitives(PrimitiveType, primCount) > indexCount)
    return D3DERR_INVALIDCALL;
  const BufferStorage& storage = stream_->Storage();
  const UINT available =
      streamOffset_ < storage.Length() ? (storage.Length() - streamOffset_) / streamStride_ : 0;
  // Indices that point past the vertices draw nothing; the pipeline checks each one.
  const VertexInput vertices{storage.Bytes() + streamOffset_, streamStride_, state_.fvf, available};
  const IndexInput indices{indexStorage.Bytes(), indices_->Is32Bit(), indexCount};
  if (!recorder_.RecordIndexedDraw(state_, PrimitiveType, vertices, BaseVertexIndex, indices,
                                   startIndex, primCount))
    soft::DrawIndexedPrimitive(state_, RawTarget(), PrimitiveType, vertices, BaseVertexIndex,
                               indices, startIndex, primCount);
  return D3D_OK;
}

HRESULT Device::DrawPrimitiveUP(D3DPRIMITIVETYPE PrimitiveType, UINT PrimitiveCount,
                                CONST void* pVertexStreamZeroData, UINT VertexStreamZeroStride) {
  if (const HRESULT checked = CheckDraw(PrimitiveType); checked != D3D_OK) return checked;
  if (pVertexStreamZeroData == nullptr || VertexStreamZeroStride == 0) return D3DERR_INVALIDCALL;
  // Drawing from user memory leaves stream 0 unbound afterwards, as Direct3D documents.
  SetStreamSource(0, nullptr, 0, 0);
  // Comes after the unbinding, so a valid call with nothing to draw still leaves stream 0 unbound.
  if (PrimitiveCount == 0) return D3D_OK;
  // A user pointer carries no length, so the vertex count is taken from what the primitives
  // consume: 4 triangles in a list give 12.
  const auto count = static_cast<UINT>(ElementsForPrimitives(PrimitiveType, PrimitiveCount));
  const VertexInput vertices{static_cast<const uint8_t*>(pVertexStreamZeroData),
                             VertexStreamZeroStride, state_.fvf, count};
  if (!recorder_.RecordDraw(state_, PrimitiveType, vertices, 0, PrimitiveCount))
    soft::DrawPrimitive(state_, RawTarget(), PrimitiveType, vertices, 0, PrimitiveCount);
  return D3D_OK;
}

HRESULT Device::DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE PrimitiveType, UINT MinVertexIndex,
                                       UINT NumVertices, UINT PrimitiveCount,
                                       CONST void* pIndexData, D3DFORMAT IndexDataFormat,
                                       CONST void* pVertexStreamZeroData,
                                       UINT VertexStreamZeroStride) {
  if (const HRESULT checked = CheckDraw(PrimitiveType); checked != D3D_OK) return checked;
  if (pIndexData == nullptr || pVertexStreamZeroData == nullptr || VertexStreamZeroStride == 0 ||
      (IndexDataFormat != D3DFMT_INDEX16 && IndexDataFormat != D3DFMT_INDEX32)) {
    return D3DERR_INVALIDCALL;
  }
  // Both stream 0 and the index buffer are unbound afterwards, as Direct3D documents.
  SetStreamSource(0, nullptr, 0, 0);
  SetIndices(nullptr);
  if (PrimitiveCount == 0) return D3D_OK;
  // The caller's range sets the vertex limit: MinVertexIndex 4 with NumVertices 8 gives 12, so
  // indices 0 to 11 lie within it. Indices count from the start of the data, not from
  // MinVertexIndex.
  const VertexInput vertices{static_cast<const uint8_t*>(pVertexStreamZeroData),
                             VertexStreamZeroStride, state_.fvf, MinVertexIndex + NumVertices};
  const IndexInput indices{pIndexData, IndexDataFormat == D3DFMT_INDEX32,
                           static_cast<UINT>(ElementsForPrimitives(PrimitiveType, PrimitiveCount))};
  if (!recorder_.RecordIndexedDraw(state_, PrimitiveType, vertices, 0, indices, 0, PrimitiveCount))
    soft::DrawIndexedPrimitive(state_, RawTarget(), PrimitiveType, vertices, 0, indices, 0,
                               PrimitiveCount);
  return D3D_OK;
}

void Device::DrawSprites(const SpriteQuad* quads, UINT count) {
  // The recorder is asked only when there is something to draw; true means it has taken the quads
  // and nothing is drawn here.
  if (count == 0 || recorder_.RecordSprites(state_, quads, count)) return;
  const RenderTarget target = RawTarget();
  for (UINT i = 0; i < count; ++i) DrawSpriteQuad(state_, target, quads[i]);
}

}  // namespace soft
