// Small steps several parts share: writing the PartQuad and drawing it, drawing the MaskQuad,
// saving and restoring the three transforms around an overlay, placing a camera that looks at the
// origin, the picture parts' raster states, the material grey, finding a scene's object, freeing a
// shared scene, and show time as milliseconds. All need the director's render device set up.
#pragma once
#include <cstdint>
#include <memory>

#include "show/show_director.h"

class Mesh;

// Which way a PartQuad shows its picture to a camera on +z: the picture's first row at the top
// (+y) or at the bottom.
enum class PictureRows { FirstAtTop, FirstAtBottom };

// A white PartQuad in the z = 0 plane, x = ±halfWidth, y = ±halfHeight, its texture coordinates
// 0.002 inside the picture's edges (u = 0.002 at +x).
void WritePartQuad(PartQuad& quad, float halfWidth, float halfHeight, PictureRows rows);

// Sets texture on stage 0 and draws the PartQuad as a four-vertex triangle strip.
void DrawPartQuad(ShowDirector& d, IDirect3DTexture2* texture);

// Blends SRCALPHA / SRCCOLOR (ALPHABLENDENABLE stays as it is), sets mask on stage 0 and draws
// the MaskQuad unlit as a four-vertex triangle strip: the frame seen through the mask's picture.
void DrawMaskQuad(ShowDirector& d, IDirect3DTexture2* mask);

// Pushes WORLD, VIEW and PROJECTION (as read from the device) onto the transform stack.
void PushTransforms(ShowDirector& d);
// Pops PROJECTION, VIEW and WORLD from the stack and sets them again.
void PopTransforms(ShowDirector& d);

// π/2 in single precision: the field of view of most of the parts' cameras.
inline constexpr float kQuarterTurn = 1.57079637f;

// Camera at eye (x, y, z) looking at the origin, roll and field of view in radians; view and
// projection set (the clip planes stay as they are: a part sets its own before this).
void LookAtOrigin(ShowDirector& d, float x, float y, float z, float roll = 0, float fieldOfView = kQuarterTurn);

// The raster states of the parts that are mostly pictures: edge antialiasing 2, sort-dependent
// antialiasing, sub-pixel accuracy (not only in x), no colour key, no culling.
void SetPictureRasterStates(IDirect3DDevice3* d3d);

// Material grey g (0..1): diffuse = ambient = (g, g, g, 1), the rest 0, ramp size 16, set on the
// render device's material.
void SetMaterialGrey(ShowDirector& d, float g);

// The object called name in scene, which was read from sceneFile; never null: throws "The object
// [name] is missing from the scene [sceneFile]" when the scene has none.
Mesh* RequireObject(const Scene& scene, const char* name, const char* sceneFile);

// Frees the textures of a scene the preload shared out, and the scene, unless the show loops and
// will draw it again. An empty scene is left as it is.
void FreeSharedScene(ShowDirector& d, std::unique_ptr<Scene>& scene);

// trunc(t × 1000): what the timed objects take.
inline uint32_t Milliseconds(double t) { return static_cast<uint32_t>(static_cast<int64_t>(t * 1000)); }
// trunc(v × 255).
inline uint32_t GreyLevel(double v) { return static_cast<uint32_t>(static_cast<int64_t>(v * 255)); }
