// SPDX-License-Identifier: MIT
// Constructors and operators of D3DXMATRIX. The product goes through D3DXMatrixMultiply so that
// both spellings compute exactly the same floats.
#include <d3dx9math.h>

#include <cstring>

namespace {

// Gives D3DXMATRIX its construction, element access, arithmetic and comparison over sixteen floats
// in row order. Sums and differences run through Combine, scalar products and quotients through
// Scale. Both return a new matrix, so the compound operators can read *this throughout and assign
// once at the end, then return *this for chaining. Indices and pointers are not checked.
constexpr int kElementCount = 16;

// A sign of 1 adds and -1 subtracts, so one loop serves both operators.
D3DXMATRIX Combine(const D3DXMATRIX& a, const D3DXMATRIX& b, FLOAT sign) {
  D3DXMATRIX out;
  // i / 4 is the row and i % 4 the column: i = 6 addresses m[1][2].
  for (int i = 0; i < kElementCount; ++i)
    out.m[i / 4][i % 4] = a.m[i / 4][i % 4] + sign * b.m[i / 4][i % 4];
  return out;
}

D3DXMATRIX Scale(const D3DXMATRIX& a, FLOAT f) {
  D3DXMATRIX out;
  for (int i = 0; i < kElementCount; ++i) out.m[i / 4][i % 4] = a.m[i / 4][i % 4] * f;
  return out;
}

}  // namespace

D3DXMATRIX::D3DXMATRIX(CONST FLOAT* values) {
  // values must point to at least sixteen floats, the first row's four first.
  std::memcpy(m, values, sizeof(m));
}
D3DXMATRIX::D3DXMATRIX(CONST D3DMATRIX& other) : D3DMATRIX(other) {}
D3DXMATRIX::D3DXMATRIX(FLOAT m11, FLOAT m12, FLOAT m13, FLOAT m14, FLOAT m21, FLOAT m22, FLOAT m23,
                       FLOAT m24, FLOAT m31, FLOAT m32, FLOAT m33, FLOAT m34, FLOAT m41, FLOAT m42,
                       FLOAT m43, FLOAT m44) {
  const FLOAT values[kElementCount] = {m11, m12, m13, m14, m21, m22, m23, m24,
                                       m31, m32, m33, m34, m41, m42, m43, m44};
  std::memcpy(m, values, sizeof(m));
}

FLOAT& D3DXMATRIX::operator()(UINT row, UINT col) {
  return m[row][col];
}
FLOAT D3DXMATRIX::operator()(UINT row, UINT col) const {
  return m[row][col];
}

// The pointer aliases the matrix: writes through it change the elements, and it is valid only as
// long as the matrix. Element (row, col) is at 4 * row + col, so index 12 is the first of the
// fourth row.
D3DXMATRIX::operator FLOAT*() {
  return &m[0][0];
}
D3DXMATRIX::operator CONST FLOAT*() const {
  return &m[0][0];
}

D3DXMATRIX& D3DXMATRIX::operator*=(CONST D3DXMATRIX& other) {
  // this is both left operand and output, which works because D3DXMatrixMultiply finishes the
  // product in a local before storing it; m *= m holds for the same reason.
  D3DXMatrixMultiply(this, this, &other);
  return *this;
}
D3DXMATRIX& D3DXMATRIX::operator+=(CONST D3DXMATRIX& other) {
  return *this = Combine(*this, other, 1.0f);
}
D3DXMATRIX& D3DXMATRIX::operator-=(CONST D3DXMATRIX& other) {
  return *this = Combine(*this, other, -1.0f);
}
D3DXMATRIX& D3DXMATRIX::operator*=(FLOAT f) {
  return *this = Scale(*this, f);
}
D3DXMATRIX& D3DXMATRIX::operator/=(FLOAT f) {
  // Multiplying by the reciprocal can differ in the last bits from dividing each element. An f of
  // 0 is not caught and gives infinities, or NaN where an element is 0.
  return *this = Scale(*this, 1.0f / f);
}

D3DXMATRIX D3DXMATRIX::operator+() const {
  return *this;
}
D3DXMATRIX D3DXMATRIX::operator-() const {
  return Scale(*this, -1.0f);
}

D3DXMATRIX D3DXMATRIX::operator*(CONST D3DXMATRIX& other) const {
  D3DXMATRIX out;
  D3DXMatrixMultiply(&out, this, &other);
  return out;
}
D3DXMATRIX D3DXMATRIX::operator+(CONST D3DXMATRIX& other) const {
  return Combine(*this, other, 1.0f);
}
D3DXMATRIX D3DXMATRIX::operator-(CONST D3DXMATRIX& other) const {
  return Combine(*this, other, -1.0f);
}
D3DXMATRIX D3DXMATRIX::operator*(FLOAT f) const {
  return Scale(*this, f);
}
D3DXMATRIX D3DXMATRIX::operator/(FLOAT f) const {
  return Scale(*this, 1.0f / f);
}
D3DXMATRIX operator*(FLOAT f, CONST D3DXMATRIX& m) {
  return m * f;
}

BOOL D3DXMATRIX::operator==(CONST D3DXMATRIX& other) const {
  // Elements compare as floats, not bytes: 0 equals -0, and a matrix holding a NaN is unequal even
  // to itself.
  for (int i = 0; i < kElementCount; ++i)
    if (m[i / 4][i % 4] != other.m[i / 4][i % 4]) return FALSE;
  return TRUE;
}
BOOL D3DXMATRIX::operator!=(CONST D3DXMATRIX& other) const {
  return !(*this == other);
}
