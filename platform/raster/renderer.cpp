// Primitive assembly: lists, strips and fans, indexed or not, through clipping into set-up; the
// recording of small draws until their geometry is done on the workers; the reuse of the last
// draw's pixel state, vertex stage and view while what they are made of stays the same.
#include "platform/raster/renderer.h"

#include <algorithm>
#include <cstring>

#include "platform/raster/clipping.h"
#include "platform/raster/prefetch.h"

namespace raster {

Renderer::Renderer(unsigned threads) : queue_(threads) {}

Renderer::~Renderer() { WaitForStarted(); }

void Renderer::SetTargets(const RenderTargets& targets) {
  if (targets == queue_.Targets()) return;
  ProcessPending();
  queue_.SetTargets(targets);
}

void Renderer::Finish() {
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

// Primitives of a draw of count vertex numbers.
DWORD PrimitiveCount(D3DPRIMITIVETYPE type, DWORD count) {
  switch (type) {
    case D3DPT_POINTLIST: return count;
    case D3DPT_LINELIST: return count / 2;
    case D3DPT_LINESTRIP: return count > 1 ? count - 1 : 0;
    case D3DPT_TRIANGLELIST: return count / 3;
    case D3DPT_TRIANGLESTRIP:
    case D3DPT_TRIANGLEFAN: return count > 2 ? count - 2 : 0;
  }
  return 0;
}

}  // namespace

HRESULT Renderer::Draw(const DrawInputs& in, D3DPRIMITIVETYPE type, DWORD fvf, DWORD stride, const void* vertices,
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
  if (large) ProcessPending();

  const DeviceState& state = *in.state;
  PendingDraw d;
  d.type = type;
  d.pixelState = PixelStateFor(in);
  d.vertexStage = VertexStageFor(in, fvf, stride, flags, d.pixelState);
  d.view = ViewFor(vp);
  d.cullMode = state.render[D3DRENDERSTATE_CULLMODE] ? state.render[D3DRENDERSTATE_CULLMODE] : D3DCULL_CCW;
  d.flat = queue_.State(d.pixelState).flatShading;
  d.vertexCount = vertexCount;
  d.indexCount = indexCount;

  d.pixels = &queue_.State(d.pixelState);
  DrawSet& set = *recording_;

  if (large) {  // vertices in chunks on the workers, then primitives in chunks, each into a batch of its own
    set.GrowVertexArrays(vertexCount);
    DrawGeometry g = Resolve(set, d, static_cast<const uint8_t*>(vertices), indices);
    int vertexChunks = static_cast<int>((vertexCount + kVertexChunk - 1) / kVertexChunk);
    queue_.Pool().Run(vertexChunks, [&](int chunk) {
      DWORD first = static_cast<DWORD>(chunk) * kVertexChunk;
      ProcessVertexRange(g, first, std::min(kVertexChunk, vertexCount - first));
    });
    int primitiveChunks = static_cast<int>((primitives + kPrimitiveChunk - 1) / kPrimitiveChunk);
    PrimitiveBatch* const* batches = queue_.AddBatches(primitiveChunks);
    queue_.Pool().Run(primitiveChunks, [&](int chunk) {
      DWORD first = static_cast<DWORD>(chunk) * kPrimitiveChunk;
      AssemblePrimitives(g, first, std::min(first + kPrimitiveChunk, primitives), *batches[chunk]);
      batches[chunk]->Seal();
    });
    set.Clear();
    queue_.FlushIfLarge();
    return D3D_OK;
  }

  const auto* bytes = static_cast<const uint8_t*>(vertices);
  d.vertexBytes = set.vertices.size();
  set.vertices.insert(set.vertices.end(), bytes, bytes + size_t{stride} * vertexCount);
  OwnLinesAhead(set.vertices.data() + set.vertices.size(), size_t{stride} * vertexCount);
  d.firstIndex = set.indices.size();
  if (indexCount > 0) {
    set.indices.insert(set.indices.end(), indices, indices + indexCount);
    OwnLinesAhead(set.indices.data() + set.indices.size(), sizeof(WORD) * indexCount);
  }
  set.vertexCount += vertexCount;
  set.draws.push_back(d);
  OwnLinesAhead(set.draws.data() + set.draws.size(), sizeof d);
  if (set.vertexCount >= startAt_) StartPending();
  return D3D_OK;
}

uint32_t Renderer::PixelStateFor(const DrawInputs& in) {
  const DeviceState& s = *in.state;
  bool hasDepth = queue_.Targets().depth != nullptr;
  if (keyFlushes_ != queue_.Flushes()) {  // states of an earlier flush are gone
    pixelKeys_ = {};
    keyFlushes_ = queue_.Flushes();
  }
  auto matches = [&](const PixelKey& k) {
    return k.valid && k.textures[0] == in.textures[0] && k.textures[1] == in.textures[1] && k.hasDepth == hasDepth &&
           k.render == s.render && k.stage[0] == s.stage[0] && k.stage[1] == s.stage[1] && k.light == s.light &&
           k.settings == in.settings;
  };
  if (matches(pixelKeys_[static_cast<size_t>(lastKey_)])) return pixelKeys_[static_cast<size_t>(lastKey_)].index;
  for (int i = 0; i < kRecentStates; ++i)
    if (i != lastKey_ && matches(pixelKeys_[static_cast<size_t>(i)])) {
      lastKey_ = i;
      return pixelKeys_[static_cast<size_t>(i)].index;
    }
  lastKey_ = nextKey_;
  nextKey_ = (nextKey_ + 1) % kRecentStates;
  PixelKey& k = pixelKeys_[static_cast<size_t>(lastKey_)];
  k.index = queue_.AddState(CompilePixelState(s, in.settings, hasDepth, in.textures[0], in.textures[1]));
  k.valid = true;
  k.hasDepth = hasDepth;
  k.textures[0] = in.textures[0];
  k.textures[1] = in.textures[1];
  k.render = s.render;
  k.stage[0] = s.stage[0];
  k.stage[1] = s.stage[1];
  k.light = s.light;
  k.settings = in.settings;
  return k.index;
}

uint32_t Renderer::VertexStageFor(const DrawInputs& in, DWORD fvf, DWORD stride, DWORD flags, uint32_t pixelState) {
  const DeviceState& s = *in.state;
  const PixelState& pixels = queue_.State(pixelState);
  bool lit = (fvf & D3DFVF_NORMAL) && !(flags & D3DDP_DONOTLIGHT);
  std::vector<VertexStage>& stages = recording_->stages;
  VertexKey& k = vertexKey_;
  // The fog inputs are compared only when the stage computes fog.
  bool sameFog = k.vertexFog == pixels.vertexFog &&
                 (!pixels.vertexFog || (k.rangeFogSetting == in.settings.rangeFog &&
                                        k.rangeFogEnable == s.render[D3DRENDERSTATE_RANGEFOGENABLE] && k.light == s.light));
  if (!stages.empty() && sameFog && k.fvf == fvf && k.stride == stride && k.lit == lit && k.world == s.world &&
      k.view == s.view && k.projection == s.projection && (!lit || k.lighting == in.lighting))
    return k.index;
  stages.push_back(PrepareVertexStage(s, in.settings, pixels, fvf, stride, flags, lit ? in.lighting : Lighting{}));
  k.index = static_cast<uint32_t>(stages.size() - 1);
  k.fvf = fvf;
  k.stride = stride;
  k.lit = lit;
  k.world = s.world;
  k.view = s.view;
  k.projection = s.projection;
  if (lit) k.lighting = in.lighting;
  k.vertexFog = pixels.vertexFog;
  k.rangeFogSetting = in.settings.rangeFog;
  k.rangeFogEnable = s.render[D3DRENDERSTATE_RANGEFOGENABLE];
  k.light = s.light;
  return k.index;
}

uint32_t Renderer::ViewFor(const D3DVIEWPORT2& viewport) {
  const RenderTargets& t = queue_.Targets();
  std::vector<View>& views = recording_->views;
  if (!views.empty()) {
    const View& last = views.back();
    if (last.width == t.width && last.height == t.height && std::memcmp(&last.viewport, &viewport, sizeof viewport) == 0)
      return static_cast<uint32_t>(views.size() - 1);
  }
  View v;
  v.viewport = viewport;
  v.width = t.width;
  v.height = t.height;
  v.volume = MakeClipVolume(viewport, t.width, t.height);
  v.mapping = MakeScreenMapping(viewport, t.width, t.height);
  views.push_back(v);
  return static_cast<uint32_t>(views.size() - 1);
}

void Renderer::DrawSet::GrowVertexArrays(size_t count) {
  if (clip.size() >= count) return;
  clip.resize(count);
  screen.resize(count);
  outcodes.resize(count);
}

void Renderer::DrawSet::Clear() {
  draws.clear();
  vertices.clear();
  indices.clear();
  vertexCount = 0;
  stages.clear();
  views.clear();
}

std::function<void(int)> Renderer::PrepareJobs(DrawSet& set) {
  // Jobs of consecutive draws; each job's primitives go to a batch of its own, in job order.
  // A job's draws are processed one after the other into the same place, as large as its
  // largest draw: so a job of small draws keeps its processed vertices in its thread's nearest
  // cache, instead of writing and reading each draw's in memory of their own. The places start
  // kPlaceAlignment vertices apart at least, so that two jobs' places share no cache line: jobs
  // of neighbouring places run on different threads at once.
  constexpr size_t kPlaceAlignment = 64;  // the outcodes' bytes of a line
  set.jobStarts.clear();
  size_t vertices = 0, place = 0, largest = 0;
  for (size_t i = 0; i < set.draws.size(); ++i) {
    if (vertices == 0) {
      set.jobStarts.push_back(i);
      place = (place + largest + kPlaceAlignment - 1) / kPlaceAlignment * kPlaceAlignment;
      largest = 0;
    }
    PendingDraw& d = set.draws[i];
    d.firstVertex = place;
    largest = std::max<size_t>(largest, d.vertexCount);
    vertices += d.vertexCount;
    if (vertices >= kJobVertices) vertices = 0;
  }
  set.jobStarts.push_back(set.draws.size());
  set.GrowVertexArrays(place + largest);
  int jobs = static_cast<int>(set.jobStarts.size() - 1);
  PrimitiveBatch* const* batches = queue_.AddBatches(jobs);
  set.batches.assign(batches, batches + jobs);
  return [this, &set](int job) {
    PrimitiveBatch& batch = *set.batches[static_cast<size_t>(job)];
    for (size_t i = set.jobStarts[static_cast<size_t>(job)]; i < set.jobStarts[static_cast<size_t>(job) + 1]; ++i) {
      const PendingDraw& d = set.draws[i];
      DrawGeometry g = Resolve(set, d, set.vertices.data() + d.vertexBytes, set.indices.data() + d.firstIndex);
      ProcessVertexRange(g, 0, d.vertexCount);
      AssemblePrimitives(g, 0, PrimitiveCount(d.type, d.indexCount ? d.indexCount : d.vertexCount), batch);
    }
    batch.Seal();
  };
}

void Renderer::StartPending() {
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
  // The tiles are drawn with the batches sealed so far (the last started geometry's) while the
  // workers do this set's geometry and the device's thread records the next draws. The geometry
  // leads (the next pass waits for it); the tiles fall to the threads as in a Flush, so that a
  // tile's pixels stay with one thread from pass to pass.
  std::function<void(int)> drawTiles;
  int tiles = queue_.TilePass(drawTiles);
  std::function<void(int)> geometry = PrepareJobs(*recording_);
  int jobs = static_cast<int>(recording_->batches.size());
  queue_.Pool().Start(
      jobs + tiles,
      [jobs, drawTiles = std::move(drawTiles), geometry = std::move(geometry)](int i) {
        if (i < jobs) geometry(i);
        else drawTiles(i - jobs);
      },
      jobs);
  started_ = recording_;
  recording_ = recording_ == &sets_[0] ? &sets_[1] : &sets_[0];
}

void Renderer::WaitForStarted() {
  if (!started_) return;
  queue_.Pool().Wait();
  started_->Clear();
  started_ = nullptr;
}

void Renderer::ProcessPending() {
  WaitForStarted();
  startAt_ = kStartVertices;
  if (!recording_->Empty()) {
    std::function<void(int)> job = PrepareJobs(*recording_);
    queue_.Pool().Run(static_cast<int>(recording_->batches.size()), job);
    recording_->Clear();
  }
  queue_.FlushIfLarge();
}

Renderer::DrawGeometry Renderer::Resolve(DrawSet& set, const PendingDraw& d, const uint8_t* vertices,
                                         const WORD* indices) const {
  DrawGeometry g;
  g.draw = &d;
  g.vertices = vertices;
  g.indices = d.indexCount ? indices : nullptr;
  g.stage = &set.stages[d.vertexStage];
  g.view = &set.views[d.view];
  g.options.cullMode = d.cullMode;
  g.options.pixels = d.pixels;
  g.clip = set.clip.data() + d.firstVertex;
  g.screen = set.screen.data() + d.firstVertex;
  g.outcodes = set.outcodes.data() + d.firstVertex;
  return g;
}

void Renderer::ProcessVertexRange(const DrawGeometry& g, DWORD first, DWORD count) const {
  ProcessVertices(*g.stage, g.vertices + static_cast<size_t>(first) * g.stage->stride, count, g.clip + first);
  for (DWORD i = first; i < first + count; ++i) {
    g.outcodes[i] = Outcode(g.view->volume, g.clip[i]);
    if (g.outcodes[i] == 0) g.screen[i] = ToScreen(g.view->mapping, g.clip[i]);
  }
}

void Renderer::AssemblePrimitives(const DrawGeometry& g, DWORD first, DWORD end, PrimitiveBatch& batch) const {
  auto at = [&](DWORD i) -> uint32_t { return g.indices ? g.indices[i] : i; };
  DWORD n = g.draw->vertexCount;
  auto valid = [n](uint32_t a, uint32_t b, uint32_t c) { return a < n && b < n && c < n; };
  // An even-numbered triangle and the next may make a parallelogram, drawn as one shape; pairs
  // are counted from the draw's start (chunks start at even numbers), whatever the threads.
  auto pairs = [&](DWORD i) { return (i & 1) == 0 && i + 1 < end; };
  for (DWORD i = first; i < end; ++i) {
    switch (g.draw->type) {
      case D3DPT_POINTLIST:
        if (valid(at(i), 0, 0)) AddPoint(g, at(i), batch);
        break;
      case D3DPT_LINELIST:
        if (valid(at(2 * i), at(2 * i + 1), 0)) AddLine(g, at(2 * i), at(2 * i + 1), batch);
        break;
      case D3DPT_LINESTRIP:
        if (valid(at(i), at(i + 1), 0)) AddLine(g, at(i), at(i + 1), batch);
        break;
      case D3DPT_TRIANGLELIST: {
        uint32_t a = at(3 * i), b = at(3 * i + 1), c = at(3 * i + 2);
        if (pairs(i) && valid(a, b, c)) {
          // The next triangle, turned to start at c: c b d when it shares the side b c.
          uint32_t p = at(3 * i + 3), q = at(3 * i + 4), r = at(3 * i + 5);
          uint32_t d = p == c && q == b ? r : (q == c && r == b ? p : (r == c && p == b ? q : n));
          if (d < n && AddParallelogram(g, a, b, c, d, batch)) {
            ++i;
            break;
          }
        }
        if (valid(a, b, c)) AddTriangle(g, a, b, c, batch);
        break;
      }
      case D3DPT_TRIANGLESTRIP: {
        uint32_t a = at(i), b = at(i + 1), c = at(i + 2);
        if (pairs(i) && valid(a, b, c) && at(i + 3) < n && AddParallelogram(g, a, b, c, at(i + 3), batch)) {
          ++i;
          break;
        }
        if (i & 1) std::swap(a, b);  // every second one is listed the other way round
        if (valid(a, b, c)) AddTriangle(g, a, b, c, batch);
        break;
      }
      case D3DPT_TRIANGLEFAN:
        if (valid(at(0), at(i + 1), at(i + 2))) AddTriangle(g, at(0), at(i + 1), at(i + 2), batch);
        break;
    }
  }
}

namespace {

// Four attributes from first on (kRed .. kAlpha, or the specular colour and fog).
F4 FourAttributes(const ClipVertex& v, int first) {
  F4 four;
  std::memcpy(&four, v.attr + first, sizeof four);
  return four;
}

bool SameDiffuse(const ClipVertex& p, const ClipVertex& q) {
  return All(FourAttributes(p, kRed) == FourAttributes(q, kRed));
}

bool BlackSpecular(const ClipVertex& p) {
  static_assert(kSpecBlue == kSpecRed + 2 && kFog == kSpecRed + 3);
  return (LaneBits(FourAttributes(p, kSpecRed) == F4{}) & 7) == 7;
}

}  // namespace

void Renderer::AddTriangle(const DrawGeometry& g, uint32_t a, uint32_t b, uint32_t c, PrimitiveBatch& batch) const {
  uint8_t oa = g.outcodes[a], ob = g.outcodes[b], oc = g.outcodes[c];
  if (oa & ob & oc & 0x7F) return;
  const float* flat = g.draw->flat ? g.clip[a].attr : nullptr;
  const ScreenMapping& mapping = g.view->mapping;
  bool constantDiffuse = flat || (SameDiffuse(g.clip[a], g.clip[b]) && SameDiffuse(g.clip[a], g.clip[c]));
  bool noSpecular = BlackSpecular(g.clip[a]) && (flat || (BlackSpecular(g.clip[b]) && BlackSpecular(g.clip[c])));
  auto setUp = [&](const ScreenVertex& p, const ScreenVertex& q, const ScreenVertex& r) {
    SetupTriangle& t = batch.NewTriangle();
    t.pixels = g.draw->pixels;
    t.constantDiffuse = constantDiffuse;
    t.blackSpecular = noSpecular;
    if (constantDiffuse) t.diffuse = PackColour(g.clip[a].attr);
    if (SetupTriangleFrom(p, q, r, flat, mapping, g.options, t)) batch.CommitTriangle();
    else batch.DropTriangle();
  };
  if ((oa | ob | oc) == 0) {
    setUp(g.screen[a], g.screen[b], g.screen[c]);
    return;
  }
  ClipVertex polygon[9];
  int n = ClipTriangle(g.view->volume, g.clip[a], g.clip[b], g.clip[c], polygon);
  ScreenVertex s[9];
  for (int i = 0; i < n; ++i) {
    if (!(polygon[i].w > 0)) return;
    s[i] = ToScreen(mapping, polygon[i]);
  }
  for (int i = 1; i + 1 < n; ++i) setUp(s[0], s[i], s[i + 1]);
}

bool Renderer::AddParallelogram(const DrawGeometry& g, uint32_t a, uint32_t b, uint32_t c, uint32_t d,
                                PrimitiveBatch& batch) const {
  if (g.draw->flat || (g.outcodes[a] | g.outcodes[b] | g.outcodes[c] | g.outcodes[d]) != 0) return false;
  const ScreenVertex *sa = &g.screen[a], *sb = &g.screen[b], *sc = &g.screen[c], *sd = &g.screen[d];
  if (!FormsParallelogram(*sa, *sb, *sc, *sd, g.options)) return false;
  const ClipVertex *ca = &g.clip[a], *cb = &g.clip[b], *cc = &g.clip[c], *cd = &g.clip[d];
  SetupTriangle& t = batch.NewTriangle();
  t.pixels = g.draw->pixels;
  t.constantDiffuse = SameDiffuse(*ca, *cb) && SameDiffuse(*ca, *cc) && SameDiffuse(*ca, *cd);
  t.blackSpecular = BlackSpecular(*ca) && BlackSpecular(*cb) && BlackSpecular(*cc) && BlackSpecular(*cd);
  if (t.constantDiffuse) t.diffuse = PackColour(ca->attr);
  if (SetupParallelogramFrom(*sa, *sb, *sc, *sd, g.view->mapping, g.options, t)) batch.CommitTriangle();
  else batch.DropTriangle();
  return true;
}

void Renderer::AddLine(const DrawGeometry& g, uint32_t a, uint32_t b, PrimitiveBatch& batch) const {
  ClipVertex p = g.clip[a], q = g.clip[b];
  if (g.outcodes[a] | g.outcodes[b]) {
    if (!ClipSegment(g.view->volume, p, q) || !(p.w > 0) || !(q.w > 0)) return;
  }
  SetupLine line;
  line.pixels = g.draw->pixels;
  if (SetupLineFrom(ToScreen(g.view->mapping, p), ToScreen(g.view->mapping, q), g.view->mapping, line)) batch.AddLine(line);
}

void Renderer::AddPoint(const DrawGeometry& g, uint32_t a, PrimitiveBatch& batch) const {
  if (g.outcodes[a]) return;
  SetupPoint point;
  point.pixels = g.draw->pixels;
  if (SetupPointFrom(g.screen[a], g.view->mapping, point)) batch.AddPoint(point);
}

void Renderer::Clear(const D3DVIEWPORT2& vp, DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z) {
  const RenderTargets& targets = queue_.Targets();
  if (!targets.color || !rects) return;
  ProcessPending();
  PixelRect viewport{static_cast<int>(vp.dwX), static_cast<int>(vp.dwY), static_cast<int>(vp.dwX + vp.dwWidth),
                     static_cast<int>(vp.dwY + vp.dwHeight)};
  uint16_t colorValue = Pack16(Unpack8888(color), targets.format, DitherThreshold(false, 0, 0));
  uint16_t depthValue = DepthToBuffer(z);
  for (DWORD i = 0; i < count; ++i) {
    PixelRect r = Intersect(PixelRect{rects[i].x1, rects[i].y1, rects[i].x2, rects[i].y2}, viewport);
    queue_.AddClear(r, flags & D3DCLEAR_TARGET, colorValue, flags & D3DCLEAR_ZBUFFER, depthValue);
  }
  queue_.FlushIfLarge();
}

}  // namespace raster
