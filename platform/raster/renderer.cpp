// Primitive assembly: lists, strips and fans, indexed or not, through clipping into set-up.
#include "platform/raster/renderer.h"

#include <algorithm>

#include "platform/raster/clipping.h"

namespace raster {

Renderer::Renderer(unsigned threads) : queue_(threads), setup_(1) {}

void Renderer::SetTargets(const RenderTargets& targets) { queue_.SetTargets(targets); }

namespace {

uint8_t Outcode(const ClipVolume& volume, const ClipVertex& v) {
  uint8_t code = 0;
  for (int i = 0; i < volume.count; ++i) {
    const float* p = volume.planes[i];
    if (p[0] * v.x + p[1] * v.y + p[2] * v.z + p[3] * v.w < 0) code |= static_cast<uint8_t>(1u << i);
  }
  if (!(v.w > 0)) code |= 0x80;  // on the eye plane: never drawn without clipping
  return code;
}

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

HRESULT Renderer::Draw(const DrawInputs& in, D3DPRIMITIVETYPE type, DWORD fvf, DWORD stride, const void* vertices,
                       DWORD vertexCount, const WORD* indices, DWORD indexCount, DWORD flags) {
  if (!Drawable(type)) return D3DERR_INVALIDPRIMITIVETYPE;
  if (stride == 0) return D3DERR_INVALIDVERTEXTYPE;
  const RenderTargets& targets = queue_.Targets();
  const D3DVIEWPORT2& vp = in.viewport;
  if (!vertices || vertexCount == 0 || !targets.color || vp.dwWidth == 0 || vp.dwHeight == 0 || vp.dvClipWidth == 0 ||
      vp.dvClipHeight == 0)
    return D3D_OK;
  queue_.FlushIfLarge();

  const DeviceState& state = *in.state;
  state_ = queue_.AddState(CompilePixelState(state, in.settings, targets.depth != nullptr, in.textures[0], in.textures[1]));
  const PixelState& pixels = queue_.State(state_);
  VertexStage stage = PrepareVertexStage(state, in.settings, pixels, fvf, stride, flags, in.lighting);

  clip_.resize(vertexCount);
  screen_.resize(vertexCount);
  outcodes_.resize(vertexCount);
  volume_ = MakeClipVolume(vp, targets.width, targets.height);
  mapping_ = MakeScreenMapping(vp, targets.width, targets.height);
  auto vertexChunk = [&](int chunk) {
    DWORD first = static_cast<DWORD>(chunk) * kVertexChunk;
    DWORD n = std::min<DWORD>(kVertexChunk, vertexCount - first);
    ProcessVertices(stage, static_cast<const uint8_t*>(vertices) + static_cast<size_t>(first) * stride, n, clip_.data() + first);
    for (DWORD i = first; i < first + n; ++i) {
      outcodes_[i] = Outcode(volume_, clip_[i]);
      if (outcodes_[i] == 0) screen_[i] = ToScreen(mapping_, clip_[i]);
    }
  };
  int vertexChunks = static_cast<int>((vertexCount + kVertexChunk - 1) / kVertexChunk);
  if (vertexChunks == 1) vertexChunk(0);
  else queue_.Pool().Run(vertexChunks, vertexChunk);
  options_.cullMode = state.render[D3DRENDERSTATE_CULLMODE] ? state.render[D3DRENDERSTATE_CULLMODE] : D3DCULL_CCW;
  options_.pixels = &pixels;
  flat_ = pixels.flatShading;

  // Vertex numbers of the primitives, through the index list when there is one.
  DWORD count = indices ? indexCount : vertexCount;
  auto at = [&](DWORD i) -> uint32_t { return indices ? indices[i] : i; };
  auto valid = [&](uint32_t v) { return v < vertexCount; };
  switch (type) {
    case D3DPT_POINTLIST:
      for (DWORD i = 0; i < count; ++i)
        if (valid(at(i))) AddPoint(at(i));
      break;
    case D3DPT_LINELIST:
    case D3DPT_LINESTRIP: {
      DWORD step = type == D3DPT_LINELIST ? 2 : 1;
      for (DWORD i = 0; i + 1 < count; i += step)
        if (valid(at(i)) && valid(at(i + 1))) AddLine(at(i), at(i + 1));
      break;
    }
    case D3DPT_TRIANGLELIST:
    case D3DPT_TRIANGLESTRIP:
    case D3DPT_TRIANGLEFAN:
      corners_.clear();
      for (DWORD i = 0; i + 2 < count; i += type == D3DPT_TRIANGLELIST ? 3 : 1) {
        uint32_t a = at(i), b = at(i + 1), c = at(i + 2);
        if (type == D3DPT_TRIANGLEFAN) a = at(0), b = at(i + 1), c = at(i + 2);
        if (type == D3DPT_TRIANGLESTRIP && (i & 1)) std::swap(a, b);  // every second one is listed the other way round
        if (valid(a) && valid(b) && valid(c)) corners_.push_back({a, b, c});
      }
      AddTriangles();
      break;
  }
  return D3D_OK;
}

void Renderer::AddTriangles() {
  size_t count = corners_.size();
  if (count < 2 * kTriangleChunk || queue_.Threads() == 1) {
    std::vector<SetupTriangle>& out = setup_[0];
    for (const auto& t : corners_) {
      out.clear();
      SetupOne(t[0], t[1], t[2], out);
      for (const SetupTriangle& s : out) queue_.AddTriangle(s);
    }
    return;
  }
  // Large draws: set up in chunks on the workers, then queue in draw order.
  int chunks = static_cast<int>((count + kTriangleChunk - 1) / kTriangleChunk);
  if (setup_.size() < static_cast<size_t>(chunks)) setup_.resize(static_cast<size_t>(chunks));
  queue_.Pool().Run(chunks, [&](int chunk) {
    std::vector<SetupTriangle>& out = setup_[static_cast<size_t>(chunk)];
    out.clear();
    size_t end = std::min(count, static_cast<size_t>(chunk + 1) * kTriangleChunk);
    for (size_t i = static_cast<size_t>(chunk) * kTriangleChunk; i < end; ++i) SetupOne(corners_[i][0], corners_[i][1], corners_[i][2], out);
  });
  for (int chunk = 0; chunk < chunks; ++chunk)
    for (const SetupTriangle& s : setup_[static_cast<size_t>(chunk)]) queue_.AddTriangle(s);
}

void Renderer::SetupOne(uint32_t a, uint32_t b, uint32_t c, std::vector<SetupTriangle>& out) const {
  uint8_t oa = outcodes_[a], ob = outcodes_[b], oc = outcodes_[c];
  if (oa & ob & oc & 0x7F) return;
  const float* flat = flat_ ? clip_[a].attr : nullptr;
  SetupTriangle t;
  t.state = state_;
  auto sameDiffuse = [](const ClipVertex& p, const ClipVertex& q) {
    return p.attr[kRed] == q.attr[kRed] && p.attr[kGreen] == q.attr[kGreen] && p.attr[kBlue] == q.attr[kBlue] &&
           p.attr[kAlpha] == q.attr[kAlpha];
  };
  t.constantDiffuse = flat || (sameDiffuse(clip_[a], clip_[b]) && sameDiffuse(clip_[a], clip_[c]));
  if (t.constantDiffuse) t.diffuse = PackColour(clip_[a].attr);
  if ((oa | ob | oc) == 0) {
    if (SetupTriangleFrom(screen_[a], screen_[b], screen_[c], flat, mapping_, options_, t)) out.push_back(t);
    return;
  }
  ClipVertex polygon[9];
  int n = ClipTriangle(volume_, clip_[a], clip_[b], clip_[c], polygon);
  ScreenVertex s[9];
  for (int i = 0; i < n; ++i) {
    if (!(polygon[i].w > 0)) return;
    s[i] = ToScreen(mapping_, polygon[i]);
  }
  for (int i = 1; i + 1 < n; ++i)
    if (SetupTriangleFrom(s[0], s[i], s[i + 1], flat, mapping_, options_, t)) out.push_back(t);
}

void Renderer::AddLine(uint32_t a, uint32_t b) {
  ClipVertex p = clip_[a], q = clip_[b];
  if (outcodes_[a] | outcodes_[b]) {
    if (!ClipSegment(volume_, p, q) || !(p.w > 0) || !(q.w > 0)) return;
  }
  SetupLine line;
  line.state = state_;
  if (SetupLineFrom(ToScreen(mapping_, p), ToScreen(mapping_, q), mapping_, line)) queue_.AddLine(line);
}

void Renderer::AddPoint(uint32_t a) {
  if (outcodes_[a]) return;
  SetupPoint point;
  point.state = state_;
  if (SetupPointFrom(screen_[a], mapping_, point)) queue_.AddPoint(point);
}

void Renderer::Clear(const D3DVIEWPORT2& vp, DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z) {
  const RenderTargets& targets = queue_.Targets();
  if (!targets.color || !rects) return;
  PixelRect viewport{static_cast<int>(vp.dwX), static_cast<int>(vp.dwY), static_cast<int>(vp.dwX + vp.dwWidth),
                     static_cast<int>(vp.dwY + vp.dwHeight)};
  uint16_t colorValue = Pack16(Unpack8888(color), targets.format, DitherThreshold(false, 0, 0));
  uint16_t depthValue = DepthToBuffer(z);
  for (DWORD i = 0; i < count; ++i) {
    PixelRect r = Intersect(PixelRect{rects[i].x1, rects[i].y1, rects[i].x2, rects[i].y2}, viewport);
    queue_.AddClear(r, flags & D3DCLEAR_TARGET, colorValue, flags & D3DCLEAR_ZBUFFER, depthValue);
  }
}

}  // namespace raster
