// Building a scene from an MDL file's records (what Scene::Load does after reading them): its cameras, lights, meshes,
// materials and animation tracks in file order, file frames doubled into scene frames, each track's rotation keys
// composed into absolute orientations.
#pragma once
#include "assets/mdl_records.h"

class Scene;

// Adds the records' objects to scene (which should be fresh) and sets its frame count.
void AddRecords(Scene& scene, const mdl::SceneFile& file);
