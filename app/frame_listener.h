// Something that looks at every finished frame: a screenshot, a video capture, a benchmark.
// It is called on the main thread right after the frame was presented. In a headless run it can
// also name the next frame it needs: the frames before that one are replayed without pixels.
#pragma once

class DemoApp;

class FrameListener {
 public:
  virtual ~FrameListener() = default;
  // What the app calls: each notes the frame's show time, then asks the listener.
  bool Presented(DemoApp& app, double showTime) {
    lastShowTime_ = showTime;
    return FramePresented(app, showTime);
  }
  bool Replayed(DemoApp& app, double showTime) {
    lastShowTime_ = showTime;
    return FrameReplayed(app, showTime);
  }
  // Seconds of show time of the last frame presented or replayed: where a headless run stopped
  // when the show ended before the frame it wanted.
  double LastShowTime() const { return lastShowTime_; }

  // showTime: seconds of show time the frame was drawn for. Return false to end the show after
  // this frame (the main loop then takes the quit message on its next turn).
  virtual bool FramePresented(DemoApp& app, double showTime) = 0;
  // Headless runs only: the show time (seconds) of the next frame this listener needs drawn. The
  // frames before it are replayed (run, not drawn, not presented). 0: every frame.
  virtual double NextFrameWanted() const { return 0; }
  // After each replayed frame, with its show time; return false to end the show (an interruption).
  virtual bool FrameReplayed(DemoApp&, double /*showTime*/) { return true; }

 private:
  double lastShowTime_ = 0;
};
