#include "shell/video_capture.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "app/demo_app.h"
#include "platform/win/presenters.h"

namespace fs = std::filesystem;

VideoCapture::VideoCapture(CaptureSettings settings) : settings_(std::move(settings)) {}

VideoCapture::~VideoCapture() {
  if (started_) {
    encoder_.Kill();
    std::error_code ec;
    fs::remove(tempFile_, ec);
  }
  if (!logFile_.empty()) {
    std::error_code ec;
    fs::remove(logFile_, ec);
  }
}

bool VideoCapture::Prepare(std::string* error) {
  ffmpeg_ = FindInPath("ffmpeg");
  if (ffmpeg_.empty()) {
    *error = "the ffmpeg program is needed to capture video and was not found.\n"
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
  terminal_ = isatty(2);
  begin_ = std::chrono::steady_clock::now();
  return true;
}

bool VideoCapture::StartEncoder(int width, int height, std::string* error) {
  width_ = width;
  height_ = height;
  std::vector<std::string> args = {"-hide_banner", "-loglevel", "error", "-y", "-f", "rawvideo", "-pix_fmt", "rgb24",
                                   "-video_size", std::to_string(width) + "x" + std::to_string(height), "-framerate",
                                   std::to_string(settings_.fps), "-i", "-"};
  bool withAudio = !settings_.soundtrack.empty() && fs::exists(settings_.soundtrack);
  if (withAudio) args.insert(args.end(), {"-i", settings_.soundtrack});
  args.insert(args.end(), {"-map", "0:v"});
  if (withAudio) args.insert(args.end(), {"-map", "1:a", "-c:a", "aac", "-b:a", "192k"});
  std::string ext = fs::path(settings_.file).extension().string();
  if (ext == ".mp4" || ext == ".mkv" || ext == ".mov")
    args.insert(args.end(), {"-c:v", "libx264", "-preset", "veryfast", "-crf", "18", "-pix_fmt", "yuv420p"});
  if (ext == ".mp4" || ext == ".mov") args.insert(args.end(), {"-movflags", "+faststart"});
  // The video decides the length; the audio is cut to it at the end (see Finish).
  args.insert(args.end(), {"-shortest", tempFile_});
  if (!encoder_.Start(ffmpeg_, args, logFile_, error)) {
    *error = "cannot start ffmpeg: " + *error;
    return false;
  }
  started_ = true;
  return true;
}

bool VideoCapture::FramePresented(DemoApp& app, double showTime) {
  if (failed_) return false;
  if (settings_.interrupted && *settings_.interrupted) {
    failed_ = true;
    failure_ = "interrupted";
    return false;
  }
  auto* frame = dynamic_cast<OffscreenPresenter*>(app.window ? app.window->Presenter() : nullptr);
  if (frame == nullptr || frame->Rgb().empty()) return true;  // nothing presented yet
  if (!started_ && !StartEncoder(frame->Width(), frame->Height(), &failure_)) {
    failed_ = true;
    return false;
  }
  if (frame->Width() != width_ || frame->Height() != height_ || !encoder_.Write(frame->Rgb().data(), frame->Rgb().size())) {
    failed_ = true;
    failure_ = "ffmpeg stopped taking frames";
    return false;
  }
  ++frames_;
  lastShowTime_ = showTime;
  Progress(showTime, false);
  return settings_.until < 0 || showTime < settings_.until;
}

void VideoCapture::Progress(double showTime, bool last) {
  double total = settings_.until >= 0 ? settings_.until : settings_.showLength;
  double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin_).count();
  double rate = wall > 0 ? frames_ / wall : 0;
  if (last) {
    std::fprintf(stderr, "%s%s: %ld frames, %.1f s of show, %.1f frames a second\n", terminal_ ? "\r\33[K" : "",
                 settings_.file.c_str(), frames_, showTime, rate);
    return;
  }
  if (!terminal_ || frames_ % 15 != 0) return;
  double done = total > 0 ? std::min(1.0, showTime / total) : 1.0;
  double left = rate > 0 ? (total - showTime) * settings_.fps / rate : 0;
  int filled = static_cast<int>(done * 30);
  std::fprintf(stderr, "\r[%.*s%*s] %5.1f / %.0f s  %5.1f fps  %3.0f s left ", filled, "##############################",
               30 - filled, "", showTime, total, rate, left > 0 ? left : 0);
}

bool VideoCapture::Finish(bool showCompleted, std::string* error) {
  if (!started_) {
    std::error_code ec;
    fs::remove(tempFile_, ec);
    *error = failed_ ? failure_ : "no frame was drawn";
    return false;
  }
  int status = encoder_.Finish();
  started_ = false;
  if (failed_ || !showCompleted || status != 0) {
    std::string log;
    std::ifstream in(logFile_);
    std::getline(in, log);
    *error = failed_ ? failure_ : status != 0 ? "ffmpeg failed" : "the show did not finish";
    if (!log.empty()) *error += " (ffmpeg: " + log + ")";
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
  Progress(lastShowTime_, true);
  return true;
}
