// Row-vector D3DMATRIX helpers, the one set of the show and its rasterizer: identity, the standard
// rotations about x, y and z, a scale, and the product (a point p becomes p * a * b). Single
// precision, each product term added in a fixed order.
#pragma once
#include <cmath>

#include "platform/types/d3d_types.h"

inline D3DMATRIX IdentityMatrix() {
  D3DMATRIX m;
  m._11 = m._22 = m._33 = m._44 = 1.0f;
  return m;
}

// _22 = cos, _23 = sin, _32 = −sin, _33 = cos.
inline D3DMATRIX RotationX(float a) {
  D3DMATRIX m = IdentityMatrix();
  m._22 = std::cos(a);
  m._23 = std::sin(a);
  m._32 = -std::sin(a);
  m._33 = std::cos(a);
  return m;
}

// _11 = cos, _13 = −sin, _31 = sin, _33 = cos.
inline D3DMATRIX RotationY(float a) {
  D3DMATRIX m = IdentityMatrix();
  m._11 = std::cos(a);
  m._13 = -std::sin(a);
  m._31 = std::sin(a);
  m._33 = std::cos(a);
  return m;
}

// _11 = cos, _12 = sin, _21 = −sin, _22 = cos.
inline D3DMATRIX RotationZ(float a) {
  D3DMATRIX m = IdentityMatrix();
  m._11 = std::cos(a);
  m._12 = std::sin(a);
  m._21 = -std::sin(a);
  m._22 = std::cos(a);
  return m;
}

inline D3DMATRIX Scaling(float x, float y, float z) {
  D3DMATRIX m = IdentityMatrix();
  m._11 = x;
  m._22 = y;
  m._33 = z;
  return m;
}

// a * b: apply a first, then b.
inline D3DMATRIX Multiply(const D3DMATRIX& a, const D3DMATRIX& b) {
  D3DMATRIX m;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      m.at(r, c) =
          a.at(r, 0) * b.at(0, c) + a.at(r, 1) * b.at(1, c) + a.at(r, 2) * b.at(2, c) + a.at(r, 3) * b.at(3, c);
  return m;
}
