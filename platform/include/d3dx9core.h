// SPDX-License-Identifier: MIT
// D3DX 9 core objects: memory buffers, the sprite batcher and the text font. Declared for the
// Linux build from the published documentation; on Windows the real SDK header is used.
#pragma once

#include <d3d9.h>

#include "d3dx9math.h"

#ifndef D3DXERR_INVALIDDATA
#define D3DXERR_INVALIDDATA MAKE_HRESULT(1, 0x876, 2905)
#endif

struct ID3DXBuffer;
struct ID3DXSprite;
struct ID3DXFont;
typedef ID3DXBuffer* LPD3DXBUFFER;
typedef ID3DXSprite* LPD3DXSPRITE;
typedef ID3DXFont* LPD3DXFONT;

inline constexpr GUID IID_ID3DXBuffer = {
    0x8ba5fb08, 0x5195, 0x40e2, {0xac, 0x58, 0x0d, 0x98, 0x9c, 0x3a, 0x01, 0x02}};
inline constexpr GUID IID_ID3DXSprite = {
    0xba0b762d, 0x7d28, 0x43ec, {0xb9, 0xdc, 0x2f, 0x84, 0x44, 0x3b, 0x06, 0x14}};
inline constexpr GUID IID_ID3DXFont = {
    0xd79dbb70, 0x5f21, 0x4d36, {0xbb, 0xc2, 0xff, 0x52, 0x5c, 0x21, 0x3c, 0xdc}};

// A block of bytes owned by the buffer, e.g. an encoded picture.
struct ID3DXBuffer : public IUnknown {
  STDMETHOD_(LPVOID, GetBufferPointer)(THIS) PURE;
  STDMETHOD_(DWORD, GetBufferSize)(THIS) PURE;
};

HRESULT WINAPI D3DXCreateBuffer(DWORD NumBytes, LPD3DXBUFFER* ppBuffer);

// Sprite batching options for ID3DXSprite::Begin.
#define D3DXSPRITE_DONOTSAVESTATE (1 << 0)
#define D3DXSPRITE_DONOTMODIFY_RENDERSTATE (1 << 1)
#define D3DXSPRITE_OBJECTSPACE (1 << 2)
#define D3DXSPRITE_BILLBOARD (1 << 3)
#define D3DXSPRITE_ALPHABLEND (1 << 4)
#define D3DXSPRITE_SORT_TEXTURE (1 << 5)
#define D3DXSPRITE_SORT_DEPTH_FRONTTOBACK (1 << 6)
#define D3DXSPRITE_SORT_DEPTH_BACKTOFRONT (1 << 7)
#define D3DXSPRITE_DO_NOT_ADDREF_TEXTURE (1 << 8)

// Textured screen-space quads, queued by Draw and drawn in queue order by Flush or End.
struct ID3DXSprite : public IUnknown {
  STDMETHOD(GetDevice)(THIS_ LPDIRECT3DDEVICE9* ppDevice) PURE;
  STDMETHOD(GetTransform)(THIS_ D3DXMATRIX* pTransform) PURE;
  STDMETHOD(SetTransform)(THIS_ CONST D3DXMATRIX* pTransform) PURE;
  STDMETHOD(Begin)(THIS_ DWORD Flags) PURE;
  STDMETHOD(Draw)
  (THIS_ LPDIRECT3DTEXTURE9 pTexture, CONST RECT* pSrcRect, CONST D3DXVECTOR3* pCenter,
   CONST D3DXVECTOR3* pPosition, D3DCOLOR Color) PURE;
  STDMETHOD(Flush)(THIS) PURE;
  STDMETHOD(End)(THIS) PURE;
  STDMETHOD(OnLostDevice)(THIS) PURE;
  STDMETHOD(OnResetDevice)(THIS) PURE;
};

HRESULT WINAPI D3DXCreateSprite(LPDIRECT3DDEVICE9 pDevice, LPD3DXSPRITE* ppSprite);

typedef struct _D3DXFONT_DESCA {
  INT Height;
  UINT Width;
  UINT Weight;
  UINT MipLevels;
  BOOL Italic;
  BYTE CharSet;
  BYTE OutputPrecision;
  BYTE Quality;
  BYTE PitchAndFamily;
  CHAR FaceName[LF_FACESIZE];
} D3DXFONT_DESCA, *LPD3DXFONT_DESCA;
typedef D3DXFONT_DESCA D3DXFONT_DESC;
typedef LPD3DXFONT_DESCA LPD3DXFONT_DESC;

// A text font with its glyph cache in device memory. This build draws no text: DrawTextA
// answers 0 (no height drawn) and changes no pixel. The program never draws text through it;
// it keeps the font for its device memory, which device recovery must give up and re-create.
struct ID3DXFont : public IUnknown {
  STDMETHOD(GetDevice)(THIS_ LPDIRECT3DDEVICE9* ppDevice) PURE;
  STDMETHOD(GetDescA)(THIS_ D3DXFONT_DESCA* pDesc) PURE;
  STDMETHOD_(INT, DrawTextA)
  (THIS_ LPD3DXSPRITE pSprite, LPCSTR pString, INT Count, LPRECT pRect, DWORD Format,
   D3DCOLOR Color) PURE;
  STDMETHOD(OnLostDevice)(THIS) PURE;
  STDMETHOD(OnResetDevice)(THIS) PURE;

  // The ANSI build's name for GetDescA.
  HRESULT GetDesc(D3DXFONT_DESCA* pDesc) { return GetDescA(pDesc); }
};

HRESULT WINAPI D3DXCreateFontIndirectA(LPDIRECT3DDEVICE9 pDevice, CONST D3DXFONT_DESCA* pDesc,
                                       LPD3DXFONT* ppFont);
#define D3DXCreateFontIndirect D3DXCreateFontIndirectA
