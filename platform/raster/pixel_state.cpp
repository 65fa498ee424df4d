// Compiling the device's render and texture-stage states into one draw's pixel state.
#include "platform/raster/pixel_state.h"

#include "platform/raster/pixel_shading.h"

#include <cmath>

namespace raster {

// The linear and exponential results share one clamp at the end, so distances outside the fog's
// range need no cases of their own. Linear fog from 10 to 20 gives 0.5 at distance 15; at distance
// 5 the raw 1.5 becomes 1.
float FogFactor(FogFormula formula, float d, float start, float end, float density) {
  float f = 1.0f;
  switch (formula) {
    case FogFormula::None: return 1.0f;
    case FogFormula::Linear:
      if (end <= start) return 0.0f;  // a fog that ends where it starts (or before) hides everything
      f = (end - d) / (end - start);
      break;
    case FogFormula::Exp: f = std::exp(-density * d); break;
    case FogFormula::Exp2: f = std::exp(-(density * d) * (density * d)); break;
  }
  return f < 0.0f ? 0.0f : (f > 1.0f ? 1.0f : f);
}

// The low four bits of an argument name its source, so modifier bits above them do not hide a
// texture. SELECTARG1 ignores its second argument, so a texture there does not count.
bool StageState::UsesTexture() const {
  auto reads = [](DWORD arg) { return (arg & 0xF) == D3DTA_TEXTURE; };
  bool color = colorOp != D3DTOP_DISABLE && (reads(colorArg1) || (colorOp != D3DTOP_SELECTARG1 && reads(colorArg2)));
  bool alpha = alphaOp != D3DTOP_DISABLE && (reads(alphaArg1) || (alphaOp != D3DTOP_SELECTARG1 && reads(alphaArg2)));
  return color || alpha;
}

// SELECTARG1 is settled first because its second argument does not matter. The other recipes need
// the texture first and the colour before the stage second. MODULATE of texture and diffuse is
// kTextureTimesPrevious at stage 0, where no stage has replaced the diffuse colour yet, but kAny
// at stage 1.
StageRecipe StageState::RecipeOf(int stage) const {
  DWORD first = colorArg1 & 0xF, second = colorArg2 & 0xF;
  if (colorOp == D3DTOP_SELECTARG1 && first == D3DTA_TEXTURE) return StageRecipe::kTextureAlone;
  bool previous = second == D3DTA_CURRENT || (stage == 0 && second == D3DTA_DIFFUSE);
  if (first != D3DTA_TEXTURE || !previous) return StageRecipe::kAny;
  if (colorOp == D3DTOP_MODULATE) return StageRecipe::kTextureTimesPrevious;
  if (colorOp == D3DTOP_ADD) return StageRecipe::kTexturePlusPrevious;
  return StageRecipe::kAny;
}

namespace {

FogFormula FormulaOf(DWORD mode) {
  switch (mode) {
    case D3DFOG_LINEAR: return FogFormula::Linear;
    case D3DFOG_EXP: return FogFormula::Exp;
    case D3DFOG_EXP2: return FogFormula::Exp2;
    default: return FogFormula::None;
  }
}

// The recipe stays kAny here, since it depends on the stage's number. The texture is kept as a
// bare pointer, so the caller has to hold the copy alive. An operation of 0 counts as disabled.
StageState CompileStage(const std::array<DWORD, D3DTSS_COUNT>& s, const TextureCopy* texture) {
  StageState out;
  out.colorOp = s[D3DTSS_COLOROP] ? s[D3DTSS_COLOROP] : D3DTOP_DISABLE;
  out.colorArg1 = s[D3DTSS_COLORARG1];
  out.colorArg2 = s[D3DTSS_COLORARG2];
  out.alphaOp = s[D3DTSS_ALPHAOP] ? s[D3DTSS_ALPHAOP] : D3DTOP_DISABLE;
  out.alphaArg1 = s[D3DTSS_ALPHAARG1];
  out.alphaArg2 = s[D3DTSS_ALPHAARG2];
  // The low 16 bits hold the index, with flags above them. An index other than 0 selects pair 1,
  // which keeps texCoord within the two pairs CompilePixelState marks.
  out.texCoord = (s[D3DTSS_TEXCOORDINDEX] & 0xFFFF) == 0 ? 0 : 1;
  out.wrap = s[D3DTSS_ADDRESS] != D3DTADDRESS_CLAMP;
  out.magBilinear = s[D3DTSS_MAGFILTER] == D3DTFG_LINEAR;
  out.minBilinear = s[D3DTSS_MINFILTER] == D3DTFN_LINEAR;
  out.texture = texture;
  return out;
}

}  // namespace

PixelState CompilePixelState(const DeviceState& state, const DeviceSettings& settings, bool hasDepthBuffer,
                             std::shared_ptr<const TextureCopy> texture0, std::shared_ptr<const TextureCopy> texture1) {
  const auto& rs = state.render;
  PixelState p;
  p.depthTest = hasDepthBuffer && rs[D3DRENDERSTATE_ZENABLE] != 0;
  p.depthWrite = p.depthTest && rs[D3DRENDERSTATE_ZWRITEENABLE] != 0;
  p.depthFunc = rs[D3DRENDERSTATE_ZFUNC] ? rs[D3DRENDERSTATE_ZFUNC] : D3DCMP_LESSEQUAL;

  p.stage[0] = CompileStage(state.stage[0], texture0.get());
  p.stage[1] = CompileStage(state.stage[1], texture1.get());
  // Stage 1 counts only behind an enabled stage 0: with stage 0 disabled, stageCount stays 0
  // whatever stage 1 asks for.
  if (p.stage[0].colorOp != D3DTOP_DISABLE) {
    p.stageCount = 1;
    if (settings.multitexture && p.stage[1].colorOp != D3DTOP_DISABLE) p.stageCount = 2;
  }
  for (int i = 0; i < p.stageCount; ++i) {
    p.stage[i].recipe = p.stage[i].RecipeOf(i);
    // A stage that does not read its texture must lose it before the steps below, or it could turn
    // on the colour key, add coordinates to interpolate and keep the copy alive for nothing.
    if (!p.stage[i].UsesTexture()) p.stage[i].texture = nullptr;
    if (p.stage[i].texture && p.stage[i].texture->keyed && rs[D3DRENDERSTATE_COLORKEYENABLE]) p.colorKey = true;
  }
  if (p.stage[0].texture) p.textures[0] = std::move(texture0);
  if (p.stageCount == 2 && p.stage[1].texture) p.textures[1] = std::move(texture1);

  if (rs[D3DRENDERSTATE_FOGENABLE]) {
    FogFormula table = FormulaOf(rs[D3DRENDERSTATE_FOGTABLEMODE]);
    FogFormula vertex = FormulaOf(state.light[D3DLIGHTSTATE_FOGMODE]);
    // Table fog wins when both kinds are set and allowed, so at most one of the two flags is true.
    if (settings.tableFog && table != FogFormula::None) {
      p.tableFog = true;
      p.tableFormula = table;
      p.tableStart = BitsFloat(rs[D3DRENDERSTATE_FOGTABLESTART]);
      p.tableEnd = BitsFloat(rs[D3DRENDERSTATE_FOGTABLEEND]);
      p.tableDensity = BitsFloat(rs[D3DRENDERSTATE_FOGTABLEDENSITY]);
    } else if (settings.vertexFog && vertex != FogFormula::None) {
      p.vertexFog = true;
    }
    p.fogColor = FromPacked(Splat(static_cast<int>(rs[D3DRENDERSTATE_FOGCOLOR] | 0xFF000000u)));
  }
  p.specular = rs[D3DRENDERSTATE_SPECULARENABLE] != 0;
  p.blend = rs[D3DRENDERSTATE_ALPHABLENDENABLE] != 0;
  p.srcBlend = rs[D3DRENDERSTATE_SRCBLEND] ? rs[D3DRENDERSTATE_SRCBLEND] : D3DBLEND_ONE;
  p.dstBlend = rs[D3DRENDERSTATE_DESTBLEND] ? rs[D3DRENDERSTATE_DESTBLEND] : D3DBLEND_ZERO;
  p.dither = rs[D3DRENDERSTATE_DITHERENABLE] != 0;
  p.avx2 = settings.avx2Pixels && ProcessorHasAvx2();
  p.commonStateLoops = settings.commonStateLoops;
  auto readsSourceAlpha = [](DWORD f) { return f == D3DBLEND_SRCALPHA || f == D3DBLEND_INVSRCALPHA; };
  p.alphaMatters = p.blend && (readsSourceAlpha(p.srcBlend) || readsSourceAlpha(p.dstBlend));
  p.flatShading = rs[D3DRENDERSTATE_SHADEMODE] == D3DSHADE_FLAT;
  // An end at or below the start leaves the scale 0: FogFactor's full fog.
  if (p.tableFog && p.tableFormula == FogFormula::Linear && p.tableEnd > p.tableStart)
    p.fogScale = 1.0f / (p.tableEnd - p.tableStart);

  auto feature = [](bool on, PixelFeature f) { return on ? static_cast<uint32_t>(f) : 0u; };
  // Built after the switches it mirrors, so a switch changed later would disagree with its bit.
  // With no stages, neither stage bit is set.
  p.features = feature(p.depthTest, kDepthTest) | feature(p.depthWrite, kDepthWrite) |
               feature(p.stageCount == 1, kOneStage) | feature(p.stageCount == 2, kTwoStages) |
               feature(p.specular, kSpecular) | feature(p.tableFog, kTableFog) | feature(p.vertexFog, kVertexFog) |
               feature(p.blend, kBlend) | feature(p.alphaMatters, kAlphaMatters) | feature(p.colorKey, kColorKey);

  // attributeCount doubles as the next free slot. At most 4 diffuse, 3 specular, 1 fog and 4
  // coordinate entries are added, which just fills the 12; the calls below go in rising attribute
  // order.
  auto use = [&p](int a) { p.attributes[p.attributeCount++] = static_cast<uint8_t>(a); };
  for (int a : {kRed, kGreen, kBlue, kAlpha}) use(a);
  if (p.specular)
    for (int a : {kSpecRed, kSpecGreen, kSpecBlue}) use(a);
  if (p.vertexFog) use(kFog);
  // Marks coordinate pairs rather than stages, so a pair that both stages read is interpolated
  // once.
  bool pair[2] = {false, false};
  for (int i = 0; i < p.stageCount; ++i)
    if (p.stage[i].texture) pair[p.stage[i].texCoord] = true;
  for (int t = 0; t < 2; ++t)
    if (pair[t]) use(kU0 + 2 * t), use(kV0 + 2 * t);
  return p;
}

}  // namespace raster
