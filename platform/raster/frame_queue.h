// The queue of one frame's pixel work: set-up primitives and clears, binned into fixed tiles of
// the target. Flush draws every tile on the worker pool, each tile's commands in draw order, so
// every pixel is written by one thread in the order the draws were made, whatever the thread count.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/raster/line_drawing.h"
#include "platform/raster/pixel_shading.h"
#include "platform/raster/triangle_setup.h"
#include "platform/raster/worker_pool.h"

namespace raster {

inline constexpr int kTileWidth = 64, kTileHeight = 32;  // pixels

class FrameQueue {
 public:
  explicit FrameQueue(unsigned threads);

  // Where the queued work draws. Changing the targets flushes the work queued for the old ones.
  void SetTargets(const RenderTargets& targets);
  const RenderTargets& Targets() const { return targets_; }

  // Adds a draw's pixel state; primitives queued after it refer to the index returned.
  uint32_t AddState(PixelState state);
  const PixelState& State(uint32_t index) const { return states_[index]; }
  void AddTriangle(const SetupTriangle& triangle);
  void AddLine(const SetupLine& line);
  void AddPoint(const SetupPoint& point);
  // Fills rect (clipped to the targets) of the colour target and / or depth buffer.
  void AddClear(PixelRect rect, bool color, uint16_t colorValue, bool depth, uint16_t depthValue);

  // Draws everything queued and empties the queue. Cheap when nothing is queued.
  void Flush();
  // Flushes when the queue holds more than a few frames' worth; call between draws only.
  void FlushIfLarge();
  bool Empty() const { return commands_ == 0; }
  unsigned Threads() const { return pool_.Threads(); }
  // The workers, for the geometry stages of large draws (between flushes, from the device's thread).
  WorkerPool& Pool() { return pool_; }

 private:
  enum class Kind : uint8_t { Triangle, Line, Point, Clear };
  struct Command {
    Kind kind;
    uint32_t index;
  };
  struct Clear {
    PixelRect rect;
    bool color, depth;
    uint16_t colorValue, depthValue;
  };
  void Bin(PixelRect bounds, Command command);
  void DrawTile(int tile);
  void ClearTile(const Clear& clear, PixelRect tile);
  PixelRect TileRect(int tile) const;

  WorkerPool pool_;
  RenderTargets targets_;
  int tilesX_ = 0, tilesY_ = 0;
  std::vector<std::vector<Command>> tiles_;
  std::vector<PixelState> states_;
  std::vector<SetupTriangle> triangles_;
  std::vector<SetupLine> lines_;
  std::vector<SetupPoint> points_;
  std::vector<Clear> clears_;
  size_t commands_ = 0;  // binned entries over all tiles
};

}  // namespace raster
