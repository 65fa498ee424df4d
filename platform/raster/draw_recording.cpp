// The recording of small draws: their geometry is done on the workers in jobs of consecutive
// draws, one set while the next set is recorded, each followed by its tiles.
#include "platform/raster/draw_pipeline.h"

#include <algorithm>
#include <atomic>

namespace raster {

void DrawPipeline::ProcessedVertices::Grow(size_t count) {
  if (clip.size() >= count) return;
  clip.resize(count);
  screen.resize(count);
  outcodes.resize(count);
}

void DrawPipeline::DrawSet::Clear() {
  draws.clear();
  vertices.clear();
  indices.clear();
  vertexCount = 0;
  places = 0;
  chunkedDraws = 0;
  stages.clear();
  views.clear();
}

WorkerPool::ThreadJob DrawPipeline::PrepareJobs(DrawSet& set) {
  // Jobs of consecutive small draws of about kJobVertices, and of a large draw's chunks; each job
  // that makes primitives puts them in a batch of its own, in draw order, from the thread that
  // does the job.
  set.jobs.clear();
  for (uint32_t i = 0; i < set.draws.size(); ++i) {
    const PendingDraw& d = set.draws[i];
    if (d.chunked < 0) continue;
    set.chunksDone[static_cast<size_t>(d.chunked)] = 0;
    for (DWORD first = 0; first < d.vertexCount; first += kVertexChunk)
      set.jobs.push_back({GeometryJob::Kind::Vertices, i, 0, first});
  }
  set.vertexJobs = set.jobs.size();
  size_t vertices = 0;
  for (uint32_t i = 0; i < set.draws.size(); ++i) {
    const PendingDraw& d = set.draws[i];
    if (d.chunked >= 0) {
      DWORD primitives = PrimitiveCount(d);
      for (DWORD first = 0; first < primitives; first += kPrimitiveChunk)
        set.jobs.push_back({GeometryJob::Kind::Primitives, i, 0, first});
      vertices = 0;
      continue;
    }
    if (vertices == 0) set.jobs.push_back({GeometryJob::Kind::Draws, i, i + 1});
    set.jobs.back().end = i + 1;
    vertices += size_t{d.vertexCount} * d.repeats;
    if (vertices >= kJobVertices) vertices = 0;
  }
  set.firstPlace = queue_.AddPlaces(static_cast<int>(set.jobs.size() - set.vertexJobs));
  return [this, &set](int index, unsigned thread) {
    const GeometryJob& job = set.jobs[static_cast<size_t>(index)];
    const PendingDraw& draw = set.draws[job.draw];
    const uint8_t* vertices = set.vertices.data() + draw.vertexBytes;
    const WORD* indices = set.indices.data() + draw.firstIndex;
    if (job.kind == GeometryJob::Kind::Vertices) {
      auto chunk = static_cast<size_t>(draw.chunked);
      ProcessVertexRange(Resolve(set, draw, vertices, indices, set.chunkedVertices[chunk]), job.first,
                         std::min(kVertexChunk, draw.vertexCount - job.first));
      std::atomic_ref(set.chunksDone[chunk]).fetch_add(1, std::memory_order_release);
      return;
    }
    size_t place = set.firstPlace + static_cast<size_t>(index) - set.vertexJobs;
    PrimitiveBatch& batch = queue_.BatchAt(place, thread);
    if (job.kind == GeometryJob::Kind::Primitives) {
      // The draw's vertex chunks were all taken before this job was: it waits only for running ones.
      auto chunk = static_cast<size_t>(draw.chunked);
      std::atomic_ref done(set.chunksDone[chunk]);
      uint32_t chunks = ChunksOf(draw.vertexCount, kVertexChunk);
      if (done.load(std::memory_order_acquire) != chunks)
        WorkerPool::WaitUntil([&] { return done.load(std::memory_order_acquire) == chunks; });
      DWORD primitives = PrimitiveCount(draw);
      AssemblePrimitives(Resolve(set, draw, vertices, indices, set.chunkedVertices[chunk]), job.first,
                         std::min(job.first + kPrimitiveChunk, primitives), batch);
    } else {
      ProcessedVertices& processed = threadVertices_[thread];
      for (uint32_t i = job.draw; i < job.end; ++i) {
        const PendingDraw& d = set.draws[i];
        DWORD count = d.vertexCount * d.repeats;  // of all the repeats, processed at once
        processed.Grow(count);
        DrawGeometry g =
            Resolve(set, d, set.vertices.data() + d.vertexBytes, set.indices.data() + d.firstIndex, processed);
        ProcessVertexRange(g, 0, count);
        DWORD primitives = PrimitiveCount(d);
        for (DWORD r = 0; r < d.repeats; ++r) {
          AssemblePrimitives(g, 0, primitives, batch);
          g.clip += d.vertexCount;
          g.screen += d.vertexCount;
          g.outcodes += d.vertexCount;
        }
      }
    }
    batch.Seal();
    queue_.Sealed(place);
  };
}

void DrawPipeline::StartPending() {
  if (started_ && queue_.Pool().Busy() && recording_->vertexCount < kMostVertices) {
    // Asked again a job's worth of vertices later: Busy reads a counter all the workers write.
    startAt_ = recording_->vertexCount + kJobVertices;
    return;
  }
  startAt_ = kStartVertices;
  WaitForStarted();
  // The queue's size is known only with every batch sealed: a large queue is flushed with
  // this set processed at once.
  if (queue_.Large()) {
    ProcessPending();
    return;
  }
  StartRecorded();
}

DrawPipeline::RecordedRun DrawPipeline::RecordedJobs() {
  // The tiles are drawn with this set's batches (and those queued before) when that makes a pass
  // worth its tiles; otherwise the batches wait for a later pass or the flush. The geometry jobs
  // lead, and a tile job draws each batch as soon as it is sealed, so the threads go on to the
  // tiles while the last geometry is still being done; the tiles fall to the threads as in a
  // Flush, so that a tile's pixels stay with one thread from pass to pass.
  size_t primitives = 0;
  for (const PendingDraw& d : recording_->draws) primitives += size_t{PrimitiveCount(d)} * d.repeats;
  RecordedRun run;
  run.drawsTiles = queue_.PassWorthwhile(primitives);
  WorkerPool::ThreadJob geometry = PrepareJobs(*recording_);
  std::function<void(int)> drawTiles;
  int tiles = run.drawsTiles ? queue_.TilePass(drawTiles) : 0;
  int jobs = static_cast<int>(recording_->jobs.size());
  run.count = jobs + tiles;
  run.geometryJobs = jobs;
  run.job = [jobs, drawTiles = std::move(drawTiles), geometry = std::move(geometry)](int i, unsigned thread) {
    if (i < jobs)
      geometry(i, thread);
    else
      drawTiles(i - jobs);  // (every geometry job was taken before: it waits only for running ones)
  };
  lastDraw_.valid = false;  // its stage and view are the set's, which is handed over
  return run;
}

void DrawPipeline::StartRecorded() {
  RecordedRun run = RecordedJobs();
  startedTiles_ = run.drawsTiles;
  queue_.Pool().Start(run.count, std::move(run.job), run.geometryJobs);
  started_ = recording_;
  recording_ = recording_ == &sets_[0] ? &sets_[1] : &sets_[0];
}

void DrawPipeline::WaitForStarted() {
  if (!started_) return;
  queue_.Pool().Wait();
  started_->Clear();
  started_ = nullptr;
}

void DrawPipeline::ProcessPending() {
  // The draws recorded while the started set's tiles are still being drawn join its Run when they
  // can (that set draws its own tiles, so none of the batches its geometry may still be filling
  // is left to weigh, and there is room for their places): their geometry keeps the threads that
  // finish early busy, and their tiles follow each tile's own, with no Run between.
  bool append = started_ && startedTiles_ && !recording_->Empty() && queue_.Pool().Busy() &&
                queue_.RoomForPlaces(static_cast<int>(recording_->places));
  if (append) {
    RecordedRun run = RecordedJobs();
    queue_.Pool().Append(run.count, std::move(run.job), run.geometryJobs);
  }
  WaitForStarted();
  startAt_ = kStartVertices;
  if (append) {
    recording_->Clear();
  } else if (!recording_->Empty()) {
    StartRecorded();
    WaitForStarted();
  }
  queue_.FlushIfLarge();
}

}  // namespace raster
