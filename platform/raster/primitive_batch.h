// A run of set-up primitives and clears in draw order, binned by the frame's tiles. One thread
// fills a batch (a worker's share of the geometry, or the device's thread for clears); once
// sealed, any number of tile workers read it at once. The frame is drawn batch after batch.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/raster/line_drawing.h"
#include "platform/raster/prefetch.h"
#include "platform/raster/triangle_setup.h"

namespace raster {

inline constexpr int kTileWidth = 64, kTileHeight = 32;  // pixels

// The frame's division into tiles of kTileWidth x kTileHeight, row by row.
struct TileGrid {
  int width = 0, height = 0;  // target pixels
  int tilesX = 0, tilesY = 0;
  int Count() const { return tilesX * tilesY; }
  PixelRect TileRect(int tile) const;
};
TileGrid MakeTileGrid(int width, int height);

// A fill of rect (clipped to the targets) of the colour target and / or the depth buffer.
struct ClearCommand {
  PixelRect rect;
  bool color = false, depth = false;
  uint16_t colorValue = 0, depthValue = 0;
};

class PrimitiveBatch {
 public:
  enum class Kind : uint8_t { Triangle, Line, Point, Clear };
  struct Command {
    Kind kind;
    // The bytes of a triangle's record that drawing it reads (see SetupTriangle::ReadBytes), for
    // a tile to ask for them ahead: asking for more takes lines other cores may be writing.
    uint16_t readBytes;
    uint32_t index;  // into the batch's list of that kind
  };

  // Empties the batch for primitives on grid (keeping its memory).
  void Reset(const TileGrid& grid);
  // A fresh triangle at the end of the batch, set up in place: CommitTriangle bins it,
  // DropTriangle takes it back (culled, or covering nothing).
  SetupTriangle& NewTriangle() {
    SetupTriangle& t = triangles_.emplace_back();
    // A few shapes ahead: taking a line over from the cores that read it last frame takes about
    // as long as setting up a shape or two.
    OwnLinesAhead(&t + 3, sizeof t);
    return t;
  }
  void CommitTriangle();
  void DropTriangle() { triangles_.pop_back(); }
  void AddLine(const SetupLine& line);
  void AddPoint(const SetupPoint& point);
  void AddClear(const ClearCommand& clear);
  // Sorts the binned commands by tile; call once after the last Add, before TileBegin / TileEnd.
  void Seal();

  // The sealed commands of one tile, in the order they were added.
  const Command* TileBegin(int tile) const { return sorted_.data() + tileStart_[static_cast<size_t>(tile)]; }
  const Command* TileEnd(int tile) const { return sorted_.data() + tileStart_[static_cast<size_t>(tile) + 1]; }
  // Whether the tile in column tx, row ty may have commands: those of a batch lie within a
  // rectangle of tiles, so most tiles can tell without looking at their lists.
  bool MayTouch(int tx, int ty) const { return tx >= tiles_.x0 && tx < tiles_.x1 && ty >= tiles_.y0 && ty < tiles_.y1; }
  // Where each tile's commands start in the sealed order, Count() + 1 entries (the last: the total).
  const uint32_t* TileStarts() const { return tileStart_.data(); }
  size_t Commands() const { return binned_.size(); }  // binned entries over all tiles
  size_t Primitives() const { return triangles_.size() + lines_.size() + points_.size(); }
  // A rough measure of the batch's pixel work, in shaded pixels: the pixels of the commands'
  // bounds (a cleared pixel counts for a sixteenth) and a few for every command of every tile.
  uint64_t Work() const { return work_; }

  const SetupTriangle& Triangle(uint32_t i) const { return triangles_[i]; }
  const SetupLine& Line(uint32_t i) const { return lines_[i]; }
  const SetupPoint& Point(uint32_t i) const { return points_[i]; }
  const ClearCommand& Clear(uint32_t i) const { return clears_[i]; }

 private:
  struct Binned {
    uint32_t tile;
    Command command;
  };
  // Lists command for every tile bounds touches; pixelShift: a pixel counts for 1 >> it of work.
  void Bin(PixelRect bounds, Command command, int pixelShift = 0);

  TileGrid grid_;
  std::vector<SetupTriangle> triangles_;
  std::vector<SetupLine> lines_;
  std::vector<SetupPoint> points_;
  std::vector<ClearCommand> clears_;
  std::vector<Binned> binned_;       // in the order added
  PixelRect tiles_;                  // the columns and rows of tiles the commands touch (and between)
  std::vector<uint32_t> tileStart_;  // Count() + 1 offsets into sorted_
  std::vector<Command> sorted_;
  uint64_t work_ = 0;
};
// (The read hint sits in what would be the command's padding.)
static_assert(sizeof(PrimitiveBatch::Command) == 8);

}  // namespace raster
