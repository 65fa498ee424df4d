// Loading a scene: the MDL file's records read whole, then the scene's objects made from them
// through its factories and setters.
#include "scene/scene_loading.h"

#include <cmath>

#include "assets/mdl_reader.h"
#include "assets/resource_file.h"
#include "platform/crt/message_text.h"
#include "scene/scene.h"

namespace {

// Turns the records returned by ReadMdl into scene objects. Both Scene::Load overloads follow one
// order: read the records, pass them to AddRecords, then call FinishLoading once every object has
// been added. AddRecords asks the scene for each object by name and fills in the one it gets back.
// Tracks go on to AddKeys, which converts frame numbers and accumulates rotations.
D3DVECTOR Vector(const mdl::Vec3& v) { return {v.x, v.y, v.z}; }

// Scene frames: twice the file's, wrapped to 32 bits.
int32_t SceneFrame(uint32_t fileFrame) { return int32_t(fileFrame * 2u); }

// Each key list is sized to its record and filled by index, so file order is kept. On a new track,
// members that a kind of key doesn't use keep Key's zero defaults.
void AddKeys(Track& track, const mdl::TrackRecord& record) {
  auto vectorKeys = [](std::vector<Key>& keys, const std::vector<mdl::VectorKey>& from) {
    keys.resize(from.size());
    for (size_t i = 0; i < from.size(); ++i) {
      keys[i].frame = SceneFrame(from[i].frame);
      keys[i].x = from[i].value.x;
      keys[i].y = from[i].value.y;
      keys[i].z = from[i].value.z;
    }
  };
  vectorKeys(track.positionKeys, record.positionKeys);
  track.rollKeys.resize(record.rollKeys.size());
  for (size_t i = 0; i < record.rollKeys.size(); ++i) {
    track.rollKeys[i].frame = SceneFrame(record.rollKeys[i].frame);
    track.rollKeys[i].roll = record.rollKeys[i].value;
  }
  track.fovKeys.resize(record.fovKeys.size());
  for (size_t i = 0; i < record.fovKeys.size(); ++i) {
    track.fovKeys[i].frame = SceneFrame(record.fovKeys[i].frame);
    track.fovKeys[i].fov = record.fovKeys[i].value;
  }
  // Each rotation key turns the orientation so far: A = K (x) A, K the key's own turn about its
  // axis.
  float ax = 0, ay = 0, az = 0, aw = 1;
  track.rotationKeys.resize(record.rotationKeys.size());
  for (size_t i = 0; i < record.rotationKeys.size(); ++i) {
    const mdl::RotationKey& r = record.rotationKeys[i];
    Key& k = track.rotationKeys[i];
    k.frame = SceneFrame(r.frame);
    k.easeTo = r.easeTo;
    k.easeFrom = r.easeFrom;
    // Half the angle, in radians, goes into the quaternion: a turn of pi about (0, 0, 1) gives s =
    // 1 and K = (0, 0, 1, 0). Nothing here normalises, so K has unit length only if the axis has.
    float s = std::sin(r.angle / 2);
    float kw = std::cos(r.angle / 2), kx = r.axis.x * s, ky = r.axis.y * s, kz = r.axis.z * s;
    // The product goes into temporaries because each component needs all four old values of A. Two
    // quarter turns about z, each (0, 0, 0.707, 0.707), give w = 0.5 - 0.5 = 0 and z = 0.5 + 0.5 =
    // 1, a half turn.
    float w = kw * aw - kx * ax - ky * ay - kz * az;
    float x = kw * ax + kx * aw + ky * az - kz * ay;
    float y = kw * ay - kx * az + ky * aw + kz * ax;
    float z = kw * az + kx * ay - ky * ax + kz * aw;
    ax = k.x = x;
    ay = k.y = y;
    az = k.z = z;
    aw = k.w = w;
  }
  vectorKeys(track.scaleKeys, record.scaleKeys);
}

}  // namespace

void AddRecords(Scene& scene, const mdl::SceneFile& file) {
  // Doubled like the key frames in SceneFrame, so that the scene's length and its keys count in
  // the same unit.
  scene.frameCount = file.frameCount * 2;
  for (const mdl::CameraRecord& c : file.cameras) {
    Camera* camera = scene.AddCamera(c.name);
    camera->position = Vector(c.position);
    camera->target = Vector(c.target);
    camera->fov = c.fov;
    camera->roll = c.roll;
  }
  for (const mdl::LightRecord& l : file.lights) {
    Light* light = scene.AddLight(l.name);
    light->position = Vector(l.position);
    light->range = l.range;
    light->color = Vector(l.color);
  }
  for (const mdl::MeshRecord& m : file.meshes) {
    Mesh* mesh = scene.AddMesh(m.name);
    mesh->materialName = m.materialName;
    const auto vertexCount = static_cast<uint32_t>(m.positions.size());
    const auto faceCount = static_cast<uint32_t>(m.faces.size());
    mesh->SetVertexCount(static_cast<uint16_t>(vertexCount));  // the reader gives at most 65535 of each
    mesh->SetFaceCount(static_cast<uint16_t>(faceCount));
    for (uint32_t v = 0; v < vertexCount; ++v)
      mesh->SetVertexPosition(v, m.positions[v].x, m.positions[v].y, m.positions[v].z);
    for (uint32_t f = 0; f < faceCount; ++f) mesh->SetFace(f, m.faces[f][0], m.faces[f][1], m.faces[f][2]);
    // Stops at the shorter list: with 8 vertices and 5 uvs only vertices 0 to 4 get coordinates,
    // and surplus uvs are ignored.
    for (uint32_t v = 0; v < vertexCount && v < m.uvs.size(); ++v)
      mesh->SetTextureCoordinates(v, m.uvs[v][0], m.uvs[v][1]);
    mesh->SetPivot(m.pivot.x, m.pivot.y, m.pivot.z);
    mesh->Finish();
  }
  for (const mdl::MaterialRecord& m : file.materials) scene.AddMaterial(m.name)->textureFile = m.textureFile;
  for (const mdl::TrackRecord& t : file.tracks) AddKeys(*scene.AddTrack(t.name), t);
}

void Scene::Load(const std::string& fileName) {
  ReadingFile(fileName, [&] {
    ResourceFile file;
    if (!file.Open(fileName)) ThrowMessageText("Can't open file [ %s ]\n", fileName.c_str());
    ResourceFileSource source(file);
    AddRecords(*this, ReadMdl(source));  // a refused file is closed by the ResourceFile's destructor
    file.Close();
    FinishLoading();
  });
}

void Scene::Load(MdlSource& source) {
  // ReadMdl finishes before AddRecords starts, so if it throws, no record has been added to the
  // scene.
  AddRecords(*this, ReadMdl(source));
  FinishLoading();
}
