// The queue of one frame's pixel work: batches of set-up primitives and clears, each binned into
// fixed tiles of the target. Flush draws every tile on the worker pool, each tile's commands batch
// after batch in draw order, so every pixel is written by one thread in the order the draws were
// made, whatever the thread count. The batches queued so far can also be drawn earlier, in a pass
// of their own while more draws are recorded (TilePass); Flush then draws only the rest.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "platform/raster/line_drawing.h"
#include "platform/raster/pixel_shading.h"
#include "platform/raster/primitive_batch.h"
#include "platform/raster/triangle_setup.h"
#include "platform/raster/worker_pool.h"

namespace raster {

class FrameQueue {
 public:
  explicit FrameQueue(unsigned threads);

  // Where the queued work draws. Changing the targets flushes the work queued for the old ones.
  void SetTargets(const RenderTargets& targets);
  const RenderTargets& Targets() const { return targets_; }

  // Adds a draw's pixel state; primitives queued after it refer to the index returned. The
  // states stay where they are until Flush (workers may read one while another is added).
  uint32_t AddState(PixelState state);
  const PixelState& State(uint32_t index) const { return states_[index]; }
  // count empty batches for the current targets, drawn after everything queued before them.
  // They may be filled on any threads (one thread a batch) and must each be sealed before Flush.
  // The pointers returned hold until the next AddBatches, AddPlaces or Flush.
  PrimitiveBatch* const* AddBatches(int count);
  // count places for batches, drawn after everything queued before them, to be given their
  // batches by the pool threads that fill them (BatchAt); returns the first place's number.
  // Each thread's batches are used again for it, so the memory it writes stays in its caches.
  size_t AddPlaces(int count);
  // An empty batch from thread's own, put at place (one thread a place); it must be sealed
  // before Flush, and Sealed(place) called. Safe on any number of threads at once, between the
  // AddPlaces and the next AddBatches, AddPlaces or Flush.
  PrimitiveBatch& BatchAt(size_t place, unsigned thread);
  // Tells a pass in progress that the batch at place is sealed (from the thread that sealed it).
  void Sealed(size_t place);
  // Fills rect (clipped to the targets) of the colour target and / or depth buffer.
  void AddClear(PixelRect rect, bool color, uint16_t colorValue, bool depth, uint16_t depthValue);

  // Whether a pass of the batches not drawn yet and moreCommands still to come is worth its
  // tiles' jobs; call with every batch sealed.
  bool PassWorthwhile(size_t moreCommands) const;
  // The batches not drawn yet, places whose batches are still to be filled included, as jobs
  // that draw them into the tiles, one job a tile of the frame; returns how many. The batches of
  // a pass count as drawn from then on. A job may run while places are still being filled: it
  // draws each batch of its tile once the batch is Sealed, so the jobs must not be taken before
  // the jobs that fill the places are. They read only the pass's batches and the states they
  // use, so they may run on the workers while draws are recorded and batches added. The jobs of
  // one more TilePass may run while these do (appended to their Run: taken once these all are),
  // drawing each tile after these have; all must have returned before the next TilePass after
  // that, Flush or SetTargets.
  int TilePass(std::function<void(int)>& job);
  // Whether count more places can be added while a pass runs (its jobs read the list of places).
  bool RoomForPlaces(int count) const {
    return view_.size() + static_cast<size_t>(count) <= view_.capacity() &&
           sealed_.size() + static_cast<size_t>(count) <= sealed_.capacity();
  }
  // Draws everything queued and not drawn yet, and empties the queue. Cheap when nothing is queued.
  void Flush();
  // Whether the queue holds more than a few frames' worth; call when every batch is sealed.
  bool Large() const;
  // Flushes when Large; call between draws only.
  void FlushIfLarge() {
    if (Large()) Flush();
  }
  // How many times the queue has been flushed: state indices of an earlier count are gone.
  uint64_t Flushes() const { return flushes_; }
  unsigned Threads() const { return pool_.Threads(); }
  // The workers, for the geometry stages (between flushes, from the device's thread).
  WorkerPool& Pool() { return pool_; }

 private:
  // Makes the batches not drawn yet the pass to draw, split over as many threads as its work is
  // worth; false when they hold no command.
  bool PreparePass();
  struct Undrawn {
    size_t commands = 0;
    uint64_t work = 0;  // PrimitiveBatch::Work
  };
  Undrawn NotDrawnYet() const;  // of the batches not drawn yet (every one sealed)
  // The batches [begin, end) of view_, drawn into the tiles in the order the workers take them.
  struct Pass {
    size_t begin = 0, end = 0;
    unsigned threads = 1;  // the threads it is split over
    std::vector<int> order;
    uint32_t before = 0;  // the tile passes since the flush before it, each tile drawn by all first
    uint32_t* loads = nullptr;  // a tile pass: where each tile's commands are kept for the next frame's
  };
  // The slot of the next pass: the one before the latest (whose jobs have all returned).
  Pass& NextPass() { return passes_[lastPass_ ^= 1]; }
  // pass.order: its tiles (with commands, or every tile) in the order the workers take them.
  void OrderTiles(Pass& pass, bool everyTile);
  void DrawTile(const Pass& pass, int tile);  // the pass's commands of one tile
  void DrawPassJob(const Pass& pass, int job) { DrawTile(pass, pass.order[static_cast<size_t>(job)]); }
  // The commands [begin, end) of batch within tile rect.
  void DrawCommands(const PrimitiveBatch& batch, const PrimitiveBatch::Command* begin,
                    const PrimitiveBatch::Command* end, PixelRect rect);
  void ClearTile(const ClearCommand& clear, PixelRect tile);

  static constexpr size_t kBatchLimit = 4096;  // Large beyond it: each holds a start per tile (4 KB at 1920 x 1080)

  WorkerPool pool_;
  RenderTargets targets_;
  TileGrid grid_;
  std::deque<PixelState> states_;
  // Each pool thread's batches: [0, used) queued, the rest kept for reuse.
  struct alignas(64) OwnedBatches {
    std::vector<std::unique_ptr<PrimitiveBatch>> batches;
    size_t used = 0;
  };
  std::vector<OwnedBatches> owned_;
  std::vector<PrimitiveBatch*> view_;        // the queued batches (and places) in draw order
  // Per place, whether its batch is sealed (read and written through atomic_ref while a pass
  // runs); those of AddBatches count as sealed, as they are before any pass starts.
  std::vector<uint8_t> sealed_;
  size_t drawn_ = 0;                         // batches [0, drawn_) are drawn (or being drawn)
  Pass passes_[2];                           // the latest pass and the one before, used in turn
  int lastPass_ = 0;
  uint32_t tilePasses_ = 0;                  // the tile passes since the last flush
  // Per tile, how many tile passes since the flush have drawn it; and for each of the first tile
  // passes of a flush (the later ones sharing the last), the commands each tile drew in it last
  // time (both read and written through atomic_ref while passes run).
  static constexpr size_t kRememberedPasses = 4;
  std::vector<uint32_t> tileDrawn_, passLoad_;
  std::vector<uint32_t> sortLoad_;  // the loads a pass's tiles are ordered by
  uint64_t flushes_ = 0;
};

}  // namespace raster
