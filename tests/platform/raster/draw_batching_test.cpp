// Draws queued one after another without finishing in between: each must be drawn with the
// state it was given (a changed texture, matrix, render state, material or viewport between two
// draws is never missed), and in order, small recorded draws and large ones mixed.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "tests/platform/raster/raster_fixture.h"

using raster_test::TestFrame;
using raster_test::Texture565;

namespace {

// A strip of 2 * columns triangles over [x0, x1) x [y0, y1) in pixels: a large draw from 300
// columns, one too large to be recorded from 5000.
std::vector<D3DLVERTEX> Strip(const TestFrame& f, float x0, float y0, float x1, float y1, D3DCOLOR diffuse,
                              int columns) {
  std::vector<D3DLVERTEX> v;
  for (int i = 0; i <= columns; ++i) {
    float x = x0 + (x1 - x0) * static_cast<float>(i) / static_cast<float>(columns);
    float u = static_cast<float>(i) / static_cast<float>(columns);
    v.push_back(f.Vertex(x, y0, 0.5f, diffuse, u, 0));
    v.push_back(f.Vertex(x, y1, 0.5f, diffuse, u, 1));
  }
  return v;
}

std::vector<D3DVERTEX> LitQuad(float x0, float x1) {
  return {{x0, 1, 0.5f, 0, 0, -1, 0, 0},
          {x1, 1, 0.5f, 0, 0, -1, 1, 0},
          {x0, -1, 0.5f, 0, 0, -1, 0, 1},
          {x1, -1, 0.5f, 0, 0, -1, 1, 1}};
}

}  // namespace

TEST(RasterDrawBatching, EachDrawKeepsTheStateItWasGiven) {
  auto checker = Texture565(2, 2, {0xF800, 0x07E0, 0x001F, 0xFFFF});
  auto plain = Texture565(1, 1, {0x7BEF});
  D3DMATERIAL red, green;
  red.diffuse = red.ambient = {1, 0, 0, 1};
  green.diffuse = green.ambient = {0, 1, 0, 1};
  struct Case {
    const char* name;
    std::function<void(TestFrame&)> change;  // made between the two draws
    bool lit;                                // both draws are lit D3DVERTEX quads (red material at first)
    int secondLarge;                         // the second draw as a strip of this many columns (0: a single quad)
  } cases[] = {
      {"texture", [&](TestFrame& f) { f.inputs.textures[0] = checker; }, false, 0},
      {"texture, large second draw", [&](TestFrame& f) { f.inputs.textures[0] = checker; }, false, 300},
      {"world matrix", [](TestFrame& f) { f.state.world._41 = 0.25f; }, false, 0},
      {"blend state", [](TestFrame& f) { f.state.render[D3DRENDERSTATE_ALPHABLENDENABLE] = TRUE; }, false, 0},
      {"blend state, large second draw", [](TestFrame& f) { f.state.render[D3DRENDERSTATE_ALPHABLENDENABLE] = TRUE; },
       false, 300},
      {"colour op", [](TestFrame& f) { f.state.stage[0][D3DTSS_COLOROP] = D3DTOP_SELECTARG2; }, false, 0},
      {"viewport", [](TestFrame& f) { f.inputs.viewport.dwWidth = 20; }, false, 0},
      {"material", [&](TestFrame& f) { f.inputs.lighting = raster::PrepareLighting(&green, 0x00FFFFFF, {}); }, true, 0},
  };
  for (const Case& c : cases) {
    // The same two draws: queued together, with the change between them; and with the queue
    // finished before the change; and without the change at all (which must look different).
    // versioned: the state's version kept as the device keeps it (counted up with a change of
    // state; the textures, viewport and lighting are not part of it).
    auto frame = [&](bool finishBetween, bool withChange, bool versioned) {
      TestFrame f(40, 24);
      f.state.version = versioned ? 1 : 0;
      f.state.render[D3DRENDERSTATE_SRCBLEND] = D3DBLEND_ONE;
      f.state.render[D3DRENDERSTATE_DESTBLEND] = D3DBLEND_ONE;
      f.inputs.textures[0] = plain;
      if (c.lit) {
        f.state.stage[0][D3DTSS_COLOROP] = D3DTOP_SELECTARG2;
        f.inputs.lighting = raster::PrepareLighting(&red, 0x00FFFFFF, {});
      }
      auto draw = [&](float x0, float x1, int columns) {
        if (c.lit) {
          std::vector<D3DVERTEX> quad = LitQuad(x0 / 20 - 1, x1 / 20 - 1);
          f.pipeline.Draw(f.inputs, D3DPT_TRIANGLESTRIP, D3DFVF_VERTEX, sizeof(D3DVERTEX), quad.data(), 4, nullptr, 0,
                          0);
        } else if (columns > 0) {
          f.Draw(D3DPT_TRIANGLESTRIP, Strip(f, x0, 2, x1, 22, 0xFF808080, columns));
        } else {
          f.Rect(x0, 2, x1, 22, 0.5f, 0xFF808080);
        }
      };
      draw(2, 24, 0);
      if (finishBetween) f.pipeline.Finish();
      if (withChange) {
        DeviceState before = f.state;
        c.change(f);
        if (versioned && std::memcmp(&before, &f.state, sizeof before) != 0) ++f.state.version;
      }
      draw(12, 36, c.secondLarge);
      f.pipeline.Finish();
      return f.color;
    };
    std::vector<uint16_t> queued = frame(false, true, false);
    EXPECT_TRUE(queued == frame(true, true, false)) << c.name;
    EXPECT_TRUE(queued == frame(false, true, true)) << c.name << ", versioned";
    EXPECT_FALSE(queued == frame(true, false, false)) << c.name << ": the change shows";
  }
}

TEST(RasterDrawBatching, ClearsAndDrawsStayInOrder) {
  // Small and large draws and clears over one another, each hiding what was before it.
  for (unsigned threads : {1u, 16u}) {
    TestFrame f(40, 24, threads);
    f.state.stage[0][D3DTSS_COLOROP] = D3DTOP_SELECTARG2;
    f.state.render[D3DRENDERSTATE_ZENABLE] = FALSE;
    D3DRECT left{0, 0, 20, 24};
    f.Rect(0, 0, 40, 24, 0.5f, 0xFFFF0000);
    f.pipeline.Clear(f.inputs.viewport, 1, &left, D3DCLEAR_TARGET, 0xFF0000FF, 1.0f);
    f.Draw(D3DPT_TRIANGLESTRIP, Strip(f, 10, 0, 30, 24, 0xFF00FF00, 300));
    f.Rect(25, 0, 40, 24, 0.5f, 0xFFFFFFFF);
    f.pipeline.Finish();
    EXPECT_EQ(f.At(5, 10), 0x001F) << threads;
    EXPECT_EQ(f.At(15, 10), 0x07E0) << threads;
    EXPECT_EQ(f.At(27, 10), 0xFFFF) << threads;
  }
}

TEST(RasterDrawBatching, ThousandsOfSmallDrawsKeepTheirOrderAndState) {
  // So many small draws that the geometry of the first is done on the workers while the later
  // ones are recorded, and their pixels drawn while the next ones' geometry is done: most stay in
  // sight, those that overlap overwrite what is under them, with states, matrices and viewports
  // changing between draws and a few large draws among them (recorded and done in chunks, and one
  // too large to be recorded, done at once). Drawn queued on any number of threads, the frame is
  // that of the draws each finished before the next.
  auto texture = Texture565(2, 2, {0xF800, 0x07E0, 0x001F, 0xFFFF});
  auto frame = [&](unsigned threads, bool finishEach, bool versioned = false) {
    TestFrame f(256, 192, threads);
    f.state.version = versioned ? 1 : 0;  // counted up with each change of state, as the device does
    f.state.render[D3DRENDERSTATE_ZENABLE] = FALSE;
    f.inputs.textures[0] = texture;
    uint32_t seed = 7;
    auto next = [&](uint32_t range) {
      seed = seed * 1103515245u + 12345u;
      return (seed >> 16) % range;
    };
    for (int i = 0; i < 3000; ++i) {
      if (i % 7 == 0) f.state.stage[0][D3DTSS_COLOROP] = next(2) ? D3DTOP_SELECTARG2 : D3DTOP_MODULATE;
      if (i % 11 == 0) f.state.world._41 = static_cast<float>(next(5)) * 0.01f;
      if (versioned && (i % 7 == 0 || i % 11 == 0)) ++f.state.version;
      if (i % 13 == 0) f.inputs.viewport.dwWidth = 240 + next(17);
      float x = static_cast<float>(next(250)), y = static_cast<float>(next(186));
      D3DCOLOR color = 0xFF000000u | next(0x1000000);
      if (i % 1000 == 999)
        f.Draw(D3DPT_TRIANGLESTRIP, Strip(f, x, 0, x + 4, 192, color, i == 1999 ? 5000 : 300));
      else
        f.Rect(x, y, x + 2.5f + static_cast<float>(next(4)), y + 2 + static_cast<float>(next(4)), 0.5f, color);
      if (finishEach) f.pipeline.Finish();
    }
    f.pipeline.Finish();
    return f.color;
  };
  std::vector<uint16_t> reference = frame(1, true);
  // (0: one thread per core; 16: more than there may be cores.)
  for (unsigned threads : {1u, 2u, 8u, 0u, 16u}) {
    EXPECT_TRUE(frame(threads, false) == reference) << threads;
    EXPECT_TRUE(frame(threads, false, true) == reference) << threads << ", versioned";
  }
}

TEST(RasterDrawBatching, LargeIndexedDrawsComeOutAsTheirTrianglesDrawnOneByOne) {
  // Two overlapping meshes of 1271 jittered vertices and 2400 triangles each, indexed across the
  // vertex chunks, colours interpolated (no two triangles make a parallelogram), no depth test:
  // done in chunks on any number of threads, each mesh comes out as its triangles drawn as draws
  // of their own, one after the other, on one thread.
  constexpr int kColumns = 40, kRows = 30;
  auto mesh = [](const TestFrame& f, float dx, uint32_t seed, std::vector<D3DLVERTEX>& vertices,
                 std::vector<WORD>& indices) {
    auto next = [&seed](uint32_t range) {
      seed = seed * 1103515245u + 12345u;
      return (seed >> 16) % range;
    };
    for (int y = 0; y <= kRows; ++y)
      for (int x = 0; x <= kColumns; ++x) {
        float px = dx + static_cast<float>(x) * 5.0f + static_cast<float>(next(200)) / 100.0f;
        float py = static_cast<float>(y) * 6.0f + static_cast<float>(next(200)) / 100.0f;
        vertices.push_back(f.Vertex(px, py, 0.5f, 0xFF000000u | next(0x1000000)));
      }
    for (int y = 0; y < kRows; ++y)
      for (int x = 0; x < kColumns; ++x) {
        auto at = [](int cx, int cy) { return static_cast<WORD>(cy * (kColumns + 1) + cx); };
        for (WORD i : {at(x, y), at(x + 1, y), at(x, y + 1), at(x, y + 1), at(x + 1, y), at(x + 1, y + 1)})
          indices.push_back(i);
      }
  };
  auto frame = [&](unsigned threads, bool oneByOne) {
    TestFrame f(256, 192, threads);
    f.state.render[D3DRENDERSTATE_ZENABLE] = FALSE;
    f.state.stage[0][D3DTSS_COLOROP] = D3DTOP_SELECTARG2;  // the diffuse colour
    for (auto [dx, seed] : {std::pair{2.0f, 3u}, std::pair{40.0f, 5u}}) {
      std::vector<D3DLVERTEX> v;
      std::vector<WORD> indices;
      mesh(f, dx, seed, v, indices);
      if (!oneByOne) {
        f.pipeline.Draw(f.inputs, D3DPT_TRIANGLELIST, D3DFVF_LVERTEX, sizeof(D3DLVERTEX), v.data(),
                        static_cast<DWORD>(v.size()), indices.data(), static_cast<DWORD>(indices.size()), 0);
        continue;
      }
      for (size_t i = 0; i < indices.size(); i += 3) {
        f.Draw(D3DPT_TRIANGLELIST, {v[indices[i]], v[indices[i + 1]], v[indices[i + 2]]});
        f.pipeline.Finish();
      }
    }
    f.pipeline.Finish();
    return f.color;
  };
  std::vector<uint16_t> reference = frame(1, true);
  int drawn = 0;
  for (uint16_t p : reference) drawn += p != 0;
  EXPECT_GT(drawn, 200 * 180);
  for (unsigned threads : {1u, 2u, 8u, 0u}) EXPECT_TRUE(frame(threads, false) == reference) << threads;
}
