// SPDX-License-Identifier: MIT
// The D3DX math subset against hand-worked numbers: values a wrong formula, a swapped row order
// or a transposed matrix cannot produce.
#include <d3dx9.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

// The factor is slightly short of pi / 180: 45 degrees become 0.785385 instead of 0.785398.
// Expected values below are worked out with this factor, so a more exact one would shift them.
constexpr float kDegree = 0.017453f;  // the engine's degrees-to-radians factor
constexpr float kTolerance = 1e-5f;

// A tolerance of 0 demands equal values, though +0 and -0 still count as equal. Failures name the
// element as the struct does, counted from 1: r = 2, c = 1 is _32.
void ExpectMatrixNear(const D3DXMATRIX& expected, const D3DXMATRIX& actual,
                      float tolerance = kTolerance) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      EXPECT_NEAR(expected(r, c), actual(r, c), tolerance) << "element _" << r + 1 << c + 1;
}

void ExpectVectorNear(const D3DXVECTOR3& expected, const D3DXVECTOR3& actual,
                      float tolerance = kTolerance) {
  EXPECT_NEAR(expected.x, actual.x, tolerance);
  EXPECT_NEAR(expected.y, actual.y, tolerance);
  EXPECT_NEAR(expected.z, actual.z, tolerance);
}

// The left-handed row-vector rotations written out element by element, independent of the
// builders under test.
D3DXMATRIX ExplicitRx(float a) {
  // With row vectors, row n holds the image of axis n: the second row sends y to (0, cos, sin).
  // The minus sign stands below the diagonal here and in ExplicitRz, but above it in ExplicitRy;
  // swapping it reverses the turn.
  return D3DXMATRIX(1, 0, 0, 0, 0, std::cos(a), std::sin(a), 0, 0, -std::sin(a), std::cos(a), 0, 0,
                    0, 0, 1);
}
D3DXMATRIX ExplicitRy(float a) {
  return D3DXMATRIX(std::cos(a), 0, -std::sin(a), 0, 0, 1, 0, 0, std::sin(a), 0, std::cos(a), 0, 0,
                    0, 0, 1);
}
D3DXMATRIX ExplicitRz(float a) {
  return D3DXMATRIX(std::cos(a), std::sin(a), 0, 0, -std::sin(a), std::cos(a), 0, 0, 0, 0, 1, 0, 0,
                    0, 0, 1);
}

// Plain triple loop, the textbook product.
D3DXMATRIX Product(const D3DXMATRIX& a, const D3DXMATRIX& b) {
  // The elements must start at zero because the loop adds to them. For the small whole numbers of
  // Sample and OtherSample the sums are exact, so results can be compared with tolerance 0.
  D3DXMATRIX out(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      for (int k = 0; k < 4; ++k) out(r, c) += a(r, k) * b(k, c);
  return out;
}

// All sixteen elements differ, so a swapped index shows. The rows climb in equal steps (row 1 - 2
// * row 2 + row 3 = 0), which makes the matrix singular; the inverse test relies on that.
D3DXMATRIX Sample() {
  return D3DXMATRIX(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
}
// This one can be inverted: its determinant is 2 * 44 - 35 = 53. It does not commute with Sample,
// so a product taken in the wrong order is noticed.
D3DXMATRIX OtherSample() {
  return D3DXMATRIX(2, 0, 1, 0, -1, 3, 0, 2, 0, 1, 4, -2, 5, -3, 1, 1);
}

D3DXMATRIX LauncherProjection() {
  D3DXMATRIX p;
  // The float suffix on 504 matters: two integers would divide to an aspect of 1 instead of
  // 1.984127.
  D3DXMatrixPerspectiveFovLH(&p, 45.0f * kDegree, 1000 / 504.f, 1.0f, 1000.0f);
  return p;
}

TEST(D3DXMatrixPerspectiveFovLH, LauncherCameraElements) {
  D3DXMATRIX p = LauncherProjection();
  // _22 is 1 / tan(0.785385 / 2) = 2.414258, and _11 is that divided by the aspect: 2.414258 /
  // 1.984127 = 1.216786. An exact 45 degrees would give 2.414214, outside the tolerance.
  EXPECT_NEAR(p._11, 1.216786f, 2e-6f);
  EXPECT_NEAR(p._22, 2.414258f, 2e-6f);
  // Far / (far - near) = 1000 / 999 = 1.001001; _43 is the same number times -near, and near is 1.
  EXPECT_NEAR(p._33, 1.001001f, 2e-6f);
  EXPECT_NEAR(p._43, -1.001001f, 2e-6f);
  // This 1 copies the view depth into w, so the later division by w is the perspective division;
  // _44 must be 0 for w to be the depth alone.
  EXPECT_EQ(p._34, 1.0f);
  EXPECT_EQ(p._44, 0.0f);
  const float zeros[] = {p._12, p._13, p._14, p._21, p._23, p._24, p._31, p._32, p._41, p._42};
  for (float z : zeros) EXPECT_EQ(z, 0.0f);
}

TEST(D3DXMatrixPerspectiveFovLH, ReturnsItsOutPointer) {
  D3DXMATRIX p;
  // The returned pointer is what lets later tests use a builder's result directly as an argument.
  EXPECT_EQ(D3DXMatrixPerspectiveFovLH(&p, 1.0f, 1.0f, 1.0f, 2.0f), &p);
}

TEST(D3DXMatrixPerspectiveFovLH, PointAheadLandsInTheCentre) {
  D3DXMATRIX view, viewProjection;
  D3DXVECTOR3 eye(0, 0, 0), at(0, 0, 1), up(0, 1, 0);
  D3DXMatrixLookAtLH(&view, &eye, &at, &up);
  D3DXMATRIX projection = LauncherProjection();
  // View comes before projection because row vectors meet the left matrix first. The camera stands
  // at the origin looking along +z, so the view changes nothing here.
  D3DXMatrixMultiply(&viewProjection, &view, &projection);
  D3DXVECTOR3 cube(0, 0, 3.5f), clip;
  D3DXVec3TransformCoord(&clip, &cube, &viewProjection);
  EXPECT_NEAR(clip.x, 0.0f, 1e-7f);
  EXPECT_NEAR(clip.y, 0.0f, 1e-7f);
  // (3.5 · 1.001001 − 1.001001) / 3.5
  EXPECT_NEAR(clip.z, 0.715001f, 1e-5f);
}

TEST(D3DXMatrixPerspectiveFovLH, NearPlaneIsDepthZeroFarPlaneDepthOne) {
  D3DXMATRIX p = LauncherProjection();
  // At z = 1 the numerator is 1.001001 - 1.001001 = 0; at z = 1000 it is 1001.001 - 1.001 = 1000,
  // which w = 1000 turns into 1.
  D3DXVECTOR3 nearPoint(0, 0, 1), farPoint(0, 0, 1000), out;
  D3DXVec3TransformCoord(&out, &nearPoint, &p);
  EXPECT_NEAR(out.z, 0.0f, 1e-6f);
  D3DXVec3TransformCoord(&out, &farPoint, &p);
  EXPECT_NEAR(out.z, 1.0f, 1e-6f);
}

TEST(D3DXMatrixPerspectiveFovLH, EdgeOfTheFieldOfViewIsTheEdgeOfClipSpace) {
  D3DXMATRIX p;
  const float fov = 1.2f, aspect = 1.5f, distance = 10.0f;
  D3DXMatrixPerspectiveFovLH(&p, fov, aspect, 0.5f, 100.0f);
  // The field of view is the full vertical angle, hence the half: 10 * tan(0.6) = 6.841 up and,
  // times the aspect, 10.262 to the right. Taking it as the horizontal angle would miss the edge.
  float halfHeight = distance * std::tan(fov / 2);
  D3DXVECTOR3 topRight(halfHeight * aspect, halfHeight, distance), out;
  D3DXVec3TransformCoord(&out, &topRight, &p);
  EXPECT_NEAR(out.x, 1.0f, 1e-5f);
  EXPECT_NEAR(out.y, 1.0f, 1e-5f);
}

TEST(D3DXMatrixLookAtLH, StraightAheadIsIdentity) {
  D3DXMATRIX view;
  D3DXVECTOR3 eye(0, 0, 0), at(0, 0, 1), up(0, 1, 0);
  EXPECT_EQ(D3DXMatrixLookAtLH(&view, &eye, &at, &up), &view);
  EXPECT_TRUE(D3DXMatrixIsIdentity(&view));
}

TEST(D3DXMatrixLookAtLH, MovedCameraIsPureTranslation) {
  D3DXMATRIX view, expected;
  D3DXVECTOR3 eye(0.5f, -0.5f, 0), at(0.5f, -0.5f, 1), up(0, 1, 0);
  D3DXMatrixLookAtLH(&view, &eye, &at, &up);
  // The view moves the world the opposite way to the eye, so both signs flip. Halves are exact in
  // binary, which permits the zero tolerance.
  D3DXMatrixTranslation(&expected, -0.5f, 0.5f, 0.0f);
  ExpectMatrixNear(expected, view, 0.0f);
}

TEST(D3DXMatrixLookAtLH, EyeGoesToOriginTargetOntoPositiveZ) {
  // A slanted view with no zero component in its direction: at - eye = (-4, 3, 6), length √61,
  // about 7.81. The target must land at that depth, which also shows that the view does not scale.
  D3DXVECTOR3 eye(3, 2, -4), at(-1, 5, 2), up(0, 1, 0);
  D3DXMATRIX view;
  D3DXMatrixLookAtLH(&view, &eye, &at, &up);
  D3DXVECTOR3 out, diff;
  D3DXVec3TransformCoord(&out, &eye, &view);
  ExpectVectorNear(D3DXVECTOR3(0, 0, 0), out, 1e-5f);
  D3DXVec3TransformCoord(&out, &at, &view);
  float distance = D3DXVec3Length(D3DXVec3Subtract(&diff, &at, &eye));
  ExpectVectorNear(D3DXVECTOR3(0, 0, distance), out, 1e-5f);
  // Up stays up: a point above the eye lands in the upper half of the view.
  D3DXVECTOR3 above = eye + D3DXVECTOR3(0, 1, 0);
  D3DXVec3TransformCoord(&out, &above, &view);
  EXPECT_GT(out.y, 0.0f);
  // The camera's right axis is perpendicular to the up vector, so moving along up cannot shift a
  // point sideways.
  EXPECT_NEAR(out.x, 0.0f, 1e-5f);
}

TEST(D3DXMatrixLookAtLH, LookingAlongPositiveXPutsPositiveZOnTheLeft) {
  D3DXVECTOR3 eye(0, 0, 0), at(1, 0, 0), up(0, 1, 0), out;
  D3DXMATRIX view;
  // The right axis is up × forward = (0, 1, 0) × (1, 0, 0) = (0, 0, -1), so world +z has x = -1 in
  // the view. A right-handed view would give +1.
  D3DXMatrixLookAtLH(&view, &eye, &at, &up);
  D3DXVECTOR3 alongZ(0, 0, 1);
  D3DXVec3TransformCoord(&out, &alongZ, &view);
  ExpectVectorNear(D3DXVECTOR3(-1, 0, 0), out);
}

TEST(D3DXMatrixRotation, AxisRotationsMatchExplicitMatrices) {
  // The angles cover no turn, both directions and, with 7.0, more than a full circle. Zero
  // tolerance means the builders must arrive at the very same float sines and cosines as the
  // explicit matrices.
  for (float a : {0.0f, 0.3f, -1.1f, 2.5f, 7.0f}) {
    D3DXMATRIX m;
    ExpectMatrixNear(ExplicitRx(a), *D3DXMatrixRotationX(&m, a), 0.0f);
    ExpectMatrixNear(ExplicitRy(a), *D3DXMatrixRotationY(&m, a), 0.0f);
    ExpectMatrixNear(ExplicitRz(a), *D3DXMatrixRotationZ(&m, a), 0.0f);
  }
}

TEST(D3DXMatrixRotation, QuarterTurnsAreLeftHanded) {
  const float quarter = D3DX_PI / 2;
  struct Case {
    // The three builders share one signature, so a function pointer lets a single loop check them
    // all.
    D3DXMATRIX* (*build)(D3DXMATRIX*, FLOAT);
    D3DXVECTOR3 in, out;
  };
  const Case cases[] = {
      {D3DXMatrixRotationY, {0, 0, 1}, {1, 0, 0}},   // yaw turns forward to the right
      {D3DXMatrixRotationX, {0, 0, 1}, {0, -1, 0}},  // pitch turns forward downwards
      {D3DXMatrixRotationZ, {1, 0, 0}, {0, 1, 0}},   // roll turns right to up
  };
  for (const Case& c : cases) {
    D3DXMATRIX m;
    D3DXVECTOR3 out;
    c.build(&m, quarter);
    // The float nearest to a quarter turn has a cosine of about -4e-8 instead of 0, so an exact
    // comparison would fail.
    ExpectVectorNear(c.out, *D3DXVec3TransformCoord(&out, &c.in, &m), 1e-6f);
  }
}

TEST(D3DXMatrixRotationYawPitchRoll, IsRollThenPitchThenYaw) {
  struct Angles {
    float yaw, pitch, roll;
  };
  // The cases run from tiny angles to a yaw of about 3398 radians, more than 500 full turns, where
  // a sine or cosine that loses precision for large arguments would show.
  const Angles cases[] = {{0.9f * kDegree, 0.9f * kDegree, 0.9f * kDegree},
                          {0.7f, -0.4f, 1.3f},
                          {2.0f, 1.0f, -0.5f},
                          {194677.734375f * kDegree, 10.0f * kDegree, 3.0f}};
  for (const Angles& a : cases) {
    D3DXMATRIX m;
    EXPECT_EQ(D3DXMatrixRotationYawPitchRoll(&m, a.yaw, a.pitch, a.roll), &m);
    // The leftmost factor acts on a row vector first, so roll about z stands left, pitch about x
    // in the middle and yaw about y right.
    D3DXMATRIX expected =
        Product(Product(ExplicitRz(a.roll), ExplicitRx(a.pitch)), ExplicitRy(a.yaw));
    ExpectMatrixNear(expected, m, 1e-5f);
    // Any other order differs for these angles.
    D3DXMATRIX yawFirst =
        Product(Product(ExplicitRy(a.yaw), ExplicitRx(a.pitch)), ExplicitRz(a.roll));
    float difference = 0;
    // The index splits into row and column: i = 6 is row 1, column 2.
    for (int i = 0; i < 16; ++i) difference += std::fabs(yawFirst(i / 4, i % 4) - m(i / 4, i % 4));
    // The bound is small because of the first case: at 0.9 degrees, or 0.0157 radians, swapping
    // two turns changes an element by only about 0.0157² = 0.00025.
    EXPECT_GT(difference, 1e-4f);
  }
}

TEST(D3DXMatrixRotationYawPitchRoll, SingleAnglesAreTheAxisRotations) {
  D3DXMATRIX m, axis;
  // The arguments come as yaw, pitch, roll, that is y, x, z and not x, y, z; a mix-up would pair
  // an angle with the wrong axis here.
  ExpectMatrixNear(*D3DXMatrixRotationY(&axis, 0.8f),
                   *D3DXMatrixRotationYawPitchRoll(&m, 0.8f, 0, 0));
  ExpectMatrixNear(*D3DXMatrixRotationX(&axis, 0.8f),
                   *D3DXMatrixRotationYawPitchRoll(&m, 0, 0.8f, 0));
  ExpectMatrixNear(*D3DXMatrixRotationZ(&axis, 0.8f),
                   *D3DXMatrixRotationYawPitchRoll(&m, 0, 0, 0.8f));
}

TEST(D3DXMatrixMultiply, MatchesTheTextbookProduct) {
  D3DXMATRIX a = Sample(), b = OtherSample(), out;
  EXPECT_EQ(D3DXMatrixMultiply(&out, &a, &b), &out);
  ExpectMatrixNear(Product(a, b), out, 0.0f);
  // Row 1 of a times column 1 of b gives 20. The product taken the other way round would give 2 *
  // 1 + 1 * 9 = 11.
  EXPECT_EQ(out._11, 1 * 2 + 2 * -1 + 3 * 0 + 4 * 5);
  // A · B applies A first: scale then translate keeps the translation unscaled.
  D3DXMATRIX s, t, st;
  D3DXMatrixScaling(&s, 2, 2, 2);
  D3DXMatrixTranslation(&t, 1, 0, 0);
  D3DXMatrixMultiply(&st, &s, &t);
  D3DXVECTOR3 p(1, 1, 1), q;
  // Each coordinate is doubled and x then gains 1: 1 * 2 + 1 = 3. Translating first would give (1
  // + 1) * 2 = 4.
  ExpectVectorNear(D3DXVECTOR3(3, 2, 2), *D3DXVec3TransformCoord(&q, &p, &st));
}

TEST(D3DXMatrixMultiply, OutMayAliasEitherInput) {
  const D3DXMATRIX a = Sample(), b = OtherSample();
  // The expected products come from untouched inputs, before any call that writes over one of
  // them.
  const D3DXMATRIX ab = Product(a, b), bb = Product(b, b);
  D3DXMATRIX left = a;
  // Writing results straight into out would spoil this: _11 would already be 20 when _12 still
  // needs the old 1. Each position of the alias, and both at once, is tried because each spoils
  // different reads.
  D3DXMatrixMultiply(&left, &left, &b);
  ExpectMatrixNear(ab, left, 0.0f);
  D3DXMATRIX right = b;
  D3DXMatrixMultiply(&right, &a, &right);
  ExpectMatrixNear(ab, right, 0.0f);
  D3DXMATRIX both = b;
  D3DXMatrixMultiply(&both, &both, &both);
  ExpectMatrixNear(bb, both, 0.0f);
}

TEST(D3DXMatrixOperators, ProductCompoundAndComparisons) {
  D3DXMATRIX a = Sample(), b = OtherSample();
  ExpectMatrixNear(Product(a, b), a * b, 0.0f);
  D3DXMATRIX c = a;
  c *= b;
  // Comparison is exact, so the compound form has to give the same floats as the plain product.
  EXPECT_TRUE(c == a * b);
  EXPECT_TRUE(c != a);
  EXPECT_FALSE(c == a);
  ExpectMatrixNear(D3DXMATRIX(2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30, 32), a + a,
                   0.0f);
  ExpectMatrixNear(a * 2.0f, 2.0f * a, 0.0f);
  // Multiplying and dividing by a power of two loses no bits at these sizes, so the original comes
  // back exactly.
  ExpectMatrixNear(a, (a * 4.0f) / 4.0f, 0.0f);
  D3DXMATRIX zero = a - a;
  for (int i = 0; i < 16; ++i) EXPECT_EQ(zero(i / 4, i % 4), 0.0f);
}

TEST(D3DXMatrixOperators, ElementAccessIsRowMajor) {
  D3DXMATRIX m = Sample();
  // The call operator counts from 0 and the member names from 1: m(0, 1) is _12, and the write to
  // m(2, 1) below appears in _32.
  EXPECT_EQ(m(0, 1), 2.0f);
  EXPECT_EQ(m(3, 0), 13.0f);
  EXPECT_EQ(m(1, 3), 8.0f);
  m(2, 1) = 99.0f;
  EXPECT_EQ(m._32, 99.0f);
  // The conversion yields a pointer to the sixteen elements row by row, so index 4 is the first
  // element of the second row; column order would put 2 there instead of 5.
  const FLOAT* flat = m;
  EXPECT_EQ(flat[4], 5.0f);
  EXPECT_EQ(flat[15], 16.0f);
  D3DXMATRIX copy(flat);
  EXPECT_TRUE(copy == m);
  D3DMATRIX plain = m;
  EXPECT_TRUE(D3DXMATRIX(plain) == m);
}

TEST(D3DXMatrixTransformation2D, ScalingAndTranslationOnly) {
  D3DXMATRIX m;
  D3DXVECTOR2 scaling(2.0f, -0.5f), translation(120.0f, 48.5f);
  EXPECT_EQ(D3DXMatrixTransformation2D(&m, nullptr, 0.0f, &scaling, nullptr, 0.0f, &translation),
            &m);
  // The 2D translation goes into the fourth row and z passes unchanged, so the result fits a 4x4
  // transform of row vectors.
  ExpectMatrixNear(D3DXMATRIX(2, 0, 0, 0, 0, -0.5f, 0, 0, 0, 0, 1, 0, 120, 48.5f, 0, 1), m, 0.0f);
}

TEST(D3DXMatrixTransformation2D, AllNullIsIdentity) {
  // Starting from a filled matrix shows that all elements are written, not just the ones a 2D
  // transform changes.
  D3DXMATRIX m = Sample();
  D3DXMatrixTransformation2D(&m, nullptr, 0.0f, nullptr, nullptr, 0.0f, nullptr);
  EXPECT_TRUE(D3DXMatrixIsIdentity(&m));
}

TEST(D3DXMatrixTransformation2D, CentresStayFixed) {
  struct Case {
    D3DXVECTOR2 scalingCentre;
    float scalingRotation;
    D3DXVECTOR2 scaling, rotationCentre;
    float rotation;
    D3DXVECTOR2 in, out;
  };
  const float quarter = D3DX_PI / 2;
  // Each pair of cases takes a fixed point or axis and one point that moves. For example, (11, 21)
  // scaled by (3, 2) about (10, 20) goes to (10 + 1 * 3, 20 + 1 * 2) = (13, 22).
  const Case cases[] = {
      // Scaling about (10, 20): the centre stays, a point 1 to the right moves 3 to the right.
      {{10, 20}, 0, {3, 2}, {0, 0}, 0, {10, 20}, {10, 20}},
      {{10, 20}, 0, {3, 2}, {0, 0}, 0, {11, 21}, {13, 22}},
      // Rotation by a quarter turn about (10, 20): right of the centre becomes below it (y+).
      {{0, 0}, 0, {1, 1}, {10, 20}, quarter, {11, 20}, {10, 21}},
      {{0, 0}, 0, {1, 1}, {10, 20}, quarter, {10, 20}, {10, 20}},
      // Scaling x by 2 along an axis turned a quarter: y is what gets stretched.
      {{0, 0}, quarter, {2, 1}, {0, 0}, 0, {0, 1}, {0, 2}},
      {{0, 0}, quarter, {2, 1}, {0, 0}, 0, {1, 0}, {1, 0}},
  };
  for (const Case& c : cases) {
    D3DXMATRIX m;
    // Both centres are passed as pointers even when they are (0, 0), and a scaling of (1, 1) or a
    // rotation of 0 switches the other half off.
    D3DXMatrixTransformation2D(&m, &c.scalingCentre, c.scalingRotation, &c.scaling,
                               &c.rotationCentre, c.rotation, nullptr);
    D3DXVECTOR2 out;
    D3DXVec2TransformCoord(&out, &c.in, &m);
    EXPECT_NEAR(out.x, c.out.x, 1e-5f);
    EXPECT_NEAR(out.y, c.out.y, 1e-5f);
  }
}

TEST(D3DXMatrixTransformation2D, ScalesBeforeRotatingBeforeTranslating) {
  D3DXMATRIX m;
  D3DXVECTOR2 scaling(2, 1), translation(5, 7), out;
  // Other orders give other points: turning before scaling ends at (5, 8), and translating before
  // turning at (-7, 7).
  D3DXMatrixTransformation2D(&m, nullptr, 0, &scaling, nullptr, D3DX_PI / 2, &translation);
  D3DXVECTOR2 in(1, 0);
  D3DXVec2TransformCoord(&out, &in, &m);
  // (1,0) → scaled (2,0) → turned (0,2) → moved (5,9).
  EXPECT_NEAR(out.x, 5.0f, 1e-5f);
  EXPECT_NEAR(out.y, 9.0f, 1e-5f);
}

// The sprite's everyday call (no centres, no turns) must give, bit for bit, what the full
// chain of scalings, turns and translations gives; zero centres take the full chain.
TEST(D3DXMatrixTransformation2D, ScalingAndTranslationMatchTheFullChainBitForBit) {
  const float inf = std::numeric_limits<float>::infinity();
  const float denormal = std::numeric_limits<float>::denorm_min();
  // Every value serves as scaling and as translation, 169 pairs in all. Signed zeros, denormals,
  // near-overflow sizes and infinities are where a shortcut that skips an addition or
  // multiplication would differ.
  const D3DXVECTOR2 values[] = {
      {1, 1},
      {2, -0.5f},
      {-1, 1},
      {-0.0f, 0.0f},
      {0.0f, -0.0f},
      {denormal, 3e38f},
      {-3e38f, -denormal},
      {0.01f, 100},
      {500.5f, 8},
      {1e30f, -1e-30f},
      {-16, 1e-45f},
      {inf, 1},
      {1, -inf},
  };
  const D3DXVECTOR2 zero(0, 0);
  for (const D3DXVECTOR2& scaling : values) {
    for (const D3DXVECTOR2& translation : values) {
      D3DXMATRIX quick, chain;
      // The rotation is -0.0 here: it equals 0.0 in a comparison and must count as no turn,
      // although its bits differ.
      D3DXMatrixTransformation2D(&quick, nullptr, 0.0f, &scaling, nullptr, -0.0f, &translation);
      D3DXMatrixTransformation2D(&chain, &zero, 0.0f, &scaling, &zero, 0.0f, &translation);
      // Bytes are compared because == hides a difference between +0 and -0 and rejects a NaN, such
      // as infinity times zero gives, even against the same NaN.
      EXPECT_EQ(std::memcmp(&quick, &chain, sizeof quick), 0)
          << "scaling (" << scaling.x << ", " << scaling.y << "), translation (" << translation.x
          << ", " << translation.y << ")";
    }
  }
  // The remaining two cases leave out the scaling or the translation, so the defaults for a null
  // pointer are compared as well.
  D3DXMATRIX quick, chain;
  D3DXMatrixTransformation2D(&quick, nullptr, 0.0f, nullptr, nullptr, 0.0f, &values[1]);
  D3DXMatrixTransformation2D(&chain, &zero, 0.0f, nullptr, &zero, 0.0f, &values[1]);
  EXPECT_EQ(std::memcmp(&quick, &chain, sizeof quick), 0);
  D3DXMatrixTransformation2D(&quick, nullptr, 0.0f, &values[1], nullptr, 0.0f, nullptr);
  D3DXMatrixTransformation2D(&chain, &zero, 0.0f, &values[1], &zero, 0.0f, nullptr);
  EXPECT_EQ(std::memcmp(&quick, &chain, sizeof quick), 0);
  // -0 comes out as +0, as the chain's sums make it.
  const D3DXVECTOR2 negativeZero(-0.0f, -0.0f);
  D3DXMatrixTransformation2D(&quick, nullptr, 0.0f, &negativeZero, nullptr, 0.0f, &negativeZero);
  // The byte comparison would also pass if both ways gave -0, so the signs are checked directly.
  EXPECT_FALSE(std::signbit(quick._11) || std::signbit(quick._22) || std::signbit(quick._41) ||
               std::signbit(quick._42));
}

TEST(D3DXVec3TransformCoord, DividesByW) {
  D3DXMATRIX m(1, 0, 0, 0.5f, 0, 2, 0, 0, 0, 0, 3, 0.25f, 4, 5, 6, 2);
  D3DXVECTOR3 v(2, 3, 4), out;
  // (x, y, z, 1) · m = (6, 11, 18, 1 + 1 + 2) → divided by 4.
  EXPECT_EQ(D3DXVec3TransformCoord(&out, &v, &m), &out);
  ExpectVectorNear(D3DXVECTOR3(1.5f, 2.75f, 4.5f), out);
  // Here out is the input itself: x, y and z must all be read before the first is written. The
  // result has to equal the separate call exactly.
  D3DXVec3TransformCoord(&v, &v, &m);
  ExpectVectorNear(out, v, 0.0f);
}

TEST(D3DXVec3TransformNormal, IgnoresTranslationAndW) {
  D3DXMATRIX m(1, 0, 0, 0.5f, 0, 2, 0, 0, 0, 0, 3, 0.25f, 4, 5, 6, 2);
  D3DXVECTOR3 v(2, 3, 4), out;
  EXPECT_EQ(D3DXVec3TransformNormal(&out, &v, &m), &out);
  // A direction has w = 0, so the fourth row adds nothing and there is no division: (2 * 1, 3 * 2,
  // 4 * 3). The matrix is the one for which a point is moved and divided by 4.
  ExpectVectorNear(D3DXVECTOR3(2, 6, 12), out, 0.0f);
}

TEST(D3DXVec3Transform, KeepsW) {
  D3DXMATRIX m(1, 0, 0, 0.5f, 0, 2, 0, 0, 0, 0, 3, 0.25f, 4, 5, 6, 2);
  D3DXVECTOR3 v(2, 3, 4);
  D3DXVECTOR4 out;
  D3DXVec3Transform(&out, &v, &m);
  // The point is taken with w = 1, and the resulting w of 4 is handed back undivided.
  EXPECT_TRUE(out == D3DXVECTOR4(6, 11, 18, 4));
}

TEST(D3DXVec3Normalize, UnitLengthAndZero) {
  D3DXVECTOR3 v(1, 1, 1), out;
  EXPECT_EQ(D3DXVec3Normalize(&out, &v), &out);
  ExpectVectorNear(D3DXVECTOR3(0.5773503f, 0.5773503f, 0.5773503f), out, 1e-6f);
  D3DXVECTOR3 w(0, -3, 4);
  D3DXVec3Normalize(&w, &w);
  ExpectVectorNear(D3DXVECTOR3(0, -0.6f, 0.8f), w, 1e-6f);
  D3DXVECTOR3 zero(0, 0, 0);
  // A zero vector has no direction; the result is zero again, where a plain division by the length
  // would give NaN.
  D3DXVec3Normalize(&out, &zero);
  ExpectVectorNear(zero, out, 0.0f);
}

TEST(D3DXVec3, CrossDotLengthSubtract) {
  D3DXVECTOR3 x(1, 0, 0), y(0, 1, 0), out;
  EXPECT_EQ(D3DXVec3Cross(&out, &x, &y), &out);
  ExpectVectorNear(D3DXVECTOR3(0, 0, 1), out, 0.0f);
  D3DXVECTOR3 a(1, 2, 3), b(-4, 5, 0.5f);
  D3DXVec3Cross(&out, &a, &b);
  // The components are (-14, -12.5, 13). The result is perpendicular to both inputs, which the dot
  // product with a confirms below: -14 - 25 + 39 = 0.
  ExpectVectorNear(D3DXVECTOR3(2 * 0.5f - 3 * 5, 3 * -4 - 1 * 0.5f, 1 * 5 - 2 * -4), out, 0.0f);
  EXPECT_EQ(D3DXVec3Dot(&a, &b), -4 + 10 + 1.5f);
  EXPECT_NEAR(D3DXVec3Dot(&a, &out), 0.0f, 1e-5f);
  D3DXVECTOR3 c(2, 3, 6);
  // The numbers are chosen to have a whole length: 4 + 9 + 36 = 49, whose root is 7, so no
  // tolerance is needed.
  EXPECT_EQ(D3DXVec3Length(&c), 7.0f);
  EXPECT_EQ(D3DXVec3LengthSq(&c), 49.0f);
  EXPECT_EQ(D3DXVec3Subtract(&out, &a, &b), &out);
  ExpectVectorNear(D3DXVECTOR3(5, -3, 2.5f), out, 0.0f);
  // The new x of -14 would enter the later components if it were stored before they are worked
  // out.
  D3DXVec3Cross(&a, &a, &b);  // aliasing
  D3DXVECTOR3 expected(2 * 0.5f - 3 * 5, 3 * -4 - 1 * 0.5f, 1 * 5 - 2 * -4);
  ExpectVectorNear(expected, a, 0.0f);
}

TEST(D3DXVectorOperators, ArithmeticAndConversions) {
  D3DXVECTOR3 a(1, 2, 3), b(0.5f, -1, 2);
  EXPECT_TRUE(a + b == D3DXVECTOR3(1.5f, 1, 5));
  EXPECT_TRUE(a - b == D3DXVECTOR3(0.5f, 3, 1));
  EXPECT_TRUE(a * 2 == D3DXVECTOR3(2, 4, 6));
  EXPECT_TRUE(2.0f * a == a * 2.0f);
  EXPECT_TRUE(a / 2 == D3DXVECTOR3(0.5f, 1, 1.5f));
  EXPECT_TRUE(-a == D3DXVECTOR3(-1, -2, -3));
  D3DXVECTOR3 c = a;
  c += b;
  // These values are small and exact in binary, so adding b and taking a away again leaves exactly
  // b; other floats could lose bits on the way.
  c -= a;
  EXPECT_TRUE(c == b);
  c *= 4;
  c /= 2;
  EXPECT_TRUE(c == b * 2);
  EXPECT_TRUE(a != b);
  const FLOAT* f = a;
  EXPECT_EQ(f[2], 3.0f);
  D3DVECTOR plain = {7, 8, 9};
  D3DXVECTOR3 fromPlain(plain);
  EXPECT_EQ(fromPlain.y, 8.0f);
  D3DXVECTOR2 p(1, 2), q(3, 5);
  EXPECT_TRUE(p + q == D3DXVECTOR2(4, 7));
  EXPECT_TRUE(q - p == D3DXVECTOR2(2, 3));
  EXPECT_EQ(D3DXVec2Length(&q), std::sqrt(34.0f));
  D3DXVECTOR4 v(1, 2, 3, 4);
  EXPECT_TRUE(v * 2 == D3DXVECTOR4(2, 4, 6, 8));
  // The plain vector supplies x, y and z, and the separate argument becomes w.
  EXPECT_TRUE(D3DXVECTOR4(plain, 1) == D3DXVECTOR4(7, 8, 9, 1));
}

TEST(D3DXMatrixInverse, ProductWithInverseIsIdentity) {
  D3DXMATRIX r, t, s, m, inverse, product, identity;
  D3DXMatrixRotationYawPitchRoll(&r, 0.4f, -0.9f, 1.7f);
  D3DXMatrixTranslation(&t, 3, -2, 7);
  D3DXMatrixScaling(&s, 2, 0.5f, 4);
  // Scaling, turn and move combined give an inverse no simple transpose can match. Only the
  // scaling changes volume, so the determinant is 2 * 0.5 * 4 = 4.
  m = s * r * t;
  float det = 0;
  EXPECT_EQ(D3DXMatrixInverse(&inverse, &det, &m), &inverse);
  EXPECT_NEAR(det, 4.0f, 1e-4f);
  D3DXMatrixMultiply(&product, &m, &inverse);
  // This call also fills identity, which the comparison further down uses again, so it has to stay
  // ahead of it.
  ExpectMatrixNear(*D3DXMatrixIdentity(&identity), product, 1e-5f);
  D3DXMATRIX o = OtherSample(), oInverse;
  // The determinant is optional: null is accepted. The product below puts the inverse on the left,
  // the side not tried above.
  D3DXMatrixInverse(&oInverse, nullptr, &o);
  ExpectMatrixNear(identity, oInverse * o, 1e-5f);
  D3DXMatrixInverse(&o, nullptr, &o);  // aliasing
  ExpectMatrixNear(oInverse, o, 0.0f);
}

TEST(D3DXMatrixInverse, SingularGivesNullAndLeavesOut) {
  D3DXMATRIX singular = Sample(), out = OtherSample();
  // Starting at 1 shows that the determinant is written even when no inverse exists. The caller
  // learns of the failure from the null return, while out keeps its old contents.
  float det = 1;
  EXPECT_EQ(D3DXMatrixInverse(&out, &det, &singular), nullptr);
  EXPECT_EQ(det, 0.0f);
  EXPECT_TRUE(out == OtherSample());
  EXPECT_EQ(D3DXMatrixDeterminant(&singular), 0.0f);
}

TEST(D3DXMatrixTranspose, SwapsRowsAndColumns) {
  D3DXMATRIX m = Sample(), t;
  EXPECT_EQ(D3DXMatrixTranspose(&t, &m), &t);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_EQ(t(r, c), m(c, r));
  // Copying elements in place without a temporary would overwrite one of each mirrored pair before
  // it is read.
  D3DXMatrixTranspose(&m, &m);
  EXPECT_TRUE(m == t);
}

TEST(D3DXMatrixOrthoOffCenterLH, MapsTheBoxOntoClipSpace) {
  D3DXMATRIX m;
  // The arguments run left, right, bottom, top. Bottom is 504 and top 0, so y grows downwards as
  // on the screen and the corner (0, 0) lands at (-1, 1), the upper left.
  D3DXMatrixOrthoOffCenterLH(&m, 0, 1000, 504, 0, 0.5f, 10.0f);
  struct Case {
    D3DXVECTOR3 in, out;
  };
  const Case cases[] = {
      {{0, 0, 0.5f}, {-1, 1, 0}}, {{1000, 504, 10}, {1, -1, 1}}, {{500, 252, 5.25f}, {0, 0, 0.5f}}};
  // Depth is linear here, unlike in the perspective matrix: 5.25 lies midway between 0.5 and 10
  // and comes out as 0.5.
  for (const Case& c : cases) {
    D3DXVECTOR3 out;
    ExpectVectorNear(c.out, *D3DXVec3TransformCoord(&out, &c.in, &m), 1e-5f);
  }
  D3DXMATRIX centred, offCentre;
  // A width of 8 and a height of 6 about the centre are the same box as -4 to 4 and -3 to 3.
  D3DXMatrixOrthoLH(&centred, 8, 6, 1, 3);
  D3DXMatrixOrthoOffCenterLH(&offCentre, -4, 4, -3, 3, 1, 3);
  ExpectMatrixNear(centred, offCentre, 0.0f);
}

TEST(D3DXMatrixBuilders, ScalingTranslationIdentity) {
  D3DXMATRIX m;
  ExpectMatrixNear(D3DXMATRIX(2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 0, 0, 0, 1),
                   *D3DXMatrixScaling(&m, 2, 3, 4), 0.0f);
  ExpectMatrixNear(D3DXMATRIX(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 2, 3, 4, 1),
                   *D3DXMatrixTranslation(&m, 2, 3, 4), 0.0f);
  D3DXMatrixTranslation(&m, 0, 0, 0);
  EXPECT_TRUE(D3DXMatrixIsIdentity(&m));
  // A single changed element, in the translation row, must be enough to deny identity.
  m._43 = 0.5f;
  EXPECT_FALSE(D3DXMatrixIsIdentity(&m));
}

TEST(D3DXColor, PacksAndUnpacksArgb) {
  // The packed bytes run alpha, red, green, blue from the top, so 0x80 is alpha 128 / 255 and 0x40
  // is green 64 / 255.
  D3DXCOLOR c(0x80FF4000u);
  EXPECT_FLOAT_EQ(c.a, 128 / 255.0f);
  EXPECT_FLOAT_EQ(c.r, 1.0f);
  EXPECT_FLOAT_EQ(c.g, 64 / 255.0f);
  EXPECT_FLOAT_EQ(c.b, 0.0f);
  EXPECT_EQ(static_cast<DWORD>(c), 0x80FF4000u);
  // The constructor takes red, green, blue, alpha. Packing clamps 2 to FF and -1 to 00, and 0.5 *
  // 255 = 127.5 rounds up to 80 hexadecimal; without the clamp, values would spill into
  // neighbouring bytes.
  EXPECT_EQ(static_cast<DWORD>(D3DXCOLOR(2.0f, -1.0f, 0.5f, 1.0f)), 0xFFFF0080u);
}

}  // namespace
