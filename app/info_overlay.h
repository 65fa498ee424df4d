// The F1 information overlay: the show time, the current part's place and name, and the frame
// rate the viewer measures, as lines of text drawn over the finished picture.
#pragma once
#include <string>
#include <vector>

class RenderDevice;

struct OverlayFacts {
  double showSeconds = 0;
  int partId = 0;                      // the parts table's id; 0 before the first part
  double framesPerSecond = -1;         // < 0: not measured yet (the line stays blank)
  bool paused = false, muted = false;  // paused: the rate stands as it was, marked so
};

// The part's name for the viewer ("Cave flight"); "" for the quit row and unknown ids.
const char* PartName(int partId);
// The overlay's lines, top first.
std::vector<std::string> OverlayLines(const OverlayFacts& facts);
// Draws the lines at the top-left of the back buffer with the device's text font.
void DrawInfoOverlay(RenderDevice& device, const OverlayFacts& facts);
// Draws a one-line notice at the left of the back buffer, below the overlay's lines when they
// are shown (a saved screenshot's name; the show's own texts run along the bottom).
void DrawNotice(RenderDevice& device, bool belowOverlay, const std::string& text);
