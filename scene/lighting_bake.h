// The static vertex lighting, baked once at load into each mesh vertex's diffuse and specular
// words from the scene's ordinary lights, never below the scene's lightFloor. Needs the meshes
// finished (normals); frees their load-time work arrays.
#pragma once

class Scene;

void BakeLighting(Scene& scene);
