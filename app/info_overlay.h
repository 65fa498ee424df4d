// The F1 information overlay: the show time, the current part's place and name, and the frame
// rate the main loop measures, as lines of text drawn over the finished picture.
#pragma once
#include <string>
#include <vector>

class RenderDevice;

struct OverlayFacts {
  double showSeconds = 0;
  int partId = 0;            // the parts table's id; 0 before the first part
  float framesPerSecond = 0;
  bool paused = false, muted = false;
};

// The part's name for the viewer ("Cave flight"); "" for the quit row and unknown ids.
const char* PartName(int partId);
// The overlay's lines, top first.
std::vector<std::string> OverlayLines(const OverlayFacts& facts);
// Draws the lines at the top-left of the back buffer with the device's text font.
void DrawInfoOverlay(RenderDevice& device, const OverlayFacts& facts);
