#include "shell/video_capture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "app/demo_app.h"
#include "platform/win/presenters.h"

namespace fs = std::filesystem;

VideoCapture::VideoCapture(CaptureSettings settings) : settings_(std::move(settings)) {}

VideoCapture::~VideoCapture() {
  if (started_) Abandon();
  if (!logFile_.empty()) {
    std::error_code ec;
    fs::remove(logFile_, ec);
  }
}

bool VideoCapture::Prepare(std::string* error) {
  ffmpeg_ = FindInPath("ffmpeg");
  if (ffmpeg_.empty()) {
    *error =
        "the ffmpeg program is needed to capture video and was not found.\n"
        "Install it with: sudo apt-get install ffmpeg (or use --frames DIR for PNG frames)";
    return false;
  }
  fs::path target(settings_.file);
  fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
  std::string ext = target.extension().string();
  if (ext.empty()) {
    *error = "the video file needs an extension that names its format, for example " + settings_.file + ".mp4";
    return false;
  }
  tempFile_ = (dir / ("." + target.stem().string() + ".part" + ext)).string();
  logFile_ = (dir / ("." + target.stem().string() + ".ffmpeg.log")).string();
  std::ofstream probe(tempFile_, std::ios::binary);
  if (!probe) {
    *error = "cannot write in " + fs::absolute(dir).string();
    return false;
  }
  probe.close();
  std::string why = "no soundtrack named";
  withSound_ = !settings_.soundtrack.empty() && sound_.Open(settings_.soundtrack, &why);
  if (!withSound_) std::fprintf(stderr, "quillon: %s; the video has no sound\n", why.c_str());
  return true;
}

bool VideoCapture::StartEncoder(int width, int height, double showTime, std::string* error) {
  width_ = width;
  height_ = height;
  // The frames come as the encoder's own pictures: ffmpeg converts nothing.
  std::vector<std::string> args = {"-hide_banner", "-loglevel",
                                   "error",        "-y",
                                   "-f",           "rawvideo",
                                   "-pix_fmt",     "yuv420p",
                                   "-video_size",  std::to_string(width) + "x" + std::to_string(height),
                                   "-framerate",   std::to_string(settings_.fps),
                                   "-i",           "-"};
  if (withSound_) {
    sound_.StartAt(showTime);
    args.insert(args.end(), {"-probesize", "32", "-analyzeduration", "0", "-f", "s16le", "-ar",
                             std::to_string(sound_.Rate()), "-ac", std::to_string(sound_.Channels()), "-i", "pipe:3"});
  }
  args.insert(args.end(), {"-map", "0:v"});
  if (withSound_) args.insert(args.end(), {"-map", "1:a", "-c:a", "aac", "-b:a", "192k"});
  std::string ext = fs::path(settings_.file).extension().string();
  if (ext == ".mp4" || ext == ".mkv" || ext == ".mov") {
    args.insert(args.end(), {"-c:v", "libx264", "-preset", "ultrafast", "-crf", "18"});
    if (settings_.encoderThreads > 0) args.insert(args.end(), {"-threads", std::to_string(settings_.encoderThreads)});
  }
  if (ext == ".mp4" || ext == ".mov") args.insert(args.end(), {"-movflags", "+faststart"});
  args.push_back(tempFile_);
  if (!encoder_.Start(ffmpeg_, args, logFile_, error, withSound_ ? 2 : 1)) {
    *error = "cannot start ffmpeg: " + *error;
    return false;
  }
  started_ = true;
  begin_ = std::chrono::steady_clock::now();
  if (withSound_)
    soundFeed_ =
        std::make_unique<SoundFeed>(sound_, settings_.fps, MostFrames(showTime),
                                    [this](const void* data, size_t size) { return encoder_.Write(data, size, 1); });
  pipeline_ = std::make_unique<CapturePipeline>(
      settings_.converters, [this](const std::vector<uint8_t>& picture) { return WriteFrame(picture); });
  return true;
}

int64_t VideoCapture::MostFrames(double firstShowTime) const {
  if (settings_.until < 0) return -1;
  // Frames at the first time and every step after it, up to the first at or past the end.
  return static_cast<int64_t>(std::ceil((settings_.until - firstShowTime) * settings_.fps - 1e-6)) + 1;
}

bool VideoCapture::WriteFrame(const std::vector<uint8_t>& picture) {
  if (!encoder_.Write(picture.data(), picture.size())) return false;
  ++framesWritten_;
  if (soundFeed_) soundFeed_->FramesWritten(framesWritten_);
  return true;
}

bool VideoCapture::FrameReplayed(DemoApp&, double showTime) {
  if (settings_.interrupted && *settings_.interrupted) {
    failed_ = true;
    failure_ = "interrupted";
    return false;
  }
  char line[120];
  std::snprintf(line, sizeof line, "replaying the show to %.1f s: %.1f s", settings_.start, showTime);
  progress_.Update(line);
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
  if (!started_ && !StartEncoder(frame.width, frame.height, showTime, &failure_)) {
    failed_ = true;
    return false;
  }
  if (frame.width != width_ || frame.height != height_ || !pipeline_->Submit(frame)) {
    failed_ = true;
    failure_ = "ffmpeg stopped taking frames";
    return false;
  }
  ++frames_;
  lastShowTime_ = showTime;
  Progress(showTime);
  return settings_.until < 0 || showTime < settings_.until;
}

void VideoCapture::Progress(double showTime) {
  double total = settings_.until >= 0 ? settings_.until : settings_.showLength;
  double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin_).count();
  double rate = wall > 0 ? frames_ / wall : 0;
  double span = std::max(1e-9, total - settings_.start);
  double done = std::clamp((showTime - settings_.start) / span, 0.0, 1.0);
  double left = rate > 0 ? (total - showTime) * settings_.fps / rate : 0;
  int filled = static_cast<int>(done * 30);
  char line[160];
  std::snprintf(line, sizeof line, "[%.*s%*s] %5.1f / %.0f s  %5.1f fps  %3.0f s left", filled,
                "##############################", 30 - filled, "", showTime, total, rate, left > 0 ? left : 0);
  progress_.Update(line);
}

void VideoCapture::Abandon() {
  encoder_.Stop();  // its pipes break: the writer threads stop at once
  pipeline_.reset();
  soundFeed_.reset();
  encoder_.Finish();
  started_ = false;
  std::error_code ec;
  fs::remove(tempFile_, ec);
}

bool VideoCapture::Finish(bool showCompleted, std::string* error) {
  progress_.Clear();
  if (!started_) {
    std::error_code ec;
    fs::remove(tempFile_, ec);
    *error = failed_ ? failure_ : "no frame was drawn";
    return false;
  }
  int status = -1;
  if (!failed_ && showCompleted) {
    if (!pipeline_->Drain()) {
      failed_ = true;
      failure_ = "ffmpeg stopped taking frames";
    }
    pipeline_.reset();
    // The picture's end first: the encoder flushes it and then takes the rest of the sound.
    encoder_.CloseInput(0);
    if (soundFeed_ && !failed_ && !soundFeed_->Finish(framesWritten_)) {
      failed_ = true;
      failure_ = "ffmpeg stopped taking the sound";
    }
    soundFeed_.reset();
    status = encoder_.Finish();
    started_ = false;
  }
  if (failed_ || !showCompleted || status != 0) {
    if (started_) Abandon();
    std::string log;
    std::ifstream in(logFile_);
    std::getline(in, log);
    *error = failed_ ? failure_ : status != 0 ? "ffmpeg failed" : "the show did not finish";
    if (!log.empty() && failure_ != "interrupted") *error += " (ffmpeg: " + log + ")";
    std::error_code ec;
    fs::remove(tempFile_, ec);
    return false;
  }
  std::error_code ec;
  fs::rename(tempFile_, settings_.file, ec);
  if (ec) {
    *error = "cannot rename the finished video to " + settings_.file + ": " + ec.message();
    fs::remove(tempFile_, ec);
    return false;
  }
  if (withSound_ && sound_.EndedAt() >= 0)
    std::fprintf(stderr, "quillon: the soundtrack ends at %.1f s of show time; silence after it\n", sound_.EndedAt());
  double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin_).count();
  char line[400];
  std::snprintf(line, sizeof line, "%s: %ld frames, %.1f s of show, %.1f frames a second", settings_.file.c_str(),
                frames_, frames_ / static_cast<double>(settings_.fps), wall > 0 ? frames_ / wall : 0.0);
  progress_.Finish(line);
  return true;
}
