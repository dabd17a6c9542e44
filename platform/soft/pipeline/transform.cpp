// SPDX-License-Identifier: MIT
#include "soft/pipeline/transform.h"

#include <cmath>

namespace soft::pipeline {

// Builds the matrices that carry positions and normals out of model space, and applies matrices to
// single vectors. MakeTransformSetup copies the device's matrices, chains them with Multiply and
// derives the normal matrix from the product of world and view. The functions keep no state
// between calls.
Mat4 ToMat4(const D3DMATRIX& d) {
  Mat4 out;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) out.m[r][c] = d.m[r][c];
  return out;
}

Mat4 Multiply(const Mat4& a, const Mat4& b) {
  Mat4 out;
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) {
      float sum = 0;
      for (int k = 0; k < 4; ++k) sum += a.m[r][k] * b.m[k][c];
      out.m[r][c] = sum;
    }
  }
  return out;
}

Mat4 NormalMatrix(const Mat4& m) {
  const auto& a = m.m;
  // Cofactors of the 3×3 part: their matrix is the inverse transpose times the determinant.
  float cof[3][3];
  // The alternating signs are folded into the order of the products. A uniform scale of 2 gives
  // cofactors of 4 on the diagonal and det 8, so the result scales by 0.5.
  cof[0][0] = a[1][1] * a[2][2] - a[1][2] * a[2][1];
  cof[0][1] = a[1][2] * a[2][0] - a[1][0] * a[2][2];
  cof[0][2] = a[1][0] * a[2][1] - a[1][1] * a[2][0];
  cof[1][0] = a[0][2] * a[2][1] - a[0][1] * a[2][2];
  cof[1][1] = a[0][0] * a[2][2] - a[0][2] * a[2][0];
  cof[1][2] = a[0][1] * a[2][0] - a[0][0] * a[2][1];
  cof[2][0] = a[0][1] * a[1][2] - a[0][2] * a[1][1];
  cof[2][1] = a[0][2] * a[1][0] - a[0][0] * a[1][2];
  cof[2][2] = a[0][0] * a[1][1] - a[0][1] * a[1][0];
  const float det = a[0][0] * cof[0][0] + a[0][1] * cof[0][1] + a[0][2] * cof[0][2];
  Mat4 out;
  // This also catches NaN and infinity; the matrix returned is zero throughout, including the
  // corner element set at the end.
  if (det == 0.0f || !std::isfinite(det)) return out;
  const float inv = 1.0f / det;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) out.m[r][c] = cof[r][c] * inv;
  out.m[3][3] = 1.0f;
  return out;
}

// out must not overlap in, because each output is stored before the next one reads all the inputs
// again.
void TransformPoint(const Mat4& m, const float in[4], float out[4]) {
  for (int c = 0; c < 4; ++c) {
    out[c] = in[0] * m.m[0][c] + in[1] * m.m[1][c] + in[2] * m.m[2][c] + in[3] * m.m[3][c];
  }
}

void TransformDirection(const Mat4& m, const float in[3], float out[3]) {
  for (int c = 0; c < 3; ++c) {
    out[c] = in[0] * m.m[0][c] + in[1] * m.m[1][c] + in[2] * m.m[2][c];
  }
}

TransformSetup MakeTransformSetup(const DeviceState& state) {
  TransformSetup setup;
  setup.worldView = Multiply(ToMat4(state.world), ToMat4(state.view));
  setup.worldViewProj = Multiply(setup.worldView, ToMat4(state.projection));
  setup.normalToView = NormalMatrix(setup.worldView);
  return setup;
}

}  // namespace soft::pipeline
