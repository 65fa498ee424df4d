// What the three scene parts of the first half do with their shared scene: free it at the end
// unless the show loops, and refuse to start, naming the object and the scene, when an object
// they look up by name is missing.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/crt/message_text.h"
#include "scene/mesh.h"
#include "scene/scene.h"
#include "tests/parts/part_rig.h"

namespace {

struct ScenePart {
  int id;
  double start;
  std::unique_ptr<Scene> ShowDirector::*scene;
};
constexpr ScenePart kParts[] = {
    {8, 34.0, &ShowDirector::caveScene},
    {6, 57.5, &ShowDirector::cemeteryScene},
    {12, 156.0, &ShowDirector::towerScene},
};
constexpr int kReservedRow = 4;  // a row that does nothing: switching to it only frees the part

}  // namespace

TEST(SceneParts, TheSceneIsFreedAtTheEndUnlessTheShowLoops) {
  for (const ScenePart& part : kParts) {
    for (bool loop : {false, true}) {
      SCOPED_TRACE(testing::Message() << "part " << part.id << (loop ? " looping" : ""));
      PartRig rig;
      rig.director->loopShow = loop;
      rig.Enter(part.id, part.start);
      rig.FrameAt(part.start + 1);
      rig.director->SwitchTo(kReservedRow);
      EXPECT_EQ((*rig.director.*part.scene) != nullptr, loop);
    }
  }
}

TEST(SceneParts, AMissingObjectIsNamedWithItsScene) {
  struct Case {
    int id;
    double start;
    std::unique_ptr<Scene> ShowDirector::*scene;
    const char* object;
    const char* message;
  } cases[] = {
      {6, 57.5, &ShowDirector::cemeteryScene, "Cav_Col_Int01",
       "The object [Cav_Col_Int01] is missing from the scene [Cimetierre.mdl]"},
      {12, 156.0, &ShowDirector::towerScene, "Fantome", "The object [Fantome] is missing from the scene [tour.mdl]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.object);
    PartRig rig;
    Mesh* mesh = (*rig.director.*c.scene)->FindMesh(c.object);
    ASSERT_NE(mesh, nullptr);
    mesh->name = "renamed";
    try {
      rig.Enter(c.id, c.start);
      ADD_FAILURE() << "no error";
    } catch (const MessageText& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
}
