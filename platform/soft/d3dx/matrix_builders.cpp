// SPDX-License-Identifier: MIT
// Scaling, translation and the left-handed rotations about the axes, for row vectors. A
// positive angle turns clockwise when looking along the axis towards the origin.
#include <d3dx9math.h>

#include <cmath>

D3DXMATRIX* WINAPI D3DXMatrixScaling(D3DXMATRIX* pOut, FLOAT sx, FLOAT sy, FLOAT sz) {
  *pOut = D3DXMATRIX(sx, 0, 0, 0, 0, sy, 0, 0, 0, 0, sz, 0, 0, 0, 0, 1);
  return pOut;
}

D3DXMATRIX* WINAPI D3DXMatrixTranslation(D3DXMATRIX* pOut, FLOAT x, FLOAT y, FLOAT z) {
  *pOut = D3DXMATRIX(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1);
  return pOut;
}

D3DXMATRIX* WINAPI D3DXMatrixRotationX(D3DXMATRIX* pOut, FLOAT Angle) {
  FLOAT c = std::cos(Angle);
  FLOAT s = std::sin(Angle);
  *pOut = D3DXMATRIX(1, 0, 0, 0, 0, c, s, 0, 0, -s, c, 0, 0, 0, 0, 1);
  return pOut;
}

D3DXMATRIX* WINAPI D3DXMatrixRotationY(D3DXMATRIX* pOut, FLOAT Angle) {
  FLOAT c = std::cos(Angle);
  FLOAT s = std::sin(Angle);
  *pOut = D3DXMATRIX(c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, 0, 0, 0, 1);
  return pOut;
}

D3DXMATRIX* WINAPI D3DXMatrixRotationZ(D3DXMATRIX* pOut, FLOAT Angle) {
  FLOAT c = std::cos(Angle);
  FLOAT s = std::sin(Angle);
  *pOut = D3DXMATRIX(c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
  return pOut;
}

// A vertex is rolled first, then pitched, then yawed.
D3DXMATRIX* WINAPI D3DXMatrixRotationYawPitchRoll(D3DXMATRIX* pOut, FLOAT Yaw, FLOAT Pitch,
                                                  FLOAT Roll) {
  D3DXMATRIX roll, pitch, yaw;
  D3DXMatrixRotationZ(&roll, Roll);
  D3DXMatrixRotationX(&pitch, Pitch);
  D3DXMatrixRotationY(&yaw, Yaw);
  D3DXMATRIX rollPitch;
  D3DXMatrixMultiply(&rollPitch, &roll, &pitch);
  return D3DXMatrixMultiply(pOut, &rollPitch, &yaw);
}
