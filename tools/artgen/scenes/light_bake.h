// The show's load-time vertex lighting, reproduced for previews and checks: vertex normals as the
// show computes them and the colour each vertex of a scene gets from the scene's lights.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "assets/mdl_writer.h"
#include "tools/artgen/scenes/geometry.h"

namespace artgen {

// Unit vertex normals: the normalised sum of the normalised (p1 - p0) x (p2 - p1) of its faces.
std::vector<Vec3> VertexNormals(const mdl::MeshRecord& mesh);

// Diffuse colour (R, G, B, each 0..255) of every vertex of every mesh, in file order. With
// `floor` every channel is raised to 255 (the scenes drawn at full brightness).
std::vector<std::vector<std::array<uint8_t, 3>>> BakeVertexColors(const mdl::SceneFile& scene, bool floor);

}  // namespace artgen
