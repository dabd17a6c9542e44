// SPDX-License-Identifier: MIT
// Asking a picture's size and then loading it, as the sprite loader does: the load after the
// size check gives the texels of the bytes it is handed, whatever was asked about before.
#include <gtest/gtest.h>

#include <d3dx9.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/d3dx_device.h"
#include "support/d3dx_pictures.h"

namespace d3dxtest {
namespace {

constexpr int kW = 6, kH = 4;

uint32_t Stripes(int x, int y) {
  return Argb(255, 20 + 35 * x, 200 - 40 * y, 90);
}
uint32_t Checks(int x, int y) {
  return (x + y) % 2 == 0 ? Argb(255, 250, 10, 10) : Argb(255, 10, 10, 250);
}

class D3dxSizeThenLoadTest : public DeviceTest {
 protected:
  void ExpectTexels(const Texels& texels, uint32_t (*paint)(int, int)) {
    ASSERT_EQ(texels.width, static_cast<UINT>(kW));
    ASSERT_EQ(texels.height, static_cast<UINT>(kH));
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) EXPECT_EQ(texels.At(x, y), paint(x, y)) << x << "," << y;
  }

  void AskSize(const Bytes& bytes) {
    D3DXIMAGE_INFO info{};
    ASSERT_EQ(
        D3DXGetImageInfoFromFileInMemory(bytes.data(), static_cast<UINT>(bytes.size()), &info),
        D3D_OK);
    EXPECT_EQ(info.Width, static_cast<UINT>(kW));
  }
};

TEST_F(D3dxSizeThenLoadTest, TheLoadDecodesTheBytesItIsGiven) {
  struct Kind {
    std::string name;
    Bytes stripes, checks;
  };
  const std::vector<Kind> kinds = {
      {"bmp", Bmp(kW, kH, Stripes), Bmp(kW, kH, Checks)},
      {"png", PngRgb(kW, kH, Stripes), PngRgb(kW, kH, Checks)},
  };
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(kind.name);
    AskSize(kind.stripes);
    ExpectTexels(LoadTexels(kind.stripes), Stripes);
    // Once more from the same bytes: nothing of the first load is left to reuse.
    ExpectTexels(LoadTexels(kind.stripes), Stripes);

    AskSize(kind.stripes);
    ExpectTexels(LoadTexels(kind.checks), Checks);
  }
}

// BMP files of one size are equally long, so a buffer can be rewritten in place between the
// size check and the load: the load must see the new bytes.
TEST_F(D3dxSizeThenLoadTest, BytesRewrittenAfterTheSizeCheckAreWhatLoads) {
  const Bytes checks = Bmp(kW, kH, Checks);
  Bytes buffer = Bmp(kW, kH, Stripes);
  ASSERT_EQ(buffer.size(), checks.size());
  AskSize(buffer);
  std::copy(checks.begin(), checks.end(), buffer.begin());
  ExpectTexels(LoadTexels(buffer), Checks);
}

}  // namespace
}  // namespace d3dxtest
