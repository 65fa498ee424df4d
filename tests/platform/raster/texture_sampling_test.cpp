// The bilinear filter's fast path for wrapped power-of-two textures reads the same four texels
// with the same weights as the general four-texel sampler: compared over a table of positions
// (texel centres and edges, the wrap seam, negative and far positions, non-square textures).
#include <gtest/gtest.h>

#include "platform/raster/texturing.h"
#include "tests/platform/raster/raster_fixture.h"

namespace {

using raster::F4;

#if defined(__SSE2__)
TEST(RasterTextureSampling, WrappedBilinearMatchesTheFourTexelSampler) {
  struct Size {
    int width, height;
  } sizes[] = {{1, 1}, {2, 1}, {4, 4}, {16, 8}, {1, 32}, {64, 64}};
  // Positions in texture widths / heights; each row of four is one sampling call.
  const float positions[][4] = {
      {0.0f, 0.5f, 1.0f, 0.25f},                    // texel edges and the seam
      {-0.0001f, 0.9999f, 1.0001f, -1.0f},          // either side of the seam
      {0.03125f, 0.046875f, 0.515625f, 0.984375f},  // texel centres of a 32- or 64-texel axis
      {-3.3f, 7.77f, -0.51f, 12.125f},              // several wraps away, both signs
      {1000.5f, -1000.25f, 999.99f, -999.0f},       // near the fast path's limit
      {0.123456f, 0.654321f, 0.333333f, 0.777777f},
  };
  for (const Size& size : sizes) {
    std::vector<uint16_t> texels(static_cast<size_t>(size.width * size.height));
    for (size_t i = 0; i < texels.size(); ++i) texels[i] = static_cast<uint16_t>((i + 1) * 2654435761u >> 13);
    auto texture = raster_test::Texture565(size.width, size.height, texels);
    ASSERT_TRUE(texture->powerOfTwo);
    auto wrapped = raster::WrappedTextureOf<F4, raster::I4>(*texture);
    for (const auto& us : positions)
      for (const auto& vs : positions) {
        F4 u{us[0], us[1], us[2], us[3]}, v{vs[3], vs[0], vs[2], vs[1]};
        raster::I4 fast = raster::ToPacked(raster::SampleBilinearWrapped4(wrapped, u, v));
        raster::I4 general = raster::ToPacked(raster::SampleBilinear4(*texture, u, v, true));
        for (int lane = 0; lane < 4; ++lane)
          EXPECT_EQ(fast[lane], general[lane])
              << size.width << "x" << size.height << " at u " << u[lane] << " v " << v[lane];
      }
  }
}
#endif

}  // namespace
