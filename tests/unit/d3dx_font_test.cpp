// SPDX-License-Identifier: MIT
// ID3DXFont on the software device: the description it was made from, its refusals, that it
// draws no text, and its glyph cache in device memory as device recovery sees it.
#include <gtest/gtest.h>

#include <d3dx9.h>

#include <cstring>
#include <string>
#include <vector>

#include "soft/soft_device.h"
#include "support/d3dx_device.h"

namespace d3dxtest {
namespace {

// The launcher's default text font.
D3DXFONT_DESCA DefaultDesc() {
  D3DXFONT_DESCA desc{};
  desc.Height = 16;
  desc.Width = 0;
  desc.Weight = FW_SEMIBOLD;
  desc.MipLevels = 0;
  desc.Italic = FALSE;
  desc.CharSet = DEFAULT_CHARSET;
  desc.OutputPrecision = OUT_TT_PRECIS;
  desc.Quality = DEFAULT_QUALITY;
  desc.PitchAndFamily = 0;
  desc.FaceName[0] = '\0';
  return desc;
}

// The journal holds other device calls too; only entries that begin with ID3DX and exact "Reset"
// entries are kept, in their order, so the test can compare the whole sequence.
std::vector<std::string> RecoveryEntries(IDirect3DDevice9* device) {
  std::vector<std::string> seen;
  for (const std::string& entry : soft::JournalOf(device))
    if (entry.rfind("ID3DX", 0) == 0 || entry == "Reset") seen.push_back(entry);
  return seen;
}

class D3dxFontTest : public DeviceTest {};

TEST_F(D3dxFontTest, KeepsTheDescriptionItWasMadeFrom) {
  EXPECT_EQ(DEFAULT_CHARSET, 1);
  EXPECT_EQ(OUT_TT_PRECIS, 4);
  EXPECT_EQ(DEFAULT_QUALITY, 0);
  EXPECT_EQ(FW_SEMIBOLD, 600);
  D3DXFONT_DESCA desc = DefaultDesc();
  ID3DXFont* font = nullptr;
  ASSERT_EQ(D3DXCreateFontIndirectA(device_, &desc, &font), D3D_OK);
  ASSERT_NE(font, nullptr);
  D3DXFONT_DESCA got{};
  // The fill makes a field that GetDesc leaves unwritten visible: most expected values are 0,
  // which a cleared struct would show anyway.
  std::memset(&got, 0x5A, sizeof got);
  ASSERT_EQ(font->GetDesc(&got), D3D_OK);
  EXPECT_EQ(got.Height, 16);
  EXPECT_EQ(got.Width, 0u);
  EXPECT_EQ(got.Weight, 600u);
  EXPECT_EQ(got.MipLevels, 0u);
  EXPECT_EQ(got.Italic, FALSE);
  EXPECT_EQ(got.CharSet, 1);
  EXPECT_EQ(got.OutputPrecision, 4);
  EXPECT_EQ(got.Quality, 0);
  EXPECT_EQ(got.PitchAndFamily, 0);
  EXPECT_STREQ(got.FaceName, "");

  IDirect3DDevice9* device = nullptr;
  ASSERT_EQ(font->GetDevice(&device), D3D_OK);
  EXPECT_EQ(device, device_);
  // GetDevice adds a reference to the device, which the caller has to give back.
  device->Release();
  void* same = nullptr;
  EXPECT_EQ(font->QueryInterface(IID_ID3DXFont, &same), D3D_OK);
  EXPECT_EQ(same, font);
  // QueryInterface returned the same object with one more reference, so two releases are needed:
  // the first leaves 1, the second 0 and ends the font.
  EXPECT_EQ(font->Release(), 1u);
  EXPECT_EQ(font->Release(), 0u);
}

TEST_F(D3dxFontTest, RefusesWhatItCannotMake) {
  D3DXFONT_DESCA desc = DefaultDesc();
  // A non-null start value, never dereferenced, proves that a refused call writes null to the out
  // pointer instead of leaving it alone.
  ID3DXFont* font = reinterpret_cast<ID3DXFont*>(&desc);
  EXPECT_EQ(D3DXCreateFontIndirectA(nullptr, &desc, &font), D3DERR_INVALIDCALL);
  EXPECT_EQ(font, nullptr);
  EXPECT_EQ(D3DXCreateFontIndirectA(device_, nullptr, &font), D3DERR_INVALIDCALL);
  EXPECT_EQ(D3DXCreateFontIndirectA(device_, &desc, nullptr), D3DERR_INVALIDCALL);
  // One above 1000, the top of the Windows font weight scale.
  desc.Weight = 1001;
  EXPECT_EQ(D3DXCreateFontIndirectA(device_, &desc, &font), D3DERR_INVALIDCALL);
  EXPECT_EQ(font, nullptr);
}

TEST_F(D3dxFontTest, DrawsNoText) {
  D3DXFONT_DESCA desc = DefaultDesc();
  ID3DXFont* font = nullptr;
  ASSERT_EQ(D3DXCreateFontIndirectA(device_, &desc, &font), D3D_OK);
  ID3DXSprite* sprite = nullptr;
  ASSERT_EQ(D3DXCreateSprite(device_, &sprite), D3D_OK);
  Clear(0xFF336699);
  device_->BeginScene();
  ASSERT_EQ(sprite->Begin(D3DXSPRITE_ALPHABLEND), D3D_OK);
  RECT box{0, 0, static_cast<LONG>(kTargetWidth), static_cast<LONG>(kTargetHeight)};
  // A length of -1 means the text ends at its null character. The returned text height is 0, and
  // white on the blue clear colour would show any pixel drawn.
  EXPECT_EQ(font->DrawTextA(sprite, "ZANTOLO", -1, &box, DT_LEFT | DT_TOP, 0xFFFFFFFF), 0);
  ASSERT_EQ(sprite->End(), D3D_OK);
  device_->EndScene();
  // The assertion ends the test at the first wrong pixel; an expectation would report every one.
  for (uint32_t pixel : BackBuffer().pixels) ASSERT_EQ(Rgb(pixel), 0x336699u);
  EXPECT_EQ(sprite->Release(), 0u);
  EXPECT_EQ(font->Release(), 0u);
}

// The engine's recovery order: fonts and their sprites, then the other sprites, give up their
// device memory; the device resets; all make it again in the same order.
TEST_F(D3dxFontTest, DeviceRecoveryWaitsForTheFontsMemory) {
  D3DXFONT_DESCA desc = DefaultDesc();
  ID3DXFont* font = nullptr;
  ID3DXSprite* sprite = nullptr;
  ASSERT_EQ(D3DXCreateSprite(device_, &sprite), D3D_OK);
  ASSERT_EQ(D3DXCreateFontIndirectA(device_, &desc, &font), D3D_OK);
  // The journal starts after both objects exist, so the sequence below holds recovery calls only.
  soft::EnableJournal(device_, true);

  // The sprite lets go first here, which leaves the font as the one object that can make the next
  // Reset fail.
  ASSERT_EQ(sprite->OnLostDevice(), D3D_OK);
  EXPECT_NE(device_->Reset(&params_), D3D_OK) << "the font's glyph cache is still there";
  ASSERT_EQ(font->OnLostDevice(), D3D_OK);
  ASSERT_EQ(device_->Reset(&params_), D3D_OK);
  ASSERT_EQ(font->OnResetDevice(), D3D_OK);
  ASSERT_EQ(sprite->OnResetDevice(), D3D_OK);
  // The refused Reset is journalled like the successful one, hence two "Reset" entries. The
  // comparison comes before the later Resets, which would add more.
  EXPECT_EQ(RecoveryEntries(device_),
            (std::vector<std::string>{"ID3DXSprite::OnLostDevice", "Reset",
                                      "ID3DXFont::OnLostDevice", "Reset",
                                      "ID3DXFont::OnResetDevice", "ID3DXSprite::OnResetDevice"}));
  EXPECT_NE(device_->Reset(&params_), D3D_OK) << "both hold device memory again";
  EXPECT_EQ(font->Release(), 0u);
  EXPECT_EQ(sprite->Release(), 0u);
  // Releasing the objects frees their device memory as OnLostDevice does, so Reset works again
  // without it.
  EXPECT_EQ(device_->Reset(&params_), D3D_OK);
}

}  // namespace
}  // namespace d3dxtest
