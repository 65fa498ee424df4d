// Keyframe animation, precomputed at load: every animated quantity of a scene (camera eye,
// target, roll and field of view; mesh position and orientation; light position) becomes one
// sample per scene frame. Positions, roll and field of view follow a uniform cubic B-spline
// through their keys; orientations are eased spherical interpolations between keys.
#pragma once

class Scene;

// Fills the sample arrays of every camera, mesh and light that a track of the scene names.
// Throws "Set the number of frames before generating positions." when scene.frameCount is 0.
void PrecomputeAnimation(Scene& scene);

// One segment of a uniform cubic B-spline over `count` control points of `dimension` floats
// each (laid out one point after another). segment < 0 is taken as segment 0 at t = 0, segment
// > count - 2 as the last segment at t = 1; the end points are repeated. t = 0..1. Each output
// receives `dimension` floats; any of them may be null.
void EvaluateBSpline(float t, const float* points, int count, int segment, int dimension, float* value,
                     float* firstDerivative, float* secondDerivative);
