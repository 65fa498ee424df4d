// Shapes of the scene generator. Every triangle goes through AddFacingTriangle, which winds it by the
// side it is meant to be seen from and drops triangles without area (the show would normalise
// their zero normal).
#include "tools/artgen/scenes/geometry.h"

#include <stdexcept>

namespace artgen {

void AddFacingTriangle(Mesh& m, uint32_t a, uint32_t b, uint32_t c, Vec3 towardViewer) {
  // The cross product decides the winding. For a = (0, 0, 0), b = (1, 0, 0), c = (0, 0, 1) it is
  // (0, -1, 0); seen from above, its dot with (0, 1, 0) is -1, so the order stays.
  Vec3 n = Cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
  // The length is twice the triangle's area. Shapes rely on this test where a ring shrinks to a
  // point, as at a cone's tip; the vertices stay in the mesh even when the face is dropped.
  if (Length(n) < 1e-9f) return;
  if (Dot(n, towardViewer) > 0) std::swap(b, c);
  m.Triangle(a, b, c);
}

// Each half is wound and tested on its own, so a quad with two neighbouring corners in one place
// still yields its one real triangle.
void AddFacingQuad(Mesh& m, uint32_t a, uint32_t b, uint32_t c, uint32_t d, Vec3 towardViewer) {
  AddFacingTriangle(m, a, b, c, towardViewer);
  AddFacingTriangle(m, a, c, d, towardViewer);
}

namespace {

// One box face: origin corner, the two edge vectors (u along `du`, v along `dv`), facing `normal`.
void BoxFace(Mesh& m, Vec3 o, Vec3 du, Vec3 dv, Vec3 normal, float uvScale) {
  float lu = Length(du) * uvScale, lv = Length(dv) * uvScale;
  // Four new vertices per face, shared with no other face, keep the box's edges hard, because
  // VertexNormals averages over the faces that share a vertex.
  uint32_t a = m.Vertex(o, 0, 0), b = m.Vertex(o + du, lu, 0), c = m.Vertex(o + du + dv, lu, lv),
           d = m.Vertex(o + dv, 0, lv);
  AddFacingQuad(m, a, b, c, d, normal);
}

}  // namespace

void Mesh::Append(const Mesh& other) {
  // Must be read before the insert: the appended faces count from 0 and need shifting by the old
  // vertex count.
  uint32_t base = uint32_t(positions.size());
  positions.insert(positions.end(), other.positions.begin(), other.positions.end());
  uvs.insert(uvs.end(), other.uvs.begin(), other.uvs.end());
  for (auto f : other.faces) faces.push_back({f[0] + base, f[1] + base, f[2] + base});
}

// Only positions change. Faces keep their order, so an f that mirrors the shape also swaps the
// side that shows. A VertexCount() noted before adding a shape, passed as `from`, limits f to what
// came after.
void Mesh::Transform(const std::function<Vec3(Vec3)>& f, size_t from) {
  for (size_t i = from; i < positions.size(); ++i) positions[i] = f(positions[i]);
}

// The corner order alone sets the winding here, as Quad neither looks at a viewing side nor drops
// faces without area.
void AddQuad(Mesh& m, Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float u0, float v0, float u1, float v1) {
  uint32_t a = m.Vertex(p0, u0, v0), b = m.Vertex(p1, u1, v0), c = m.Vertex(p2, u1, v1), d = m.Vertex(p3, u0, v1);
  m.Quad(a, b, c, d);
}

void AddBox(Mesh& m, Vec3 lo, Vec3 hi, float uvScale, bool inside, bool bottom) {
  // Flips only the side each face shows; corners and texture coordinates stay, so a picture reads
  // mirrored from within.
  float s = inside ? -1.f : 1.f;
  Vec3 dx{hi.x - lo.x, 0, 0}, dy{0, hi.y - lo.y, 0}, dz{0, 0, hi.z - lo.z};
  Vec3 down = dy * -1;
  // Walls: v runs down from the top edge.
  BoxFace(m, {lo.x, hi.y, lo.z}, dx, down, Vec3{0, 0, -1} * s, uvScale);
  // Each wall starts at the corner on the left when facing it from outside, so u runs left to
  // right on all four.
  BoxFace(m, {hi.x, hi.y, hi.z}, dx * -1, down, Vec3{0, 0, 1} * s, uvScale);
  BoxFace(m, {lo.x, hi.y, hi.z}, dz * -1, down, Vec3{-1, 0, 0} * s, uvScale);
  BoxFace(m, {hi.x, hi.y, lo.z}, dz, down, Vec3{1, 0, 0} * s, uvScale);
  BoxFace(m, {lo.x, hi.y, lo.z}, dx, dz, Vec3{0, 1, 0} * s, uvScale);
  if (bottom) BoxFace(m, lo, dx, dz, Vec3{0, -1, 0} * s, uvScale);
}

void AddWalls(Mesh& m, Vec3 lo, Vec3 hi, float uScale, float vScale) {
  Vec3 corners[4] = {{lo.x, 0, lo.z}, {hi.x, 0, lo.z}, {hi.x, 0, hi.z}, {lo.x, 0, hi.z}};
  Vec3 centre = (lo + hi) * 0.5f;
  // v is scaled here once, while u stays a plain running length and is scaled at each vertex. For
  // a box 10 wide and 4 deep the walls start at lengths 0, 10, 14 and 24.
  float u = 0, v = (hi.y - lo.y) * vScale;
  for (int i = 0; i < 4; ++i) {
    Vec3 a = corners[i], b = corners[(i + 1) % 4];
    float len = Length(b - a);
    uint32_t p0 = m.Vertex({a.x, hi.y, a.z}, u * uScale, 0), p1 = m.Vertex({b.x, hi.y, b.z}, (u + len) * uScale, 0),
             p2 = m.Vertex({b.x, lo.y, b.z}, (u + len) * uScale, v), p3 = m.Vertex({a.x, lo.y, a.z}, u * uScale, v);
    Vec3 mid = (a + b) * 0.5f;
    AddFacingQuad(m, p0, p1, p2, p3, {mid.x - centre.x, 0, mid.z - centre.z});
    u += len;
  }
}

void AddLathe(Mesh& m, Vec3 centre, const std::vector<ProfilePoint>& profile, int segments, float uTiles, float vScale,
              bool inside) {
  if (profile.size() < 2 || segments < 3)
    throw std::invalid_argument("lathe needs two profile points and three segments");
  // Running length of the profile up to each point. The vertices below subtract it from the total,
  // so v is 0 at the last point and largest at the first.
  std::vector<float> along(profile.size(), 0);
  for (size_t i = 1; i < profile.size(); ++i)
    along[i] =
        along[i - 1] + std::hypot(profile[i].radius - profile[i - 1].radius, profile[i].height - profile[i - 1].height);
  uint32_t base = uint32_t(m.positions.size());
  int ring = segments + 1;  // the seam is doubled so u can run 0..uTiles
  for (size_t i = 0; i < profile.size(); ++i)
    for (int k = 0; k <= segments; ++k) {
      float a = 2 * kPi * float(k) / float(segments);
      Vec3 p = centre + Vec3{profile[i].radius * std::sin(a), profile[i].height, profile[i].radius * std::cos(a)};
      m.Vertex(p, uTiles * float(k) / float(segments), (along.back() - along[i]) * vScale);
    }
  for (size_t i = 0; i + 1 < profile.size(); ++i) {
    float dr = profile[i + 1].radius - profile[i].radius, dh = profile[i + 1].height - profile[i].height;
    for (int k = 0; k < segments; ++k) {
      float a = 2 * kPi * (float(k) + 0.5f) / float(segments);
      // The profile step (dr, dh) turned by a quarter is (dh, -dr), which points outwards when the
      // points run from bottom to top. A wall with dr = 0, dh = 2 faces radially out; a lid from
      // radius 3 to 0 with dh = 0 gives (0, 3, 0), straight up.
      Vec3 normal = Vec3{std::sin(a), 0, std::cos(a)} * dh + Vec3{0, -dr, 0};
      if (inside) normal = normal * -1;
      // With 8 segments a ring holds 9 vertices, so i = 1, k = 2 gives base + 11, 12, 20 and 21.
      uint32_t p00 = base + uint32_t(i * ring + k), p01 = p00 + 1, p10 = p00 + uint32_t(ring), p11 = p10 + 1;
      AddFacingQuad(m, p00, p01, p11, p10, normal);
    }
  }
}

void AddCylinder(Mesh& m, Vec3 base, float radiusBottom, float radiusTop, float height, int segments, float uTiles,
                 float vScale, bool capTop) {
  std::vector<ProfilePoint> profile{{radiusBottom, 0}, {radiusTop, height}};
  AddLathe(m, base, profile, segments, uTiles, vScale);
  // A lathe of its own gives the lid separate rim vertices, so wall and lid normals do not blend
  // at the edge.
  if (capTop) AddLathe(m, base, {{radiusTop, height}, {0, height}}, segments, 1, vScale);
}

void AddExtrusion(Mesh& m, const std::vector<std::array<float, 2>>& outline, float y0, float y1, float uvScale,
                  bool capTop) {
  size_t n = outline.size();
  if (n < 3) throw std::invalid_argument("extrusion needs three outline points");
  float cx = 0, cz = 0;
  for (auto p : outline) cx += p[0] / float(n), cz += p[1] / float(n);
  float u = 0;
  for (size_t i = 0; i < n; ++i) {
    auto p = outline[i], q = outline[(i + 1) % n];
    float len = std::hypot(q[0] - p[0], q[1] - p[1]);
    Vec3 away{(p[0] + q[0]) / 2 - cx, 0, (p[1] + q[1]) / 2 - cz};
    Vec3 edgeNormal{q[1] - p[1], 0, -(q[0] - p[0])};
    // Turns the normal away from the corner average, so the outline's direction does not matter
    // here. This relies on the average lying behind each wall, as it does in a convex outline.
    if (Dot(edgeNormal, away) < 0) edgeNormal = edgeNormal * -1;
    uint32_t a = m.Vertex({p[0], y1, p[1]}, u * uvScale, 0), b = m.Vertex({q[0], y1, q[1]}, (u + len) * uvScale, 0),
             c = m.Vertex({q[0], y0, q[1]}, (u + len) * uvScale, (y1 - y0) * uvScale),
             d = m.Vertex({p[0], y0, p[1]}, u * uvScale, (y1 - y0) * uvScale);
    AddFacingQuad(m, a, b, c, d, edgeNormal);
    u += len;
  }
  if (!capTop) return;
  // The cap has its own vertices, mapped by x and z instead of along the walls.
  uint32_t centre = m.Vertex({cx, y1, cz}, cx * uvScale, cz * uvScale);
  for (size_t i = 0; i < n; ++i) {
    auto p = outline[i], q = outline[(i + 1) % n];
    uint32_t a = m.Vertex({p[0], y1, p[1]}, p[0] * uvScale, p[1] * uvScale);
    uint32_t b = m.Vertex({q[0], y1, q[1]}, q[0] * uvScale, q[1] * uvScale);
    AddFacingTriangle(m, centre, a, b, {0, 1, 0});
  }
}

void AddTerrain(Mesh& m, float x0, float z0, float x1, float z1, int nx, int nz,
                const std::function<float(float, float)>& height, float uvScale) {
  uint32_t base = uint32_t(m.positions.size());
  for (int j = 0; j <= nz; ++j)
    for (int i = 0; i <= nx; ++i) {
      // nx and nz must be at least 1, as both are divisors.
      float x = x0 + (x1 - x0) * float(i) / float(nx), z = z0 + (z1 - z0) * float(j) / float(nz);
      m.Vertex({x, height(x, z), z}, x * uvScale, z * uvScale);
    }
  for (int j = 0; j < nz; ++j)
    for (int i = 0; i < nx; ++i) {
      // With nx = 4 a row holds 5 vertices, so j = 1, i = 2 gives base + 7, 8, 13 and 12. Cells
      // share these vertices, which smooths the normals across the ground.
      uint32_t a = base + uint32_t(j * (nx + 1) + i), b = a + 1, c = a + uint32_t(nx + 2), d = a + uint32_t(nx + 1);
      AddFacingQuad(m, a, b, c, d, {0, 1, 0});
    }
}

void AddTube(Mesh& m, const std::vector<Vec3>& path, int sides, const std::function<float(size_t, float)>& radius,
             float uTiles, float vScale, bool inside, float from, float to, const std::vector<Vec3>& tangents) {
  size_t n = path.size();
  if (n < 2 || sides < 3) throw std::invalid_argument("tube needs two path points and three sides");
  uint32_t base = uint32_t(m.positions.size());
  float along = 0;
  std::vector<std::vector<Vec3>> radial(n, std::vector<Vec3>(size_t(sides) + 1));
  for (size_t i = 0; i < n; ++i) {
    if (i > 0) along += Length(path[i] - path[i - 1]);
    // Without given tangents, a point takes the direction between its two neighbours; the ends use
    // their single neighbour.
    Vec3 t = i < tangents.size() ? tangents[i] : Normalised(path[std::min(i + 1, n - 1)] - path[i > 0 ? i - 1 : 0]);
    // World up minus its part along t, which must have unit length. A vertical t leaves nothing,
    // and the ring would collapse onto the path point, so paths must not run straight up or down.
    Vec3 up = Normalised(Vec3{0, 1, 0} - t * t.y);
    Vec3 side = Cross(up, t);
    for (int k = 0; k <= sides; ++k) {
      float a = from + (to - from) * float(k) / float(sides);
      Vec3 dir = side * std::sin(a) + up * std::cos(a);
      radial[i][size_t(k)] = dir;
      m.Vertex(path[i] + dir * radius(i, a), uTiles * float(k) / float(sides), along * vScale);
    }
  }
  uint32_t ring = uint32_t(sides + 1);
  for (size_t i = 0; i + 1 < n; ++i)
    for (int k = 0; k < sides; ++k) {
      // Two opposite corners' directions add up to the middle of the cell. The slope from a
      // changing radius is not counted, only the direction away from the path.
      Vec3 normal = radial[i][size_t(k)] + radial[i + 1][size_t(k) + 1];
      if (inside) normal = normal * -1;
      uint32_t p00 = base + uint32_t(i) * ring + uint32_t(k), p01 = p00 + 1, p10 = p00 + ring, p11 = p10 + 1;
      AddFacingQuad(m, p00, p01, p11, p10, normal);
    }
}

mdl::MeshRecord ToRecord(const Mesh& m, const std::string& name, const std::string& material, Vec3 pivot) {
  // Face indices are read back through a 16-bit mask, so a larger mesh would wrap round to wrong
  // vertices.
  if (m.positions.size() > 65535 || m.faces.size() > 65535)
    throw std::length_error("mesh too large for the file: " + name);
  mdl::MeshRecord r;
  r.name = name;
  r.materialName = material;
  r.positions.reserve(m.positions.size());
  for (Vec3 p : m.positions) r.positions.push_back(ToFile(p));
  r.faces = m.faces;
  r.uvs = m.uvs;
  // The pivot is stored beside the positions, which are not shifted by it.
  r.pivot = ToFile(pivot);
  return r;
}

}  // namespace artgen
