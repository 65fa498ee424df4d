// The texture-stage combiner: each enabled stage combines its two arguments (texture, diffuse,
// current, specular) with its colour and alpha operations; the result of the last stage is the
// pixel's colour before specular, fog and blending. Texture alpha is always 1 (16-bit textures).
#pragma once
#include "platform/raster/blending.h"
#include "platform/raster/pixel_state.h"

namespace raster {

inline I4 CombineChannel(DWORD op, I4 a1, I4 a2) {
  switch (op) {
    case D3DTOP_SELECTARG1: return a1;
    case D3DTOP_SELECTARG2: return a2;
    case D3DTOP_MODULATE: return Scale255(a1, a2);
    case D3DTOP_MODULATE2X: return Saturate(2 * Scale255(a1, a2));
    case D3DTOP_MODULATE4X: return Saturate(4 * Scale255(a1, a2));
    case D3DTOP_ADD: return Saturate(a1 + a2);
    default: return a1;
  }
}

inline const Rgba4& StageArgument(DWORD arg, const Rgba4& texture, const Rgba4& diffuse, const Rgba4& current,
                                  const Rgba4& specular, const Rgba4& white) {
  switch (arg & 0xF) {
    case D3DTA_TEXTURE: return texture;
    case D3DTA_DIFFUSE: return diffuse;
    case D3DTA_SPECULAR: return specular;
    case D3DTA_TFACTOR: return white;
    default: return current;
  }
}

// One stage: current is the previous stage's result (the diffuse colour for stage 0).
inline Rgba4 CombineStage(const StageState& s, const Rgba4& texture, const Rgba4& diffuse, const Rgba4& current,
                          const Rgba4& specular) {
  const Rgba4 white{Splat(255), Splat(255), Splat(255), Splat(255)};
  const Rgba4& c1 = StageArgument(s.colorArg1, texture, diffuse, current, specular, white);
  const Rgba4& c2 = StageArgument(s.colorArg2, texture, diffuse, current, specular, white);
  Rgba4 out{CombineChannel(s.colorOp, c1.r, c2.r), CombineChannel(s.colorOp, c1.g, c2.g),
            CombineChannel(s.colorOp, c1.b, c2.b), current.a};
  if (s.alphaOp != D3DTOP_DISABLE) {
    I4 a1 = StageArgument(s.alphaArg1, texture, diffuse, current, specular, white).a;
    I4 a2 = StageArgument(s.alphaArg2, texture, diffuse, current, specular, white).a;
    out.a = CombineChannel(s.alphaOp, a1, a2);
  }
  return out;
}

}  // namespace raster
