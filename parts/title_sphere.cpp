// Part 5, the title and the wobbling sphere: over a still background the MetaBall scene's two
// spheres (lines and mirror) wobble, spin and grow in; the title logo slides in; from 219.2 s the
// view shakes, light streaks fly along three bands and a small 18-picture loop turns in the
// corner; four white flashes mark the beats.
#include <algorithm>
#include <cmath>

#include "show/show_director.h"
#include "assets/texture.h"
#include "parts/part_helpers.h"
#include "parts/parts.h"
#include "render/render_device.h"
#include "scene/mesh.h"
#include "scene/scene.h"
#include "scene/timed_quads.h"

namespace {

// As a float this is about 219.199997. Run and Finale both widen this same value, so Finale never
// sees a time before its own start.
constexpr float kXStreak = 219.2f;  // start of the finale (single precision)

// The sine and cosine of a float angle taken in double precision and stored as floats.
float Sin(float a) { return static_cast<float>(std::sin(static_cast<double>(a))); }
float Cos(float a) { return static_cast<float>(std::cos(static_cast<double>(a))); }

// The shaded quad lies at z -10, which puts it 17 units in front of this eye.
void CameraC7(ShowDirector& d) { LookAtOrigin(d, 0, 0, 7); }

// Moves only x and y of the shared quad; depth, normals and texture coordinates stay as Init wrote
// them. Corners 0 and 1 take xa, corners 2 and 3 take xb, so passing xa smaller than xb mirrors
// the picture.
void DrawShaded(ShowDirector& d, float xa, float xb, float ylo, float yhi) {
  ShadedQuad& q = d.shadedQuad;
  q[0].x = q[1].x = xa;
  q[2].x = q[3].x = xb;
  q[0].y = q[2].y = ylo;
  q[1].y = q[3].y = yhi;
  d.device->DrawStrip(q.data(), 4);
}

// Leaves camera C7 in place, and the sphere and streaks drawn after it rely on that.
void Background(ShowDirector& d, float xa, float xb, float ylo, float yhi) {
  CameraC7(d);
  d.device->device->SetTexture(0, d.titleSphere.background->d3dTexture);
  DrawShaded(d, xa, xb, ylo, yhi);
}

// Runs draw over the frame through camera C7, in material grey g, blended and without depth test;
// the transforms are kept around it, and blending is off again after.
template <class Draw>
void DrawOverlay(ShowDirector& d, float g, Draw draw) {
  // Depth testing stays off on return. Sphere switches it on for itself, and Run switches it off
  // before the next background.
  IDirect3DDevice3* d3d = d.device->device;
  SetMaterialGrey(d, g);
  PushTransforms(d);
  d3d->SetRenderState(D3DRENDERSTATE_ZENABLE, FALSE);
  d3d->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, TRUE);
  CameraC7(d);
  draw();
  d3d->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, FALSE);
  PopTransforms(d);
}

void Logo(ShowDirector& d, float xa, float xb, float ylo, float yhi, float g) {
  DrawOverlay(d, g, [&] {
    d.device->device->SetTexture(0, d.titleSphere.logo->d3dTexture);
    DrawShaded(d, xa, xb, ylo, yhi);
  });
}

// The wobble: each line-sphere vertex is pushed along x, y, z by waves of its distance from the
// centre; the mirror sphere follows vertex by vertex (or collapses on old cards).
void Wobble(ShowDirector& d, float a) {
  // Works on the scene's own vertices, so the pushes would pile up from frame to frame if
  // RestoreSpheres did not run first. The smallest of the three counts keeps the loop inside both
  // meshes.
  TitleSphereState& s = d.titleSphere;
  std::vector<MeshVertex>& P = s.lineSphere->vertices;
  std::vector<MeshVertex>& Q = s.mirrorSphere->vertices;
  size_t n = std::min<size_t>({s.lineSphere->vertexCount, P.size(), Q.size()});
  for (size_t i = 0; i < n; ++i) {
    MeshVertex& p = P[i];
    float d1 = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
    // The added 5 avoids a division by zero at the centre and limits the push to 160 units. At
    // distance 35 it is at most 800 / 40 = 20, or 2 units on screen scale once Sphere applies 0.1.
    float e1 = static_cast<float>(std::sin(static_cast<double>(a + d1 * 0.0434f)) * 800.0 / (d1 + 5.0f));
    p.x += e1;
    // The distance is taken again from the x just moved, and the z step below uses the moved x and
    // y. Reordering the three steps would change the shape.
    float d2 = std::sqrt(p.x * p.x + p.z * p.z);
    float e2 = static_cast<float>(std::sin(static_cast<double>(a + d2 * 0.0434f)) * 800.0 / (d2 + 5.0f));
    p.y += e2;
    float d3 = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
    float e3 = static_cast<float>(std::sin(static_cast<double>(d3 * 0.0436f + 22.0f - a)) * 800.0 / (d3 + 50.0f));
    p.z += e3;
    MeshVertex& q = Q[i];
    // With these vertices on one point the mirror's triangles have no area and fill no pixels.
    if (d.fixVoodoo) {
      q.x = q.y = q.z = 0;
    } else {
      // Adds the line sphere's offsets instead of working out its own, so vertex i of one mesh
      // must match vertex i of the other.
      q.x += e1;
      q.y += e2;
      q.z += e3;
    }
  }
}

// Draws the MetaBall scene turned by three angles that run at different speeds and scaled by k.
// The wobble is applied here, so this may run only once after each RestoreSpheres.
void Sphere(ShowDirector& d, double t, float k) {
  IDirect3DDevice3* d3d = d.device->device;
  PushTransforms(d);
  d3d->SetRenderState(D3DRENDERSTATE_ZENABLE, TRUE);
  float time = static_cast<float>(t);
  Wobble(d, time);
  float A = time * 0.1f, B = time, C = time * -0.6f;
  float sA = Sin(A), cA = Cos(A), sB = Sin(B), cB = Cos(B), sC = Sin(C), cC = Cos(C);
  D3DMATRIX r;
  // Three rotations multiplied out by hand; with all angles at 0 it is the identity. The loop
  // below scales only the 3 by 3 part, leaving _44 at 1.
  r._11 = cC * cA + sC * sB * sA, r._12 = cB * sA, r._13 = sC * cA - cC * sB * sA;
  r._21 = sC * sB * cA - cC * sA, r._22 = cB * cA, r._23 = -cC * sB * cA - sC * sA;
  r._31 = -sC * cB, r._32 = sB, r._33 = cC * cB;
  r._44 = 1;
  D3DMATRIX world = r;
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) world.at(row, col) = k * r.at(row, col);
  d3d->SetTransform(D3DTRANSFORMSTATE_WORLD, &world);
  d.metaballScene->Draw(d3d, -1);
  PopTransforms(d);
}

// Copies into the existing vectors without resizing them, so the meshes must keep at least the
// vertex counts they had when Init saved them.
void RestoreSpheres(TitleSphereState& s) {
  std::copy(s.lineSaved.begin(), s.lineSaved.end(), s.lineSphere->vertices.begin());
  std::copy(s.mirrorSaved.begin(), s.mirrorSaved.end(), s.mirrorSphere->vertices.begin());
}

void Finale(ShowDirector& d, double t, float c3, float s3) {
  TitleSphereState& s = d.titleSphere;
  IDirect3DDevice3* d3d = d.device->device;
  s.lineSphere->flags = Wireframe;
  SetMaterialGrey(d, 1);
  // The background is widened from 17.5 to 18.75 here, so a sideways shake of 1 unit still covers
  // 17.75 on the narrower side.
  Background(d, 18.75f + c3, -18.75f + c3, -18.875f + s3, 18.875f + s3);
  d.device->SetAdditiveBlend(true);
  d3d->SetTexture(0, s.streak->d3dTexture);
  float dt = static_cast<float>(t - static_cast<double>(kXStreak));
  for (const auto& streak : s.streaks) {
    // Speed doubles as brightness, so the faster streaks are also the brighter ones.
    SetMaterialGrey(d, streak.speed);
    // A streak with speed 0.5 and offset -6 reaches p = 0, the middle of the view, 12 s into the
    // finale. The middle band uses -p and so runs the other way.
    float p = streak.speed * dt + streak.offset;
    DrawShaded(d, 2.5f * p + c3, 2.5f * (p - 0.45f) + c3, s3 + 2.5f, s3 + 3.5f);
    DrawShaded(d, -2.5f * p + c3, -2.5f * (p - 0.3f) + c3, s3 - 0.5f, s3 + 0.5f);
    DrawShaded(d, 2.5f * p + c3, 2.5f * (p - 0.3f) + c3, s3 - 3.5f, s3 - 2.5f);
  }
  SetMaterialGrey(d, 1);
  // Shows about 2.1 pictures a second, so a full turn takes some 8.5 s. At the start 0.85 * 2.1134
  // is 1.796, so the loop begins with picture 1.
  int frame = static_cast<int>(static_cast<int64_t>((t - static_cast<double>(kXStreak) + 0.85) * 2.1134) % 18);
  // The remainder keeps the sign of a negative count, so this brings it back into 0 to 17.
  if (frame < 0) frame += 18;
  d3d->SetTexture(0, d.pictures[frame]->d3dTexture);
  // Takes no c3 or s3, so the little loop stands still while the rest shakes.
  DrawShaded(d, -4.5f, -14.5f, 4.75f, 16.75f);
  // Ends the additive blending used for the streaks, which would otherwise let the background
  // shine through the spheres.
  d3d->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, FALSE);
  SetMaterialGrey(d, 1);
  Sphere(d, t, 0.1f);
  Logo(d, s3 + 12.5f, s3 - 12.5f, 1.4f * c3 - 25, 1.4f * c3 + 5, 1);
}

}  // namespace

void TitleSphereInit(ShowDirector& d) {
  TitleSphereState& s = d.titleSphere;
  RenderDevice& device = *d.device;
  IDirect3DDevice3* d3d = device.device;

  device.SetClipPlanes(0.05f, 40);
  LookAtOrigin(d, 0, 0, 6);
  d3d->GetTransform(D3DTRANSFORMSTATE_WORLD, &d.identityMatrix);

  s.envmap = std::make_unique<Texture>(device, "envmap2.jpg", 0);
  s.background = std::make_unique<Texture>(device, "fondbouledisto.jpg", 0);
  s.logo = std::make_unique<Texture>(device, d.fixVoodoo ? "logoquillonfix.jpg" : "logoquillon.jpg", 0);
  s.streak = std::make_unique<Texture>(device, "light.jpg", 0);
  s.white = std::make_unique<Texture>(device, "blanc.jpg", 0);

  // The corner order must match DrawShaded: equal x in pairs, y alternating. Texture coordinates
  // stop just short of 0 and 1 to keep samples off the picture's border.
  const float sx[4] = {6, 6, -6, -6}, sy[4] = {-7.55f, 7.55f, -7.55f, 7.55f};
  const float su[4] = {0.002f, 0.002f, 0.998f, 0.998f}, sv[4] = {0.998f, 0.002f, 0.998f, 0.002f};
  for (int i = 0; i < 4; ++i) d.shadedQuad[i] = D3DVERTEX{sx[i], sy[i], -10, 0, 0, 1, su[i], sv[i]};
  WritePartQuad(d.partQuad, 0.3f, 0.3f, PictureRows::FirstAtTop);
  // Each row is start, fade-in, hold and fade-out in ms. The first begins 1 ms before the finale,
  // and the last reaches full white at 240400 ms, when the part ends.
  const uint32_t flash[4][4] = {
      {219199, 10, 100, 1000}, {226000, 10, 100, 1000}, {233000, 400, 200, 1000}, {240000, 400, 200, 1000}};
  for (int i = 0; i < 4; ++i) {
    s.flashes[i] = std::make_unique<FadeQuad>(d.partQuad);
    s.flashes[i]->Setup(flash[i][0], flash[i][1], flash[i][2], flash[i][3], 0, 0, 30, 25);
    s.flashes[i]->Bind(d3d);
  }

  // Both pointers lead into the shared scene, which must be loaded before this and owns the
  // meshes.
  s.lineSphere = RequireObject(*d.metaballScene, "Sphere02", "MetaBall.mdl");
  s.mirrorSphere = RequireObject(*d.metaballScene, "Sphere01", "MetaBall.mdl");
  s.lineSphere->flags = Wireframe;
  if (!d.fixVoodoo) {
    // The wobble moves the vertices each frame, so normals from the file would no longer fit the
    // surface that the reflection is worked out from.
    s.mirrorSphere->flags |= EnvironmentMap | RecomputeNormals;
    s.mirrorSphere->envTexture = s.envmap.get();
  }
  // Must be taken before the first wobble, as these copies are the rest shape for every later
  // frame.
  s.lineSaved = s.lineSphere->vertices;
  s.mirrorSaved = s.mirrorSphere->vertices;
  for (auto& streak : s.streaks) {
    streak.speed = static_cast<float>(d.random.rand()) / 32767.0f;
    // The sine keeps the offset between -10 and -2, so each streak starts 5 to 25 units off the
    // middle.
    streak.offset =
        static_cast<float>(4 * std::sin(2 * (static_cast<double>(d.random.rand()) / 32767) * 3.14159265359) - 6);
  }
  SetMaterialGrey(d, 1);

  device.SetAdditiveBlend(false);
  d3d->SetRenderState(D3DRENDERSTATE_ZENABLE, TRUE);
  d3d->SetRenderState(D3DRENDERSTATE_ZFUNC, D3DCMP_LESSEQUAL);
  SetPictureRasterStates(d3d);
  // Read last, so the time spent loading does not use up the grow-in.
  s.start = d.ShowTime();
}

void TitleSphereRun(ShowDirector& d) {
  TitleSphereState& s = d.titleSphere;
  IDirect3DDevice3* d3d = d.device->device;
  double t = d.ShowTime();
  d.partTime = t;

  if (t > 209) {
    d3d->SetRenderState(D3DRENDERSTATE_ZENABLE, FALSE);
    // Every frame wobbles from the rest shape, which makes the shape depend on the time alone and
    // not on the frame rate.
    RestoreSpheres(s);
    float c3 = static_cast<float>(std::cos(3 * t)), s3 = static_cast<float>(std::sin(3 * t));
    if (t < 212) {
      // Grows brightness and size together until 212 s: with a start at 210 s, f is 0.5 at 211 s,
      // giving grey 0.5 and scale 0.05.
      double f = (t - s.start) / (212 - s.start);
      if (t - s.start > 0) {
        SetMaterialGrey(d, static_cast<float>(f));
        Background(d, 17.5f, -17.5f, -18.875f, 18.875f);
        Sphere(d, t, 0.1f * static_cast<float>(f));
      }
    } else if (t < 215) {
      SetMaterialGrey(d, 1);
      Background(d, 17.5f, -17.5f, -18.875f, 18.875f);
      Sphere(d, t, 0.1f);
    } else if (t < static_cast<double>(kXStreak)) {
      s.lineSphere->flags = Wireframe;
      SetMaterialGrey(d, 1);
      Background(d, 17.5f, -17.5f, -18.875f, 18.875f);
      Sphere(d, t, 0.1f);
      // The logo slides from x 7.5 and -17.5 at 215 s to 12.5 and -12.5 at 218 s, brightening on
      // the way.
      float g = static_cast<float>((t - 215) / 3), u = 1 - g;
      Logo(d, (5 - 2 * u) * 2.5f, (-5 - 2 * u) * 2.5f, -27.5f, 2.5f, g);
    } else {
      Finale(d, t, c3, s3);
    }
  }

  uint32_t ms = Milliseconds(t);
  DrawOverlay(d, 1, [&] {
    for (auto& flash : s.flashes) flash->Draw(ms, s.white->d3dTexture);
  });

  if (t > 240.39999997615814) {
    // Leaves the scene's meshes in their rest shape before the next part takes over.
    RestoreSpheres(s);
    d.SwitchTo(7);
  }
}

// lineSphere and mirrorSphere point into the scene released at the end, so neither may be used
// after this until Init has looked them up again.
void TitleSphereFree(ShowDirector& d) {
  TitleSphereState& s = d.titleSphere;
  d.device->d3d->EvictManagedTextures();
  s.lineSaved.clear();
  s.mirrorSaved.clear();
  s.envmap.reset();
  s.background.reset();
  s.logo.reset();
  s.streak.reset();
  s.white.reset();
  for (auto& flash : s.flashes) flash.reset();
  FreeSharedScene(d, d.metaballScene);
}
