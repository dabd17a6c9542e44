// SPDX-License-Identifier: MIT
// Row-vector transforms: a position p goes to clip space as p · World · View · Projection; normals
// go to camera space by the inverse transpose of World · View.
#pragma once

#include "soft/device_state.h"

namespace soft::pipeline {

struct Mat4 {
  float m[4][4] = {};
};

Mat4 ToMat4(const D3DMATRIX& d);
Mat4 Multiply(const Mat4& a, const Mat4& b);
// The inverse transpose of the upper 3×3; all zero when the matrix is singular.
Mat4 NormalMatrix(const Mat4& m);

// out = (x, y, z, w) · m
void TransformPoint(const Mat4& m, const float in[4], float out[4]);
// out = (x, y, z) · m3×3 (no translation)
void TransformDirection(const Mat4& m, const float in[3], float out[3]);

struct TransformSetup {
  Mat4 worldView;      // model to camera space
  Mat4 worldViewProj;  // model to clip space
  Mat4 normalToView;   // model normals to camera space
};

TransformSetup MakeTransformSetup(const DeviceState& state);

}  // namespace soft::pipeline
