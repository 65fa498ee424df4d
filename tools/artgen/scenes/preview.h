// A quick look at a scene as its show part will draw it: a small z-buffered software render from
// the scene's own camera at a scene frame, with the baked (or floor-white) vertex colours, the
// material pictures of the art set, the part's clip planes, culling and black fog.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tools/artgen/paint/canvas.h"
#include "tools/artgen/scenes/scene_file.h"

namespace artgen {

// A texture by file name (letter case ignored), or an empty canvas when the art set has none.
using TextureSource = std::function<paint::Canvas(const std::string&)>;

// Renders `scene` as `view` says at scene frame `frame` (the camera the view picks for it).
paint::Canvas RenderPreview(const mdl::SceneFile& scene, const SceneView& view, uint32_t frame, int width, int height,
                            const TextureSource& textures);

// Fraction of pixels brighter than a dim grey (any channel above 24 of 255).
float LitFraction(const paint::Canvas& image);

// The camera eye and target the show uses at a scene frame (camera `index` of the file).
struct CameraPose {
  Vec3 eye, target;
  float fov;  // radians; the view's own unless the camera's track has field-of-view keys
};
CameraPose CameraAt(const mdl::SceneFile& scene, const SceneView& view, uint32_t frame);

// artgen --preview FILE.mdl OUT.png [FRAME ...]: the frames side by side in one PNG (by default the
// first, middle and last frame the part shows); prints each frame's lit fraction.
int PreviewMain(const std::vector<std::string>& args);

}  // namespace artgen
