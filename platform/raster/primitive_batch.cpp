// Binning of one batch's primitives: each command is listed for every tile its bounds touch,
// then the list is counting-sorted by tile, which keeps the draw order within each tile.
#include "platform/raster/primitive_batch.h"

#include <algorithm>

namespace raster {

TileGrid MakeTileGrid(int width, int height) {
  TileGrid g;
  g.width = width;
  g.height = height;
  g.tilesX = (width + kTileWidth - 1) / kTileWidth;
  g.tilesY = (height + kTileHeight - 1) / kTileHeight;
  return g;
}

PixelRect TileGrid::TileRect(int tile) const {
  int tx = tile % tilesX, ty = tile / tilesX;
  PixelRect r{tx * kTileWidth, ty * kTileHeight, (tx + 1) * kTileWidth, (ty + 1) * kTileHeight};
  return Intersect(r, PixelRect{0, 0, width, height});
}

void PrimitiveBatch::Reset(const TileGrid& grid) {
  grid_ = grid;
  triangles_.clear();
  lines_.clear();
  points_.clear();
  clears_.clear();
  binned_.clear();
  sorted_.clear();
  tiles_ = {};
  work_ = 0;
}

void PrimitiveBatch::Bin(PixelRect bounds, Command command, int pixelShift) {
  bounds = Intersect(bounds, PixelRect{0, 0, grid_.width, grid_.height});
  if (bounds.Empty()) return;
  int tx0 = bounds.x0 / kTileWidth, tx1 = (bounds.x1 - 1) / kTileWidth;
  int ty0 = bounds.y0 / kTileHeight, ty1 = (bounds.y1 - 1) / kTileHeight;
  constexpr uint64_t kCommandWork = 32;  // a tile's finding of a command's rows costs about as many pixels
  uint64_t pixels = uint64_t(bounds.x1 - bounds.x0) * uint64_t(bounds.y1 - bounds.y0);
  work_ += (pixels >> pixelShift) + kCommandWork * uint64_t(tx1 - tx0 + 1) * uint64_t(ty1 - ty0 + 1);
  if (tiles_.Empty())
    tiles_ = {tx0, ty0, tx1 + 1, ty1 + 1};
  else
    tiles_ = {std::min(tiles_.x0, tx0), std::min(tiles_.y0, ty0), std::max(tiles_.x1, tx1 + 1), std::max(tiles_.y1, ty1 + 1)};
  for (int ty = ty0; ty <= ty1; ++ty)
    for (int tx = tx0; tx <= tx1; ++tx) binned_.push_back({static_cast<uint32_t>(ty * grid_.tilesX + tx), command});
}

void PrimitiveBatch::CommitTriangle() {
  Bin(triangles_.back().bounds, {Kind::Triangle, static_cast<uint16_t>(triangles_.back().ReadBytes()),
                                   static_cast<uint32_t>(triangles_.size() - 1)});
}

void PrimitiveBatch::AddLine(const SetupLine& line) {
  lines_.push_back(line);
  Bin(LineBounds(line), {Kind::Line, 0, static_cast<uint32_t>(lines_.size() - 1)});
}

void PrimitiveBatch::AddPoint(const SetupPoint& point) {
  points_.push_back(point);
  Bin(PixelRect{point.x, point.y, point.x + 1, point.y + 1}, {Kind::Point, 0, static_cast<uint32_t>(points_.size() - 1)});
}

void PrimitiveBatch::AddClear(const ClearCommand& clear) {
  clears_.push_back(clear);
  Bin(clear.rect, {Kind::Clear, 0, static_cast<uint32_t>(clears_.size() - 1)}, 4);
}

void PrimitiveBatch::Seal() {
  // Both lists were read by the tile workers of the last frame, on other cores.
  tileStart_.resize(static_cast<size_t>(grid_.Count()) + 1);
  sorted_.resize(binned_.size());
  OwnLines(tileStart_.data(), tileStart_.size() * sizeof tileStart_[0]);
  OwnLines(sorted_.data(), sorted_.size() * sizeof sorted_[0]);
  std::fill(tileStart_.begin(), tileStart_.end(), 0);
  for (const Binned& b : binned_) ++tileStart_[b.tile + 1];
  for (size_t t = 1; t < tileStart_.size(); ++t) tileStart_[t] += tileStart_[t - 1];
  // Each tile's next free slot; tileStart_ itself is restored to the starts afterwards.
  for (const Binned& b : binned_) sorted_[tileStart_[b.tile]++] = b.command;
  for (size_t t = tileStart_.size() - 1; t > 0; --t) tileStart_[t] = tileStart_[t - 1];
  tileStart_[0] = 0;
}

}  // namespace raster
