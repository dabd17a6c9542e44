// SPDX-License-Identifier: MIT
// Vector arithmetic and the transforms of points and directions by a matrix (row vector on the
// left). Results are built in locals, so out may alias an input.
#include <d3dx9math.h>

#include <cmath>

// Computes lengths, products and matrix transforms of D3DX vectors. The 3D point and direction
// transforms share D3DXVec4Transform and differ in the w they supply: 1 lets the matrix's
// translation row take part, 0 leaves it out. The 2D transform works out its own sums. Functions
// that write a vector also return pOut, so calls can be nested.
FLOAT WINAPI D3DXVec2Length(CONST D3DXVECTOR2* pV) {
  return std::sqrt(pV->x * pV->x + pV->y * pV->y);
}

// Treats the input as (x, y, 0, 1), so the matrix's third row plays no part. Both results are
// divided by w; a w of 0 yields infinities or NaNs.
D3DXVECTOR2* WINAPI D3DXVec2TransformCoord(D3DXVECTOR2* pOut, CONST D3DXVECTOR2* pV,
                                           CONST D3DXMATRIX* pM) {
  FLOAT x = pV->x * pM->_11 + pV->y * pM->_21 + pM->_41;
  FLOAT y = pV->x * pM->_12 + pV->y * pM->_22 + pM->_42;
  FLOAT w = pV->x * pM->_14 + pV->y * pM->_24 + pM->_44;
  *pOut = D3DXVECTOR2(x / w, y / w);
  return pOut;
}

// Leaves out the square root, which is enough for comparing lengths.
FLOAT WINAPI D3DXVec3LengthSq(CONST D3DXVECTOR3* pV) {
  return pV->x * pV->x + pV->y * pV->y + pV->z * pV->z;
}

FLOAT WINAPI D3DXVec3Length(CONST D3DXVECTOR3* pV) {
  return std::sqrt(D3DXVec3LengthSq(pV));
}

FLOAT WINAPI D3DXVec3Dot(CONST D3DXVECTOR3* pV1, CONST D3DXVECTOR3* pV2) {
  return pV1->x * pV2->x + pV1->y * pV2->y + pV1->z * pV2->z;
}

// The order of the operands sets the sign: (1,0,0) with (0,1,0) gives (0,0,1), and swapping them
// gives (0,0,-1).
D3DXVECTOR3* WINAPI D3DXVec3Cross(D3DXVECTOR3* pOut, CONST D3DXVECTOR3* pV1,
                                  CONST D3DXVECTOR3* pV2) {
  *pOut = D3DXVECTOR3(pV1->y * pV2->z - pV1->z * pV2->y, pV1->z * pV2->x - pV1->x * pV2->z,
                      pV1->x * pV2->y - pV1->y * pV2->x);
  return pOut;
}

D3DXVECTOR3* WINAPI D3DXVec3Add(D3DXVECTOR3* pOut, CONST D3DXVECTOR3* pV1, CONST D3DXVECTOR3* pV2) {
  *pOut = D3DXVECTOR3(pV1->x + pV2->x, pV1->y + pV2->y, pV1->z + pV2->z);
  return pOut;
}

D3DXVECTOR3* WINAPI D3DXVec3Subtract(D3DXVECTOR3* pOut, CONST D3DXVECTOR3* pV1,
                                     CONST D3DXVECTOR3* pV2) {
  *pOut = D3DXVECTOR3(pV1->x - pV2->x, pV1->y - pV2->y, pV1->z - pV2->z);
  return pOut;
}

D3DXVECTOR3* WINAPI D3DXVec3Scale(D3DXVECTOR3* pOut, CONST D3DXVECTOR3* pV, FLOAT s) {
  *pOut = D3DXVECTOR3(pV->x * s, pV->y * s, pV->z * s);
  return pOut;
}

D3DXVECTOR3* WINAPI D3DXVec3Normalize(D3DXVECTOR3* pOut, CONST D3DXVECTOR3* pV) {
  FLOAT length = D3DXVec3Length(pV);
  // A zero vector has no direction, so it yields zero instead of the NaNs of 0/0. Otherwise
  // (3,0,4) has length 5 and becomes (0.6, 0, 0.8).
  if (length == 0.0f) {
    *pOut = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
    return pOut;
  }
  *pOut = D3DXVECTOR3(pV->x / length, pV->y / length, pV->z / length);
  return pOut;
}

D3DXVECTOR4* WINAPI D3DXVec3Transform(D3DXVECTOR4* pOut, CONST D3DXVECTOR3* pV,
                                      CONST D3DXMATRIX* pM) {
  D3DXVECTOR4 point(pV->x, pV->y, pV->z, 1.0f);
  return D3DXVec4Transform(pOut, &point, pM);
}

// Projects back to w = 1: a transformed (2, 4, 6, 2) comes out as (1, 2, 3). There is no check for
// w = 0.
D3DXVECTOR3* WINAPI D3DXVec3TransformCoord(D3DXVECTOR3* pOut, CONST D3DXVECTOR3* pV,
                                           CONST D3DXMATRIX* pM) {
  D3DXVECTOR4 h;
  D3DXVec3Transform(&h, pV, pM);
  *pOut = D3DXVECTOR3(h.x / h.w, h.y / h.w, h.z / h.w);
  return pOut;
}

// The result is not renormalised, so a scaling matrix changes its length. Surface normals under
// uneven scaling need the inverse transpose passed as pM.
D3DXVECTOR3* WINAPI D3DXVec3TransformNormal(D3DXVECTOR3* pOut, CONST D3DXVECTOR3* pV,
                                            CONST D3DXMATRIX* pM) {
  D3DXVECTOR4 direction(pV->x, pV->y, pV->z, 0.0f);
  D3DXVECTOR4 h;
  D3DXVec4Transform(&h, &direction, pM);
  *pOut = D3DXVECTOR3(h.x, h.y, h.z);
  return pOut;
}

D3DXVECTOR4* WINAPI D3DXVec4Transform(D3DXVECTOR4* pOut, CONST D3DXVECTOR4* pV,
                                      CONST D3DXMATRIX* pM) {
  // Copied into an array so the loop can index components by matrix row; each output c sums in[r]
  // * m[r][c] down column c.
  FLOAT in[4] = {pV->x, pV->y, pV->z, pV->w};
  FLOAT out[4];
  for (int c = 0; c < 4; ++c) {
    FLOAT sum = 0.0f;
    for (int r = 0; r < 4; ++r) sum += in[r] * pM->m[r][c];
    out[c] = sum;
  }
  *pOut = D3DXVECTOR4(out);
  return pOut;
}
