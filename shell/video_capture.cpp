/*
 * Turns presented frames into a video file with its soundtrack. Prepare must succeed first; the
 * first presented frame then starts the encoder and the pipeline, and later frames are submitted
 * to that pipeline, whose writer thread calls WriteFrame. A failure in a listener call is kept in
 * failed_ and failure_ until Finish reports it. Finish either completes the file and moves it to
 * its name, or drops it.
 */
#include "shell/video_capture.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "app/demo_app.h"
#include "platform/win/presenters.h"

namespace fs = std::filesystem;

unsigned CaptureDrawingThreads(unsigned requested) {
  if (requested != 0) return requested;
  // hardware_concurrency may return 0 and one core rounds down to 0, hence the floor of 1; 15
  // cores give 11.
  return std::max(1u, std::thread::hardware_concurrency() * 3 / 4);
}

VideoCapture::VideoCapture(CaptureSettings settings) : settings_(std::move(settings)) {}

VideoCapture::~VideoCapture() {
  // Finish clears started_ on success, so a completed video is not abandoned here.
  if (started_) Abandon();
}

bool VideoCapture::Prepare(std::string* error) {
  std::string ext = fs::path(settings_.file).extension().string();
  if (ext.empty()) {
    *error = "the video file needs an extension that names its format, for example " + settings_.file + ".mp4";
    return false;
  }
  // Format and rate are checked before the partial file is made.
  if (!VideoEncoder::CanEncode(settings_.file, settings_.fps, error)) return false;
  partial_ = std::make_unique<PartialFile>(settings_.file);
  if (!partial_->Made()) {
    *error = "cannot write " + settings_.file + ": " + partial_->Why();
    return false;
  }
  std::string why = "no soundtrack named";
  // An empty name skips Open and keeps the default reason; either way the capture goes on without
  // sound.
  withSound_ = !settings_.soundtrack.empty() && sound_.Open(settings_.soundtrack, &why);
  if (!withSound_) std::fprintf(stderr, "quillon: %s; the video has no sound\n", why.c_str());
  return true;
}

bool VideoCapture::StartEncoder(int width, int height, double showTime, std::string* error) {
  width_ = width;
  height_ = height;
  SoundFormat sound;
  if (withSound_) {
    sound_.StartAt(showTime);
    sound = {sound_.Rate(), sound_.Channels()};
  }
  encoder_ = std::make_unique<VideoEncoder>();
  started_ = true;  // from here on a failure removes the file
  if (!encoder_->Open(partial_->Path(), settings_.file,
                      VideoFormat{width, height, settings_.fps, settings_.encoderThreads, settings_.encoderNiceness},
                      sound, error))
    return false;
  begin_ = std::chrono::steady_clock::now();
  // Both callbacks use encoder_, so it must be open before the pipeline exists and outlive it.
  pipeline_ = std::make_unique<CapturePipeline>(
      settings_.converters, [this] { return encoder_->NewPicture(); },
      [this](AVFrame* picture) { return WriteFrame(picture); });
  return true;
}

bool VideoCapture::WriteFrame(AVFrame* picture) {
  if (!encoder_->EncodePicture(picture, &writeError_)) return false;
  ++framesWritten_;
  // Asks the encoder, not withSound_: the container may have no codec for this sound.
  if (!encoder_->HasSound()) return true;
  // The sound up to this frame's end, so that it lasts exactly as long as the picture.
  const int64_t samples = framesWritten_ * sound_.Rate() / settings_.fps;
  // The total is computed anew each frame, so rounding never adds up: 44100 Hz at 24 frames a
  // second gives 1837 samples, then 1838, making 3675 after two frames.
  sound_.Next(samples - samplesWritten_, &pcm_);
  if (!encoder_->EncodeSound(pcm_.data(), samples - samplesWritten_, &writeError_)) return false;
  samplesWritten_ = samples;
  return true;
}

bool VideoCapture::FrameReplayed(DemoApp&, double showTime) {
  if (settings_.interrupted && *settings_.interrupted) {
    failed_ = true;
    failure_ = "interrupted";
    return false;
  }
  progress_.Update(ReplayProgress(settings_.start, showTime));
  return true;
}

bool VideoCapture::FramePresented(DemoApp& app, double showTime) {
  if (failed_) return false;
  if (settings_.interrupted && *settings_.interrupted) {
    failed_ = true;
    failure_ = "interrupted";
    return false;
  }
  auto* presenter = dynamic_cast<OffscreenPresenter*>(app.window ? app.window->Presenter() : nullptr);
  if (presenter == nullptr || presenter->FramesPresented() == 0) return true;  // nothing presented yet
  FrameView frame = presenter->Frame();
  // The encoder waits for the first frame because only that tells the size and the sound's
  // starting time.
  if (!started_ && !StartEncoder(frame.width, frame.height, showTime, &failure_)) {
    failed_ = true;
    return false;
  }
  // The encoder was opened for one fixed size.
  if (frame.width != width_ || frame.height != height_) {
    failed_ = true;
    failure_ = "the frames changed size during the capture";
    return false;
  }
  if (!pipeline_->Submit(frame, presenter->HeldPixels())) {
    failed_ = true;
    failure_ = WriteFailure();
    return false;
  }
  ++frames_;
  Progress(showTime);
  // The frame that reaches the limit is still captured; false then stops the show without marking
  // a failure.
  return settings_.until < 0 || showTime < settings_.until;
}

void VideoCapture::Progress(double showTime) {
  progress_.Update(ShowProgress(showTime, settings_.start,
                                settings_.until >= 0 ? settings_.until : settings_.showLength, frames_, begin_,
                                settings_.fps));
}

std::string VideoCapture::WriteFailure() const {
  return writeError_.empty() ? "out of memory for the video's pictures" : writeError_;
}

void VideoCapture::Abandon() {
  // The pipeline goes first, as its callbacks use the encoder, and the partial file last, once
  // nothing writes to it.
  pipeline_.reset();
  encoder_.reset();
  started_ = false;
  partial_.reset();
}

bool VideoCapture::Finish(bool showCompleted, std::string* error) {
  progress_.Clear();
  if (!started_) {
    partial_.reset();
    *error = failed_ ? failure_ : "no frame was drawn";
    return false;
  }
  if (!failed_ && showCompleted) {
    // Pictures still queued must be encoded before the encoder is flushed, and one thread at a
    // time may use it.
    if (!pipeline_->Drain()) {
      failed_ = true;
      failure_ = WriteFailure();
    }
    pipeline_.reset();
    if (!failed_ && !encoder_->Finish(&failure_)) failed_ = true;
  }
  if (failed_ || !showCompleted) {
    Abandon();
    *error = failed_ ? failure_ : "the show did not finish";
    return false;
  }
  encoder_.reset();
  started_ = false;
  if (!partial_->PutInPlace()) {
    *error = "cannot rename the finished video to " + settings_.file + ": " + partial_->Why();
    return false;
  }
  if (withSound_ && sound_.EndedAt() >= 0)
    std::fprintf(stderr, "quillon: the soundtrack ends at %.1f s of show time; silence after it\n", sound_.EndedAt());
  double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin_).count();
  char line[400];
  // With 120 frames at 60 a second, written in 4 seconds, this says 2.0 s of show and 30.0 frames
  // a second.
  std::snprintf(line, sizeof line, "%s: %ld frames, %.1f s of show, %.1f frames a second", settings_.file.c_str(),
                frames_, frames_ / static_cast<double>(settings_.fps), wall > 0 ? frames_ / wall : 0.0);
  progress_.Finish(line);
  return true;
}
