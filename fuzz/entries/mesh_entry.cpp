// SPDX-License-Identifier: MIT
// Meshes from any bytes through the software device's own Direct3D 9 interface, on a device of
// the entry's own (the engine's keeps its states). The bytes are a program of commands: render,
// texture-stage and sampler states, transforms, a light, the material, a texture, the viewport,
// draws from user memory and from buffers, and presents; solid, lit, wireframe and textured
// meshes are all programs of these. Every draw is read back and must keep three rules: no pixel
// outside the viewport changes; a draw the device refuses changes nothing; a draw that no pixel
// can pass (the depth or alpha test NEVER, or no colour channel written) changes nothing.
#include <d3dx9.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "entries/byte_reader.h"
#include "entries/entries.h"
#include "entries/rule.h"
#include "entries/mesh_device.h"

namespace fuzzentries {
namespace {

// The limits on commands, primitives and texture sides keep the work of one input small, however
// long it is.
constexpr int kMostCommands = 48;
constexpr UINT kMostPrimitives = 48;
constexpr UINT kLargestTextureSide = 16;
// Stage and sampler numbers are taken modulo kStages + 1, so they run from 0 to 8, and 8 is one
// past the last.
constexpr DWORD kStages = 8;
// Past the device's own counts too, so that it meets indices it must refuse.
constexpr int kStateIndices = 256;
constexpr int kStageStateIndices = 40;
constexpr int kSamplerStateIndices = 16;
constexpr int kLightIndices = 10;
constexpr DWORD kLargestEnumValue = 0x7FFFFFFF;

// The formats the programs' vertices most often have, and any other by its bits.
constexpr DWORD kFormats[] = {
    D3DFVF_XYZ | D3DFVF_DIFFUSE,
    D3DFVF_XYZ | D3DFVF_NORMAL,
    D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1,
    D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1,
    D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_SPECULAR | D3DFVF_TEX2,
    D3DFVF_XYZRHW | D3DFVF_DIFFUSE,
    D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1,
    D3DFVF_XYZRHW | D3DFVF_TEX1 | D3DFVF_TEXCOORDSIZE3(0),
};

constexpr D3DFORMAT kTextureFormats[] = {D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_R5G6B5,
                                         D3DFMT_A1R5G5B5, D3DFMT_A4R4G4B4, D3DFMT_L8,
                                         D3DFMT_A8};

constexpr D3DTRANSFORMSTATETYPE kTransforms[] = {D3DTS_WORLD, D3DTS_VIEW, D3DTS_PROJECTION,
                                                 D3DTS_TEXTURE0, D3DTS_TEXTURE1};

// A command byte is taken modulo kCount, so 18 gives 18 % 10 = 8, a draw. Inserting or reordering
// entries changes what every stored input means.
enum class Command : uint8_t {
  kRenderState,
  kStageState,
  kSamplerState,
  kTransform,
  kLight,
  kMaterial,
  kTexture,
  kViewport,
  kDraw,
  kPresent,
  kCount
};

enum class DrawKind : uint8_t { kUserMemory, kIndexedUserMemory, kBuffer, kIndexedBuffer, kCount };

// A braced list is evaluated from left to right, so the four channels take their numbers in a
// fixed order and an input replays alike under any compiler.
D3DCOLORVALUE ColourOf(ByteReader& in) {
  return {in.Number(), in.Number(), in.Number(), in.Number()};
}

D3DVECTOR VectorOf(ByteReader& in) {
  return {in.Number(), in.Number(), in.Number()};
}

// Identity, a camera's look-at or perspective, or sixteen numbers.
D3DXMATRIX MatrixOf(ByteReader& in) {
  D3DXMATRIX m;
  D3DXMatrixIdentity(&m);
  switch (in.Byte() % 4) {
    case 0:
      break;
    case 1: {
      // Braces: their numbers are read in order, as a call's arguments are not.
      const D3DXVECTOR3 eye{in.Number(), in.Number(), in.Number()};
      const D3DXVECTOR3 at{in.Number(), in.Number(), in.Number()};
      const D3DXVECTOR3 up{in.Number(), in.Number(), in.Number()};
      D3DXMatrixLookAtLH(&m, &eye, &at, &up);
      break;
    }
    case 2: {
      // Each declarator is finished before the next one starts, so the four numbers are read in
      // the order written.
      const float fovY = in.Number(), aspect = in.Number(), zn = in.Number(), zf = in.Number();
      D3DXMatrixPerspectiveFovLH(&m, fovY, aspect, zn, zf);
      break;
    }
    default:
      for (int i = 0; i < 16; ++i) m.m[i / 4][i % 4] = in.Number();
      break;
  }
  return m;
}

D3DLIGHT9 LightOf(ByteReader& in) {
  D3DLIGHT9 light{};
  // Any value the type can hold (its largest is D3DLIGHT_FORCE_DWORD).
  light.Type = static_cast<D3DLIGHTTYPE>(in.Value() & kLargestEnumValue);
  light.Diffuse = ColourOf(in);
  light.Specular = ColourOf(in);
  light.Ambient = ColourOf(in);
  light.Position = VectorOf(in);
  light.Direction = VectorOf(in);
  light.Range = in.Number();
  light.Falloff = in.Number();
  light.Attenuation0 = in.Number();
  light.Attenuation1 = in.Number();
  light.Attenuation2 = in.Number();
  light.Theta = in.Number();
  light.Phi = in.Number();
  return light;
}

D3DMATERIAL9 MaterialOf(ByteReader& in) {
  D3DMATERIAL9 material{};
  material.Diffuse = ColourOf(in);
  material.Ambient = ColourOf(in);
  material.Specular = ColourOf(in);
  material.Emissive = ColourOf(in);
  material.Power = in.Number();
  return material;
}

// Vertex memory of exactly the bytes count vertices of fvf, stride apart, may be read from:
// every four bytes a number (positions, normals and texture coordinates) or a colour by its bits.
std::vector<uint8_t> VerticesOf(ByteReader& in, DWORD fvf, UINT stride, UINT count) {
  // Arbitrary format bits can describe a vertex of no size; the minimum of 1 keeps the memory from
  // being empty when there are vertices.
  const UINT vertexSize = std::max<UINT>(D3DXGetFVFVertexSize(fvf), 1);
  // The last vertex needs its full size even when the stride is shorter. Three vertices of 24
  // bytes at a stride of 16 take 2 * 16 + 24 = 56 bytes; at a stride of 0 they all share the same
  // 24.
  const size_t bytes = count == 0 ? 0 : size_t{count - 1} * stride + std::max(stride, vertexSize);
  std::vector<uint8_t> memory(bytes);
  // Only whole groups of four are filled. With 18 bytes, 16 come from the input and the last two
  // stay zero from the vector's construction.
  for (size_t at = 0; at + sizeof(float) <= bytes; at += sizeof(float)) {
    const float number = in.Number();
    std::memcpy(memory.data() + at, &number, sizeof number);
  }
  return memory;
}

// Any index values, the ones past the vertices included.
std::vector<uint8_t> IndicesOf(ByteReader& in, UINT count, bool is32Bit) {
  std::vector<uint8_t> memory(size_t{count} * (is32Bit ? 4 : 2));
  // One input byte decides and a second may give the value: a multiple of 4 writes 0xFF, anything
  // else writes 0 to 15. Two 0xFF bytes in a row make the 16-bit index 65535, far past any vertex
  // array built here.
  for (uint8_t& byte : memory) byte = in.Byte() % 4 == 0 ? 0xFF : in.Byte() % 16;
  return memory;
}

// The default covers the three 16-bit formats of kTextureFormats. A format of another size added
// to that table needs a case here, or MakeTexture fills its rows with the wrong length.
UINT BytesPerTexel(D3DFORMAT format) {
  switch (format) {
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8:
      return 4;
    case D3DFMT_L8:
    case D3DFMT_A8:
      return 1;
    default:
      return 2;
  }
}

// Five triangles take 15 vertices as a list but 7 as a strip or fan. Point lists and the types the
// device refuses share the default of one per primitive, so even a refused draw is handed real
// memory.
UINT VerticesFor(D3DPRIMITIVETYPE type, UINT primitives) {
  switch (type) {
    case D3DPT_LINELIST:
      return primitives * 2;
    case D3DPT_LINESTRIP:
      return primitives + 1;
    case D3DPT_TRIANGLELIST:
      return primitives * 3;
    case D3DPT_TRIANGLESTRIP:
    case D3DPT_TRIANGLEFAN:
      return primitives + 2;
    default:
      return primitives;
  }
}

// The pointer is taken by reference and cleared, so releasing it again does nothing.
template <class Buffer>
void Release(Buffer*& buffer) {
  if (buffer != nullptr) buffer->Release();
  buffer = nullptr;
}

// One program's run: the device's texture and buffers it made, and the back buffer as the last
// read left it.
class Program {
 public:
  explicit Program(MeshDevice& scene) : scene_(scene), device_(scene.device) {}
  ~Program() {
    device_->SetTexture(0, nullptr);
    device_->SetStreamSource(0, nullptr, 0, 0);
    device_->SetIndices(nullptr);
    Release(texture_);
  }
  // A copy would release the same texture_ a second time.
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // Draws must lie between BeginScene and EndScene. Step's present command closes and reopens the
  // scene itself, so the pair here still matches. Even an empty input gets one scene and one
  // present.
  void Run(ByteReader& in) {
    FUZZ_RULE(device_->BeginScene() == D3D_OK);
    for (int i = 0; i < kMostCommands && !in.Empty(); ++i) Step(in);
    FUZZ_RULE(device_->EndScene() == D3D_OK);
    device_->Present(nullptr, nullptr, nullptr, nullptr);
  }

 private:
  void Step(ByteReader& in) {
    switch (static_cast<Command>(in.Byte() % static_cast<uint8_t>(Command::kCount))) {
      case Command::kRenderState: {
        // The results of the state setters are ignored on purpose: the device may refuse an
        // unknown state or value, and the program goes on with whatever the device then holds.
        const auto state = static_cast<D3DRENDERSTATETYPE>(in.Byte() % kStateIndices);
        device_->SetRenderState(state, in.Value());
        break;
      }
      case Command::kStageState: {
        const DWORD stage = in.Byte() % (kStages + 1);
        const auto type = static_cast<D3DTEXTURESTAGESTATETYPE>(in.Byte() % kStageStateIndices);
        device_->SetTextureStageState(stage, type, in.Value());
        break;
      }
      case Command::kSamplerState: {
        const DWORD sampler = in.Byte() % (kStages + 1);
        const auto type = static_cast<D3DSAMPLERSTATETYPE>(in.Byte() % kSamplerStateIndices);
        device_->SetSamplerState(sampler, type, in.Value());
        break;
      }
      case Command::kTransform: {
        const D3DTRANSFORMSTATETYPE kind = kTransforms[in.Byte() % std::size(kTransforms)];
        // The matrix is finished before SetTransform sees it, and may hold any numbers, for
        // instance when the eye and the target of the look-at coincide.
        const D3DXMATRIX m = MatrixOf(in);
        device_->SetTransform(kind, &m);
        break;
      }
      case Command::kLight: {
        const DWORD index = in.Byte() % kLightIndices;
        const D3DLIGHT9 light = LightOf(in);
        device_->SetLight(index, &light);
        // The enabling byte follows the light's own numbers in the input, so a program can also
        // switch off a light that it set earlier.
        device_->LightEnable(index, in.Byte() % 2);
        break;
      }
      case Command::kMaterial: {
        const D3DMATERIAL9 material = MaterialOf(in);
        device_->SetMaterial(&material);
        break;
      }
      case Command::kTexture:
        MakeTexture(in);
        break;
      case Command::kViewport: {
        // X can reach 72 and Y 40, just past the last pixel, while width and height go up to 255,
        // so the rectangle may overhang the target. If the device refuses it, the earlier viewport
        // stays, which is why CheckDrawn asks the device for the rectangle.
        D3DVIEWPORT9 viewport{DWORD{in.Byte()} % (MeshDevice::width + 1),
                              DWORD{in.Byte()} % (MeshDevice::height + 1),
                              in.Byte(),
                              in.Byte(),
                              in.Number(),
                              in.Number()};
        device_->SetViewport(&viewport);
        break;
      }
      case Command::kDraw:
        Draw(in);
        break;
      case Command::kPresent:
        // Present belongs outside a scene, so the open one is ended first and a new one begun for
        // the commands that follow.
        FUZZ_RULE(device_->EndScene() == D3D_OK);
        device_->Present(nullptr, nullptr, nullptr, nullptr);
        FUZZ_RULE(device_->BeginScene() == D3D_OK);
        // The back buffer need not keep its contents across a present, so the cached pixels can't
        // serve as the next draw's starting picture.
        readBack_ = false;
        break;
      case Command::kCount:
        break;
    }
  }

  void MakeTexture(ByteReader& in) {
    const UINT width = 1 + in.Byte() % kLargestTextureSide;
    const UINT height = 1 + in.Byte() % kLargestTextureSide;
    // Zero asks for the whole chain: a 16 by 4 texture then has five levels, down to 1 by 1. The
    // values 1 to 5 ask for that many.
    const UINT levels = in.Byte() % 6;
    const D3DFORMAT format = kTextureFormats[in.Byte() % std::size(kTextureFormats)];
    const DWORD stage = in.Byte() % (kStages + 1);
    // Clearing the stage first means that a creation which fails leaves it with no texture.
    device_->SetTexture(stage, nullptr);
    Release(texture_);
    if (device_->CreateTexture(width, height, levels, 0, format, D3DPOOL_MANAGED, &texture_,
                               nullptr) != D3D_OK) {
      texture_ = nullptr;
      return;
    }
    for (UINT level = 0; level < texture_->GetLevelCount(); ++level) {
      D3DSURFACE_DESC desc{};
      D3DLOCKED_RECT locked{};
      FUZZ_RULE(texture_->GetLevelDesc(level, &desc) == D3D_OK);
      FUZZ_RULE(texture_->LockRect(level, &locked, nullptr, 0) == D3D_OK);
      // A row is filled only as far as its texels reach, while rows are a pitch apart, which may
      // be more. A level 5 texels wide in R5G6B5 gets 10 bytes a row.
      const UINT rowBytes = desc.Width * BytesPerTexel(format);
      auto* rows = static_cast<uint8_t*>(locked.pBits);
      for (UINT y = 0; y < desc.Height; ++y)
        for (UINT x = 0; x < rowBytes; ++x) rows[y * locked.Pitch + x] = in.Byte();
      texture_->UnlockRect(level);
    }
    // The device takes a reference of its own; texture_ keeps the program's until the next
    // MakeTexture or the destructor.
    device_->SetTexture(stage, texture_);
  }

  void Draw(ByteReader& in) {
    const uint8_t formatChoice = in.Byte();
    // Mostly one of the common formats, sometimes any bits.
    constexpr size_t kCommonChoices = std::size(kFormats) * 16;
    // Eight formats times 16 make 128, so a choice of 10 picks entry 2 of the table, while 200
    // takes the format's bits from the input.
    const DWORD fvf =
        formatChoice < kCommonChoices ? kFormats[formatChoice % std::size(kFormats)] : in.Bits32();
    device_->SetFVF(fvf);
    // Type 0 and 7 are none: the device refuses them.
    const auto type = static_cast<D3DPRIMITIVETYPE>(in.Byte() % 8);
    const UINT primitives = in.Byte() % (kMostPrimitives + 1);
    const auto kind = static_cast<DrawKind>(in.Byte() % static_cast<uint8_t>(DrawKind::kCount));
    const UINT fvfSize = D3DXGetFVFVertexSize(fvf);
    // A multiple of 4 makes the next byte the stride, from 0 to 255, which may be shorter than a
    // vertex; otherwise the vertices are packed tightly.
    const UINT stride = in.Byte() % 4 == 0 ? in.Byte() : fvfSize;
    // Without indices the primitives fix how many vertices are read. With indices the count is
    // free, from 1 to 32, so that indices can fall on either side of it.
    const UINT vertexCount = kind == DrawKind::kUserMemory || kind == DrawKind::kBuffer
                                 ? VerticesFor(type, primitives)
                                 : 1 + in.Byte() % 32;
    const std::vector<uint8_t> vertices = VerticesOf(in, fvf, stride, vertexCount);
    const bool is32Bit = in.Byte() % 2 == 1;
    // Built for the unindexed kinds too, which leave them unused; their bytes are consumed from
    // the input all the same.
    const std::vector<uint8_t> indices = IndicesOf(in, VerticesFor(type, primitives), is32Bit);

    // Must be taken before the draw. It is a copy, since CheckDrawn replaces the cached pixels.
    const std::vector<uint32_t> before = Pixels();
    HRESULT result = D3DERR_INVALIDCALL;
    switch (kind) {
      case DrawKind::kUserMemory:
        result = device_->DrawPrimitiveUP(type, primitives, vertices.data(), stride);
        break;
      case DrawKind::kIndexedUserMemory:
        // Zero primitives of a list type leave no indices, and a null pointer is passed for them.
        result = device_->DrawIndexedPrimitiveUP(
            type, 0, vertexCount, primitives, indices.empty() ? nullptr : indices.data(),
            is32Bit ? D3DFMT_INDEX32 : D3DFMT_INDEX16, vertices.data(), stride);
        break;
      case DrawKind::kBuffer:
      case DrawKind::kIndexedBuffer:
        result = DrawFromBuffers(kind == DrawKind::kIndexedBuffer, type, primitives, vertexCount,
                                 stride, vertices, indices, is32Bit);
        break;
      case DrawKind::kCount:
        break;
    }
    // Only D3D_OK counts as accepted. Any other result holds the draw to changing no pixel.
    CheckDrawn(before, result == D3D_OK);
  }

  // When a buffer is empty or can't be made, no draw happens and the initial D3DERR_INVALIDCALL is
  // returned, so CheckDrawn expects an untouched picture.
  HRESULT DrawFromBuffers(bool indexed, D3DPRIMITIVETYPE type, UINT primitives, UINT vertexCount,
                          UINT stride, const std::vector<uint8_t>& vertices,
                          const std::vector<uint8_t>& indices, bool is32Bit) {
    IDirect3DVertexBuffer9* vertexBuffer = nullptr;
    IDirect3DIndexBuffer9* indexBuffer = nullptr;
    HRESULT result = D3DERR_INVALIDCALL;
    if (!vertices.empty() && Fill(vertexBuffer, vertices)) {
      device_->SetStreamSource(0, vertexBuffer, 0, stride);
      if (!indexed) {
        result = device_->DrawPrimitive(type, 0, primitives);
      } else if (!indices.empty() && Fill(indexBuffer, indices, is32Bit)) {
        device_->SetIndices(indexBuffer);
        result = device_->DrawIndexedPrimitive(type, 0, 0, vertexCount, 0, primitives);
      }
    }
    // Unbinding drops the device's references, so the two releases below free the buffers before
    // the next command.
    device_->SetStreamSource(0, nullptr, 0, 0);
    device_->SetIndices(nullptr);
    Release(vertexBuffer);
    Release(indexBuffer);
    return result;
  }

  bool Fill(IDirect3DVertexBuffer9*& buffer, const std::vector<uint8_t>& bytes) {
    // The buffer carries no vertex format of its own: the layout comes from the SetFVF call in
    // Draw.
    if (device_->CreateVertexBuffer(static_cast<UINT>(bytes.size()), 0, 0, D3DPOOL_MANAGED, &buffer,
                                    nullptr) != D3D_OK) {
      return false;
    }
    return CopyInto(buffer, bytes);
  }

  bool Fill(IDirect3DIndexBuffer9*& buffer, const std::vector<uint8_t>& bytes, bool is32Bit) {
    if (device_->CreateIndexBuffer(static_cast<UINT>(bytes.size()), 0,
                                   is32Bit ? D3DFMT_INDEX32 : D3DFMT_INDEX16, D3DPOOL_MANAGED,
                                   &buffer, nullptr) != D3D_OK) {
      return false;
    }
    return CopyInto(buffer, bytes);
  }

  template <class Buffer>
  static bool CopyInto(Buffer* buffer, const std::vector<uint8_t>& bytes) {
    void* memory = nullptr;
    // An offset and size of 0 lock the whole buffer, which was created with exactly the size of
    // bytes, so the copy fits.
    FUZZ_RULE(buffer->Lock(0, 0, &memory, 0) == D3D_OK);
    std::memcpy(memory, bytes.data(), bytes.size());
    FUZZ_RULE(buffer->Unlock() == D3D_OK);
    return true;
  }

  // The back buffer's colours (not its unused alpha byte).
  std::vector<uint32_t> Pixels() {
    // The picture read after one draw serves as the next one's before, so ten draws with no
    // present between them cost eleven reads, not twenty.
    if (!readBack_) {
      pixels_ = scene_.ReadBack();
      readBack_ = true;
    }
    return pixels_;
  }

  // The states are asked of the device, as it may have refused some that the program set. Only the
  // exact values TRUE and D3DZB_TRUE count as enabled; with any other value the rule is simply not
  // applied.
  bool NothingCanPass() {
    DWORD zEnable = 0, zFunc = 0, alphaTest = 0, alphaFunc = 0, write = 0;
    device_->GetRenderState(D3DRS_ZENABLE, &zEnable);
    device_->GetRenderState(D3DRS_ZFUNC, &zFunc);
    device_->GetRenderState(D3DRS_ALPHATESTENABLE, &alphaTest);
    device_->GetRenderState(D3DRS_ALPHAFUNC, &alphaFunc);
    device_->GetRenderState(D3DRS_COLORWRITEENABLE, &write);
    constexpr DWORD kColourChannels =
        D3DCOLORWRITEENABLE_RED | D3DCOLORWRITEENABLE_GREEN | D3DCOLORWRITEENABLE_BLUE;
    // A mask of alpha alone counts as writing nothing, because ReadBack keeps only the colour
    // channels.
    return (zEnable == D3DZB_TRUE && zFunc == D3DCMP_NEVER) ||
           (alphaTest == TRUE && alphaFunc == D3DCMP_NEVER) || (write & kColourChannels) == 0;
  }

  void CheckDrawn(const std::vector<uint32_t>& before, bool accepted) {
    // Without this, Pixels would hand back the picture from before the draw and every comparison
    // would hold.
    readBack_ = false;
    const std::vector<uint32_t> after = Pixels();
    D3DVIEWPORT9 viewport{};
    FUZZ_RULE(device_->GetViewport(&viewport) == D3D_OK);
    // When this is true the whole picture is compared; otherwise only the pixels outside the
    // viewport are.
    const bool unchanged = !accepted || NothingCanPass();
    for (int y = 0; y < scene_.height; ++y) {
      for (int x = 0; x < scene_.width; ++x) {
        const size_t at = size_t(y) * scene_.width + x;
        // The right and bottom edges are exclusive: X 60 with width 10 covers columns 60 to 69.
        const bool inside = x >= int(viewport.X) && x < int(viewport.X + viewport.Width) &&
                            y >= int(viewport.Y) && y < int(viewport.Y + viewport.Height);
        if (unchanged || !inside) FUZZ_RULE(after[at] == before[at]);
      }
    }
  }

  MeshDevice& scene_;
  IDirect3DDevice9* device_;
  IDirect3DTexture9* texture_ = nullptr;
  std::vector<uint32_t> pixels_;
  // True while pixels_ matches the back buffer; a draw or a present clears it.
  bool readBack_ = false;
};

}  // namespace

void FeedMesh(const uint8_t* data, size_t size) {
  PrepareEngine();
  MeshDevice& scene = TheMeshDevice();
  scene.Restart();
  ByteReader in(data, size);
  // The temporary Program is destroyed at the end of this statement, so its texture is released
  // before the next input's Restart.
  Program(scene).Run(in);
}

}  // namespace fuzzentries
