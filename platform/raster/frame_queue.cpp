// Binning of queued work into tiles and the per-tile drawing on the worker pool.
#include "platform/raster/frame_queue.h"

#include "platform/raster/span_filling.h"

namespace raster {

FrameQueue::FrameQueue(unsigned threads) : pool_(threads) {}

void FrameQueue::SetTargets(const RenderTargets& targets) {
  if (targets == targets_) return;
  Flush();
  targets_ = targets;
  tilesX_ = (targets.width + kTileWidth - 1) / kTileWidth;
  tilesY_ = (targets.height + kTileHeight - 1) / kTileHeight;
  tiles_.assign(static_cast<size_t>(tilesX_) * static_cast<size_t>(tilesY_), {});
}

uint32_t FrameQueue::AddState(PixelState state) {
  states_.push_back(std::move(state));
  return static_cast<uint32_t>(states_.size() - 1);
}

PixelRect FrameQueue::TileRect(int tile) const {
  int tx = tile % tilesX_, ty = tile / tilesX_;
  PixelRect r{tx * kTileWidth, ty * kTileHeight, (tx + 1) * kTileWidth, (ty + 1) * kTileHeight};
  return Intersect(r, PixelRect{0, 0, targets_.width, targets_.height});
}

void FrameQueue::Bin(PixelRect bounds, Command command) {
  bounds = Intersect(bounds, PixelRect{0, 0, targets_.width, targets_.height});
  if (bounds.Empty()) return;
  int tx0 = bounds.x0 / kTileWidth, tx1 = (bounds.x1 - 1) / kTileWidth;
  int ty0 = bounds.y0 / kTileHeight, ty1 = (bounds.y1 - 1) / kTileHeight;
  for (int ty = ty0; ty <= ty1; ++ty)
    for (int tx = tx0; tx <= tx1; ++tx) tiles_[static_cast<size_t>(ty * tilesX_ + tx)].push_back(command);
  commands_ += static_cast<size_t>(ty1 - ty0 + 1) * static_cast<size_t>(tx1 - tx0 + 1);
}

void FrameQueue::AddTriangle(const SetupTriangle& triangle) {
  triangles_.push_back(triangle);
  Bin(triangle.bounds, {Kind::Triangle, static_cast<uint32_t>(triangles_.size() - 1)});
}

void FrameQueue::AddLine(const SetupLine& line) {
  lines_.push_back(line);
  Bin(LineBounds(line), {Kind::Line, static_cast<uint32_t>(lines_.size() - 1)});
}

void FrameQueue::AddPoint(const SetupPoint& point) {
  points_.push_back(point);
  Bin(PixelRect{point.x, point.y, point.x + 1, point.y + 1}, {Kind::Point, static_cast<uint32_t>(points_.size() - 1)});
}

void FrameQueue::AddClear(PixelRect rect, bool color, uint16_t colorValue, bool depth, uint16_t depthValue) {
  if (!targets_.depth) depth = false;
  if (!color && !depth) return;
  clears_.push_back({rect, color, depth, colorValue, depthValue});
  Bin(rect, {Kind::Clear, static_cast<uint32_t>(clears_.size() - 1)});
}

void FrameQueue::ClearTile(const Clear& c, PixelRect tile) {
  PixelRect r = Intersect(c.rect, tile);
  for (int y = r.y0; y < r.y1; ++y) {
    if (c.color) {
      uint16_t* p = ColorAt(targets_, r.x0, y);
      for (int x = r.x0; x < r.x1; ++x) *p++ = c.colorValue;
    }
    if (c.depth) {
      uint16_t* p = DepthAt(targets_, r.x0, y);
      for (int x = r.x0; x < r.x1; ++x) *p++ = c.depthValue;
    }
  }
}

void FrameQueue::DrawTile(int tile) {
  PixelRect rect = TileRect(tile);
  for (const Command& c : tiles_[static_cast<size_t>(tile)]) {
    switch (c.kind) {
      case Kind::Triangle: {
        const SetupTriangle& t = triangles_[c.index];
        FillTriangle(t, states_[t.state], targets_, rect);
        break;
      }
      case Kind::Line: {
        const SetupLine& l = lines_[c.index];
        DrawLine(l, states_[l.state], targets_, rect);
        break;
      }
      case Kind::Point: {
        const SetupPoint& p = points_[c.index];
        DrawPoint(p, states_[p.state], targets_, rect);
        break;
      }
      case Kind::Clear: ClearTile(clears_[c.index], rect); break;
    }
  }
  tiles_[static_cast<size_t>(tile)].clear();
}

void FrameQueue::Flush() {
  if (commands_ > 0) {
    std::function<void(int)> job = [this](int tile) { DrawTile(tile); };
    pool_.Run(tilesX_ * tilesY_, job);
  }
  commands_ = 0;
  states_.clear();
  triangles_.clear();
  lines_.clear();
  points_.clear();
  clears_.clear();
}

void FrameQueue::FlushIfLarge() {
  constexpr size_t kLimit = 1 << 20;  // a quarter of it in set-up triangles is about 70 MB
  if (triangles_.size() + lines_.size() + points_.size() > kLimit / 4 || commands_ > kLimit) Flush();
}

}  // namespace raster
