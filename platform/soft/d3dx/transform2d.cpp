// The 2D transformation builder that sprites use: scaling about a centre along a turned axis,
// then rotation about another centre, then translation, all in the xy plane (z and w pass
// through unchanged).
#include <d3dx9math.h>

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

}  // namespace

D3DXMATRIX* WINAPI D3DXMatrixTransformation2D(D3DXMATRIX* pOut, CONST D3DXVECTOR2* pScalingCenter,
                                              FLOAT ScalingRotation, CONST D3DXVECTOR2* pScaling,
                                              CONST D3DXVECTOR2* pRotationCenter, FLOAT Rotation,
                                              CONST D3DXVECTOR2* pTranslation) {
  const D3DXMATRIX chain[] = {
      Translation2D(pScalingCenter, -1.0f),
      Rotation2D(-ScalingRotation),
      Scaling2D(pScaling),
      Rotation2D(ScalingRotation),
      Translation2D(pScalingCenter, 1.0f),
      Translation2D(pRotationCenter, -1.0f),
      Rotation2D(Rotation),
      Translation2D(pRotationCenter, 1.0f),
      Translation2D(pTranslation, 1.0f),
  };
  D3DXMATRIX result;
  D3DXMatrixIdentity(&result);
  for (const D3DXMATRIX& step : chain) D3DXMatrixMultiply(&result, &result, &step);
  *pOut = result;
  return pOut;
}
