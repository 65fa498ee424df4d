// Batches of queued work and the per-tile drawing on the worker pool.
#include "platform/raster/frame_queue.h"

#include <algorithm>
#include <atomic>

#include "platform/raster/prefetch.h"
#include "platform/raster/span_filling.h"

namespace raster {

FrameQueue::FrameQueue(unsigned threads) : pool_(threads), owned_(pool_.Threads()) {
  // Room for a large queue and a start's places beyond it (see RoomForPlaces).
  view_.reserve(2 * kBatchLimit);
  sealed_.reserve(2 * kBatchLimit);
}

void FrameQueue::SetTargets(const RenderTargets& targets) {
  if (targets == targets_) return;
  Flush();
  targets_ = targets;
  grid_ = MakeTileGrid(targets.width, targets.height);
}

uint32_t FrameQueue::AddState(PixelState state) {
  states_.push_back(std::move(state));
  return static_cast<uint32_t>(states_.size() - 1);
}

PrimitiveBatch* const* FrameQueue::AddBatches(int count) {
  size_t first = AddPlaces(count);
  for (size_t i = first; i < view_.size(); ++i) BatchAt(i, 0), sealed_[i] = 1;
  return view_.data() + first;
}

size_t FrameQueue::AddPlaces(int count) {
  size_t first = view_.size();
  view_.resize(first + static_cast<size_t>(count));
  sealed_.resize(view_.size(), 0);
  return first;
}

PrimitiveBatch& FrameQueue::BatchAt(size_t place, unsigned thread) {
  OwnedBatches& own = owned_[thread];
  if (own.used == own.batches.size()) own.batches.push_back(std::make_unique<PrimitiveBatch>());
  PrimitiveBatch& batch = *own.batches[own.used++];
  batch.Reset(grid_);
  view_[place] = &batch;
  return batch;
}

void FrameQueue::Sealed(size_t place) {
  std::atomic_ref(sealed_[place]).store(1, std::memory_order_release);
}

void FrameQueue::AddClear(PixelRect rect, bool color, uint16_t colorValue, bool depth, uint16_t depthValue) {
  if (!targets_.depth) depth = false;
  if (!color && !depth) return;
  PrimitiveBatch& batch = *AddBatches(1)[0];
  batch.AddClear({rect, color, depth, colorValue, depthValue});
  batch.Seal();
}

void FrameQueue::ClearTile(const ClearCommand& c, PixelRect tile) {
  PixelRect r = Intersect(c.rect, tile);
  if (r.Empty()) return;
  auto fillRows = [&](size_t n) {
    for (int y = r.y0; y < r.y1; ++y) {
      if (c.color) std::fill_n(ColorAt(targets_, r.x0, y), n, c.colorValue);
      if (c.depth) std::fill_n(DepthAt(targets_, r.x0, y), n, c.depthValue);
    }
  };
  // Rows of the whole tile's width get fills of a length known here, which become a few wide
  // stores each: with the length known only at run time, a 1920 x 1080 clear took a third longer.
  size_t n = static_cast<size_t>(r.x1 - r.x0);
  if (n == kTileWidth)
    fillRows(kTileWidth);
  else
    fillRows(n);
}

void FrameQueue::DrawCommands(const PrimitiveBatch& batch, const PrimitiveBatch::Command* begin,
                              const PrimitiveBatch::Command* end, PixelRect rect) {
  for (const PrimitiveBatch::Command* c = begin; c != end; ++c) {
    switch (c->kind) {
      case PrimitiveBatch::Kind::Triangle: {
        const SetupTriangle& t = batch.Triangle(c->index);
        // The next shape was set up on another thread, and a tile reads its batches' shapes out
        // of order (those that touch it).
        if (c + 1 != end && c[1].kind == PrimitiveBatch::Kind::Triangle)
          FetchLines(&batch.Triangle(c[1].index), c[1].readBytes);
        FillTriangle(t, *t.pixels, targets_, rect);
        break;
      }
      case PrimitiveBatch::Kind::Line: {
        const SetupLine& l = batch.Line(c->index);
        DrawLine(l, *l.pixels, targets_, rect);
        break;
      }
      case PrimitiveBatch::Kind::Point: {
        const SetupPoint& p = batch.Point(c->index);
        DrawPoint(p, *p.pixels, targets_, rect);
        break;
      }
      case PrimitiveBatch::Kind::Clear: ClearTile(batch.Clear(c->index), rect); break;
    }
  }
}

void FrameQueue::DrawTile(const Pass& pass, int tile) {
  // A pass appended to a running one draws a tile once the passes before it have.
  std::atomic_ref drawnBy(tileDrawn_[static_cast<size_t>(tile)]);
  if (drawnBy.load(std::memory_order_acquire) < pass.before)
    WorkerPool::WaitUntil([&] { return drawnBy.load(std::memory_order_acquire) >= pass.before; });
  PixelRect rect = grid_.TileRect(tile);
  int tx = tile % grid_.tilesX, ty = tile / grid_.tilesX;
  // The batches were sealed on other threads, and a tile reads a little of many of them (its
  // commands' place in each, the commands, their shapes): the lines of a few dozen batches are
  // asked for at once, ahead of their drawing, instead of waited for one after the other.
  constexpr size_t kAtOnce = 32;
  struct Found {
    const PrimitiveBatch* batch;
    const PrimitiveBatch::Command *begin, *end;
  };
  Found found[kAtOnce];
  uint32_t commands = 0;
  auto fetchShape = [](const Found& f) {
    if (f.begin->kind == PrimitiveBatch::Kind::Triangle)
      FetchLines(&f.batch->Triangle(f.begin->index), f.begin->readBytes);
  };
  for (size_t first = pass.begin; first < pass.end; first += kAtOnce) {
    size_t last = std::min(first + kAtOnce, pass.end);
    size_t n = 0;
    for (size_t k = first; k < last; ++k) {  // (no branch on what is still being fetched)
      // A pass started with geometry still in progress reaches each batch once it is sealed.
      std::atomic_ref sealed(sealed_[k]);
      if (!sealed.load(std::memory_order_acquire))
        WorkerPool::WaitUntil([&] { return sealed.load(std::memory_order_acquire) != 0; });
      const PrimitiveBatch* b = view_[k];
      if (!b->MayTouch(tx, ty)) continue;
      found[n] = {b, b->TileBegin(tile), b->TileEnd(tile)};
      FetchLines(found[n].begin, sizeof(PrimitiveBatch::Command));
      commands += static_cast<uint32_t>(found[n].end - found[n].begin);
      n += found[n].begin != found[n].end;
    }
    if (n > 0) fetchShape(found[0]);
    for (size_t i = 0; i < n; ++i) {
      if (i + 1 < n) fetchShape(found[i + 1]);
      DrawCommands(*found[i].batch, found[i].begin, found[i].end, rect);
    }
  }
  // What the same pass of the next frame orders by (as this one's appended pass may be, meanwhile).
  if (pass.loads) std::atomic_ref(pass.loads[tile]).store(commands, std::memory_order_relaxed);
  drawnBy.store(pass.before + 1, std::memory_order_release);
}

void FrameQueue::OrderTiles(Pass& pass, bool everyTile) {
  // The tiles with commands in the pass (or every tile), row by row, so that each thread's range
  // of jobs is a band of the frame (the same band in every frame that covers it, still in that
  // thread's caches), whose pages stay within the processor's TLB; within a band the busiest
  // tiles first, so that the last jobs of a Run, and those the others take over from a slow
  // thread, are short ones.
  size_t tiles = static_cast<size_t>(grid_.Count());
  if (tileDrawn_.size() != tiles) tileDrawn_.assign(tiles, 0), passLoad_.assign(kRememberedPasses * tiles, 0);
  sortLoad_.assign(tiles, 0);
  uint32_t* load = sortLoad_.data();
  std::vector<int>& order = pass.order;
  order.clear();
  pass.loads = nullptr;
  if (everyTile) {
    // The pass's loads are not known yet (its geometry is still in progress): those of the same
    // tile pass of the last frame stand in for them (a frame is drawn much as the one before).
    pass.loads = passLoad_.data() + std::min<size_t>(pass.before, kRememberedPasses - 1) * tiles;
    for (size_t t = 0; t < tiles; ++t) {
      load[t] = std::atomic_ref(pass.loads[t]).load(std::memory_order_relaxed);
      order.push_back(static_cast<int>(t));
    }
  } else {
    for (size_t k = pass.begin; k < pass.end; ++k) {
      const uint32_t* start = view_[k]->TileStarts();
      for (size_t t = 0; t < tiles; ++t) load[t] += start[t + 1] - start[t];
    }
    for (size_t t = 0; t < tiles; ++t)
      if (load[t] > 0) order.push_back(static_cast<int>(t));
  }
  if (pass.threads == 1) return;
  int jobs = static_cast<int>(order.size());
  for (unsigned r = 0; r < pass.threads; ++r)
    std::stable_sort(order.begin() + WorkerPool::RangeStart(jobs, r, pass.threads),
                     order.begin() + WorkerPool::RangeStart(jobs, r + 1, pass.threads),
                     [load](int a, int b) { return load[a] > load[b]; });
}

FrameQueue::Undrawn FrameQueue::NotDrawnYet() const {
  Undrawn u;
  for (size_t b = drawn_; b < view_.size(); ++b) u.commands += view_[b]->Commands(), u.work += view_[b]->Work();
  return u;
}

bool FrameQueue::PreparePass() {
  auto [commands, work] = NotDrawnYet();
  if (commands == 0) return false;
  // A thread is woken for a pass only when it gets a good share of work: waking and joining one
  // costs about as much as shading this many pixels, and on a small frame (an empty one, a clear
  // and a few layers at 640 x 480) all the threads would cost more than the pixels.
  constexpr uint64_t kWorkPerThread = 16384;
  Pass& pass = NextPass();
  pass.threads = static_cast<unsigned>(std::clamp<uint64_t>(work / kWorkPerThread, 1, pool_.Threads()));
  pass.before = 0;  // (every tile pass has been waited for)
  pass.begin = drawn_;
  pass.end = drawn_ = view_.size();
  OrderTiles(pass, false);
  return true;
}

bool FrameQueue::PassWorthwhile(size_t moreCommands) const {
  // A pass costs every tile a job (and the batches' tile lists another thread wrote): it waits
  // for a few commands a tile, or for as much pixel work as a clear of the frame, which is cheap
  // to find and long to draw.
  constexpr size_t kCommandsPerTile = 4;
  constexpr uint64_t kWorkPerTile = kTileWidth * kTileHeight / 16;
  auto [commands, work] = NotDrawnYet();
  size_t tiles = static_cast<size_t>(grid_.Count());
  return commands + moreCommands >= kCommandsPerTile * tiles || work >= kWorkPerTile * tiles;
}

int FrameQueue::TilePass(std::function<void(int)>& job) {
  Pass& pass = NextPass();
  pass.begin = drawn_;
  pass.end = drawn_ = view_.size();
  pass.threads = pool_.Threads();  // (its jobs go with geometry jobs to every thread: all are awake)
  pass.before = tilePasses_++;
  OrderTiles(pass, true);
  job = [this, &pass](int i) { DrawPassJob(pass, i); };
  return grid_.Count();
}

void FrameQueue::Flush() {
  if (PreparePass()) {
    const Pass& pass = passes_[lastPass_];
    pool_.Run(
        static_cast<int>(pass.order.size()), [this, &pass](int job) { DrawPassJob(pass, job); }, pass.threads);
  }
  std::fill(tileDrawn_.begin(), tileDrawn_.end(), 0);  // (the flush's own pass counts them too)
  tilePasses_ = 0;
  for (OwnedBatches& own : owned_) own.used = 0;
  drawn_ = 0;
  view_.clear();
  sealed_.clear();
  states_.clear();
  ++flushes_;
}

bool FrameQueue::Large() const {
  constexpr size_t kLimit = 1 << 20;    // a quarter of it in set-up triangles is about 90 MB
  size_t primitives = 0, commands = 0;
  for (const PrimitiveBatch* b : view_) primitives += b->Primitives(), commands += b->Commands();
  return primitives > kLimit / 4 || commands > kLimit || view_.size() > kBatchLimit;
}

}  // namespace raster
