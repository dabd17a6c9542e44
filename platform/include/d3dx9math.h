// SPDX-License-Identifier: MIT
// D3DX 9 math, the subset the program uses: vectors, matrices and their builders, declared for
// the Linux build from the published D3DX 9 reference. Every builder returns its out pointer so
// that calls nest; out may be the same object as any input. On Windows the real SDK header is
// used instead.
#pragma once

#include <windows.h>
#include <d3d9.h>

#define D3DX_PI ((FLOAT)3.141592654f)
#define D3DX_1BYPI ((FLOAT)0.318309886f)
#define D3DXToRadian(degree) ((degree) * (D3DX_PI / 180.0f))
#define D3DXToDegree(radian) ((radian) * (180.0f / D3DX_PI))

struct D3DXMATRIX;

// As in the SDK, the default constructors are user-written and leave the values undefined, so
// `D3DXMATRIX m{}` does not zero them either: code that needs zeros says so.

struct D3DXVECTOR2 {
  D3DXVECTOR2() {}
  D3DXVECTOR2(CONST FLOAT* values);
  D3DXVECTOR2(FLOAT x, FLOAT y);

  operator FLOAT*();
  operator CONST FLOAT*() const;

  D3DXVECTOR2& operator+=(CONST D3DXVECTOR2& v);
  D3DXVECTOR2& operator-=(CONST D3DXVECTOR2& v);
  D3DXVECTOR2& operator*=(FLOAT f);
  D3DXVECTOR2& operator/=(FLOAT f);

  D3DXVECTOR2 operator+() const;
  D3DXVECTOR2 operator-() const;

  D3DXVECTOR2 operator+(CONST D3DXVECTOR2& v) const;
  D3DXVECTOR2 operator-(CONST D3DXVECTOR2& v) const;
  D3DXVECTOR2 operator*(FLOAT f) const;
  D3DXVECTOR2 operator/(FLOAT f) const;
  friend D3DXVECTOR2 operator*(FLOAT f, CONST D3DXVECTOR2& v);

  BOOL operator==(CONST D3DXVECTOR2& v) const;
  BOOL operator!=(CONST D3DXVECTOR2& v) const;

  FLOAT x, y;
};
typedef D3DXVECTOR2* LPD3DXVECTOR2;

struct D3DXVECTOR3 : public D3DVECTOR {
  D3DXVECTOR3() {}
  D3DXVECTOR3(CONST FLOAT* values);
  D3DXVECTOR3(CONST D3DVECTOR& v);
  D3DXVECTOR3(FLOAT x, FLOAT y, FLOAT z);

  operator FLOAT*();
  operator CONST FLOAT*() const;

  D3DXVECTOR3& operator+=(CONST D3DXVECTOR3& v);
  D3DXVECTOR3& operator-=(CONST D3DXVECTOR3& v);
  D3DXVECTOR3& operator*=(FLOAT f);
  D3DXVECTOR3& operator/=(FLOAT f);

  D3DXVECTOR3 operator+() const;
  D3DXVECTOR3 operator-() const;

  D3DXVECTOR3 operator+(CONST D3DXVECTOR3& v) const;
  D3DXVECTOR3 operator-(CONST D3DXVECTOR3& v) const;
  D3DXVECTOR3 operator*(FLOAT f) const;
  D3DXVECTOR3 operator/(FLOAT f) const;
  friend D3DXVECTOR3 operator*(FLOAT f, CONST D3DXVECTOR3& v);

  BOOL operator==(CONST D3DXVECTOR3& v) const;
  BOOL operator!=(CONST D3DXVECTOR3& v) const;
};
typedef D3DXVECTOR3* LPD3DXVECTOR3;

struct D3DXVECTOR4 {
  D3DXVECTOR4() {}
  D3DXVECTOR4(CONST FLOAT* values);
  D3DXVECTOR4(CONST D3DVECTOR& xyz, FLOAT w);
  D3DXVECTOR4(FLOAT x, FLOAT y, FLOAT z, FLOAT w);

  operator FLOAT*();
  operator CONST FLOAT*() const;

  D3DXVECTOR4& operator+=(CONST D3DXVECTOR4& v);
  D3DXVECTOR4& operator-=(CONST D3DXVECTOR4& v);
  D3DXVECTOR4& operator*=(FLOAT f);
  D3DXVECTOR4& operator/=(FLOAT f);

  D3DXVECTOR4 operator+() const;
  D3DXVECTOR4 operator-() const;

  D3DXVECTOR4 operator+(CONST D3DXVECTOR4& v) const;
  D3DXVECTOR4 operator-(CONST D3DXVECTOR4& v) const;
  D3DXVECTOR4 operator*(FLOAT f) const;
  D3DXVECTOR4 operator/(FLOAT f) const;
  friend D3DXVECTOR4 operator*(FLOAT f, CONST D3DXVECTOR4& v);

  BOOL operator==(CONST D3DXVECTOR4& v) const;
  BOOL operator!=(CONST D3DXVECTOR4& v) const;

  FLOAT x, y, z, w;
};
typedef D3DXVECTOR4* LPD3DXVECTOR4;

// Row-major, transforming row vectors: p' = p · M, translation in the fourth row.
struct D3DXMATRIX : public D3DMATRIX {
  D3DXMATRIX() {}
  D3DXMATRIX(CONST FLOAT* values);
  D3DXMATRIX(CONST D3DMATRIX& m);
  D3DXMATRIX(FLOAT _11, FLOAT _12, FLOAT _13, FLOAT _14, FLOAT _21, FLOAT _22, FLOAT _23, FLOAT _24,
             FLOAT _31, FLOAT _32, FLOAT _33, FLOAT _34, FLOAT _41, FLOAT _42, FLOAT _43,
             FLOAT _44);

  // Row and column count from 0.
  FLOAT& operator()(UINT row, UINT col);
  FLOAT operator()(UINT row, UINT col) const;

  operator FLOAT*();
  operator CONST FLOAT*() const;

  D3DXMATRIX& operator*=(CONST D3DXMATRIX& m);
  D3DXMATRIX& operator+=(CONST D3DXMATRIX& m);
  D3DXMATRIX& operator-=(CONST D3DXMATRIX& m);
  D3DXMATRIX& operator*=(FLOAT f);
  D3DXMATRIX& operator/=(FLOAT f);

  D3DXMATRIX operator+() const;
  D3DXMATRIX operator-() const;

  D3DXMATRIX operator*(CONST D3DXMATRIX& m) const;
  D3DXMATRIX operator+(CONST D3DXMATRIX& m) const;
  D3DXMATRIX operator-(CONST D3DXMATRIX& m) const;
  D3DXMATRIX operator*(FLOAT f) const;
  D3DXMATRIX operator/(FLOAT f) const;
  friend D3DXMATRIX operator*(FLOAT f, CONST D3DXMATRIX& m);

  BOOL operator==(CONST D3DXMATRIX& m) const;
  BOOL operator!=(CONST D3DXMATRIX& m) const;
};
typedef D3DXMATRIX* LPD3DXMATRIX;

// Four floats red, green, blue, alpha; converts to and from a packed A8R8G8B8 D3DCOLOR.
struct D3DXCOLOR {
  D3DXCOLOR() {}
  D3DXCOLOR(DWORD argb);
  D3DXCOLOR(CONST FLOAT* values);
  D3DXCOLOR(CONST D3DCOLORVALUE& c);
  D3DXCOLOR(FLOAT r, FLOAT g, FLOAT b, FLOAT a);

  operator DWORD() const;
  operator FLOAT*();
  operator CONST FLOAT*() const;
  operator D3DCOLORVALUE*();
  operator CONST D3DCOLORVALUE*() const;
  operator D3DCOLORVALUE&();
  operator CONST D3DCOLORVALUE&() const;

  BOOL operator==(CONST D3DXCOLOR& c) const;
  BOOL operator!=(CONST D3DXCOLOR& c) const;

  FLOAT r, g, b, a;
};
typedef D3DXCOLOR* LPD3DXCOLOR;

// Vectors.
FLOAT WINAPI D3DXVec2Length(CONST D3DXVECTOR2* pV);
D3DXVECTOR2* WINAPI D3DXVec2TransformCoord(D3DXVECTOR2* pOut, CONST D3DXVECTOR2* pV,
                                           CONST D3DXMATRIX* pM);

FLOAT WINAPI D3DXVec3Length(CONST D3DXVECTOR3* pV);
FLOAT WINAPI D3DXVec3LengthSq(CONST D3DXVECTOR3* pV);
FLOAT WINAPI D3DXVec3Dot(CONST D3DXVECTOR3* pV1, CONST D3DXVECTOR3* pV2);
D3DXVECTOR3* WINAPI D3DXVec3Cross(D3DXVECTOR3* pOut, CONST D3DXVECTOR3* pV1,
                                  CONST D3DXVECTOR3* pV2);
D3DXVECTOR3* WINAPI D3DXVec3Add(D3DXVECTOR3* pOut, CONST D3DXVECTOR3* pV1, CONST D3DXVECTOR3* pV2);
D3DXVECTOR3* WINAPI D3DXVec3Subtract(D3DXVECTOR3* pOut, CONST D3DXVECTOR3* pV1,
                                     CONST D3DXVECTOR3* pV2);
D3DXVECTOR3* WINAPI D3DXVec3Scale(D3DXVECTOR3* pOut, CONST D3DXVECTOR3* pV, FLOAT s);
// A zero vector normalises to zero.
D3DXVECTOR3* WINAPI D3DXVec3Normalize(D3DXVECTOR3* pOut, CONST D3DXVECTOR3* pV);
// (x, y, z, 1) · M.
D3DXVECTOR4* WINAPI D3DXVec3Transform(D3DXVECTOR4* pOut, CONST D3DXVECTOR3* pV,
                                      CONST D3DXMATRIX* pM);
// (x, y, z, 1) · M, divided by the resulting w.
D3DXVECTOR3* WINAPI D3DXVec3TransformCoord(D3DXVECTOR3* pOut, CONST D3DXVECTOR3* pV,
                                           CONST D3DXMATRIX* pM);
// (x, y, z, 0) · M: the direction turned and scaled, never moved.
D3DXVECTOR3* WINAPI D3DXVec3TransformNormal(D3DXVECTOR3* pOut, CONST D3DXVECTOR3* pV,
                                            CONST D3DXMATRIX* pM);

D3DXVECTOR4* WINAPI D3DXVec4Transform(D3DXVECTOR4* pOut, CONST D3DXVECTOR4* pV,
                                      CONST D3DXMATRIX* pM);

// Matrices.
D3DXMATRIX* WINAPI D3DXMatrixIdentity(D3DXMATRIX* pOut);
BOOL WINAPI D3DXMatrixIsIdentity(CONST D3DXMATRIX* pM);
// pOut = pM1 · pM2: pM1 applies first.
D3DXMATRIX* WINAPI D3DXMatrixMultiply(D3DXMATRIX* pOut, CONST D3DXMATRIX* pM1,
                                      CONST D3DXMATRIX* pM2);
D3DXMATRIX* WINAPI D3DXMatrixTranspose(D3DXMATRIX* pOut, CONST D3DXMATRIX* pM);
FLOAT WINAPI D3DXMatrixDeterminant(CONST D3DXMATRIX* pM);
// Returns NULL and leaves pOut untouched when pM has no inverse; pDeterminant may be NULL.
D3DXMATRIX* WINAPI D3DXMatrixInverse(D3DXMATRIX* pOut, FLOAT* pDeterminant, CONST D3DXMATRIX* pM);

D3DXMATRIX* WINAPI D3DXMatrixScaling(D3DXMATRIX* pOut, FLOAT sx, FLOAT sy, FLOAT sz);
D3DXMATRIX* WINAPI D3DXMatrixTranslation(D3DXMATRIX* pOut, FLOAT x, FLOAT y, FLOAT z);
// Left-handed rotations, angles in radians, clockwise looking along the axis towards the origin.
D3DXMATRIX* WINAPI D3DXMatrixRotationX(D3DXMATRIX* pOut, FLOAT Angle);
D3DXMATRIX* WINAPI D3DXMatrixRotationY(D3DXMATRIX* pOut, FLOAT Angle);
D3DXMATRIX* WINAPI D3DXMatrixRotationZ(D3DXMATRIX* pOut, FLOAT Angle);
// Rz(Roll) · Rx(Pitch) · Ry(Yaw): roll first, then pitch, then yaw.
D3DXMATRIX* WINAPI D3DXMatrixRotationYawPitchRoll(D3DXMATRIX* pOut, FLOAT Yaw, FLOAT Pitch,
                                                  FLOAT Roll);

D3DXMATRIX* WINAPI D3DXMatrixLookAtLH(D3DXMATRIX* pOut, CONST D3DXVECTOR3* pEye,
                                      CONST D3DXVECTOR3* pAt, CONST D3DXVECTOR3* pUp);
D3DXMATRIX* WINAPI D3DXMatrixPerspectiveFovLH(D3DXMATRIX* pOut, FLOAT fovy, FLOAT Aspect, FLOAT zn,
                                              FLOAT zf);
D3DXMATRIX* WINAPI D3DXMatrixOrthoLH(D3DXMATRIX* pOut, FLOAT w, FLOAT h, FLOAT zn, FLOAT zf);
D3DXMATRIX* WINAPI D3DXMatrixOrthoOffCenterLH(D3DXMATRIX* pOut, FLOAT l, FLOAT r, FLOAT b, FLOAT t,
                                              FLOAT zn, FLOAT zf);

// Msc⁻¹ · Msr⁻¹ · Ms · Msr · Msc · Mrc⁻¹ · Mr · Mrc · Mt in the xy plane; a NULL vector stands
// for the identity part.
D3DXMATRIX* WINAPI D3DXMatrixTransformation2D(D3DXMATRIX* pOut, CONST D3DXVECTOR2* pScalingCenter,
                                              FLOAT ScalingRotation, CONST D3DXVECTOR2* pScaling,
                                              CONST D3DXVECTOR2* pRotationCenter, FLOAT Rotation,
                                              CONST D3DXVECTOR2* pTranslation);
