// The preview renderer: camera and mesh poses from the show's samples of the keys, the show's view
// and projection (aspect 1, stretched to the 4:3 picture), near-plane clipping, a float z-buffer,
// perspective-correct nearest texturing, linear black fog on eye depth. Not the show's rasterizer:
// a check of geometry, cameras and the bake, good to a pixel or so.
#include "tools/artgen/scenes/preview.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>

#include "tools/artgen/artgen.h"
#include "tools/artgen/paint/image_io.h"
#include "tools/artgen/scenes/animation.h"
#include "tools/artgen/scenes/light_bake.h"

namespace artgen {
namespace {

std::string Lower(std::string s) {
  // tolower is undefined for negative values other than EOF, hence the cast for bytes above 127.
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// A mesh or eye track must match by exact name, while a target track matches `name` plus ".target"
// in any case, so "Camera01" finds "Camera01.Target". The first match wins, and the pointer is
// into `scene`.
const mdl::TrackRecord* FindTrack(const mdl::SceneFile& scene, const std::string& name, bool target) {
  for (const auto& t : scene.tracks) {
    if (!target && t.name == name) return &t;
    if (target && Lower(t.name) == Lower(name + ".target")) return &t;
  }
  return nullptr;
}

struct ClipVertex {
  Vec3 eye;  // camera space: x right, y up, z depth
  float u, v;
  Vec3 color;  // 0..1
};

struct Frame {
  int width, height;
  std::vector<float> depth;
  std::vector<Vec3> color;
};

// Only borrows the picture, which must outlive the drawing.
struct Texture {
  const paint::Canvas* image = nullptr;
  Vec3 Sample(float u, float v) const {
    if (!image || image->width == 0) {  // no picture: a grey check so shapes read
      bool odd = (int(std::floor(u * 4)) + int(std::floor(v * 4))) & 1;
      return Vec3{1, 1, 1} * (odd ? 0.55f : 0.7f);
    }
    // Dropping the whole part repeats the picture in both directions, below zero too: u = -0.25
    // becomes 0.75, which is column 48 of 64.
    int x = int(std::floor((u - std::floor(u)) * float(image->width))),
        y = int(std::floor((v - std::floor(v)) * float(image->height)));
    paint::Rgb c = image->Wrapped(x, y);
    return {c.r, c.g, c.b};
  }
};

struct DrawState {
  float c;  // projection scale: 1 / tan(fov / 2)
  // nearPlane must be above 0, since projection divides by the depth of whatever passes the clip.
  // A fogEnd of 0 or less turns fog off.
  float nearPlane, farPlane, fogEnd;
  bool cull, additive;
};

// Takes three vertices already clipped to the near plane. Texture and colour are weighted by 1 /
// depth, because only that runs linearly across the screen.
void RasterTriangle(Frame& f, const DrawState& s, const Texture& tex, const ClipVertex* v) {
  float sx[3], sy[3], iz[3];
  for (int i = 0; i < 3; ++i) {
    iz[i] = 1 / v[i].eye.z;
    // With c = 1, width 320, x = 1 and depth 2 this is (1 + 0.5) * 0.5 * 320 = 240. Width and
    // height share the same c, which causes the stretch to 4:3.
    sx[i] = (1 + s.c * v[i].eye.x * iz[i]) * 0.5f * float(f.width);
    sy[i] = (1 - s.c * v[i].eye.y * iz[i]) * 0.5f * float(f.height);
  }
  float area = (sx[1] - sx[0]) * (sy[2] - sy[0]) - (sx[2] - sx[0]) * (sy[1] - sy[0]);
  if (area == 0 || (s.cull && area > 0)) return;  // y grows downwards: area > 0 is clockwise
  // The box is cut to the picture; for a triangle wholly to one side the range comes out empty and
  // nothing is drawn.
  int x0 = std::max(0, int(std::floor(std::min({sx[0], sx[1], sx[2]})))),
      x1 = std::min(f.width - 1, int(std::ceil(std::max({sx[0], sx[1], sx[2]})))),
      y0 = std::max(0, int(std::floor(std::min({sy[0], sy[1], sy[2]})))),
      y1 = std::min(f.height - 1, int(std::ceil(std::max({sy[0], sy[1], sy[2]}))));
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      float px = float(x) + 0.5f, py = float(y) + 0.5f;
      // Dividing by the signed area makes the weights positive inside for either winding, so
      // triangles that are not culled need no reordering.
      float w0 = ((sx[1] - px) * (sy[2] - py) - (sx[2] - px) * (sy[1] - py)) / area;
      float w1 = ((sx[2] - px) * (sy[0] - py) - (sx[0] - px) * (sy[2] - py)) / area;
      float w2 = 1 - w0 - w1;
      if (w0 < 0 || w1 < 0 || w2 < 0) continue;
      float inv = w0 * iz[0] + w1 * iz[1] + w2 * iz[2];
      // True eye depth. Halfway on screen between depths 1 and 4, inv is 0.625 and z is 1.6, not
      // 2.5; the weights below become 0.8 and 0.2.
      float z = 1 / inv;
      if (z > s.farPlane) continue;
      size_t at = size_t(y * f.width + x);
      // Additive triangles skip the depth test and leave the depth untouched, so they show through
      // nearer surfaces and a mesh drawn later can still cover them.
      if (!s.additive && z >= f.depth[at]) continue;
      float b0 = w0 * iz[0] * z, b1 = w1 * iz[1] * z, b2 = w2 * iz[2] * z;
      float u = b0 * v[0].u + b1 * v[1].u + b2 * v[2].u, tv = b0 * v[0].v + b1 * v[1].v + b2 * v[2].v;
      Vec3 col = v[0].color * b0 + v[1].color * b1 + v[2].color * b2;
      Vec3 t = tex.Sample(u, tv);
      Vec3 out{t.x * col.x, t.y * col.y, t.z * col.z};
      if (s.additive) {
        f.color[at] = f.color[at] + out;
        continue;
      }
      // Fog starts at the eye: with fogEnd 100, a point at depth 25 keeps 0.75 of its colour.
      if (s.fogEnd > 0) out = out * std::clamp((s.fogEnd - z) / s.fogEnd, 0.f, 1.f);
      f.color[at] = out;
      f.depth[at] = z;
    }
}

// Clips the triangle against the near plane and draws what is left.
void DrawTriangle(Frame& f, const DrawState& s, const Texture& tex, const ClipVertex* v) {
  // One plane cuts a triangle to four corners at most.
  ClipVertex in[4];
  int n = 0;
  // Walks the edges in order, keeping each corner in front and adding a point wherever an edge
  // crosses the plane. The winding survives, which the culling in RasterTriangle depends on.
  for (int i = 0; i < 3; ++i) {
    const ClipVertex &a = v[i], &b = v[(i + 1) % 3];
    bool ain = a.eye.z >= s.nearPlane, bin = b.eye.z >= s.nearPlane;
    if (ain) in[n++] = a;
    if (ain != bin) {
      // The ends lie on different sides, so the divisor is not 0. With the plane at 1 and depths 3
      // and -1, t is -2 / -4 = 0.5.
      float t = (s.nearPlane - a.eye.z) / (b.eye.z - a.eye.z);
      in[n++] = {Lerp(a.eye, b.eye, t), a.u + (b.u - a.u) * t, a.v + (b.v - a.v) * t, Lerp(a.color, b.color, t)};
    }
  }
  if (n < 3) return;
  ClipVertex tri[3] = {in[0], in[1], in[2]};
  RasterTriangle(f, s, tex, tri);
  if (n == 4) {
    ClipVertex second[3] = {in[0], in[2], in[3]};
    RasterTriangle(f, s, tex, second);
  }
}

// Rotation matrix of quaternion (x, y, z, w) acting on column vectors, as the show builds it.
Vec3 Rotate(const std::array<float, 4>& q, Vec3 p) {
  // The quaternion must have unit length, as nothing normalises it here. A quarter turn about y (y
  // = w = 0.7071) takes (0, 0, 1) to (1, 0, 0), the same sense as TurnY.
  float x = q[0], y = q[1], z = q[2], w = q[3];
  float x2 = 2 * x, y2 = 2 * y, z2 = 2 * z, xx = x * x2, yy = y * y2, zz = z * z2, xy = x * y2, xz = x * z2,
        yz = y * z2, wx = w * x2, wy = w * y2, wz = w * z2;
  Vec3 r0{1 - yy - zz, xy - wz, xz + wy}, r1{xy + wz, 1 - xx - zz, yz - wx}, r2{xz - wy, yz + wx, 1 - xx - yy};
  return {Dot(r0, p), Dot(r1, p), Dot(r2, p)};
}

}  // namespace

CameraPose CameraAt(const mdl::SceneFile& scene, const SceneView& view, uint32_t frame) {
  // Stands wherever the scene gives no camera or a track has too few keys; the position stored in
  // the camera record itself is not used.
  CameraPose pose{{0, 0, 10}, {0, 0, 0}, view.fov};
  size_t index = size_t(view.cameraAt(frame));
  if (index >= scene.cameras.size()) return pose;
  const auto& camera = scene.cameras[index];
  // Tracks are sampled at two steps per scene frame and then repeat: a frameCount of 100 gives 200
  // samples, and frame 250 reads sample 50. frameCount must not be 0.
  uint32_t count = scene.frameCount * 2;
  uint32_t t = frame % count;
  const mdl::TrackRecord* eye = FindTrack(scene, camera.name, false);
  const mdl::TrackRecord* target = FindTrack(scene, camera.name, true);
  if (eye && eye->positionKeys.size() >= 2) pose.eye = SamplePositions(eye->positionKeys, count)[t];
  if (target && target->positionKeys.size() >= 2) pose.target = SamplePositions(target->positionKeys, count)[t];
  if (eye && eye->fovKeys.size() >= 2) {
    // The field of view travels in the x of a position key, so it goes through the same sampling
    // as the positions.
    std::vector<mdl::VectorKey> keys;
    for (const auto& k : eye->fovKeys) keys.push_back({k.frame, {k.value, 0, 0}});
    pose.fov = SamplePositions(keys, count)[t].x;
  }
  return pose;
}

paint::Canvas RenderPreview(const mdl::SceneFile& scene, const SceneView& view, uint32_t frame, int width, int height,
                            const TextureSource& textures) {
  CameraPose pose = CameraAt(scene, view, frame);
  Vec3 forward = Normalised(pose.target - pose.eye);
  // Needs a view direction that is not vertical; otherwise up and right both vanish and every
  // point lands in the middle of the picture.
  Vec3 up = Normalised(Vec3{0, 1, 0} - forward * forward.y);
  Vec3 right = Cross(up, forward);
  DrawState state{1 / std::tan(pose.fov / 2), view.nearPlane, view.farPlane, view.fogEnd, view.cullClockwise, false};

  Frame f{width, height, std::vector<float>(size_t(width * height), 1e30f), std::vector<Vec3>(size_t(width * height))};
  // Baked from the positions in the file, before any track is applied, so a moving mesh keeps the
  // light of its resting place.
  auto colors = BakeVertexColors(scene, view.lightFloor);
  // Each picture is loaded once per call. A map keeps its elements in place when others are added,
  // so the pointers in Texture stay valid.
  std::map<std::string, paint::Canvas> pictures;
  uint32_t count = scene.frameCount * 2, t = frame % count;

  for (size_t mi = 0; mi < scene.meshes.size(); ++mi) {
    const auto& mesh = scene.meshes[mi];
    Texture tex;
    for (const auto& material : scene.materials)
      if (material.name == mesh.materialName) {
        // Keeps the name after the last backslash. Without one, find_last_of returns npos, and
        // npos + 1 is 0, so the whole name stays.
        std::string file = material.textureFile.substr(material.textureFile.find_last_of('\\') + 1);
        if (!pictures.count(file)) pictures[file] = textures(file);
        tex.image = &pictures[file];
      }
    // A mesh without a material shows its plain baked colours through a white pixel, while a
    // material name that matches none leaves the grey check.
    if (mesh.materialName.empty()) {
      static const paint::Canvas white(1, 1, paint::Rgb(1));
      tex.image = &white;
    }
    // Pose from the mesh's own track, as the show does (the city's half turn first).
    std::vector<Vec3> positions;
    for (auto p : mesh.positions) positions.push_back(FromFile(p));
    const mdl::TrackRecord* track = FindTrack(scene, mesh.name, false);
    bool moves = track && track->positionKeys.size() > 1, turns = track && track->rotationKeys.size() > 1;
    Vec3 pivot = FromFile(mesh.pivot);
    if (moves || turns) {
      Vec3 centre{};
      for (Vec3 p : positions) centre = centre + p * (1.f / float(positions.size()));
      // The sampled key says where the pivot should go, so the shift is the difference: pivot x =
      // 10 and key x = 12 move the mesh by 2.
      Vec3 shift = moves ? SamplePositions(track->positionKeys, count)[t] - pivot : Vec3{};
      std::array<float, 4> q =
          turns ? SampleRotations(track->rotationKeys, count)[t] : std::array<float, 4>{0, 0, 0, 1};
      for (Vec3& p : positions) {
        if (turns) {
          // A mesh that also moves turns about its pivot, one that only turns about the average of
          // its vertices. The shift comes after the turn, so the pivot lands on the key.
          Vec3 about = moves ? pivot : centre;
          Vec3 local = p - about;
          if (view.halfTurn) local = {-local.x, local.y, -local.z};
          p = Rotate(q, local) + about;
        }
        if (moves) p = p + shift;
      }
    }
    // Set anew for each mesh, as `state` is shared by all. The ghost mesh is solid up to and
    // including ghostAdditiveAfter.
    state.additive = view.ghostMesh == mesh.name && frame > view.ghostAdditiveAfter;
    for (const auto& face : mesh.faces) {
      ClipVertex v[3];
      for (int k = 0; k < 3; ++k) {
        size_t i = face[size_t(k)] & 0xFFFF;
        Vec3 d = positions[i] - pose.eye;
        auto c = colors[mi][i];
        // The offset from the eye measured along the three camera axes gives the x right, y up, z
        // depth form that clipping expects.
        v[k] = {{Dot(d, right), Dot(d, up), Dot(d, forward)},
                mesh.uvs[i][0],
                mesh.uvs[i][1],
                Vec3{float(c[0]), float(c[1]), float(c[2])} * (1 / 255.f)};
      }
      DrawTriangle(f, state, tex, v);
    }
  }
  paint::Canvas out(width, height);
  for (size_t i = 0; i < f.color.size(); ++i) out.data[i] = {f.color[i].x, f.color[i].y, f.color[i].z};
  return out;
}

float LitFraction(const paint::Canvas& image) {
  size_t lit = 0;
  // The brightest channel decides. The limit lies between levels 24 and 25 of 255, so 24 counts as
  // dark and 25 as lit.
  for (const paint::Rgb& c : image.data)
    if (std::max({c.r, c.g, c.b}) > 24.5f / 255) ++lit;
  return image.data.empty() ? 0 : float(lit) / float(image.data.size());
}

int PreviewMain(const std::vector<std::string>& args) {
  if (args.size() < 2) {
    std::fprintf(stderr, "usage: artgen --preview FILE.mdl OUT.png [FRAME ...]\n");
    return 2;
  }
  const SceneView* view = nullptr;
  // The address is kept after the loop, so SceneViews() has to hand out a list that outlives this
  // call.
  for (const auto& v : SceneViews())
    if (Lower(v.file) == Lower(args[0])) view = &v;
  if (!view) {
    std::fprintf(stderr, "artgen: no scene named %s\n", args[0].c_str());
    return 2;
  }
  std::vector<uint32_t> frames;
  for (size_t i = 2; i < args.size(); ++i) {
    char* end = nullptr;
    unsigned long frame = std::strtoul(args[i].c_str(), &end, 10);
    // The check on *end refuses trailing text such as "12a". "-1" and numbers too long for the
    // type come back from strtoul as huge values and fail the upper limit.
    if (args[i].empty() || *end != '\0' || frame > 1000000) {
      std::fprintf(stderr, "artgen: %s is not a scene frame number\n", args[i].c_str());
      return 2;
    }
    frames.push_back(uint32_t(frame));
  }
  // At least 1, or shown - 1 would wrap round to the largest uint32_t. For 200 shown frames the
  // defaults are 0, 100 and 199.
  uint32_t shown = std::max<uint32_t>(view->shownFrames, 1);
  if (frames.empty()) frames = {0, shown / 2, shown - 1};

  std::vector<ArtFile> art;
  AddPictures(art);
  AddScenes(art);
  // Pictures come from the generator's own list, compared without regard to case, and are decoded
  // on request.
  TextureSource textures = [&art](const std::string& name) {
    for (const auto& file : art)
      if (Lower(file.name) == Lower(name)) return paint::DecodeJpeg(file.make());
    return paint::Canvas{};
  };
  mdl::SceneFile scene = view->make();
  const int w = 320, h = 240;
  // One strip holds the shots side by side, in the order the frames were given.
  paint::Canvas strip(w * int(frames.size()), h);
  for (size_t i = 0; i < frames.size(); ++i) {
    paint::Canvas shot = RenderPreview(scene, *view, frames[i], w, h, textures);
    CameraPose pose = CameraAt(scene, *view, frames[i]);
    std::printf("%s frame %u: lit %.0f %%, eye (%.2f, %.2f, %.2f) target (%.2f, %.2f, %.2f)\n", view->file.c_str(),
                frames[i], 100 * LitFraction(shot), pose.eye.x, pose.eye.y, pose.eye.z, pose.target.x, pose.target.y,
                pose.target.z);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) strip.at(int(i) * w + x, y) = shot.at(x, y);
  }
  std::vector<uint8_t> png = paint::EncodePng(strip);
  std::ofstream out(args[1], std::ios::binary);
  out.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
  // A failed open shows up here too, as writing to such a stream leaves it in the failed state.
  if (!out) {
    std::fprintf(stderr, "artgen: cannot write %s\n", args[1].c_str());
    return 1;
  }
  return 0;
}

}  // namespace artgen
