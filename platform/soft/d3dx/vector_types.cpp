// SPDX-License-Identifier: MIT
// Constructors and operators of the D3DX vector types: component-wise arithmetic, exact
// comparison, and access as a float array in declaration order.
#include <d3dx9math.h>

// D3DXVECTOR2

D3DXVECTOR2::D3DXVECTOR2(CONST FLOAT* values) : x(values[0]), y(values[1]) {}
D3DXVECTOR2::D3DXVECTOR2(FLOAT vx, FLOAT vy) : x(vx), y(vy) {}

// The pointer leads into this object, so it is valid only as long as the vector, and indexing it
// relies on y directly following x.
D3DXVECTOR2::operator FLOAT*() {
  return &x;
}
D3DXVECTOR2::operator CONST FLOAT*() const {
  return &x;
}

// Each component reads only its own counterpart, so adding a vector to itself simply doubles it.
D3DXVECTOR2& D3DXVECTOR2::operator+=(CONST D3DXVECTOR2& v) {
  x += v.x;
  y += v.y;
  return *this;
}
D3DXVECTOR2& D3DXVECTOR2::operator-=(CONST D3DXVECTOR2& v) {
  x -= v.x;
  y -= v.y;
  return *this;
}
// The factor is passed by value, so v *= v.x scales y by the original x, not by the one just
// changed.
D3DXVECTOR2& D3DXVECTOR2::operator*=(FLOAT f) {
  x *= f;
  y *= f;
  return *this;
}
// Divides each component directly, which rounds once; multiplying by a reciprocal could differ in
// the last bit. A zero divisor gives infinities or NaNs.
D3DXVECTOR2& D3DXVECTOR2::operator/=(FLOAT f) {
  x /= f;
  y /= f;
  return *this;
}

D3DXVECTOR2 D3DXVECTOR2::operator+() const {
  return *this;
}
// A zero component becomes -0, which still compares equal to 0.
D3DXVECTOR2 D3DXVECTOR2::operator-() const {
  return D3DXVECTOR2(-x, -y);
}

D3DXVECTOR2 D3DXVECTOR2::operator+(CONST D3DXVECTOR2& v) const {
  return D3DXVECTOR2(x + v.x, y + v.y);
}
D3DXVECTOR2 D3DXVECTOR2::operator-(CONST D3DXVECTOR2& v) const {
  return D3DXVECTOR2(x - v.x, y - v.y);
}
D3DXVECTOR2 D3DXVECTOR2::operator*(FLOAT f) const {
  return D3DXVECTOR2(x * f, y * f);
}
D3DXVECTOR2 D3DXVECTOR2::operator/(FLOAT f) const {
  return D3DXVECTOR2(x / f, y / f);
}
// Lets the factor stand on the left by handing over to the member operator.
D3DXVECTOR2 operator*(FLOAT f, CONST D3DXVECTOR2& v) {
  return v * f;
}

// No tolerance is applied, so values that differ only by rounding are unequal. A vector holding a
// NaN is not equal even to itself.
BOOL D3DXVECTOR2::operator==(CONST D3DXVECTOR2& v) const {
  return x == v.x && y == v.y;
}
// Defined as the negation of ==, so the two cannot disagree, even with NaNs.
BOOL D3DXVECTOR2::operator!=(CONST D3DXVECTOR2& v) const {
  return !(*this == v);
}

// D3DXVECTOR3

D3DXVECTOR3::D3DXVECTOR3(CONST FLOAT* values) : D3DVECTOR{values[0], values[1], values[2]} {}
// The components live in the D3DVECTOR base, so a plain D3DVECTOR converts by copying that base.
D3DXVECTOR3::D3DXVECTOR3(CONST D3DVECTOR& v) : D3DVECTOR(v) {}
D3DXVECTOR3::D3DXVECTOR3(FLOAT vx, FLOAT vy, FLOAT vz) : D3DVECTOR{vx, vy, vz} {}

// Valid indices are 0 to 2, relying on x, y and z lying next to each other in the base.
D3DXVECTOR3::operator FLOAT*() {
  return &x;
}
D3DXVECTOR3::operator CONST FLOAT*() const {
  return &x;
}

D3DXVECTOR3& D3DXVECTOR3::operator+=(CONST D3DXVECTOR3& v) {
  x += v.x;
  y += v.y;
  z += v.z;
  return *this;
}
D3DXVECTOR3& D3DXVECTOR3::operator-=(CONST D3DXVECTOR3& v) {
  x -= v.x;
  y -= v.y;
  z -= v.z;
  return *this;
}
// As the factor is a copy, (2,3,4) *= its own x gives (4,6,8).
D3DXVECTOR3& D3DXVECTOR3::operator*=(FLOAT f) {
  x *= f;
  y *= f;
  z *= f;
  return *this;
}
// Does not guard against zero; D3DXVec3Normalize is the one that tests the length first.
D3DXVECTOR3& D3DXVECTOR3::operator/=(FLOAT f) {
  x /= f;
  y /= f;
  z /= f;
  return *this;
}

D3DXVECTOR3 D3DXVECTOR3::operator+() const {
  return *this;
}
D3DXVECTOR3 D3DXVECTOR3::operator-() const {
  return D3DXVECTOR3(-x, -y, -z);
}

D3DXVECTOR3 D3DXVECTOR3::operator+(CONST D3DXVECTOR3& v) const {
  return D3DXVECTOR3(x + v.x, y + v.y, z + v.z);
}
D3DXVECTOR3 D3DXVECTOR3::operator-(CONST D3DXVECTOR3& v) const {
  return D3DXVECTOR3(x - v.x, y - v.y, z - v.z);
}
D3DXVECTOR3 D3DXVECTOR3::operator*(FLOAT f) const {
  return D3DXVECTOR3(x * f, y * f, z * f);
}
D3DXVECTOR3 D3DXVECTOR3::operator/(FLOAT f) const {
  return D3DXVECTOR3(x / f, y / f, z / f);
}
D3DXVECTOR3 operator*(FLOAT f, CONST D3DXVECTOR3& v) {
  return v * f;
}

// Compares numbers, not bits, so +0 and -0 match.
BOOL D3DXVECTOR3::operator==(CONST D3DXVECTOR3& v) const {
  return x == v.x && y == v.y && z == v.z;
}
BOOL D3DXVECTOR3::operator!=(CONST D3DXVECTOR3& v) const {
  return !(*this == v);
}

// D3DXVECTOR4

D3DXVECTOR4::D3DXVECTOR4(CONST FLOAT* values)
    : x(values[0]), y(values[1]), z(values[2]), w(values[3]) {}
// The caller picks w: 1 makes xyz a point that translation moves, 0 a direction that it does not.
D3DXVECTOR4::D3DXVECTOR4(CONST D3DVECTOR& xyz, FLOAT vw) : x(xyz.x), y(xyz.y), z(xyz.z), w(vw) {}
D3DXVECTOR4::D3DXVECTOR4(FLOAT vx, FLOAT vy, FLOAT vz, FLOAT vw) : x(vx), y(vy), z(vz), w(vw) {}

// Valid indices are 0 to 3, with w last.
D3DXVECTOR4::operator FLOAT*() {
  return &x;
}
D3DXVECTOR4::operator CONST FLOAT*() const {
  return &x;
}

D3DXVECTOR4& D3DXVECTOR4::operator+=(CONST D3DXVECTOR4& v) {
  x += v.x;
  y += v.y;
  z += v.z;
  w += v.w;
  return *this;
}
D3DXVECTOR4& D3DXVECTOR4::operator-=(CONST D3DXVECTOR4& v) {
  x -= v.x;
  y -= v.y;
  z -= v.z;
  w -= v.w;
  return *this;
}
D3DXVECTOR4& D3DXVECTOR4::operator*=(FLOAT f) {
  x *= f;
  y *= f;
  z *= f;
  w *= f;
  return *this;
}
// Treats w like the other components. As the divisor is a copy, v /= v.w gives (x/w, y/w, z/w, 1)
// for a finite, non-zero w.
D3DXVECTOR4& D3DXVECTOR4::operator/=(FLOAT f) {
  x /= f;
  y /= f;
  z /= f;
  w /= f;
  return *this;
}

D3DXVECTOR4 D3DXVECTOR4::operator+() const {
  return *this;
}
// Negates w too, so a point with w = 1 ends up with w = -1.
D3DXVECTOR4 D3DXVECTOR4::operator-() const {
  return D3DXVECTOR4(-x, -y, -z, -w);
}

// The w values add up as well: the sum of two points with w = 1 has w = 2.
D3DXVECTOR4 D3DXVECTOR4::operator+(CONST D3DXVECTOR4& v) const {
  return D3DXVECTOR4(x + v.x, y + v.y, z + v.z, w + v.w);
}
// Subtracting two points with w = 1 leaves w = 0, which is a direction.
D3DXVECTOR4 D3DXVECTOR4::operator-(CONST D3DXVECTOR4& v) const {
  return D3DXVECTOR4(x - v.x, y - v.y, z - v.z, w - v.w);
}
D3DXVECTOR4 D3DXVECTOR4::operator*(FLOAT f) const {
  return D3DXVECTOR4(x * f, y * f, z * f, w * f);
}
D3DXVECTOR4 D3DXVECTOR4::operator/(FLOAT f) const {
  return D3DXVECTOR4(x / f, y / f, z / f, w / f);
}
D3DXVECTOR4 operator*(FLOAT f, CONST D3DXVECTOR4& v) {
  return v * f;
}

// Includes w, so (1,2,3,1) and (2,4,6,2) differ although they project to the same point.
BOOL D3DXVECTOR4::operator==(CONST D3DXVECTOR4& v) const {
  return x == v.x && y == v.y && z == v.z && w == v.w;
}
BOOL D3DXVECTOR4::operator!=(CONST D3DXVECTOR4& v) const {
  return !(*this == v);
}
