// SPDX-License-Identifier: MIT
// The left-handed view and projection builders. Depth runs from 0 at the near plane to 1 at
// the far plane, as Direct3D's clip space expects.
#include <d3dx9math.h>

#include <cmath>

// The builders fill pOut for row vectors, so translation goes into the fourth row, and return pOut
// so that calls can be nested. They check nothing: the sizes and depth ranges they divide by must
// not be zero. The view builder derives three perpendicular axes from eye, target and up, while
// the projection builders only scale and shift; of those, just the perspective one copies view z
// into w for the later divide.
D3DXMATRIX* WINAPI D3DXMatrixLookAtLH(D3DXMATRIX* pOut, CONST D3DXVECTOR3* pEye,
                                      CONST D3DXVECTOR3* pAt, CONST D3DXVECTOR3* pUp) {
  D3DXVECTOR3 zaxis, xaxis, yaxis;
  D3DXVec3Subtract(&zaxis, pAt, pEye);
  D3DXVec3Normalize(&zaxis, &zaxis);
  // A pUp parallel to the view direction makes this product zero and leaves no x axis. It need not
  // be perpendicular, since yaxis is rebuilt from the other two.
  D3DXVec3Cross(&xaxis, pUp, &zaxis);
  D3DXVec3Normalize(&xaxis, &xaxis);
  D3DXVec3Cross(&yaxis, &zaxis, &xaxis);
  // The last row moves the eye to the origin: an eye at (0, 0, -5) looking at (0, 0, 0) gives ez =
  // 5, so the target lands at depth 5.
  FLOAT ex = -D3DXVec3Dot(&xaxis, pEye);
  FLOAT ey = -D3DXVec3Dot(&yaxis, pEye);
  FLOAT ez = -D3DXVec3Dot(&zaxis, pEye);
  *pOut = D3DXMATRIX(xaxis.x, yaxis.x, zaxis.x, 0,  //
                     xaxis.y, yaxis.y, zaxis.y, 0,  //
                     xaxis.z, yaxis.z, zaxis.z, 0,  //
                     ex, ey, ez, 1);
  return pOut;
}

D3DXMATRIX* WINAPI D3DXMatrixPerspectiveFovLH(D3DXMATRIX* pOut, FLOAT fovy, FLOAT Aspect, FLOAT zn,
                                              FLOAT zf) {
  FLOAT yScale = 1.0f / std::tan(fovy / 2.0f);
  FLOAT xScale = yScale / Aspect;
  // With zn = 1 and zf = 101 this is 1.01: z = 1 gives 1.01 - 1.01 = 0, and z = 101 gives 102.01 -
  // 1.01 = 101, which the divide by w = 101 turns into 1.
  FLOAT depthScale = zf / (zf - zn);
  *pOut = D3DXMATRIX(xScale, 0, 0, 0,      //
                     0, yScale, 0, 0,      //
                     0, 0, depthScale, 1,  //
                     0, 0, -zn * depthScale, 0);
  return pOut;
}

D3DXMATRIX* WINAPI D3DXMatrixOrthoLH(D3DXMATRIX* pOut, FLOAT w, FLOAT h, FLOAT zn, FLOAT zf) {
  FLOAT depthScale = 1.0f / (zf - zn);
  *pOut = D3DXMATRIX(2.0f / w, 0, 0, 0,    //
                     0, 2.0f / h, 0, 0,    //
                     0, 0, depthScale, 0,  //
                     0, 0, -zn * depthScale, 1);
  return pOut;
}

D3DXMATRIX* WINAPI D3DXMatrixOrthoOffCenterLH(D3DXMATRIX* pOut, FLOAT l, FLOAT r, FLOAT b, FLOAT t,
                                              FLOAT zn, FLOAT zf) {
  // The fourth row also centres the box: l = 0 and r = 800 give an x scale of 0.0025 and a shift
  // of -1, so x = 0 maps to -1 and x = 800 to 1.
  FLOAT depthScale = 1.0f / (zf - zn);
  *pOut = D3DXMATRIX(2.0f / (r - l), 0, 0, 0,  //
                     0, 2.0f / (t - b), 0, 0,  //
                     0, 0, depthScale, 0,      //
                     (l + r) / (l - r), (t + b) / (b - t), -zn * depthScale, 1);
  return pOut;
}
