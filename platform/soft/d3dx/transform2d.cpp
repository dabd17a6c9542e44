// SPDX-License-Identifier: MIT
// The 2D transformation builder that sprites use: scaling about a centre along a turned axis,
// then rotation about another centre, then translation, all in the xy plane (z and w pass
// through unchanged).
#include <d3dx9math.h>

#include <cmath>

namespace {

D3DXMATRIX Translation2D(const D3DXVECTOR2* offset, FLOAT sign) {
  D3DXMATRIX m;
  if (offset)
    D3DXMatrixTranslation(&m, sign * offset->x, sign * offset->y, 0.0f);
  else
    D3DXMatrixIdentity(&m);
  return m;
}

D3DXMATRIX Rotation2D(FLOAT angle) {
  D3DXMATRIX m;
  D3DXMatrixRotationZ(&m, angle);
  return m;
}

D3DXMATRIX Scaling2D(const D3DXVECTOR2* scaling) {
  D3DXMATRIX m;
  if (scaling)
    D3DXMatrixScaling(&m, scaling->x, scaling->y, 1.0f);
  else
    D3DXMatrixIdentity(&m);
  return m;
}

// Kept out of line: inlined, its nine matrices would burden the common call's frame.
[[gnu::noinline]] D3DXMATRIX Chain(const D3DXVECTOR2* scalingCentre, FLOAT scalingRotation,
                                   const D3DXVECTOR2* scaling, const D3DXVECTOR2* rotationCentre,
                                   FLOAT rotation, const D3DXVECTOR2* translation) {
  const D3DXMATRIX chain[] = {
      Translation2D(scalingCentre, -1.0f),
      Rotation2D(-scalingRotation),
      Scaling2D(scaling),
      Rotation2D(scalingRotation),
      Translation2D(scalingCentre, 1.0f),
      Translation2D(rotationCentre, -1.0f),
      Rotation2D(rotation),
      Translation2D(rotationCentre, 1.0f),
      Translation2D(translation, 1.0f),
  };
  D3DXMATRIX result;
  D3DXMatrixIdentity(&result);
  for (const D3DXMATRIX& step : chain) D3DXMatrixMultiply(&result, &result, &step);
  return result;
}

bool IsFinite(const D3DXVECTOR2* v) {
  return v == nullptr || (std::isfinite(v->x) && std::isfinite(v->y));
}

// Every sprite draw asks for scaling and translation alone, once per request. Then every other
// factor of the chain is an identity or a turn by ±0 (cosine 1, sine ±0), and with finite
// values each of the chain's sums only adds zeros to one exact product: the result is the
// scaling on the diagonal and the translation in the last row, every other entry +0. (With an
// infinity a zero factor would make NaNs, so those go through the chain.)
bool IsScalingAndTranslation(const D3DXVECTOR2* scalingCentre, FLOAT scalingRotation,
                             const D3DXVECTOR2* scaling, const D3DXVECTOR2* rotationCentre,
                             FLOAT rotation, const D3DXVECTOR2* translation) {
  return scalingCentre == nullptr && rotationCentre == nullptr && scalingRotation == 0.0f &&
         rotation == 0.0f && IsFinite(scaling) && IsFinite(translation);
}

// Adding to +0 is what the chain's sums do to each entry: a -0 comes out as +0.
FLOAT Summed(FLOAT v) {
  return 0.0f + v;
}

// Written straight into the result: a local copied over would be read back as whole rows
// right after its single stores, which the processor cannot forward quickly.
void StoreScalingAndTranslation(D3DMATRIX& out, const D3DXVECTOR2* scaling,
                                const D3DXVECTOR2* translation) {
  const FLOAT sx = scaling != nullptr ? Summed(scaling->x) : 1.0f;
  const FLOAT sy = scaling != nullptr ? Summed(scaling->y) : 1.0f;
  const FLOAT tx = translation != nullptr ? Summed(translation->x) : 0.0f;
  const FLOAT ty = translation != nullptr ? Summed(translation->y) : 0.0f;
  out = D3DMATRIX{};
  out._11 = sx;
  out._22 = sy;
  out._33 = out._44 = 1.0f;
  out._41 = tx;
  out._42 = ty;
}

}  // namespace

D3DXMATRIX* WINAPI D3DXMatrixTransformation2D(D3DXMATRIX* pOut, CONST D3DXVECTOR2* pScalingCenter,
                                              FLOAT ScalingRotation, CONST D3DXVECTOR2* pScaling,
                                              CONST D3DXVECTOR2* pRotationCenter, FLOAT Rotation,
                                              CONST D3DXVECTOR2* pTranslation) {
  if (IsScalingAndTranslation(pScalingCenter, ScalingRotation, pScaling, pRotationCenter, Rotation,
                              pTranslation))
    StoreScalingAndTranslation(*pOut, pScaling, pTranslation);
  else
    *pOut =
        Chain(pScalingCenter, ScalingRotation, pScaling, pRotationCenter, Rotation, pTranslation);
  return pOut;
}
