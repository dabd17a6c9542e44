// SPDX-License-Identifier: MIT
// The cube: its vertices in the engine's format, RenderEntity's state handling, and the pixels
// it draws on the software device, wireframe (the launcher's view) and solid.
#include <gtest/gtest.h>

#include <d3d9.h>
#include <d3dx9.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/engine.h"
#include "support/engine_fixture.h"
#include "host/host.h"

namespace {

using engine::Engine;
using host::PackColor;

constexpr uint32_t kClear = 0x04000F;  // PackColor(4, 0, 15) in the back buffer's layout
constexpr int kSkinImage = 0;

struct TexCoord {
  float tu, tv;
};
// Four entries for each of the six faces, in vertex order. Each group of four holds every corner
// of the texture once, so each face shows the whole image.
constexpr TexCoord kTexCoords[24] = {
    {1, 1}, {0, 1}, {0, 0}, {1, 0}, {0, 1}, {0, 0}, {1, 0}, {1, 1}, {0, 0}, {1, 0}, {1, 1}, {0, 1},
    {0, 1}, {0, 0}, {1, 0}, {1, 1}, {1, 1}, {0, 1}, {0, 0}, {1, 0}, {0, 1}, {0, 0}, {1, 0}, {1, 1},
};

// Copies the vertices out so that the buffer is unlocked again before anyone uses them. The mesh
// must have the stride of EngineVertex; if the lock fails, the result has the right length but
// holds only zeros.
std::vector<engine::EngineVertex> Vertices(ID3DXMesh* mesh) {
  std::vector<engine::EngineVertex> vertices(mesh->GetNumVertices());
  void* data = nullptr;
  if (SUCCEEDED(mesh->LockVertexBuffer(D3DLOCK_READONLY, &data))) {
    std::memcpy(vertices.data(), data, vertices.size() * sizeof(engine::EngineVertex));
    mesh->UnlockVertexBuffer();
  }
  return vertices;
}

// Reads 32-bit indices, three per face, so 36 for the cube. The mesh must have been made with
// D3DXMESH_32BIT; with 16-bit indices the copy would run past the buffer.
std::vector<uint32_t> Indices(ID3DXMesh* mesh) {
  std::vector<uint32_t> indices(mesh->GetNumFaces() * 3);
  void* data = nullptr;
  if (SUCCEEDED(mesh->LockIndexBuffer(D3DLOCK_READONLY, &data))) {
    std::memcpy(indices.data(), data, indices.size() * sizeof(uint32_t));
    mesh->UnlockIndexBuffer();
  }
  return indices;
}

struct Point {
  float x, y;
};

float DistanceToSegment(Point p, Point a, Point b) {
  const float dx = b.x - a.x, dy = b.y - a.y;
  // This is the squared length, as the projection below needs. With a = (0, 0), b = (2, 0) and p =
  // (3, 4), t is 6 / 4 = 1.5, clamped to 1, so the distance is measured to b: √17, about 4.12. A
  // segment of no length is treated as the point a.
  const float length = dx * dx + dy * dy;
  float t = length > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / length : 0.0f;
  t = std::clamp(t, 0.0f, 1.0f);
  const float ex = a.x + t * dx - p.x, ey = a.y + t * dy - p.y;
  return std::sqrt(ex * ex + ey * ey);
}

// Signed distance inside a triangle (positive inside), whatever its winding.
float InsideBy(Point p, const Point (&t)[3]) {
  float smallest = 1e30f;
  // Twice the signed area; its sign tells the winding and later turns the edge distances so that
  // inside is positive.
  const float area = (t[1].x - t[0].x) * (t[2].y - t[0].y) - (t[1].y - t[0].y) * (t[2].x - t[0].x);
  // A triangle seen edge-on covers nothing. Leaving here also means that no edge below can have
  // zero length and cause a division by zero.
  if (area == 0) return -1e30f;
  for (int i = 0; i < 3; ++i) {
    const Point a = t[i], b = t[(i + 1) % 3];
    const float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    const float edge = std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y));
    // The nearest edge decides. For (0, 0), (4, 0), (0, 4) and the point (1, 1) the distances are
    // 1, 1.41 and 1, so the result is 1. Outside, at least one is negative.
    smallest = std::min(smallest, (area > 0 ? cross : -cross) / edge);
  }
  return smallest;
}

class EngineMeshes : public enginetest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ASSERT_TRUE(OpenEngine());
  }
  void TearDown() override {
    // Needed even though BuildLaunchersCube frees the image itself: a failed ASSERT there returns
    // early and would leave the image in place for the next test.
    host::FreeHostImage(kSkinImage);
    EngineTest::TearDown();
  }

  // The launcher's scene, without its 2D layer: camera, light, textured cube at (0, 0, 3.5).
  void BuildLaunchersCube(bool wireframe) {
    // Projected relies on this size: its factors 500 and 252 are half of 1000 and 504.
    engine::SetViewport(0, 0, 1000, 504);
    engine::SetClearColor(PackColor(4, 0, 15));
    camera_ = engine::CreateCamera();
    engine::CreateLight(1);
    cube_ = engine::CreateCube();
    engine::SetEntityPosition(cube_, 0.0f, 0.0f, 3.5f);
    engine::SetWireframe(wireframe ? 1 : 0);
    ASSERT_EQ(host::CreateHostImage(kSkinImage, 5, 5), 1);
    engine::CreateGradientImage(kSkinImage, 0, PackColor(245, 176, 0), PackColor(44, 31, 96),
                                PackColor(25, 12, 74), PackColor(100, 89, 87));
    ASSERT_EQ(engine::AttachTexture(cube_, engine::TextureFromImage(kSkinImage)), 1);
    // The image goes before any frame is drawn, so the drawing rests on the texture alone.
    host::FreeHostImage(kSkinImage);
  }

  // The launcher's per-frame moves, `frames` times, then one frame with the cube drawn.
  enginetest::BackBuffer DrawAfter(int frames) {
    float swayPhase = 0.0f;
    for (int i = 0; i < frames; ++i) {
      // Turns accumulate, so 30 frames give 27 on each axis, while the camera position below is
      // set anew each time. After 30 frames its x is sin(0.471), about 0.454.
      engine::AddEntityTurn(cube_, 0.9f, 0.9f, 0.9f);
      swayPhase += 1.0f;
      engine::SetEntityPosition(camera_, std::sin(swayPhase * 3.1415927f / 200.0f), -0.5f, 0.0f);
    }
    engine::BeginFrame();
    engine::RenderEntity(cube_);
    engine::EndFrame();
    return enginetest::ReadBackBuffer(Device());
  }

  // The cube's corners on the screen, in its vertex order.
  std::vector<Point> Projected() {
    // Uses the matrices the engine holds now, so it has to be called after DrawAfter; called
    // earlier, it would describe a different pose from the one in the frame.
    const engine::MeshEntity& cube = *engine::FindMesh(cube_);
    const engine::CameraEntity& camera = *engine::FindEntity(camera_).camera;
    D3DXMATRIX worldView, all;
    const D3DXMATRIX world(cube.world), view(camera.view), projection(camera.projection);
    // D3DX multiplies row vectors from the left, so the order is world, view, projection.
    D3DXMatrixMultiply(&worldView, &world, &view);
    D3DXMatrixMultiply(&all, &worldView, &projection);
    std::vector<Point> points;
    for (const engine::EngineVertex& v : Vertices(cube.mesh)) {
      const D3DXVECTOR3 position(v.x, v.y, v.z);
      D3DXVECTOR3 clip;
      D3DXVec3TransformCoord(&clip, &position, &all);
      // D3DXVec3TransformCoord has already divided by w, so x and y run from -1 to 1 across the
      // view. (0, 0) lands on (500, 252) and (-1, 1) on the top left corner; y is flipped because
      // screen rows count downwards.
      points.push_back({(clip.x + 1.0f) * 500.0f, (1.0f - clip.y) * 252.0f});
    }
    return points;
  }

  std::vector<std::array<Point, 2>> Edges() {
    const std::vector<Point> points = Projected();
    std::vector<std::array<Point, 2>> edges;
    const std::vector<uint32_t> indices = Indices(engine::FindMesh(cube_)->mesh);
    for (size_t i = 0; i < indices.size(); i += 3) {
      for (int k = 0; k < 3; ++k) {
        // The modulo closes each triangle from its third corner back to its first. Twelve
        // triangles give 36 entries, so a face's diagonal appears twice, once for each of its
        // triangles.
        edges.push_back({points[indices[i + k]], points[indices[i + (k + 1) % 3]]});
      }
    }
    return edges;
  }

  engine::Handle camera_ = 0;
  engine::Handle cube_ = 0;
};

TEST_F(EngineMeshes, ANewCubeInTheEngineVertexFormat) {
  const engine::Handle handle = engine::CreateCube();
  ASSERT_NE(handle, 0u);
  const engine::MeshEntity& cube = *engine::FindMesh(handle);
  EXPECT_EQ(cube.kind, engine::kKindMesh);
  EXPECT_EQ(cube.depthWrite, 1);
  EXPECT_EQ(cube.scale.x, 1.0f);
  EXPECT_EQ(cube.scale.y, 1.0f);
  EXPECT_EQ(cube.scale.z, 1.0f);
  ASSERT_EQ(cube.layers.size(), 1u);
  EXPECT_EQ(cube.layers[0].texture, 0u);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_EQ(cube.world.m[r][c], r == c ? 1.0f : 0.0f);
  EXPECT_EQ(cube.material.Power, 0.0f);
  EXPECT_EQ(cube.material.Diffuse.r, 0.0f);

  ASSERT_NE(cube.mesh, nullptr);
  // D3DFVF_XYZ (0x002), D3DFVF_NORMAL (0x010), D3DFVF_DIFFUSE (0x040) and D3DFVF_TEX1 (0x100)
  // together. The 36 bytes are 12 + 12 + 4 + 8.
  EXPECT_EQ(cube.mesh->GetFVF(), 0x152u);
  EXPECT_EQ(cube.mesh->GetNumBytesPerVertex(), 36u);
  // Four vertices per face instead of eight shared corners, because each face needs its own normal
  // and texture coordinates.
  EXPECT_EQ(cube.mesh->GetNumVertices(), 24u);
  EXPECT_EQ(cube.mesh->GetNumFaces(), 12u);
  EXPECT_NE(cube.mesh->GetOptions() & D3DXMESH_32BIT, 0u);
  const std::vector<engine::EngineVertex> vertices = Vertices(cube.mesh);
  for (size_t i = 0; i < vertices.size(); ++i) {
    const engine::EngineVertex& v = vertices[i];
    EXPECT_EQ(v.diffuse, 0x00FFFFFFu) << i;
    EXPECT_EQ(v.tu, kTexCoords[i].tu) << i;
    EXPECT_EQ(v.tv, kTexCoords[i].tv) << i;
    for (float coordinate : {v.x, v.y, v.z}) EXPECT_EQ(std::fabs(coordinate), 0.5f) << i;
    // Outward unit normals, one per face of four consecutive vertices.
    EXPECT_NEAR(v.nx * v.nx + v.ny * v.ny + v.nz * v.nz, 1.0f, 1e-5f) << i;
    // The sign shows which way the normal points: (0, 0, 1) at the corner (0.5, 0.5, 0.5) gives
    // 0.5, while a normal pointing inwards would give -0.5.
    EXPECT_NEAR(v.nx * v.x + v.ny * v.y + v.nz * v.z, 0.5f, 1e-5f) << i;
    // Rounds down to the first vertex of the face; vertex 10, for example, is compared with vertex
    // 8.
    const engine::EngineVertex& first = vertices[i - i % 4];
    EXPECT_EQ(v.nx, first.nx);
    EXPECT_EQ(v.ny, first.ny);
    EXPECT_EQ(v.nz, first.nz);
  }
  EXPECT_EQ(vertices[0].tu, 1.0f);
  EXPECT_EQ(vertices[8].tv, 0.0f);
  EXPECT_EQ(vertices[23].tv, 1.0f);
}

TEST_F(EngineMeshes, OnlyMeshesAreDrawnAndOthersTouchNothing) {
  const engine::Handle camera = engine::CreateCamera();
  const engine::Handle light = engine::CreateLight(1);
  // Drawing a cube turns vertex colour on, so starting from FALSE makes it visible if one of these
  // handles gets that far.
  Device()->SetRenderState(D3DRS_COLORVERTEX, FALSE);
  Device()->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
  for (engine::Handle handle : {camera, light, engine::Handle{0}, Engine().lastHandle + 1}) {
    EXPECT_EQ(engine::RenderEntity(handle), 0) << handle;
  }
  EXPECT_EQ(RenderState(D3DRS_COLORVERTEX), static_cast<DWORD>(FALSE));
  EXPECT_EQ(RenderState(D3DRS_ZWRITEENABLE), static_cast<DWORD>(FALSE));
}

TEST_F(EngineMeshes, RenderEntityPutsDepthWritingAndTheWorldMatrixBack) {
  const engine::Handle cube = engine::CreateCube();
  engine::SetEntityPosition(cube, 0.0f, 0.0f, 3.5f);
  D3DMATRIX saved{};
  // The values 1 to 16 make each cell different, so a transposed or partly restored matrix fails
  // the comparison.
  for (int i = 0; i < 16; ++i) saved.m[i / 4][i % 4] = static_cast<float>(i + 1);
  Device()->SetTransform(D3DTS_WORLD, &saved);
  // These four states start opposite to what drawing the cube needs or leaves behind. The checks
  // after the frame can then tell a restored state from one that the draw changed.
  Device()->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
  Device()->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
  Device()->SetRenderState(D3DRS_COLORVERTEX, FALSE);
  Device()->SetRenderState(D3DRS_SPECULARENABLE, TRUE);

  engine::BeginFrame();
  // RenderEntity returns 0 for a real mesh as well as for the refused handles above, so the return
  // value says nothing about whether something was drawn.
  EXPECT_EQ(engine::RenderEntity(cube), 0);
  engine::EndFrame();

  const D3DMATRIX world = Transform(D3DTS_WORLD);
  EXPECT_EQ(std::memcmp(&world, &saved, sizeof saved), 0);
  EXPECT_EQ(RenderState(D3DRS_ZWRITEENABLE), static_cast<DWORD>(FALSE));
  // Left as the draw set them: vertex colour, specular from the zero material, depth test on.
  EXPECT_EQ(RenderState(D3DRS_COLORVERTEX), static_cast<DWORD>(TRUE));
  EXPECT_EQ(RenderState(D3DRS_SPECULARENABLE), static_cast<DWORD>(FALSE));
  EXPECT_EQ(RenderState(D3DRS_ZENABLE), static_cast<DWORD>(D3DZB_TRUE));
  D3DMATERIAL9 material{};
  Device()->GetMaterial(&material);
  const D3DMATERIAL9 zero{};
  EXPECT_EQ(std::memcmp(&material, &zero, sizeof zero), 0);
  // A non-null marker that is never dereferenced: the check passes only if GetTexture really wrote
  // null over it.
  IDirect3DBaseTexture9* bound = reinterpret_cast<IDirect3DBaseTexture9*>(1);
  Device()->GetTexture(0, &bound);
  EXPECT_EQ(bound, nullptr);
}

TEST_F(EngineMeshes, ATexturedCubeLeavesItsStageEmptyWithTheTexturesMaterial) {
  BuildLaunchersCube(true);
  engine::BeginFrame();
  engine::RenderEntity(cube_);
  engine::EndFrame();
  IDirect3DBaseTexture9* bound = reinterpret_cast<IDirect3DBaseTexture9*>(1);
  Device()->GetTexture(0, &bound);
  EXPECT_EQ(bound, nullptr);
  D3DMATERIAL9 material{};
  Device()->GetMaterial(&material);
  // The cube's own material is all zero, so these ones can only have come with the texture.
  EXPECT_EQ(material.Emissive.r, 1.0f);
  EXPECT_EQ(material.Diffuse.a, 1.0f);
}

TEST_F(EngineMeshes, TheLaunchersWireframeCubeDrawsItsEdgesOnly) {
  BuildLaunchersCube(true);
  const enginetest::BackBuffer frame = DrawAfter(30);
  ASSERT_EQ(frame.width, 1000);
  // Taken after the frame is drawn, so that the lines belong to the same pose.
  const auto edges = Edges();
  ASSERT_EQ(edges.size(), 36u);

  // Every edge, each face's diagonal included, is drawn along its whole length.
  int missing = 0;
  for (const auto& edge : edges) {
    // The samples stay away from the ends, where other edges meet and their pixels could hide a
    // missing line.
    for (float t : {0.2f, 0.5f, 0.8f}) {
      const int x = static_cast<int>(std::lround(edge[0].x + t * (edge[1].x - edge[0].x)));
      const int y = static_cast<int>(std::lround(edge[0].y + t * (edge[1].y - edge[0].y)));
      bool drawn = false;
      // One pixel of slack in each direction, since the rasteriser may round a line to a neighbour
      // of the computed point.
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) drawn |= frame.At(x + dx, y + dy) != kClear;
      missing += !drawn;
    }
  }
  EXPECT_EQ(missing, 0);

  // Away from the edges nothing is touched: face interiors stay the clear colour.
  int stray = 0, drawnPixels = 0;
  for (int y = 0; y < frame.height; ++y) {
    for (int x = 0; x < frame.width; ++x) {
      const uint32_t pixel = frame.At(x, y);
      // Skipping the background first keeps the search through 36 edges to the few pixels that
      // were drawn.
      if (pixel == kClear) continue;
      ++drawnPixels;
      float nearest = 1e30f;
      for (const auto& edge : edges) {
        nearest = std::min(nearest, DistanceToSegment({float(x), float(y)}, edge[0], edge[1]));
      }
      stray += nearest > 2.0f;
      // Textured, unlit: gradient colours, never the white vertex colour alone.
      EXPECT_NE(pixel, 0xFFFFFFu);
    }
  }
  EXPECT_EQ(stray, 0);
  // An empty frame would have no stray pixels either, so this makes sure there was something to
  // judge.
  EXPECT_GT(drawnPixels, 500);
}

TEST_F(EngineMeshes, TheSameCubeSolidAndLitFillsItsFaces) {
  BuildLaunchersCube(false);
  const enginetest::BackBuffer frame = DrawAfter(30);
  const std::vector<Point> points = Projected();
  const std::vector<uint32_t> indices = Indices(engine::FindMesh(cube_)->mesh);
  int holes = 0, stray = 0, inside = 0;
  for (int y = 0; y < frame.height; ++y) {
    for (int x = 0; x < frame.width; ++x) {
      // Keeps the largest value over all triangles: the pixel is inside the cube's outline as soon
      // as one triangle contains it, whether that one faces the camera or not.
      float best = -1e30f;
      for (size_t i = 0; i < indices.size(); i += 3) {
        const Point triangle[3] = {points[indices[i]], points[indices[i + 1]],
                                   points[indices[i + 2]]};
        best = std::max(best, InsideBy({float(x), float(y)}, triangle));
      }
      const bool covered = frame.At(x, y) != kClear;
      // Pixels whose best distance lies between -1.5 and 1.5 are not judged, because rounding at
      // an outline may colour them or not.
      if (best > 1.5f) {
        ++inside;
        holes += !covered;
      } else if (best < -1.5f) {
        stray += covered;
      }
    }
  }
  // Without enough inner pixels the hole count would be zero for no good reason, for example if
  // the cube were projected off the screen.
  EXPECT_GT(inside, 5000);
  EXPECT_EQ(holes, 0);
  EXPECT_EQ(stray, 0);
}

}  // namespace
