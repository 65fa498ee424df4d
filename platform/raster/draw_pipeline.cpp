// The draw calls: a draw is recorded (its vertices copied) to be processed with the next ones, the
// largest processed at once on the workers; clears and the end of a frame.
#include "platform/raster/draw_pipeline.h"

#include <algorithm>

#include "platform/raster/prefetch.h"

namespace raster {

// Takes draws and clears in call order and turns them into batches and fills of queue_. Draw
// either copies its input into the recording set, to be processed once enough vertices wait, or
// runs the geometry at once on the workers from the caller's own memory. To keep the order,
// at-once draws, clears, target changes and Finish first call ProcessPending for what was recorded
// before them. threadVertices_ is sized from queue_, so queue_ must stay declared ahead of it.
DrawPipeline::DrawPipeline(unsigned threads) : queue_(threads), threadVertices_(queue_.Threads()) {}

// The workers' jobs use the sets and arrays held here, so they must end before the members are
// destroyed.
DrawPipeline::~DrawPipeline() { WaitForStarted(); }

void DrawPipeline::SetTargets(const RenderTargets& targets) {
  if (targets == queue_.Targets()) return;
  ProcessPending();
  queue_.SetTargets(targets);
}

void DrawPipeline::Finish() {
  ProcessPending();
  queue_.Flush();
}
namespace {

bool Drawable(D3DPRIMITIVETYPE type) {
  switch (type) {
    case D3DPT_POINTLIST:
    case D3DPT_LINELIST:
    case D3DPT_LINESTRIP:
    case D3DPT_TRIANGLELIST:
    case D3DPT_TRIANGLESTRIP:
    case D3DPT_TRIANGLEFAN: return true;
  }
  return false;
}

}  // namespace

HRESULT DrawPipeline::Draw(const DrawInputs& in, D3DPRIMITIVETYPE type, DWORD fvf, DWORD stride, const void* vertices,
                           DWORD vertexCount, const WORD* indices, DWORD indexCount, DWORD flags) {
  if (!Drawable(type)) return D3DERR_INVALIDPRIMITIVETYPE;
  if (stride == 0) return D3DERR_INVALIDVERTEXTYPE;
  const RenderTargets& targets = queue_.Targets();
  const D3DVIEWPORT2& vp = in.viewport;
  if (!vertices || vertexCount == 0 || !targets.color || vp.dwWidth == 0 || vp.dwHeight == 0 || vp.dvClipWidth == 0 ||
      vp.dvClipHeight == 0)
    return D3D_OK;
  if (!indices) indexCount = 0;
  DWORD primitives = PrimitiveCount(type, indices ? indexCount : vertexCount);
  if (primitives == 0) return D3D_OK;
  bool large = vertexCount > kLargeVertices || primitives > kLargePrimitives;
  // (While the workers are busy, copying a draw takes time the device's thread would spend waiting.)
  bool atOnce = (vertexCount > kRecordedVertices || primitives > kRecordedPrimitives) &&
                !(vertexCount <= kMostVertices / 2 && primitives <= kMostVertices && started_ && queue_.Pool().Busy());
  // With idle workers a draw of 5000 vertices comes here; with a started set and busy workers it
  // is recorded instead. One of 40000, above kMostVertices / 2 = 32768, comes here either way.
  if (atOnce) ProcessPending();

  PendingDraw d;
  d.type = type;
  TakeStates(in, fvf, stride, flags, d);
  d.vertexCount = vertexCount;
  d.indexCount = indexCount;
  DrawSet& set = *recording_;

  if (atOnce) {  // vertices in chunks on the workers, then primitives in chunks, each into a batch of its own
    largeVertices_.Grow(vertexCount);
    DrawGeometry g = Resolve(set, d, static_cast<const uint8_t*>(vertices), indices, largeVertices_);
    // 5000 vertices make 20 chunks, the last of 136. A primitive may use vertices of different
    // chunks, so this Run has to be complete before the primitives begin.
    int vertexChunks = static_cast<int>(ChunksOf(vertexCount, kVertexChunk));
    queue_.Pool().Run(vertexChunks, [&](int chunk) {
      DWORD first = static_cast<DWORD>(chunk) * kVertexChunk;
      ProcessVertexRange(g, first, std::min(kVertexChunk, vertexCount - first));
    });
    int primitiveChunks = static_cast<int>(ChunksOf(primitives, kPrimitiveChunk));
    // The batches are added before the workers start, one for each chunk, so the order in which
    // chunks finish does not change the order of the primitives.
    PrimitiveBatch* const* batches = queue_.AddBatches(primitiveChunks);
    queue_.Pool().Run(primitiveChunks, [&](int chunk) {
      DWORD first = static_cast<DWORD>(chunk) * kPrimitiveChunk;
      AssemblePrimitives(g, first, std::min(first + kPrimitiveChunk, primitives), *batches[chunk]);
      batches[chunk]->Seal();
    });
    set.Clear();
    lastDraw_.valid = false;  // its stage and view were the set's
    queue_.FlushIfLarge();
    return D3D_OK;
  }

  // A draw like the set's last one joins it as one more repeat, while the two stay within a job.
  PendingDraw* last = set.draws.empty() ? nullptr : &set.draws.back();
  // Quads of 4 vertices join until 64 share one entry (64 * 4 = 256); the next begins a new one.
  // Draws of more than 128 vertices never join, as two already exceed kJobVertices.
  bool repeat = last && indexCount == 0 && last->indexCount == 0 && last->type == d.type &&
                last->vertexCount == vertexCount && last->pixelState == d.pixelState &&
                last->vertexStage == d.vertexStage && last->view == d.view && last->cullMode == d.cullMode &&
                size_t{last->repeats + 1} * vertexCount <= kJobVertices;
  const auto* bytes = static_cast<const uint8_t*>(vertices);
  // An offset, not an address: the insert below may move the copies.
  d.vertexBytes = set.vertices.size();
  set.vertices.insert(set.vertices.end(), bytes, bytes + size_t{stride} * vertexCount);
  OwnLinesAhead(set.vertices.data() + set.vertices.size(), size_t{stride} * vertexCount);
  set.vertexCount += vertexCount;
  if (repeat) {
    ++last->repeats;
    if (set.vertexCount >= startAt_) StartPending();
    return D3D_OK;
  }
  if (large) {
    d.chunked = set.chunkedDraws++;
    if (set.chunkedVertices.size() < static_cast<size_t>(set.chunkedDraws)) {
      set.chunkedVertices.resize(static_cast<size_t>(set.chunkedDraws));
      set.chunksDone.resize(static_cast<size_t>(set.chunkedDraws));
    }
    set.chunkedVertices[static_cast<size_t>(d.chunked)].Grow(vertexCount);
    set.places += ChunksOf(primitives, kPrimitiveChunk);
  } else {
    ++set.places;
  }
  d.firstIndex = set.indices.size();
  if (indexCount > 0) {
    set.indices.insert(set.indices.end(), indices, indices + indexCount);
    OwnLinesAhead(set.indices.data() + set.indices.size(), sizeof(WORD) * indexCount);
  }
  // This may move the draws, so last must not be used from here on.
  set.draws.push_back(d);
  OwnLinesAhead(set.draws.data() + set.draws.size(), sizeof d);
  // A large draw of 3000 vertices alone does not reach its limit of at least 16384 and waits for
  // more; a small draw after it is tested against startAt_ alone, 2048 at first, and so starts
  // both.
  if (set.vertexCount >= (large ? std::max(startAt_, kLargeStartVertices) : startAt_)) StartPending();
  return D3D_OK;
}
void DrawPipeline::Clear(const D3DVIEWPORT2& vp, DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color,
                         float z) {
  const RenderTargets& targets = queue_.Targets();
  if (!targets.color || !rects) return;
  // Fills go straight into the queue, so the draws made before this clear have to be there first.
  ProcessPending();
  PixelRect viewport{static_cast<int>(vp.dwX), static_cast<int>(vp.dwY), static_cast<int>(vp.dwX + vp.dwWidth),
                     static_cast<int>(vp.dwY + vp.dwHeight)};
  // Without dithering the threshold is 7 everywhere, so a fill has one value, rounded to nearest:
  // a red of 4 becomes level 1, a red of 3 level 0.
  uint16_t colorValue = Pack16(Unpack8888(color), targets.format, DitherThreshold(false, 0, 0));
  uint16_t depthValue = DepthToBuffer(z);
  for (DWORD i = 0; i < count; ++i) {
    PixelRect r = Intersect(PixelRect{rects[i].x1, rects[i].y1, rects[i].x2, rects[i].y2}, viewport);
    queue_.AddClear(r, flags & D3DCLEAR_TARGET, colorValue, flags & D3DCLEAR_ZBUFFER, depthValue);
  }
  queue_.FlushIfLarge();
}

}  // namespace raster
