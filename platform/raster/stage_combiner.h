// The texture-stage combiner: each enabled stage combines its two arguments (texture, diffuse,
// current, specular) with its colour and alpha operations; the result of the last stage is the
// pixel's colour before specular, fog and blending. Texture alpha is always 1 (16-bit textures).
#pragma once
#include "platform/raster/channel_arithmetic.h"
#include "platform/raster/pixel_state.h"

namespace raster {

template <class C>
[[gnu::always_inline]] inline C Combine(DWORD op, const C& a1, const C& a2) {
  if (op == D3DTOP_MODULATE) return Scale255(a1, a2);  // the show's usual operation
  switch (op) {
    case D3DTOP_SELECTARG1: return a1;
    case D3DTOP_SELECTARG2: return a2;
    case D3DTOP_MODULATE: return Scale255(a1, a2);
    case D3DTOP_MODULATE2X: {
      C m = Scale255(a1, a2);
      return AddSaturated(m, m);
    }
    case D3DTOP_MODULATE4X: {
      C m = Scale255(a1, a2);
      m = AddSaturated(m, m);
      return AddSaturated(m, m);
    }
    case D3DTOP_ADD: return AddSaturated(a1, a2);
    default: return a1;
  }
}

template <class C>
struct StageInputs {
  C texture, diffuse, current, specular;
};

// Tested in the order of how often the show's stages name them.
template <class C>
[[gnu::always_inline]] inline C StageArgument(DWORD arg, const StageInputs<C>& in) {
  arg &= 0xF;
  if (arg == D3DTA_TEXTURE) return in.texture;
  if (arg == D3DTA_DIFFUSE) return in.diffuse;
  if (arg == D3DTA_CURRENT) return in.current;
  if (arg == D3DTA_SPECULAR) return in.specular;
  if (arg == D3DTA_TFACTOR) return C::Splat(255);
  return in.current;
}

// One stage, whose recipe is s.recipe (given apart, so that a loop built for one knows it): in.current
// is the previous stage's result (the diffuse colour for stage 0). Without withAlpha the result's
// alpha is left undefined (0..255).
template <class C>
[[gnu::always_inline]] inline C CombineStage(const StageState& s, StageRecipe recipe, const StageInputs<C>& in,
                                             bool withAlpha) {
  if (!withAlpha && recipe == StageRecipe::kTextureTimesPrevious) return Scale255(in.texture, in.current);
  if (!withAlpha && recipe == StageRecipe::kTexturePlusPrevious) return AddSaturated(in.texture, in.current);
  if (!withAlpha && recipe == StageRecipe::kTextureAlone) return in.texture;
  C color = Combine(s.colorOp, StageArgument(s.colorArg1, in), StageArgument(s.colorArg2, in));
  if (!withAlpha) return color;
  if (s.alphaOp == D3DTOP_DISABLE) return WithAlphaOf(color, in.current);
  if (s.alphaOp == s.colorOp && s.alphaArg1 == s.colorArg1 && s.alphaArg2 == s.colorArg2) return color;
  return WithAlphaOf(color, Combine(s.alphaOp, StageArgument(s.alphaArg1, in), StageArgument(s.alphaArg2, in)));
}

}  // namespace raster
