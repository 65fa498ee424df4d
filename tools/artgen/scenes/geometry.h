// The scene generator's geometry toolkit: vectors, a mesh under construction (positions, texture
// coordinates, triangles) and the shapes the scenes are built from, all with texture coordinates.
// Winding rule of every shape: cross(b - a, c - a) of a triangle points away from the side meant to
// be seen. The show culls clockwise triangles and bakes light on that side, so this is the side
// that shows; shapes seen from inside (`inside` true) are wound the other way round.
#pragma once
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "assets/mdl_writer.h"

namespace artgen {

struct Vec3 {
  float x = 0, y = 0, z = 0;
};
inline Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
inline Vec3 operator*(float s, Vec3 a) { return a * s; }
inline float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec3 Cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
inline float Length(Vec3 a) { return std::sqrt(Dot(a, a)); }
inline Vec3 Normalised(Vec3 a) {
  float l = Length(a);
  return l > 0 ? a * (1 / l) : a;
}
inline Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
inline mdl::Vec3 ToFile(Vec3 a) { return {a.x, a.y, a.z}; }
inline Vec3 FromFile(mdl::Vec3 a) { return {a.x, a.y, a.z}; }
// Turns p about the vertical axis through the origin by `angle` radians (+z towards +x).
inline Vec3 TurnY(Vec3 p, float angle) {
  float c = std::cos(angle), s = std::sin(angle);
  return {p.x * c + p.z * s, p.y, -p.x * s + p.z * c};
}

constexpr float kPi = 3.14159265358979f;

// A mesh under construction. Vertices are never shared between faces of different shapes, so
// each shape's normals stay its own.
struct Mesh {
  std::vector<Vec3> positions;
  std::vector<std::array<float, 2>> uvs;
  std::vector<std::array<uint32_t, 3>> faces;

  uint32_t Vertex(Vec3 p, float u, float v) {
    positions.push_back(p);
    uvs.push_back({u, v});
    return uint32_t(positions.size() - 1);
  }
  void Triangle(uint32_t a, uint32_t b, uint32_t c) { faces.push_back({a, b, c}); }
  // a, b, c, d in order around the quad; split along a-c.
  void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    Triangle(a, b, c);
    Triangle(a, c, d);
  }
  void Append(const Mesh& other);
  // Applies f to every position added so far from index `from` on.
  void Transform(const std::function<Vec3(Vec3)>& f, size_t from = 0);
  size_t VertexCount() const { return positions.size(); }
};

// Triangle a, b, c (and quad a, b, c, d) wound so that `towardViewer` is the side that shows;
// a triangle without area is left out.
void AddFacingTriangle(Mesh& m, uint32_t a, uint32_t b, uint32_t c, Vec3 towardViewer);
void AddFacingQuad(Mesh& m, uint32_t a, uint32_t b, uint32_t c, uint32_t d, Vec3 towardViewer);

// A flat quad with corners p0 (u0, v0), p1 (u1, v0), p2 (u1, v1), p3 (u0, v1), running
// counter-clockwise as seen from the side that shows.
void AddQuad(Mesh& m, Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float u0, float v0, float u1, float v1);

// An axis-aligned box seen from outside (inside: seen from within). Texture coordinates are world
// lengths times `uvScale` (tiles per unit). `bottom` false leaves out the face towards -y.
void AddBox(Mesh& m, Vec3 lo, Vec3 hi, float uvScale, bool inside = false, bool bottom = false);

// The four side walls of an axis-aligned box, seen from outside: u runs along each wall times
// `uScale` (continuing round the corners), v down from the top times `vScale`.
void AddWalls(Mesh& m, Vec3 lo, Vec3 hi, float uScale, float vScale);

// A surface of revolution about the vertical axis through `centre`: profile points (radius, height)
// from bottom to top, `segments` around. u runs around once times `uTiles`; v follows the profile's
// length times `vScale` (from the top down). Seen from outside unless `inside`.
struct ProfilePoint {
  float radius, height;
};
void AddLathe(Mesh& m, Vec3 centre, const std::vector<ProfilePoint>& profile, int segments, float uTiles, float vScale,
              bool inside = false);
// A cylinder (optionally tapering) with a closed top when `capTop`.
void AddCylinder(Mesh& m, Vec3 base, float radiusBottom, float radiusTop, float height, int segments, float uTiles,
                 float vScale, bool capTop = true);

// A prism: the polygon (x, z) outline, counter-clockwise seen from above, raised from y0 to y1;
// walls seen from outside and a fan cap on top (the outline must be convex for the cap).
void AddExtrusion(Mesh& m, const std::vector<std::array<float, 2>>& outline, float y0, float y1, float uvScale,
                  bool capTop = true);

// A height field over x0..x1, z0..z1 with nx by nz cells, seen from above; uv = world x, z times
// `uvScale`.
void AddTerrain(Mesh& m, float x0, float z0, float x1, float z1, int nx, int nz,
                const std::function<float(float, float)>& height, float uvScale);

// A tube along a path: rings of `sides` + 1 vertices around each path point from angle `from` to
// `to` (0 = the ring's "up", pi/2 its right), radius(i, angle) giving the ring's radius there.
// Seen from inside (a tunnel) or from outside. u runs over the angles `uTiles` times, v along the
// path by arc length times `vScale`. `tangents` (one per path point, or empty to take them from
// the path) fix the rings' orientation, so tubes made in pieces of one path join without cracks.
void AddTube(Mesh& m, const std::vector<Vec3>& path, int sides, const std::function<float(size_t, float)>& radius,
             float uTiles, float vScale, bool inside, float from = 0, float to = 2 * kPi,
             const std::vector<Vec3>& tangents = {});

// The mesh as a scene-file record.
mdl::MeshRecord ToRecord(const Mesh& m, const std::string& name, const std::string& material, Vec3 pivot);

}  // namespace artgen
