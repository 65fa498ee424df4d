// What one draw's pixels do, compiled once per draw from the device state: depth test, the texture
// stages with their textures, colour key, fog, specular, blending and dithering. Queued primitives
// refer to it by index, and it holds its textures alive until the queued work is done.
#pragma once
#include <memory>

#include "platform/types/device_settings.h"
#include "platform/types/device_state.h"
#include "platform/raster/blending.h"
#include "platform/raster/lanes.h"
#include "platform/raster/texturing.h"

namespace raster {

// Interpolated vertex values. Colours are 0..255, fog 0..1 (1 = none), texture pairs as given.
enum Attribute : int {
  kRed,
  kGreen,
  kBlue,
  kAlpha,
  kSpecRed,
  kSpecGreen,
  kSpecBlue,
  kFog,
  kU0,
  kV0,
  kU1,
  kV1,
  kAttributeCount
};

enum class FogFormula : uint8_t { None, Linear, Exp, Exp2 };

// Fog factor 0..1 (1 = no fog) at distance d, with start / end (linear; an end at or below the
// start is full fog) or density (exp, exp2).
float FogFactor(FogFormula formula, float d, float start, float end, float density);

// A stage's colour operation when it is one the pixel loops do without decoding the stage: the
// texture modulated by, or added to, the colour before the stage (the current colour; for the
// first stage the diffuse one too), or the texture alone; alpha aside.
enum class StageRecipe : uint8_t { kAny, kTextureTimesPrevious, kTexturePlusPrevious, kTextureAlone };

struct StageState {
  DWORD colorOp = D3DTOP_DISABLE, colorArg1 = D3DTA_TEXTURE, colorArg2 = D3DTA_CURRENT;
  DWORD alphaOp = D3DTOP_DISABLE, alphaArg1 = D3DTA_TEXTURE, alphaArg2 = D3DTA_CURRENT;
  int texCoord = 0;  // which vertex coordinate pair (0 or 1)
  bool wrap = true;  // WRAP, else CLAMP
  bool magBilinear = false, minBilinear = false;
  const TextureCopy* texture = nullptr;    // null: the texture argument reads as white
  StageRecipe recipe = StageRecipe::kAny;  // of stage number `stage` (0 or 1)
  bool UsesTexture() const;
  StageRecipe RecipeOf(int stage) const;
};

// The switches of a pixel state that its pixel loop can be built for (PixelState::features).
enum PixelFeature : uint32_t {
  kDepthTest = 1 << 0,
  kDepthWrite = 1 << 1,
  kOneStage = 1 << 2,
  kTwoStages = 1 << 3,
  kSpecular = 1 << 4,
  kTableFog = 1 << 5,
  kVertexFog = 1 << 6,
  kBlend = 1 << 7,
  kAlphaMatters = 1 << 8,
  kColorKey = 1 << 9,
};

struct PixelState {
  bool depthTest = false, depthWrite = false;  // false without a z-buffer
  DWORD depthFunc = D3DCMP_LESSEQUAL;
  int stageCount = 0;  // stages before the first disabled one, 0..2
  StageState stage[2];
  bool colorKey = false;  // COLORKEYENABLE with a keyed texture on a used stage
  bool tableFog = false;  // per-pixel fog from w
  FogFormula tableFormula = FogFormula::None;
  float tableStart = 0, tableEnd = 1, tableDensity = 1;  // eye-space units
  bool vertexFog = false;                                // per-vertex factor, interpolated
  Color4 fogColor;                                       // the same colour in all four pixels
  bool specular = false;
  bool blend = false;
  DWORD srcBlend = D3DBLEND_ONE, dstBlend = D3DBLEND_ZERO;
  bool dither = false;
  bool flatShading = false;
  // Whether the pixel's alpha is read at all (a blend factor of the source alpha); the target
  // keeps no alpha, so otherwise the stages and fog need not carry it.
  bool alphaMatters = false;
  uint32_t features = 0;         // PixelFeature bits of the switches above
  bool avx2 = false;             // shade spans with the AVX2 loops (the same pixels)
  bool commonStateLoops = true;  // with the loops built for common states where one fits (the same pixels)
  // The interpolated attributes the pixels read, in the order of their numbers (so the diffuse
  // colour's four come first).
  int attributeCount = 0;
  uint8_t attributes[kAttributeCount] = {};
  float fogScale = 0;                              // linear table fog: f = (tableEnd - w) * fogScale
  std::shared_ptr<const TextureCopy> textures[2];  // holds stage[i].texture alive
};

// The pixel state of the device state with these textures (null = none) and capabilities.
PixelState CompilePixelState(const DeviceState& state, const DeviceSettings& settings, bool hasDepthBuffer,
                             std::shared_ptr<const TextureCopy> texture0, std::shared_ptr<const TextureCopy> texture1);

}  // namespace raster
