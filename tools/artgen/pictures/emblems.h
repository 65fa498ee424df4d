// The show's marks as signed distances (negative inside), in a y-up frame about -1..1: the kestrel
// of the group (wings spread, seen from below) and the quill of the production. Pictures scale and
// place them; AspectX squeezes them for pictures stretched on screen.
#pragma once
#include "tools/artgen/paint/shapes.h"

namespace artgen {

// A bird of prey with spread wings, head up; spans x -1..1, y about -0.8..0.55.
float KestrelMark(paint::Vec2 p);
// A quill feather lying from lower left (nib) to upper right; spans about -0.9..0.9.
float QuillMark(paint::Vec2 p);
// The quill's barbs: 0..1 stripes across the vane, for shading inside QuillMark.
float QuillBarbs(paint::Vec2 p);

}  // namespace artgen
