// Filling a mesh while reading, and the load-time geometry: index list, normals, centre.
#include "scene/mesh.h"

#include <cmath>

#include "platform/types/d3d_matrix.h"
#include "scene/scene.h"

namespace {

D3DVECTOR Sub(const D3DVECTOR& a, const D3DVECTOR& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

// Right-handed product: (1, 0, 0) and (0, 1, 0) give (0, 0, 1).
D3DVECTOR Cross(const D3DVECTOR& a, const D3DVECTOR& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// A zero vector stays zero (degenerate triangles are common in exported meshes).
void Normalise(D3DVECTOR& v) {
  float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  if (length == 0) return;
  v = {v.x / length, v.y / length, v.z / length};
}

}  // namespace

// The owner is kept because SetVertexPosition widens that scene's coordinate range.
Mesh::Mesh(Scene* owner, std::string meshName) : name(std::move(meshName)), matrix(IdentityMatrix()), scene(owner) {}

void Mesh::SetVertexCount(uint16_t count) {
  vertexCount = count;
  vertices.assign(count, MeshVertex{});
  workVertices.assign(count, MeshVertex{});
  normals.assign(count, D3DVECTOR{});
  positionSet.assign(count, false);
}

void Mesh::SetVertexPosition(uint32_t index, float x, float y, float z) {
  // Leaves before the range is touched, so an ignored position does not widen it.
  if (index >= vertexCount || positionSet[index]) return;
  for (float c : {x, y, z}) {
    // Two separate tests, not an else: the range starts inverted (-65535 and 65535), so a first
    // coordinate of 3 has to set both ends.
    if (c > scene->coordinateMax) scene->coordinateMax = c;
    if (c < scene->coordinateMin) scene->coordinateMin = c;
  }
  MeshVertex& v = vertices[index];
  v.x = x;
  v.y = y;
  v.z = z;
  positionSet[index] = true;
}

void Mesh::SetTextureCoordinates(uint32_t index, float u, float v) {
  if (index >= vertexCount) return;
  MeshVertex& vertex = vertices[index];
  vertex.tu1 = u;
  vertex.tv1 = v;
  vertex.diffuse = 0;
  vertex.specular = 0;
}

void Mesh::SetFaceCount(uint16_t count) {
  faceCount = count;
  faces.assign(count, {0, 0, 0});
}

void Mesh::SetFace(uint32_t index, uint32_t i0, uint32_t i1, uint32_t i2) {
  // The indices are stored unchecked at full width; Finish brings them into range.
  if (index < faceCount) faces[index] = {i0, i1, i2};
}

void Mesh::Finish() {
  // An index past the vertices would make the draw read beyond them: it stands for the last vertex.
  // Without vertices there is nothing to draw, so no index is kept.
  indices.clear();
  if (vertexCount > 0) {
    indices.reserve(size_t(faceCount) * 3);
    for (const auto& face : faces)
      for (uint32_t index : face) {
        // With 4 vertices, index 65538 has low bits 2 and stays 2, while 7 becomes 3.
        uint16_t low = uint16_t(index);
        indices.push_back(low < vertexCount ? low : uint16_t(vertexCount - 1));
      }
  }
  indexCount = uint32_t(indices.size());

  // Needs indices and indexCount, so it follows the list.
  RecomputeNormals();

  D3DVECTOR sum;
  for (const MeshVertex& v : vertices) {
    sum.x += v.x;
    sum.y += v.y;
    sum.z += v.z;
  }
  // Without vertices the centre keeps its value, and nothing is divided by zero.
  if (vertexCount > 0) centre = {sum.x / vertexCount, sum.y / vertexCount, sum.z / vertexCount};
}

void Mesh::RecomputeNormals() {
  // Starts again from zero, so repeated calls do not add up.
  normals.assign(vertexCount, D3DVECTOR{});
  auto position = [this](uint16_t i) { return D3DVECTOR{vertices[i].x, vertices[i].y, vertices[i].z}; };
  for (uint32_t i = 0; i + 2 < indexCount; i += 3) {
    uint16_t i0 = indices[i], i1 = indices[i + 1], i2 = indices[i + 2];
    D3DVECTOR p0 = position(i0), p1 = position(i1), p2 = position(i2);
    // Using p2 - p1 gives the same product as p2 - p0. Points (0,0,0), (1,0,0), (0,1,0) give
    // (0,0,1). Normalising it makes each triangle count equally, whatever its area.
    D3DVECTOR n = Cross(Sub(p1, p0), Sub(p2, p1));
    Normalise(n);
    for (uint16_t v : {i0, i1, i2}) {
      normals[v].x += n.x;
      normals[v].y += n.y;
      normals[v].z += n.z;
    }
  }
  // The sum becomes a unit direction; a vertex that no triangle uses stays zero.
  for (D3DVECTOR& n : normals) Normalise(n);
}
