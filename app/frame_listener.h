// Something that looks at every finished frame: a screenshot, a video capture, a benchmark.
// It is called on the main thread right after the frame was presented.
#pragma once

class DemoApp;

class FrameListener {
 public:
  virtual ~FrameListener() = default;
  // showTime: seconds of show time the frame was drawn for. Return false to end the show after
  // this frame (the main loop then takes the quit message on its next turn).
  virtual bool FramePresented(DemoApp& app, double showTime) = 0;
};
