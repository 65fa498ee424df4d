// Four-lane values for the pixel stage: four neighbouring pixels of a row are shaded together.
// Written with the compiler's vector extensions, so the arithmetic reads as scalar code and
// compiles to SSE2 on x86-64 (and to plain code elsewhere). Lane i is pixel x + i.
// Colours of four pixels travel as Color4: 16 channel values, pixel by pixel in the byte order
// of a packed 0xAARRGGBB texel (blue, green, red, alpha), so 8-bit arithmetic runs 8 at a time.
#pragma once
#include <cstdint>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace raster {

using F4 = float __attribute__((vector_size(16)));
using I4 = int32_t __attribute__((vector_size(16)));
using U16x8 = uint16_t __attribute__((vector_size(16)));
using U8x16 = uint8_t __attribute__((vector_size(16)));
using I16x8 = int16_t __attribute__((vector_size(16)));

inline F4 Splat(float v) { return F4{v, v, v, v}; }
inline I4 Splat(int v) { return I4{v, v, v, v}; }
inline constexpr F4 kLaneOffsets{0.0f, 1.0f, 2.0f, 3.0f};
// v in every lane of a vector of type V (for code written for four and eight lanes alike).
template <class V, class T>
[[gnu::always_inline]] inline V Splat(T v) {
  return V{} + v;
}

#if defined(__SSE2__)
// a < b ? a : b and a > b ? a : b, NaN lanes giving b, in one instruction each.
inline F4 Min(F4 a, F4 b) { return _mm_min_ps(a, b); }
inline F4 Max(F4 a, F4 b) { return _mm_max_ps(a, b); }
// For 16-bit lanes below 32768.
inline U16x8 Min(U16x8 a, U16x8 b) {
  return reinterpret_cast<U16x8>(_mm_min_epi16(reinterpret_cast<__m128i>(a), reinterpret_cast<__m128i>(b)));
}
inline int LaneBits(I4 mask) { return _mm_movemask_ps(reinterpret_cast<__m128>(mask)); }
#else
inline F4 Min(F4 a, F4 b) { return a < b ? a : b; }
inline F4 Max(F4 a, F4 b) { return a > b ? a : b; }
inline U16x8 Min(U16x8 a, U16x8 b) { return a < b ? a : b; }
inline int LaneBits(I4 mask) { return (mask[0] & 1) | (mask[1] & 2) | (mask[2] & 4) | (mask[3] & 8); }
#endif
inline I4 Min(I4 a, I4 b) { return a < b ? a : b; }

// Truncation toward zero; callers keep values within the int range.
inline I4 Truncate(F4 v) { return __builtin_convertvector(v, I4); }
inline F4 ToFloat(I4 v) { return __builtin_convertvector(v, F4); }
// floor(v) for |v| < 2^30.
inline I4 Floor(F4 v) {
  I4 i = Truncate(v);
  return i + (v < ToFloat(i));  // comparison lanes are -1 where true
}

// For masks whose lanes are 0 or -1.
inline bool Any(I4 mask) { return LaneBits(mask) != 0; }
inline bool All(I4 mask) { return LaneBits(mask) == 15; }

// The four 16-bit values (target or z-buffer pixels) at p whose mask lanes are set (0 elsewhere),
// and the reverse.
[[gnu::always_inline]] inline I4 LoadWords(const uint16_t* p, I4 mask) {
#if defined(__SSE2__)
  if (All(mask)) {
    __m128i words = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
    return reinterpret_cast<I4>(_mm_unpacklo_epi16(words, _mm_setzero_si128()));
  }
#else
  if (All(mask)) return I4{p[0], p[1], p[2], p[3]};
#endif
  I4 v = Splat(0);
  for (int l = 0; l < 4; ++l)
    if (mask[l]) v[l] = p[l];
  return v;
}
[[gnu::always_inline]] inline void StoreWords(uint16_t* p, I4 v, I4 mask) {
  if (All(mask)) {
#if defined(__SSE2__)
    // 0..65535 through the signed pack: shifted down by 32768 and back.
    __m128i bias = _mm_set1_epi32(32768);
    __m128i packed = _mm_packs_epi32(_mm_sub_epi32(reinterpret_cast<__m128i>(v), bias), bias);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(p), _mm_xor_si128(packed, _mm_set1_epi16(-32768)));
#else
    for (int l = 0; l < 4; ++l) p[l] = static_cast<uint16_t>(v[l]);
#endif
    return;
  }
  for (int l = 0; l < 4; ++l)
    if (mask[l]) p[l] = static_cast<uint16_t>(v[l]);
}

// Pixels' colours as two vectors of 16-bit words, b, g, r, a (0..255) a pixel: for four pixels
// (W = U16x8) lo holds pixels 0 and 1, hi pixels 2 and 3.
template <class W>
struct Colors {
  W lo, hi;
  [[gnu::always_inline]] static Colors Splat(int v) {
    return {W{} + static_cast<uint16_t>(v), W{} + static_cast<uint16_t>(v)};
  }
};
using Color4 = Colors<U16x8>;

// Four packed 0xAARRGGBB values to channels, and back (channels must be 0..255).
inline I4 ToPacked(const Color4& c) {
  U8x16 lo = reinterpret_cast<U8x16>(c.lo), hi = reinterpret_cast<U8x16>(c.hi);
  return reinterpret_cast<I4>(
      __builtin_shufflevector(lo, hi, 0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30));
}
#if defined(__SSE2__)
// The compiler does not find the unpack and word-shuffle instructions for these by itself.
inline Color4 FromPacked(I4 argb) {
  __m128i v = reinterpret_cast<__m128i>(argb), zero = _mm_setzero_si128();
  return {reinterpret_cast<U16x8>(_mm_unpacklo_epi8(v, zero)), reinterpret_cast<U16x8>(_mm_unpackhi_epi8(v, zero))};
}
// A per-pixel value (lanes of an I4, 0..32767) repeated over that pixel's four channels.
inline Color4 PerPixel(I4 v) {
  __m128i words = _mm_packs_epi32(reinterpret_cast<__m128i>(v), reinterpret_cast<__m128i>(v));
  __m128i pairs = _mm_unpacklo_epi16(words, words);
  return {reinterpret_cast<U16x8>(_mm_unpacklo_epi32(pairs, pairs)),
          reinterpret_cast<U16x8>(_mm_unpackhi_epi32(pairs, pairs))};
}
inline U16x8 AlphaOf(U16x8 h) {
  __m128i v = reinterpret_cast<__m128i>(h);
  return reinterpret_cast<U16x8>(_mm_shufflehi_epi16(_mm_shufflelo_epi16(v, 0xFF), 0xFF));
}
#else
inline Color4 FromPacked(I4 argb) {
  U8x16 bytes = reinterpret_cast<U8x16>(argb);
  U8x16 zero{};
  U8x16 lo = __builtin_shufflevector(bytes, zero, 0, 16, 1, 16, 2, 16, 3, 16, 4, 16, 5, 16, 6, 16, 7, 16);
  U8x16 hi = __builtin_shufflevector(bytes, zero, 8, 16, 9, 16, 10, 16, 11, 16, 12, 16, 13, 16, 14, 16, 15, 16);
  return {reinterpret_cast<U16x8>(lo), reinterpret_cast<U16x8>(hi)};
}
inline Color4 PerPixel(I4 v) {
  U16x8 h = reinterpret_cast<U16x8>(v);
  return {__builtin_shufflevector(h, h, 0, 0, 0, 0, 2, 2, 2, 2), __builtin_shufflevector(h, h, 4, 4, 4, 4, 6, 6, 6, 6)};
}
inline U16x8 AlphaOf(U16x8 h) { return __builtin_shufflevector(h, h, 3, 3, 3, 3, 7, 7, 7, 7); }
#endif
// The alpha words of a colour vector set, the others clear.
inline U16x8 AlphaWords(U16x8) { return U16x8{0, 0, 0, 0xFFFF, 0, 0, 0, 0xFFFF}; }
// Whether the colour channels of the four pixels are all 0 (alpha may be anything).
inline bool IsBlack(const Color4& c) {
  U16x8 channels = (c.lo | c.hi) & ~AlphaWords(U16x8{});
#if defined(__SSE2__)
  __m128i bits = reinterpret_cast<__m128i>(channels);
  return _mm_movemask_epi8(_mm_cmpeq_epi8(bits, _mm_setzero_si128())) == 0xFFFF;
#else
  for (int i = 0; i < 8; ++i)
    if (channels[i]) return false;
  return true;
#endif
}
}  // namespace raster
