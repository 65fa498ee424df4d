/*
 * Checks two kinds of vertex buffer over an n x n grid of cells, one with lit vertices and one
 * with normals, and the index list both build in the same way. Creating one fixes the vertex count
 * and the indices; vertices are then written between Lock and Unlock, and a draw inside a scene
 * reads them, either through the index list or as a fan. The expected numbers follow from n: (n +
 * 1)² vertices and 6n² indices, two triangles a cell. A buffer that cannot be created is reported
 * by an exception.
 */
#include "render/vertex_buffer.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/crt/message_text.h"
#include "platform/d3d/device_rasterizer.h"
#include "tests/support/test_render_device.h"

namespace {

// One grid size and what it must give. The count is 16 bits wide like the one it is compared with,
// so for large grids it is smaller than the index list itself.
struct GridCase {
  uint16_t n;
  DWORD vertices;
  uint16_t indexCount;
  std::vector<uint16_t> firstIndices;
};

class VertexBufferGrid : public ::testing::TestWithParam<GridCase> {};

TEST_P(VertexBufferGrid, CutsTheGridColumnByColumn) {
  const GridCase& c = GetParam();
  TestRenderDevice rd;
  VertexBuffer lit(rd.render.get(), c.n);
  NormalVertexBuffer normal(rd.render.get(), c.n);
  EXPECT_EQ(lit.buffer->desc.dwNumVertices, c.vertices);
  EXPECT_EQ(normal.buffer->desc.dwNumVertices, c.vertices);
  EXPECT_EQ(lit.buffer->desc.dwFVF, 0x2C2u);
  EXPECT_EQ(normal.buffer->desc.dwFVF, 0x212u);
  EXPECT_EQ(lit.buffer->desc.dwCaps, 0u);  // a hardware device: placement left to the driver
  EXPECT_EQ(lit.indexCount, c.indexCount);
  EXPECT_EQ(normal.indexCount, c.indexCount);
  EXPECT_EQ(lit.gridSize, c.n);
  // The list keeps its full length even where the 16-bit count has wrapped: for n = 152 it holds
  // 138624 indices against a count of 7552.
  EXPECT_EQ(lit.indices.size(), 6u * c.n * c.n);
  std::vector<uint16_t> head(lit.indices.begin(), lit.indices.begin() + c.firstIndices.size());
  EXPECT_EQ(head, c.firstIndices);
  EXPECT_EQ(normal.indices, lit.indices);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, VertexBufferGrid,
    ::testing::Values(GridCase{1, 4, 6, {2, 1, 0, 2, 3, 1}},
                      GridCase{10, 121, 600, {11, 1, 0, 11, 12, 1, 22, 12, 11, 22, 23, 12}},
                      // Too large for the 16-bit count (138624 indices): kept modulo 65536, only drawn as a fan.
                      GridCase{152, 23409, 7552, {153, 1, 0, 153, 154, 1}}));

TEST(VertexBuffer, TheNextColumnStartsAfterTheLastRowOfTheFirst) {
  // Vertices are numbered row by row, 11 to a row, while cells are listed down each column. Cell
  // (r, c) has its corner at 11r + c: for (0, 1) that is 1, with 2 beside it and 12 and 13 in the
  // next row.
  std::vector<uint16_t> list = GridIndices(10);
  // Column 0 holds 10 cells of 6 indices; column 1 begins at cell (0, 1).
  std::vector<uint16_t> column1(list.begin() + 60, list.begin() + 66);
  EXPECT_EQ(column1, (std::vector<uint16_t>{12, 2, 1, 12, 13, 2}));
  std::vector<uint16_t> last(list.end() - 6, list.end());
  EXPECT_EQ(last, (std::vector<uint16_t>{119, 109, 108, 119, 120, 109}));  // cell (9, 9)
}

TEST(VertexBuffer, LockHandsOutTheVerticesTheDrawReads) {
  TestRenderDevice rd;
  VertexBuffer grid(rd.render.get(), 2);
  MeshVertex* v = grid.Lock();
  ASSERT_NE(v, nullptr);
  EXPECT_TRUE(grid.buffer->locked);
  // A 2 x 2 grid has 3 * 3 = 9 vertices, so 8 is the last valid index.
  v[8] = MeshVertex{1.5f, -2, 3, 0x00FF00FF, 0, 0.25f, 0.75f, 0, 0};
  grid.Unlock();
  EXPECT_FALSE(grid.buffer->locked);
  const auto* stored = reinterpret_cast<const MeshVertex*>(grid.buffer->data.data());
  EXPECT_EQ(stored[8].x, 1.5f);
  EXPECT_EQ(stored[8].diffuse, 0x00FF00FFu);

  NormalVertexBuffer water(rd.render.get(), 2);
  NormalVertex* n = water.Lock();
  n[0].nz = 1;
  water.Unlock();
  EXPECT_EQ(reinterpret_cast<const NormalVertex*>(water.buffer->data.data())[0].nz, 1.0f);
}

TEST(VertexBuffer, DrawsTheWholeIndexListOrAFanOfGridSizeVertices) {
  TestRenderDevice rd;
  raster::DeviceRasterizer& raster = rd.test.device->Rasterizer();
  // The log has to be on before the draws, as the records checked below are taken while they run.
  raster.EnableDrawLog(true);
  VertexBuffer disc(rd.render.get(), 152);
  NormalVertexBuffer water(rd.render.get(), 10);
  disc.Lock();
  disc.Unlock();
  water.Lock();
  water.Unlock();
  ASSERT_EQ(rd.test.device->BeginScene(), D3D_OK);
  disc.DrawFan();
  water.DrawIndexed();
  rd.test.device->EndScene();
  const std::vector<raster::DrawRecord>& log = raster.DrawLog();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].type, D3DPT_TRIANGLEFAN);
  // The fan takes as many vertices as the grid size, not the (152 + 1)² in the buffer, and uses no
  // indices, so the wrapped count does not affect it.
  EXPECT_EQ(log[0].vertexCount, 152u);  // 150 triangles round vertex 0
  EXPECT_EQ(log[0].indexCount, 0u);
  EXPECT_EQ(log[0].flags, D3DDP_WAIT);
  EXPECT_EQ(log[1].type, D3DPT_TRIANGLELIST);
  EXPECT_EQ(log[1].fvf, 0x212u);
  EXPECT_EQ(log[1].indexCount, 600u);
  EXPECT_EQ(log[1].flags, 0u);
}

TEST(VertexBuffer, ARefusedBufferIsReported) {
  TestRenderDevice rd;
  // 65536² vertices wrap the 32-bit vertex count to 0, which the 3D object refuses.
  try {
    VertexBuffer grid(rd.render.get(), 65535);
    FAIL() << "no error";
  } catch (const MessageText& e) {
    EXPECT_STREQ(e.what(), "Can't create VertexBuffer.");
  }
  EXPECT_THROW(NormalVertexBuffer(rd.render.get(), 65535), MessageText);
}

}  // namespace
