// The recording of small draws: their geometry is done on the workers in jobs of consecutive
// draws, one set while the next set is recorded, each followed by its tiles.
#include "platform/raster/draw_pipeline.h"

#include <algorithm>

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
  stages.clear();
  views.clear();
}

WorkerPool::ThreadJob DrawPipeline::PrepareJobs(DrawSet& set) {
  // Jobs of consecutive draws of about kJobVertices; each job's primitives go to a batch of its
  // own, in job order, from the thread that does the job.
  set.jobStarts.clear();
  size_t vertices = 0;
  for (size_t i = 0; i < set.draws.size(); ++i) {
    if (vertices == 0) set.jobStarts.push_back(i);
    vertices += size_t{set.draws[i].vertexCount} * set.draws[i].repeats;
    if (vertices >= kJobVertices) vertices = 0;
  }
  set.jobStarts.push_back(set.draws.size());
  set.firstPlace = queue_.AddPlaces(static_cast<int>(set.jobStarts.size() - 1));
  return [this, &set](int job, unsigned thread) {
    PrimitiveBatch& batch = queue_.BatchAt(set.firstPlace + static_cast<size_t>(job), thread);
    ProcessedVertices& processed = threadVertices_[thread];
    for (size_t i = set.jobStarts[static_cast<size_t>(job)]; i < set.jobStarts[static_cast<size_t>(job) + 1]; ++i) {
      const PendingDraw& d = set.draws[i];
      DWORD vertices = d.vertexCount * d.repeats;  // of all the repeats, processed at once
      processed.Grow(vertices);
      DrawGeometry g =
          Resolve(set, d, set.vertices.data() + d.vertexBytes, set.indices.data() + d.firstIndex, processed);
      ProcessVertexRange(g, 0, vertices);
      DWORD primitives = PrimitiveCount(d.type, d.indexCount ? d.indexCount : d.vertexCount);
      for (DWORD r = 0; r < d.repeats; ++r) {
        AssemblePrimitives(g, 0, primitives, batch);
        g.clip += d.vertexCount;
        g.screen += d.vertexCount;
        g.outcodes += d.vertexCount;
      }
    }
    batch.Seal();
    queue_.Sealed(set.firstPlace + static_cast<size_t>(job));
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
  for (const PendingDraw& d : recording_->draws)
    primitives += size_t{PrimitiveCount(d.type, d.indexCount ? d.indexCount : d.vertexCount)} * d.repeats;
  RecordedRun run;
  run.drawsTiles = queue_.PassWorthwhile(primitives);
  WorkerPool::ThreadJob geometry = PrepareJobs(*recording_);
  std::function<void(int)> drawTiles;
  int tiles = run.drawsTiles ? queue_.TilePass(drawTiles) : 0;
  int jobs = static_cast<int>(recording_->jobStarts.size() - 1);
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
  // is left to weigh, and there is room for their places, at most one a draw): their geometry
  // keeps the threads that finish early busy, and their tiles follow each tile's own, with no Run
  // between.
  bool append = started_ && startedTiles_ && !recording_->Empty() && queue_.Pool().Busy() &&
                queue_.RoomForPlaces(static_cast<int>(recording_->draws.size()));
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
