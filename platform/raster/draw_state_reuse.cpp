// The reuse of the last draws' state: a draw takes the pixel state of one of the latest draws,
// and the vertex stage and view of the previous one, while what they are made of stays the same.
#include "platform/raster/draw_pipeline.h"

#include <cstring>

namespace raster {

void DrawPipeline::TakeStates(const DrawInputs& in, DWORD fvf, DWORD stride, DWORD flags, PendingDraw& d) {
  const DeviceState& s = *in.state;
  LastDraw& last = lastDraw_;
  // Lit draws also read the lighting, which the state's version does not cover: they are compared
  // in full.
  bool lit = (fvf & D3DFVF_NORMAL) && !(flags & D3DDP_DONOTLIGHT);
  if (last.valid && !lit && s.version != 0 && last.state == &s && last.version == s.version &&
      last.flushes == queue_.Flushes() && last.textures[0] == in.textures[0].get() &&
      last.textures[1] == in.textures[1].get() && last.fvf == fvf && last.stride == stride && last.flags == flags &&
      last.settings == in.settings && std::memcmp(&last.viewport, &in.viewport, sizeof in.viewport) == 0) {
    d.pixelState = last.draw.pixelState;
    d.pixels = last.draw.pixels;
    d.vertexStage = last.draw.vertexStage;
    d.view = last.draw.view;
    d.cullMode = last.draw.cullMode;
    d.flat = last.draw.flat;
    return;
  }
  d.pixelState = PixelStateFor(in);
  d.pixels = &queue_.State(d.pixelState);
  d.vertexStage = VertexStageFor(in, fvf, stride, flags, d.pixelState);
  d.view = ViewFor(in.viewport);
  d.cullMode = s.render[D3DRENDERSTATE_CULLMODE] ? s.render[D3DRENDERSTATE_CULLMODE] : D3DCULL_CCW;
  d.flat = d.pixels->flatShading;
  last.valid = true;
  last.state = &s;
  last.version = s.version;
  last.flushes = queue_.Flushes();
  last.textures[0] = in.textures[0].get();
  last.textures[1] = in.textures[1].get();
  last.fvf = fvf;
  last.stride = stride;
  last.flags = flags;
  last.settings = in.settings;
  last.viewport = in.viewport;
  last.draw = d;
}

uint32_t DrawPipeline::PixelStateFor(const DrawInputs& in) {
  const DeviceState& s = *in.state;
  bool hasDepth = queue_.Targets().depth != nullptr;
  if (keyFlushes_ != queue_.Flushes()) {  // states of an earlier flush are gone
    pixelKeys_ = {};
    keyFlushes_ = queue_.Flushes();
  }
  bool tracked = s.version != 0;
  // A key whose states compare equal takes the state's version, so the next draw need not compare.
  auto matches = [&](PixelKey& k) {
    if (!k.valid || k.textures[0] != in.textures[0] || k.textures[1] != in.textures[1] || k.hasDepth != hasDepth ||
        !(k.settings == in.settings))
      return false;
    if (tracked && k.source == &s && k.version == s.version) return true;
    if (k.render != s.render || k.stage[0] != s.stage[0] || k.stage[1] != s.stage[1] || k.light != s.light)
      return false;
    k.source = &s;
    k.version = s.version;
    return true;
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
  k.source = &s;
  k.version = s.version;
  return k.index;
}

uint32_t DrawPipeline::VertexStageFor(const DrawInputs& in, DWORD fvf, DWORD stride, DWORD flags, uint32_t pixelState) {
  const DeviceState& s = *in.state;
  const PixelState& pixels = queue_.State(pixelState);
  bool lit = (fvf & D3DFVF_NORMAL) && !(flags & D3DDP_DONOTLIGHT);
  std::vector<VertexStage>& stages = recording_->stages;
  VertexKey& k = vertexKey_;
  // The fog inputs are compared only when the stage computes fog.
  // The states and transforms are compared only when their version does not show them unchanged.
  bool sameStates = s.version != 0 && k.source == &s && k.version == s.version;
  bool sameFog =
      k.vertexFog == pixels.vertexFog &&
      (!pixels.vertexFog ||
       (k.rangeFogSetting == in.settings.rangeFog &&
        (sameStates || (k.rangeFogEnable == s.render[D3DRENDERSTATE_RANGEFOGENABLE] && k.light == s.light))));
  bool sameTransforms = sameStates || (k.world == s.world && k.view == s.view && k.projection == s.projection);
  if (!stages.empty() && sameFog && sameTransforms && k.fvf == fvf && k.stride == stride && k.lit == lit &&
      (!lit || k.lighting == in.lighting)) {
    k.source = &s;
    k.version = s.version;
    return k.index;
  }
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
  k.source = &s;
  k.version = s.version;
  return k.index;
}

uint32_t DrawPipeline::ViewFor(const D3DVIEWPORT2& viewport) {
  const RenderTargets& t = queue_.Targets();
  std::vector<View>& views = recording_->views;
  if (!views.empty()) {
    const View& last = views.back();
    if (last.width == t.width && last.height == t.height &&
        std::memcmp(&last.viewport, &viewport, sizeof viewport) == 0)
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

}  // namespace raster
