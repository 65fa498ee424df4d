// The two vector operations of the camera and the parts, and the D3DVERTEX record built from a
// position, a normal and a texture-coordinate pair. All single precision.
#pragma once
#include "platform/types/d3d_types.h"

inline float SquaredLength(const D3DVECTOR& v) { return v.x * v.x + v.y * v.y + v.z * v.z; }
inline float DotProduct(const D3DVECTOR& a, const D3DVECTOR& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

inline D3DVERTEX MakeVertex(const D3DVECTOR& position, const D3DVECTOR& normal, float tu, float tv) {
  return D3DVERTEX{position.x, position.y, position.z, normal.x, normal.y, normal.z, tu, tv};
}
