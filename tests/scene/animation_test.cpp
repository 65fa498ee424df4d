// Keyframe animation precomputed at load: spline sampling, track matching, eased slerp.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/crt/message_text.h"
#include "scene/animation.h"
#include "tests/support/memory_mdl_source.h"

namespace {

float SplineAt(float t, std::vector<float> points, int segment = 0) {
  float value;
  EvaluateBSpline(t, points.data(), int(points.size()), segment, 1, &value, nullptr, nullptr);
  return value;
}

// A scene of frameCount file frames with one camera "Cam01" and the given tracks.
std::unique_ptr<Scene> CameraScene(uint32_t fileFrames, std::vector<mdl::TrackRecord> tracks) {
  mdl::SceneFile f;
  f.frameCount = fileFrames;
  f.cameras = {{"Cam01", {0, 0, -5}, {}}};
  f.tracks = std::move(tracks);
  return LoadScene(f);
}

mdl::TrackRecord PositionTrack(std::string name, std::vector<mdl::VectorKey> keys) {
  mdl::TrackRecord t = NamedTrack(std::move(name));
  t.positionKeys = std::move(keys);
  return t;
}

TEST(BSpline, SegmentValuesAndClamping) {
  // Ends repeated: at t = 0 the curve is (P0 + 4 P0 + P1) / 6, at t = 1 (P0 + 4 P1 + P1) / 6.
  EXPECT_FLOAT_EQ(SplineAt(0, {0, 6}), 1);
  EXPECT_FLOAT_EQ(SplineAt(1, {0, 6}), 5);
  EXPECT_FLOAT_EQ(SplineAt(0.5f, {0, 6, 12, 18}, 1), 9);
  EXPECT_FLOAT_EQ(SplineAt(0.7f, {0, 6}, -3), 1);  // before the first segment: its start
  EXPECT_FLOAT_EQ(SplineAt(0.2f, {0, 6}, 5), 5);   // past the last: its end
  float points[] = {0, 0, 6, 6}, d1[2], d2[2];
  EvaluateBSpline(0.5f, points, 2, 0, 2, nullptr, d1, d2);
  EXPECT_FLOAT_EQ(d1[1], 6 * (0.625f + 0.125f));  // C and D weights of the first derivative
  EXPECT_FLOAT_EQ(d2[1], 6 * (1 - 1.5f + 0.5f));
}

TEST(Animation, SamplesStartOneStepIntoTheSegmentAndRepeatTheLast) {
  // Keys at scene frames 0 and 10 (file frames 0 and 5), values 0 and 10; 30 scene frames.
  auto scene = CameraScene(15, {PositionTrack("Cam01", {{0, {0, 0, 0}}, {5, {10, 0, 0}}})});
  const std::vector<Key>& eye = scene->cameras.first->positionSamples;
  ASSERT_EQ(eye.size(), 30u);
  EXPECT_FLOAT_EQ(eye[0].x, SplineAt(0.1f, {0, 10}));
  EXPECT_NEAR(eye[0].x, 10 * (1.327f + 0.001f) / 6, 1e-5);
  EXPECT_NEAR(eye[9].x, SplineAt(1, {0, 10}), 1e-5);
  for (uint32_t i = 10; i < 30; ++i) EXPECT_EQ(eye[i].x, eye[9].x) << i;
}

TEST(Animation, CameraTracksGiveEyeThenTargetAndTheTargetNameIgnoresCase) {
  for (const char* target : {"Cam01.Target", "CAM01.TARGET"}) {
    auto scene = CameraScene(10, {PositionTrack("Cam01", {{0, {1, 1, 1}}, {5, {1, 1, 1}}}),
                                  PositionTrack(target, {{0, {2, 2, 2}}, {5, {2, 2, 2}}}),
                                  PositionTrack("cam01", {{0, {3, 3, 3}}, {5, {3, 3, 3}}})});
    const Camera& camera = *scene->cameras.first;
    ASSERT_EQ(camera.positionSamples.size(), 20u) << target;
    ASSERT_EQ(camera.targetSamples.size(), 20u) << target;
    EXPECT_FLOAT_EQ(camera.positionSamples[3].y, 1);
    EXPECT_FLOAT_EQ(camera.targetSamples[3].y, 2);
  }
}

TEST(Animation, ASingleCameraKeyHoldsStill) {
  auto scene = CameraScene(10, {PositionTrack("Cam01", {{4, {7, 8, 9}}})});
  const std::vector<Key>& eye = scene->cameras.first->positionSamples;
  ASSERT_EQ(eye.size(), 20u);
  for (const Key& k : eye) EXPECT_EQ(k.z, 9);
}

TEST(Animation, CameraRollAndFieldOfView) {
  mdl::TrackRecord t = PositionTrack("Cam01", {{0, {}}, {5, {}}});
  t.rollKeys = {{0, 10}, {5, 20}};  // control values 10 (as stored) and (20 + 10) degrees in radians
  t.fovKeys = {{0, 0.5f}, {5, 1.5f}};
  auto scene = CameraScene(10, {t});
  const Camera& camera = *scene->cameras.first;
  ASSERT_EQ(camera.rollSamples.size(), 20u);
  EXPECT_NEAR(camera.rollSamples[9].roll, SplineAt(1, {10, 30 * 0.017453292f}), 1e-5);
  EXPECT_NEAR(camera.fovSamples[9].fov, SplineAt(1, {0.5f, 1.5f}), 1e-5);

  // Without position keys a track gives the camera nothing.
  t.positionKeys.clear();
  auto still = CameraScene(10, {t});
  EXPECT_TRUE(still->cameras.first->rollSamples.empty());
}

TEST(Animation, MeshAndLightTracks) {
  mdl::SceneFile f;
  f.frameCount = 10;
  mdl::MeshRecord car = Triangle("Car");
  car.pivot = {1, 2, 3};
  f.meshes = {car, Triangle("Still")};
  f.lights = {{"Omni01", {}, {1, 1, 1}, 1}, {"Omni02", {}, {1, 1, 1}, 1}};
  mdl::TrackRecord moving = PositionTrack("Car", {{0, {5, 5, 5}}, {5, {5, 5, 5}}});
  mdl::TrackRecord still = PositionTrack("Still", {{0, {5, 5, 5}}});
  still.rotationKeys = {{0, {0, 1, 0}, 1}};
  // A light keeps its name lower-cased: only a track named so moves it.
  f.tracks = {moving, still, PositionTrack("omni01", {{0, {4, 4, 4}}, {5, {4, 4, 4}}}),
              PositionTrack("Omni02", {{0, {4, 4, 4}}, {5, {4, 4, 4}}})};
  auto scene = LoadScene(f);
  const Mesh& mesh = *scene->FindMesh("Car");
  ASSERT_EQ(mesh.positionSamples.size(), 20u);
  EXPECT_FLOAT_EQ(mesh.positionSamples[0].x, 4);   // minus the pivot,
  EXPECT_FLOAT_EQ(mesh.positionSamples[19].z, 2);  // in the tail too
  EXPECT_TRUE(mesh.rotationSamples.empty());
  EXPECT_TRUE(scene->FindMesh("Still")->positionSamples.empty());
  EXPECT_TRUE(scene->FindMesh("Still")->rotationSamples.empty());
  ASSERT_EQ(scene->lights.first->positionSamples.size(), 20u);
  EXPECT_FLOAT_EQ(scene->lights.first->positionSamples[5].y, 4);
  EXPECT_TRUE(scene->lights.first->next->positionSamples.empty());
}

// The angle about y of the mesh "Car"'s rotation sample f (keys: no turn, then `turn` about y).
struct RotationScene {
  RotationScene(float turn, float easeFrom, float easeTo, uint32_t lastFileFrame = 50, uint32_t fileFrames = 50) {
    mdl::SceneFile f;
    f.frameCount = fileFrames;
    f.meshes = {Triangle("Car")};
    mdl::TrackRecord t = NamedTrack("Car");
    t.rotationKeys = {{0, {0, 1, 0}, 0, 0, easeFrom}, {lastFileFrame, {0, 1, 0}, turn, easeTo, 0}};
    f.tracks = {t};
    scene = LoadScene(f);
  }
  const std::vector<Key>& Samples() const { return scene->meshes.first->rotationSamples; }
  float Angle(uint32_t f) const { return 2 * std::atan2(Samples()[f].y, Samples()[f].w); }
  std::unique_ptr<Scene> scene;
};

TEST(Animation, RotationEaseCurves) {
  struct Case {
    float easeFrom, easeTo;
    uint32_t frame;  // of 100 in the segment
    float e;         // the expected share of the turn
  };
  for (const Case& c : {Case{0, 0, 0, 0}, Case{0, 0, 25, 0.25f}, Case{0, 0, 50, 0.5f}, Case{1, 1, 10, 2 * 0.01f},
                        Case{1, 1, 25, 2 * 0.0625f}, Case{1, 1, 50, 0.5f}, Case{1, 1, 75, 1 - 2 * 0.0625f}}) {
    RotationScene r(1.0f, c.easeFrom, c.easeTo);
    EXPECT_NEAR(r.Angle(c.frame), c.e, 1e-5) << c.easeFrom << "/" << c.easeTo << " at " << c.frame;
  }
}

TEST(Animation, RotationTakesTheShorterArc) {
  // Three quarters of a turn: the quaternions' dot product is negative, so the samples turn
  // the other way, towards -1/4 of a turn.
  RotationScene r(1.5f * std::numbers::pi_v<float>, 0, 0);
  EXPECT_NEAR(r.Angle(50), -std::numbers::pi_v<float> / 4, 1e-5);
  EXPECT_NEAR(std::hypot(r.Samples()[50].y, r.Samples()[50].w), 1, 1e-5);
}

TEST(Animation, AKeyPastTheEndStopsAtFrameCount) {
  RotationScene r(1.0f, 0, 0, 50, 5);  // 10 scene frames of a 100-frame segment
  ASSERT_EQ(r.Samples().size(), 10u);
  EXPECT_NEAR(r.Angle(9), 0.09f, 1e-5);

  auto scene = CameraScene(5, {PositionTrack("Cam01", {{0, {0, 0, 0}}, {50, {10, 0, 0}}})});
  const std::vector<Key>& eye = scene->cameras.first->positionSamples;
  ASSERT_EQ(eye.size(), 10u);
  EXPECT_FLOAT_EQ(eye[9].x, SplineAt(0.1f, {0, 10}));
}

TEST(Animation, NoFramesIsRefused) {
  mdl::SceneFile f;
  f.frameCount = 0;
  try {
    LoadScene(f);
    FAIL() << "loaded";
  } catch (const MessageText& e) {
    EXPECT_STREQ(e.what(), "Set the number of frames before generating positions.");
  }
}

}  // namespace
