// SPDX-License-Identifier: MIT
// The device's draw calls: the primitive type's vertex order turned into points, lines and
// triangles, vertices taken directly or through the index buffer.
#include <algorithm>

#include "soft/device_state.h"
#include "soft/index_reading.h"
#include "soft/primitive_elements.h"
#include "soft/pipeline/primitive_drawing.h"

namespace soft {
namespace {

using pipeline::ClipVertex;
using pipeline::DrawContext;

// Elements a draw of n primitives consumes: none at all when it draws nothing.
uint64_t ElementCount(D3DPRIMITIVETYPE type, uint64_t n) {
  return n == 0 ? 0 : ElementsForPrimitives(type, n);
}

// Walks the primitives; vertexOf(e) gives the vertex index of element e or −1.
template <typename VertexOf>
void Assemble(const DrawContext& ctx, D3DPRIMITIVETYPE type, const VertexInput& input,
              uint64_t elements, VertexOf&& vertexOf) {
  // False when the index is negative or ProcessVertex refuses the vertex. The loops below then
  // skip only the primitives that use that vertex and go on with the next.
  const auto fetch = [&](uint64_t e, ClipVertex& out) {
    const int64_t index = vertexOf(e);
    return index >= 0 && pipeline::ProcessVertex(ctx.vertex, input, index, out);
  };
  ClipVertex a, b, c;
  switch (type) {
    case D3DPT_POINTLIST:
      for (uint64_t e = 0; e < elements; ++e) {
        if (fetch(e, a)) pipeline::DrawPoint(ctx, a);
      }
      break;
    case D3DPT_LINELIST:
    case D3DPT_LINESTRIP: {
      const uint64_t step = type == D3DPT_LINELIST ? 2 : 1;
      // Written as e + 1 < elements because elements is unsigned: elements - 1 would wrap for an
      // empty draw.
      for (uint64_t e = 0; e + 1 < elements; e += step) {
        if (fetch(e, a) && fetch(e + 1, b)) pipeline::DrawLine(ctx, a, b);
      }
      break;
    }
    case D3DPT_TRIANGLELIST:
      for (uint64_t e = 0; e + 2 < elements; e += 3) {
        if (fetch(e, a) && fetch(e + 1, b) && fetch(e + 2, c)) {
          pipeline::DrawTriangle(ctx, a, b, c, false);
        }
      }
      break;
    case D3DPT_TRIANGLESTRIP:
      for (uint64_t e = 0; e + 2 < elements; ++e) {
        if (fetch(e, a) && fetch(e + 1, b) && fetch(e + 2, c)) {
          // Winding alternates along a strip, so odd triangles are flagged instead of having two
          // vertices swapped here.
          pipeline::DrawTriangle(ctx, a, b, c, (e & 1) != 0);
        }
      }
      break;
    case D3DPT_TRIANGLEFAN:
      // Every triangle of a fan shares element 0, so it is fetched once, and a failure there drops
      // the whole fan.
      if (elements < 3 || !fetch(0, a)) break;
      for (uint64_t e = 1; e + 1 < elements; ++e) {
        if (fetch(e, b) && fetch(e + 1, c)) pipeline::DrawTriangle(ctx, a, b, c, false);
      }
      break;
    default:
      break;
  }
}

bool Drawable(const RenderTarget& target) {
  return target.color != nullptr && target.width > 0 && target.height > 0;
}

}  // namespace

void DrawPrimitive(const DeviceState& state, const RenderTarget& target, D3DPRIMITIVETYPE type,
                   const VertexInput& vertices, UINT startVertex, UINT primitiveCount) {
  // The startVertex test must come before the subtraction below, which relies on the start lying
  // inside the buffer.
  if (!Drawable(target) || startVertex >= vertices.count) return;
  const DrawContext ctx = pipeline::MakeDrawContext(state, target, vertices.fvf);
  if (!ctx.vertex.layout.valid || ctx.viewport.scissor.Empty()) return;
  const uint64_t available = vertices.count - startVertex;
  // A draw that asks for more than the buffer holds still draws the primitives that fit: ten
  // listed triangles want 30 elements, and with 20 available the loop draws six.
  const uint64_t elements = std::min(ElementCount(type, primitiveCount), available);
  Assemble(ctx, type, vertices, elements,
           [&](uint64_t e) { return static_cast<int64_t>(startVertex) + static_cast<int64_t>(e); });
}

void DrawIndexedPrimitive(const DeviceState& state, const RenderTarget& target,
                          D3DPRIMITIVETYPE type, const VertexInput& vertices, INT baseVertexIndex,
                          const IndexInput& indices, UINT startIndex, UINT primitiveCount) {
  if (!Drawable(target) || indices.data == nullptr || startIndex >= indices.count) return;
  const DrawContext ctx = pipeline::MakeDrawContext(state, target, vertices.fvf);
  if (!ctx.vertex.layout.valid || ctx.viewport.scissor.Empty()) return;
  const uint64_t available = indices.count - startIndex;
  const uint64_t elements = std::min(ElementCount(type, primitiveCount), available);
  Assemble(ctx, type, vertices, elements, [&](uint64_t e) -> int64_t {
    // startIndex moves the reading position, baseVertexIndex shifts the value read: with 6 and
    // 100, element 2 reads index 8, and a 5 stored there means vertex 105.
    return IndexAt(indices, startIndex + e) + baseVertexIndex;
  });
}

}  // namespace soft
