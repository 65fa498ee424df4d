// Conversion of 16-bit surfaces into the pixel stage's texture copies.
#include "platform/raster/texturing.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace raster {

namespace {

// Expands the channel selected by mask to 8 bits by repeating its top bits.
struct ChannelExpander {
  int shift = 0, bits = 0;
  explicit ChannelExpander(uint32_t mask) {
    if (mask == 0) return;
    shift = std::countr_zero(mask);
    bits = std::popcount(mask);
  }
  uint32_t operator()(uint32_t pixel) const {
    if (bits == 0) return 0;
    uint32_t v = (pixel >> shift) & ((1u << bits) - 1);
    uint32_t out = v << (8 - bits);
    for (int have = bits; have < 8; have += bits) out |= out >> bits;
    return out & 0xFF;
  }
};

// Fills blackQuads (and blackTexel) of a power-of-two copy where a quarter or more of the quads
// are black, opaque or keyed, whichever black is the more common (with fewer, looking the quads
// up costs more than the black ones save).
void MarkBlackQuads(TextureCopy& copy) {
  if (!copy.powerOfTwo) return;
  const std::vector<uint32_t>& texels = copy.texels;
  size_t pitch = static_cast<size_t>(copy.pitch), rows = static_cast<size_t>(copy.height);
  auto first = texels.begin(), end = first + static_cast<std::ptrdiff_t>(pitch * rows);
  auto opaque = std::count(first, end, 0xFF000000u), keyed = std::count(first, end, 0u);
  uint32_t black = opaque >= keyed ? 0xFF000000u : 0u;
  // (Each marked quad's first texel is black: with fewer black texels, fewer quads.)
  if (static_cast<size_t>(std::max(opaque, keyed)) * 4 < static_cast<size_t>(copy.width) * rows) return;
  std::vector<uint8_t> quads(pitch * rows, 0);
  size_t marked = 0;
  for (size_t i = 0; i < quads.size(); ++i) {
    quads[i] = i % pitch + 1 < pitch && texels[i] == black && texels[i + 1] == black && texels[i + pitch] == black &&
               texels[i + pitch + 1] == black;
    marked += quads[i];
  }
  if (marked * 4 < static_cast<size_t>(copy.width) * rows) return;
  copy.blackQuads = std::move(quads);
  copy.blackTexel = black;
}

}  // namespace

std::shared_ptr<TextureCopy> ConvertTexture(const uint8_t* pixels, int pitch, int width, int height,
                                            const DDPIXELFORMAT& format, bool keyed, DWORD key) {
  if (!pixels || width <= 0 || height <= 0 || format.dwRGBBitCount != 16) return nullptr;
  auto copy = std::make_shared<TextureCopy>();
  copy->width = width;
  copy->height = height;
  copy->powerOfTwo =
      std::has_single_bit(static_cast<unsigned>(width)) && std::has_single_bit(static_cast<unsigned>(height));
  copy->widthShift = std::countr_zero(static_cast<unsigned>(width));
  copy->pitch = width + 1;
  copy->tapScaleU = static_cast<float>(width * 256);
  copy->tapScaleV = static_cast<float>(height * 256);
  copy->keyed = keyed;
  copy->key = key;
  size_t stride = static_cast<size_t>(copy->pitch);
  copy->texels.resize(stride * static_cast<size_t>(height + 1));

  ChannelExpander red(format.dwRBitMask), green(format.dwGBitMask), blue(format.dwBBitMask);
  for (int y = 0; y < height; ++y) {
    const uint8_t* row = pixels + static_cast<size_t>(y) * static_cast<size_t>(pitch);
    uint32_t* out = copy->texels.data() + static_cast<size_t>(y) * stride;
    for (int x = 0; x < width; ++x) {
      uint16_t p;
      std::memcpy(&p, row + 2 * x, 2);
      uint32_t alpha = keyed && p == (key & 0xFFFF) ? 0u : 0xFFu;
      out[x] = alpha << 24 | red(p) << 16 | green(p) << 8 | blue(p);
    }
    out[width] = out[0];
  }
  std::copy_n(copy->texels.begin(), stride,
              copy->texels.begin() + static_cast<std::ptrdiff_t>(stride * static_cast<size_t>(height)));
  copy->oneColor = std::all_of(copy->texels.begin(), copy->texels.end(),
                               [first = copy->texels[0]](uint32_t texel) { return texel == first; });
  MarkBlackQuads(*copy);
  return copy;
}

}  // namespace raster
