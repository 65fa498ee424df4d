// The pixel loops of both widths, for the files that build them: the switches a loop is built
// for (fixed, or read from the state), the families of loops for the show's common states, the
// texture samplers, and the loops four pixels a step on every processor (baseline) and eight on
// AVX2 ones (avx2). Lanes outside the mask may hold any value (even NaN); every conversion clamps
// first, and only masked lanes change the targets (a step may read and write back other pixels of
// its tile, never one outside it). Everything here is inline: each file builds what it names.
#pragma once
#include <algorithm>
#include <type_traits>

#include "platform/raster/avx2_kernels.h"
#include "platform/raster/pixel_shading.h"
#include "platform/raster/stage_combiner.h"

namespace raster {

// The switches a pixel loop is built for: all of them fixed (FixedSwitches<features, ...>), or all
// read from the state (AnySwitches). Fixed loops let the compiler leave out what a state does not
// do. (The features a row is shaded with: the state's, less what its triangle makes idle.)
struct AnySwitches {
  static bool On(uint32_t features, uint32_t feature) { return (features & feature) != 0; }
  static int Stages(const PixelState& s) { return s.stageCount; }
  static StageRecipe Recipe(const StageState& st, int) { return st.recipe; }
  static DWORD SourceBlend(const PixelState& s) { return s.srcBlend; }
  static DWORD TargetBlend(const PixelState& s) { return s.dstBlend; }
  static TargetFormat Format(TargetFormat f) { return f; }
};
// A fixed loop is for 5-6-5 targets (the display's), and may also be for stages of known recipes
// (kAny: whichever the state has) and for a known pair of blend factors (kAnyBlend: whichever the
// state has): the show's usual ones, which it then does without looking at the state.
inline constexpr DWORD kAnyBlend = 0;
template <uint32_t kFeatures, StageRecipe kFirst = StageRecipe::kAny, StageRecipe kSecond = StageRecipe::kAny,
          DWORD kSourceBlend = kAnyBlend, DWORD kTargetBlend = kAnyBlend>
struct FixedSwitches {
  static constexpr bool On(uint32_t, uint32_t feature) { return (kFeatures & feature) != 0; }
  static constexpr int Stages(const PixelState&) {
    return kFeatures & kTwoStages ? 2 : (kFeatures & kOneStage ? 1 : 0);
  }
  static StageRecipe Recipe(const StageState& st, int stage) {
    StageRecipe fixed = stage == 0 ? kFirst : kSecond;
    return fixed != StageRecipe::kAny ? fixed : st.recipe;
  }
  static DWORD SourceBlend(const PixelState& s) { return kSourceBlend != kAnyBlend ? kSourceBlend : s.srcBlend; }
  static DWORD TargetBlend(const PixelState& s) { return kTargetBlend != kAnyBlend ? kTargetBlend : s.dstBlend; }
  static constexpr TargetFormat Format(TargetFormat) { return TargetFormat{}; }
  // Whether this loop is built for the state's pixels with these features on this target.
  static bool Fits(const PixelState& s, uint32_t features, TargetFormat target) {
    auto fits = [&s](StageRecipe fixed, int stage) {
      return fixed == StageRecipe::kAny || s.stage[stage].recipe == fixed;
    };
    return features == kFeatures && target.is565 && fits(kFirst, 0) && fits(kSecond, 1) &&
           (kSourceBlend == kAnyBlend || s.srcBlend == kSourceBlend) &&
           (kTargetBlend == kAnyBlend || s.dstBlend == kTargetBlend);
  }
};

// How the pixels of a primitive's spans get their diffuse colour: interpolated, the same for all
// (RowPlanes::constantDiffuse), or interpolated with red, green and blue one plane (a grey light
// on a grey material, as the water's), worked out once for the three.
enum class DiffuseKind { kInterpolated, kConstant, kGrey };
// Whether red, green and blue are the same plane over the spans: equal slopes and row values, so
// that every pixel works out equal channels.
inline bool IsGrey(const RowPlanes& row, const RowSpan* spans, int count) {
  if (row.dx[kRed] != row.dx[kGreen] || row.dx[kRed] != row.dx[kBlue]) return false;
  for (const RowSpan* span = spans; span != spans + count; ++span) {
    const float* at = span->values.at;
    if (at[kRed] != at[kGreen] || at[kRed] != at[kBlue]) return false;
  }
  return true;
}

// The show's most common states (by the pixels they cover) have loops of their own, in families
// built apart; a state of the same features with other recipes or blend factors takes a later
// loop of its family, and one that none fits the general loop.
template <class... Loops>
struct LoopList {};
// Textured scenery, fogged or not, and scenery of two textures:
using SceneryLoops =
    LoopList<FixedSwitches<kDepthTest | kDepthWrite | kOneStage | kTableFog, StageRecipe::kTextureTimesPrevious>,
             FixedSwitches<kDepthTest | kDepthWrite | kOneStage, StageRecipe::kTextureTimesPrevious>,
             FixedSwitches<kDepthTest | kDepthWrite | kTwoStages, StageRecipe::kTextureTimesPrevious,
                           StageRecipe::kTexturePlusPrevious>>;
// Additive layers, layers that multiply the target by themselves twice over (DESTCOLOR,
// SRCCOLOR), other blends, keyed additive sprites, fogged additive layers, alpha blending
// and fogged alpha blending; and layers of one colour (flashes and fades, shaded without their
// stage: see ShadeAsOneColor), added, otherwise blended or opaque:
using LayerLoops =
    LoopList<FixedSwitches<kOneStage | kBlend, StageRecipe::kTextureTimesPrevious, StageRecipe::kAny, D3DBLEND_ONE, D3DBLEND_ONE>,
             FixedSwitches<kOneStage | kBlend, StageRecipe::kTextureTimesPrevious, StageRecipe::kAny,
                           D3DBLEND_DESTCOLOR, D3DBLEND_SRCCOLOR>,
             FixedSwitches<kOneStage | kBlend>,
             FixedSwitches<kOneStage | kBlend | kColorKey, StageRecipe::kTextureTimesPrevious, StageRecipe::kAny, D3DBLEND_ONE, D3DBLEND_ONE>,
             FixedSwitches<kOneStage | kBlend | kTableFog, StageRecipe::kTextureTimesPrevious, StageRecipe::kAny, D3DBLEND_ONE, D3DBLEND_ONE>,
             FixedSwitches<kOneStage | kBlend | kAlphaMatters>,
             FixedSwitches<kOneStage | kBlend | kTableFog | kAlphaMatters>,
             FixedSwitches<kBlend, StageRecipe::kAny, StageRecipe::kAny, D3DBLEND_ONE, D3DBLEND_ONE>,
             FixedSwitches<kBlend>, FixedSwitches<0>>;
// Textures drawn as they stand, and pictures:
using PictureLoops =
    LoopList<FixedSwitches<kOneStage, StageRecipe::kTextureAlone>, FixedSwitches<kOneStage>>;

// What a stage's texture sampling reads, worked out once for a primitive's spans, for F / I
// lanes: its stage and filter, and the addressing of the fast path for the bilinear filter of a
// wrapped power-of-two texture.
template <class F, class I>
struct StageSampler {
  const StageState* stage = nullptr;
  bool bilinear = false, keyed = false, wrappedBilinear = false;
  WrappedTexture<F, I> wrapped;
};
template <class F, class I>
[[gnu::always_inline]] inline StageSampler<F, I> SamplerOf(const StageState& st, bool bilinear) {
  StageSampler<F, I> s;
  s.stage = &st;
  s.bilinear = bilinear;
  if (!st.texture) return s;
  s.keyed = st.texture->keyed;
  s.wrappedBilinear = bilinear && st.wrap && st.texture->powerOfTwo;
  if (s.wrappedBilinear) s.wrapped = WrappedTextureOf<F, I>(*st.texture);
  return s;
}
// Whether the positions are close enough to the texture for the fast path of a wrapped texture
// (the lanes' masks; a build's All turns them into the answer).
template <class F>
[[gnu::always_inline]] inline auto NearTheTexture(F u, F v) {
  F limit = F{} + kWrappedPositionLimit;
  return (u < limit) & (u > -limit) & (v < limit) & (v > -limit);
}

// The texture of one stage at four pixels' (u, v), by the stage's filter and addressing, without
// the fast path.
[[gnu::always_inline]] inline Color4 SampleAny4(const StageState& st, bool bilinear, F4 u, F4 v) {
  if (!bilinear) return SamplePoint4(*st.texture, u, v, st.wrap);
  return SampleBilinear4(*st.texture, u, v, st.wrap);
}

namespace baseline {
constexpr int kLanes = 4;
using F = F4;
using I = I4;
using Color = Color4;
using Thresholds = Thresholds4;
constexpr F kOffsets = kLaneOffsets;
[[gnu::always_inline]] inline I Pack(const Color& c, TargetFormat format, const Thresholds& t) {
  return Pack16(c, format, t);
}
[[gnu::always_inline]] inline Color Expand(I pixels, TargetFormat format) { return Expand16(pixels, format); }
[[gnu::always_inline]] inline const Color& Widen(const Color& c) { return c; }
[[gnu::always_inline]] inline const Thresholds& Widen(const Thresholds& t) { return t; }
using Sampler = StageSampler<F, I>;
[[gnu::always_inline]] inline Color Sample(const Sampler& s, F u, F v) {
#if defined(__SSE2__)
  if (s.wrappedBilinear && All(NearTheTexture(u, v))) return SampleBilinearWrapped4(s.wrapped, u, v);
#endif
  return SampleAny4(*s.stage, s.bilinear, u, v);
}
using PairStep = void;  // two pixels of each row: not worth a step of their own
using QuarterStep = void;
// Four pixels are read and written by their mask alone.
[[gnu::always_inline]] inline I LoadOwnedWords(const uint16_t* p, I mask) { return LoadWords(p, mask); }
[[gnu::always_inline]] inline void StoreOwnedWords(uint16_t* p, I v, I mask) { StoreWords(p, v, mask); }
#include "platform/raster/pixel_loops.inc"
}  // namespace baseline

#if defined(QUILLON_RASTER_AVX2)
// The same loops built for AVX2 processors, eight pixels a step. Contraction into fused
// multiply-adds is off for these files, so they give the baseline's pixels.
#pragma GCC push_options
#pragma GCC target("arch=x86-64-v3")
namespace avx2 {
constexpr int kLanes = 8;
using F = F8;
using I = I8;
using Color = Color8;
using Thresholds = Thresholds8;
constexpr F kOffsets = kLaneOffsets8;
[[gnu::always_inline]] inline I Pack(const Color& c, TargetFormat format, const Thresholds& t) {
  return Pack16Avx2(c, format, t);
}
[[gnu::always_inline]] inline Color Expand(I pixels, TargetFormat format) { return Expand16Avx2(pixels, format); }
[[gnu::always_inline]] inline Color Widen(const Color4& c) { return WidenTo8(c); }
[[gnu::always_inline]] inline Thresholds Widen(const Thresholds4& t) { return WidenTo8(t); }
using Sampler = StageSampler<F, I>;
[[gnu::always_inline]] inline Color Sample(const Sampler& s, F u, F v) {
  if (s.wrappedBilinear && All(NearTheTexture(u, v))) return SampleBilinearWrapped8(s.wrapped, u, v);
  return Join(SampleAny4(*s.stage, s.bilinear, LowHalf(u), LowHalf(v)),
              SampleAny4(*s.stage, s.bilinear, HighHalf(u), HighHalf(v)));
}
// A step over the last few pixels of two rows (spans) of a primitive: lanes 0 .. 3 from pixel
// firstX of the first, lanes 4 .. 7 from secondX of the second. Each lane's values are worked out
// as a step of its own row works them out, so its pixel comes out the same.
struct PairStep {
  F fx;
  const RowValues *first, *second;
  uint16_t *color[2], *depth[2] = {};
  bool owned;  // both halves' pixels belong to this thread (see RowPlanes::ownedX1)
  PairStep(const RowPlanes& row, const RowSpan& a, int firstX, const RowSpan& b, int secondX, const RenderTargets& t,
           bool depthTest)
      : fx(Halves(static_cast<float>(firstX) - row.originX, static_cast<float>(secondX) - row.originX) +
           F{0.0f, 1.0f, 2.0f, 3.0f, 0.0f, 1.0f, 2.0f, 3.0f}),
        first(&a.values),
        second(&b.values),
        color{ColorAt(t, firstX, a.y), ColorAt(t, secondX, b.y)},
        owned(std::max(firstX, secondX) + 4 <= row.ownedX1) {
    if (depthTest) depth[0] = DepthAt(t, firstX, a.y), depth[1] = DepthAt(t, secondX, b.y);
  }
  static F Halves(float a, float b) { return raster::Halves(a, b); }
  static Thresholds JoinThresholds(const Thresholds4& a, const Thresholds4& b) { return Join(a, b); }
  static I Mask(int firstCount, int secondCount) { return FirstLanesOfHalves(firstCount, secondCount); }
  [[gnu::always_inline]] F Value(int attribute) const { return Halves(first->at[attribute], second->at[attribute]); }
  [[gnu::always_inline]] I LoadColor(I mask) const { return Load(color, mask); }
  [[gnu::always_inline]] I LoadDepth(I mask) const { return Load(depth, mask); }
  [[gnu::always_inline]] void StoreColor(I v, I mask) const { Store(color, v, mask); }
  [[gnu::always_inline]] void StoreDepth(I v, I mask) const { Store(depth, v, mask); }
  [[gnu::always_inline]] I Load(uint16_t* const p[2], I mask) const {
    return owned ? LoadOwnedWords(p[0], p[1], mask) : LoadWords(p[0], p[1], mask);
  }
  [[gnu::always_inline]] void Store(uint16_t* const p[2], I v, I mask) const {
    owned ? StoreOwnedWords(p[0], p[1], v, mask) : StoreWords(p[0], p[1], v, mask);
  }
};
// A step over the last one or two pixels of four rows (spans) of a primitive: lanes 2i and 2i + 1
// from pixel x[i] of the i-th to its end. As in a PairStep, each lane's values are worked out as a
// step of its own row works them out.
struct QuarterStep {
  F fx;
  const RowValues* values[4];
  uint16_t *color[4], *depth[4] = {};
  int count[4];  // 1 or 2
  QuarterStep(const RowPlanes& row, const RowSpan* const spans[4], const int x[4], const RenderTargets& t,
              bool depthTest) {
    float at[4];
    for (int i = 0; i < 4; ++i) {
      values[i] = &spans[i]->values;
      color[i] = ColorAt(t, x[i], spans[i]->y);
      if (depthTest) depth[i] = DepthAt(t, x[i], spans[i]->y);
      count[i] = spans[i]->x1 - x[i];
      at[i] = static_cast<float>(x[i]) - row.originX;
    }
    fx = Quarters(at[0], at[1], at[2], at[3]) + F{0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 1.0f};
  }
  static F Quarters(float a, float b, float c, float d) { return raster::Quarters(a, b, c, d); }
  static Thresholds JoinThresholds(const Thresholds4& a, const Thresholds4& b, const Thresholds4& c,
                                   const Thresholds4& d) {
    return JoinQuarters(a, b, c, d);
  }
  I Mask() const { return FirstLanesOfQuarters(count); }
  [[gnu::always_inline]] F Value(int attribute) const {
    return Quarters(values[0]->at[attribute], values[1]->at[attribute], values[2]->at[attribute],
                    values[3]->at[attribute]);
  }
  [[gnu::always_inline]] I LoadColor(I mask) const { return LoadWords(color, count, mask); }
  [[gnu::always_inline]] I LoadDepth(I mask) const { return LoadWords(depth, count, mask); }
  [[gnu::always_inline]] void StoreColor(I v, I mask) const { StoreWords(color, count, v, mask); }
  [[gnu::always_inline]] void StoreDepth(I v, I mask) const { StoreWords(depth, count, v, mask); }
};
#include "platform/raster/pixel_loops.inc"
}  // namespace avx2
#pragma GCC pop_options
#endif

}  // namespace raster
