// SPDX-License-Identifier: MIT
// General matrix arithmetic: identity, product, transpose, determinant and inverse. Every
// result is built in a local first, so out may alias any input.
#include <d3dx9math.h>

#include <cmath>

namespace {

// Works on 4×4 matrices stored as m[row][column]. Determinant and inverse share one path: Minor
// reduces the matrix to 3×3, Cofactor adds the sign, the determinant sums along row 0, and the
// inverse needs that determinant before it scales the sixteen cofactors. No state is kept between
// calls.
constexpr int kSize = 4;

D3DXMATRIX IdentityMatrix() {
  return D3DXMATRIX(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
}

// Determinant of the 3×3 minor that leaves out row skipRow and column skipCol.
FLOAT Minor(const D3DXMATRIX& a, int skipRow, int skipCol) {
  // r and c walk the source, while i and j advance only past kept rows and columns: with skipRow =
  // 1, source rows 0, 2 and 3 become rows 0, 1 and 2 of e.
  FLOAT e[3][3];
  for (int r = 0, i = 0; r < kSize; ++r) {
    if (r == skipRow) continue;
    for (int c = 0, j = 0; c < kSize; ++c) {
      if (c == skipCol) continue;
      e[i][j++] = a.m[r][c];
    }
    ++i;
  }
  return e[0][0] * (e[1][1] * e[2][2] - e[1][2] * e[2][1]) -
         e[0][1] * (e[1][0] * e[2][2] - e[1][2] * e[2][0]) +
         e[0][2] * (e[1][0] * e[2][1] - e[1][1] * e[2][0]);
}

FLOAT Cofactor(const D3DXMATRIX& a, int row, int col) {
  FLOAT minor = Minor(a, row, col);
  return ((row + col) % 2 == 0) ? minor : -minor;
}

}  // namespace

D3DXMATRIX* WINAPI D3DXMatrixIdentity(D3DXMATRIX* pOut) {
  *pOut = IdentityMatrix();
  return pOut;
}

BOOL WINAPI D3DXMatrixIsIdentity(CONST D3DXMATRIX* pM) {
  // The comparison is exact, so a matrix that is the identity only up to rounding answers FALSE.
  return *pM == IdentityMatrix();
}

D3DXMATRIX* WINAPI D3DXMatrixMultiply(D3DXMATRIX* pOut, CONST D3DXMATRIX* pM1,
                                      CONST D3DXMATRIX* pM2) {
  D3DXMATRIX product;
  for (int r = 0; r < kSize; ++r) {
    for (int c = 0; c < kSize; ++c) {
      FLOAT sum = 0.0f;
      // Rows of pM1 meet columns of pM2, so a row vector undergoes pM1 first and pM2 second.
      for (int k = 0; k < kSize; ++k) sum += pM1->m[r][k] * pM2->m[k][c];
      product.m[r][c] = sum;
    }
  }
  *pOut = product;
  return pOut;
}

D3DXMATRIX* WINAPI D3DXMatrixTranspose(D3DXMATRIX* pOut, CONST D3DXMATRIX* pM) {
  D3DXMATRIX t;
  for (int r = 0; r < kSize; ++r)
    for (int c = 0; c < kSize; ++c) t.m[r][c] = pM->m[c][r];
  *pOut = t;
  return pOut;
}

FLOAT WINAPI D3DXMatrixDeterminant(CONST D3DXMATRIX* pM) {
  FLOAT det = 0.0f;
  for (int c = 0; c < kSize; ++c) det += pM->m[0][c] * Cofactor(*pM, 0, c);
  return det;
}

// The adjugate divided by the determinant.
D3DXMATRIX* WINAPI D3DXMatrixInverse(D3DXMATRIX* pOut, FLOAT* pDeterminant, CONST D3DXMATRIX* pM) {
  FLOAT det = D3DXMatrixDeterminant(pM);
  // Stored before the test below, so the caller learns the determinant even when no inverse is
  // returned.
  if (pDeterminant) *pDeterminant = det;
  // Only an exact zero, an infinity or a NaN is refused, and pOut then keeps its old contents; a
  // tiny determinant still goes through.
  if (det == 0.0f || !std::isfinite(det)) return nullptr;
  FLOAT invDet = 1.0f / det;
  D3DXMATRIX inverse;
  // Cofactor gets column and row swapped, which does the adjugate's transpose: element (0, 1)
  // comes from cofactor (1, 0).
  for (int r = 0; r < kSize; ++r)
    for (int c = 0; c < kSize; ++c) inverse.m[r][c] = Cofactor(*pM, c, r) * invDet;
  *pOut = inverse;
  return pOut;
}
