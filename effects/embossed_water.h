// Embossed water: a 10 x 10 grid waving in depth, drawn in three passes — a height map, its
// inverse added with its texture coordinates shifted toward a wandering light, and the water
// picture modulating the sum. Keeps no time state: every draw rebuilds depths, light and shift
// from the show time. The camera and transforms in force are used as they are.
#pragma once
#include <array>
#include <memory>

#include "render/vertex_buffer.h"

class RenderDevice;

struct WaterLight {
  float x = 0, y = 0, z = 0;  // lx, ly, lz: the light path at the frame's time
};

class EmbossedWater {
 public:
  static constexpr int kCells = 10;  // grid cells a side: 11 x 11 vertices

  // Creates and fills the grid buffer. Throws "Can't create VertexBuffer." when refused.
  explicit EmbossedWater(RenderDevice& device);

  // The light path (lx, ly, lz) at show time t seconds.
  static WaterLight LightPath(double t);
  // Draws the three passes with the given textures at show time t: light brightness k, material
  // diffuse grey m and ambient grey a. Leaves alpha blending on and stage 0 at MODULATE.
  void Draw(double t, float k, float m, float a, IDirect3DTexture2* heightMap, IDirect3DTexture2* inverseMap,
            IDirect3DTexture2* water);

  NormalVertexBuffer grid;
  std::array<float, 121> du{}, dv{};  // the per-vertex shift of the last draw

 private:
  // Every vertex's first texture pair back at (c × 0.1, 1 − r × 0.1).
  void ResetTextureCoordinates(NormalVertex* v);
  RenderDevice& device_;
};
