// A mesh of a scene: its vertices (with the baked lighting in their colours), faces and draw
// index list, normals, centre and pivot, the drawing flags the show parts set, and the per-frame
// samples of its track. The reader fills it through the setters, then calls Finish.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/types/d3d_types.h"
#include "scene/track.h"

class Scene;
struct Material;
class Texture;

// Drawing flags of a mesh (Mesh::flags).
enum MeshFlags : uint32_t {
  Additive = 0x001,          // blend ONE, ONE; fog off while drawing when the device fogs
  DepthTest = 0x002,         // z-buffer on; when clear it is switched off for this mesh
  OwnTransform = 0x008,      // `matrix` is the world transform for this mesh
  EnvironmentMap = 0x010,    // sphere-map coordinates into the second pair, `envTexture` on top
  RecomputeNormals = 0x020,  // normals recomputed from `vertices` every frame
  Wireframe = 0x040,         // a line list instead of a triangle list
  ColorKey = 0x100,          // colour keying while drawing
};

class Mesh {
 public:
  Mesh(Scene* owner, std::string meshName);
  virtual ~Mesh() = default;

  // ---- filled by the reader ----
  // Allocates vertices, workVertices, normals and the set flags, all cleared.
  void SetVertexCount(uint16_t count);
  // Stores the position the first time index is set (and widens the scene's coordinate range);
  // later calls for the same index, and indices past the count, change nothing.
  void SetVertexPosition(uint32_t index, float x, float y, float z);
  // Also clears the vertex's diffuse and specular words. Indices past the count are ignored.
  void SetTextureCoordinates(uint32_t index, float u, float v);
  void SetFaceCount(uint16_t count);
  void SetFace(uint32_t index, uint32_t i0, uint32_t i1, uint32_t i2);
  void SetPivot(float x, float y, float z) { pivot = {x, y, z}; }
  // Index list (low 16 bits of each face index; one at or past vertexCount is the last vertex),
  // vertex normals and centre.
  void Finish();

  // Unit vertex normals from the current `vertices` and `indices`.
  void RecomputeNormals();

  std::string name;
  std::string materialName;              // empty: none
  Material* material = nullptr;          // linked after load; not owned
  Texture* envTexture = nullptr;         // set by the show parts; not owned
  std::vector<MeshVertex> vertices;      // as loaded; diffuse / specular hold the baked light
  std::vector<MeshVertex> workVertices;  // posed copy drawn when the mesh is animated
  uint16_t vertexCount = 0;
  uint16_t faceCount = 0;
  std::vector<std::array<uint32_t, 3>> faces;  // as read
  std::vector<uint16_t> indices;               // 3 x faceCount, into vertices
  uint32_t indexCount = 0;                     // 3 x faceCount (up to 196605)
  std::vector<D3DVECTOR> normals;              // unit, one per vertex
  D3DVECTOR pivot;
  D3DVECTOR centre;  // mean of the vertex positions
  D3DMATRIX matrix;  // world transform under OwnTransform; identity at construction
  uint32_t flags = DepthTest;
  std::vector<Key> positionSamples;  // x, y, z: track position minus pivot; empty without a track
  std::vector<Key> rotationSamples;  // x, y, z, w: orientation; empty without a track
  Scene* scene;                      // owner
  Mesh* next = nullptr;

  std::vector<bool> positionSet;  // load-time: which vertex positions were stored; freed by the bake
};
