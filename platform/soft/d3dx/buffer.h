// SPDX-License-Identifier: MIT
#pragma once

#include <d3dx9core.h>

#include <cstdint>
#include <vector>

namespace soft::d3dx {

// A new ID3DXBuffer that owns the bytes given.
HRESULT MakeBuffer(std::vector<uint8_t> bytes, LPD3DXBUFFER* buffer);

}  // namespace soft::d3dx
