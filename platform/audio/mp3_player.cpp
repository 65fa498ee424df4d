// The player's thread: requests are taken in the order sent; while playing, the device's queue
// is kept a quarter of a second ahead of what it plays, and the position is reported whenever
// its offset changes.
#include "platform/audio/mp3_player.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

using namespace xaudio;

namespace {

constexpr double kQueueAhead = 0.25;                           // seconds of sound queued ahead
constexpr auto kFeedInterval = std::chrono::milliseconds(20);  // how often a playing player wakes

}  // namespace

// thread_ is the last member declared, so every field Run touches is built before the thread
// starts.
Mp3Player::Mp3Player(Notify notify) : notify_(std::move(notify)), thread_([this] { Run(); }) {}

Mp3Player::~Mp3Player() {
  {
    // Set under the lock, so the change can't fall between the thread's test of quit_ and its
    // sleep, where the wake-up would be lost.
    std::lock_guard lock(mutex_);
    quit_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void Mp3Player::Send(int code, int64_t value, int64_t range, std::string text) {
  {
    std::lock_guard lock(mutex_);
    requests_.push_back({code, value, range, std::move(text)});
  }
  wake_.notify_all();
}

bool Mp3Player::SetPriority(int level) { return level >= 0 && level <= 4; }

void Mp3Player::Run() {
  Post(kNotifyReady);
  std::unique_lock lock(mutex_);
  for (;;) {
    auto ready = [&] { return quit_ || !requests_.empty(); };
    // Only playback needs a timer: a timeout without requests leaves the batch empty and goes on
    // to Feed.
    if (state_ == kPlaying)
      wake_.wait_for(lock, kFeedInterval, ready);
    else
      wake_.wait(lock, ready);
    // Tested before the queue is taken, so requests still waiting at destruction are dropped,
    // while a batch already begun is finished first.
    if (quit_) break;
    std::deque<Request> batch;
    // Taking the whole queue lets the lock go before any work: Send doesn't wait for decoding, and
    // a notification callback may itself call Send without deadlock.
    batch.swap(requests_);
    lock.unlock();
    for (const Request& request : batch) Handle(request);
    if (state_ == kPlaying) Feed();
    lock.lock();
  }
  lock.unlock();
  output_.Close();
  decoder_.Close();
  AudioOutput::EndOfThread();
}

void Mp3Player::Handle(const Request& r) {
  switch (r.code) {
    case kPlay: Play(); return;
    case kPause:
      if (!decoder_.IsOpen()) break;
      output_.SetPaused(true);
      if (state_ == kPlaying) SetState(kPaused);
      return;
    case kStop:
      if (!decoder_.IsOpen()) break;
      StopOutput(true);
      SetState(kStopped);
      return;
    case kSeek: {
      if (!decoder_.IsOpen() || r.range <= 0 || r.value < 0 || r.value > r.range) break;
      // In a stream of 4,000,000 frames, offset 100 of 400 gives frame 1,000,000; an unknown
      // length gives 0.
      int64_t frame = decoder_.LengthFrames() * r.value / r.range;
      // Emptied before the report below, which subtracts the queued frames from decodedFrame_ and
      // would otherwise fall short of the target.
      output_.Clear();
      decoder_.Seek(frame);
      decodedFrame_ = frame;
      inputDrained_ = false;
      positionRange_ = r.range;
      if (state_ == kEndOfStream) SetState(kStopped);
      ReportPosition(true);
      return;
    }
    case kOpenInput:
      if (decoder_.IsOpen()) {
        StopOutput(false);
        decoder_.Close();
        Post(kNotifyInputState, 0);
      }
      SetState(kStopped);
      inputName_ = r.text;
      OpenInput();
      return;
    case kSetMode: mode_ = r.value; return;
    default: break;
  }
  Post(kNotifyRefused, r.code);
}

void Mp3Player::Play() {
  // The name outlives a failed open, so play tries the file again; another failure posts
  // kNotifyError and then kNotifyRefused.
  if (!decoder_.IsOpen() && (inputName_.empty() || !OpenInput())) {
    Post(kNotifyRefused, kPlay);
    return;
  }
  if (!output_.IsOpen()) {
    std::string error;
    if (!output_.Open(decoder_.Rate(), decoder_.Channels(), error)) {
      Fail(kOutputFailed, error);
      return;
    }
    Post(kNotifyOutputState, 1);
  }
  output_.SetPaused(false);
  SetState(kPlaying);
  Feed();
}

bool Mp3Player::OpenInput() {
  std::string error;
  if (!decoder_.Open(inputName_, error)) {
    Fail(kInputFailed, error);
    return false;
  }
  decodedFrame_ = 0;
  inputDrained_ = false;
  // No real offset is -1, so the new file's first report goes out even at offset 0.
  reportedOffset_ = -1;
  Post(kNotifyInputState, 1);
  Post(kNotifyDuration, decoder_.LengthFrames() * 1000 / decoder_.Rate());
  return true;
}

void Mp3Player::StopOutput(bool rewind) {
  output_.SetPaused(true);
  output_.Clear();
  if (rewind) {
    decoder_.Seek(0);
    decodedFrame_ = 0;
    inputDrained_ = false;
    ReportPosition(true);
  }
  if ((mode_ & kModeCloseOutputOnStop) && output_.IsOpen()) {
    output_.Close();
    Post(kNotifyOutputState, 0);
  }
}

// Needs an open input and output: a closed output reads as 0 frames queued, and the loop would
// decode the whole file. At 44.1 kHz `ahead` is 11025 frames, so an empty queue takes three full
// stereo chunks of 4608 (4608, 9216, 13824) if nothing plays meanwhile.
void Mp3Player::Feed() {
  const int64_t ahead = static_cast<int64_t>(kQueueAhead * decoder_.Rate());
  while (!inputDrained_ && output_.QueuedFrames() < ahead) {
    std::string error;
    switch (decoder_.Decode(pcm_, error)) {
      case Mp3Decoder::Read::Data: {
        int64_t frames = static_cast<int64_t>(pcm_.size()) / decoder_.Channels();
        output_.Queue(pcm_.data(), frames);
        decodedFrame_ += frames;
        break;
      }
      case Mp3Decoder::Read::End: inputDrained_ = true; break;
      case Mp3Decoder::Read::Error:
        Fail(kDecodeFailed, error);
        inputDrained_ = true;  // what is queued still plays; then the stream ends
        break;
    }
  }
  ReportPosition(false);
  // The decoder's end is not yet the player's: the state changes once the queue has run empty too,
  // usually on a later wake-up.
  if (inputDrained_ && output_.QueuedFrames() == 0) {
    SetState(kEndOfStream);
    if ((mode_ & kModeCloseOutputOnStop) && output_.IsOpen()) {
      output_.Close();
      Post(kNotifyOutputState, 0);
    }
  }
}

void Mp3Player::ReportPosition(bool always) {
  int64_t length = decoder_.LengthFrames();
  if (length <= 0) return;
  // With 13824 frames decoded and 4608 still queued, 9216 are played; of 1,000,000 at range 400
  // that is offset 3. The clamp matters because the length may be an estimate that the stream
  // outruns.
  int64_t played = std::max<int64_t>(0, decodedFrame_ - output_.QueuedFrames());
  int64_t offset = std::clamp<int64_t>(played * positionRange_ / length, 0, positionRange_);
  if (!always && offset == reportedOffset_) return;
  reportedOffset_ = offset;
  Post(kNotifyPosition, offset, positionRange_);
}

void Mp3Player::SetState(PlayerState state) {
  if (state == state_) return;
  state_ = state;
  Post(kNotifyState, state);
}

void Mp3Player::Fail(ErrorKind kind, const std::string& why) {
  // Posted for each failure; only the line on standard error is limited to one per player.
  Post(kNotifyError, kind);
  if (failureReported_) return;
  failureReported_ = true;
  std::fprintf(stderr, "audio: %s; going on without sound\n", why.c_str());
}
