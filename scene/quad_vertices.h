// The director's four-vertex quads, rewritten by the parts and drawn as 4-vertex triangle strips
// (vertices 0-3: usually right-top, right-bottom, left-top, left-bottom). The timed overlay
// objects copy a PartQuad when they are made, so its contents at that moment fix their shape.
#pragma once
#include <array>
#include <cstdint>

#include "platform/types/d3d_types.h"

using PartQuad = std::array<D3DLVERTEX, 4>;   // pre-lit, D3DFVF_LVERTEX; 128 bytes
using ShadedQuad = std::array<D3DVERTEX, 4>;  // lit through the current material, D3DFVF_VERTEX
using MaskQuad = std::array<MeshVertex, 4>;   // mask pictures, FVF 0x2C2, drawn unlit
static_assert(sizeof(PartQuad) == 128);

// The colour word of grey level g (0..255): g in red, green and blue, alpha 0.
constexpr D3DCOLOR GreyWord(uint32_t g) { return g * 0x010101u; }

// Every vertex's diffuse colour becomes grey level g.
inline void SetGrey(PartQuad& quad, uint32_t g) {
  for (D3DLVERTEX& v : quad) v.color = GreyWord(g);
}
