// A player running on a thread of its own: it takes control requests from a queue (Send returns
// at once), decodes the input with Mp3Decoder, feeds the sound device through AudioOutput and
// reports every change through a notification callback, which runs on the player's thread.
// Without a sound device, a file, or a sane stream, it reports the failure once on standard error
// and goes on without sound; nothing a caller does waits on the device or the file.
#pragma once
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/audio_output.h"
#include "platform/audio/mp3_decoder.h"
#include "platform/audio/player_messages.h"

class Mp3Player {
 public:
  using Notify = std::function<void(const xaudio::Notification&)>;  // called on the player's thread

  // Starts the thread; its first notification is kNotifyReady.
  explicit Mp3Player(Notify notify);
  // Stops playback, closes the device and the input, joins the thread. No notification follows.
  ~Mp3Player();
  Mp3Player(const Mp3Player&) = delete;
  Mp3Player& operator=(const Mp3Player&) = delete;

  // Queues a request (codes and arguments in player_messages.h); unknown codes are refused.
  void Send(int code, int64_t value = 0, int64_t range = 0, std::string text = {});

  // Thread priority, 0 (idle) .. 4 (time critical); 2 is normal. The player runs at normal
  // priority whatever is asked: raising a thread's priority needs privileges a show lacks.
  // Returns false for a level out of range.
  bool SetPriority(int level);

  static constexpr int64_t kDefaultPositionRange = 400;  // until a seek names another range

 private:
  struct Request {
    int code;
    int64_t value, range;
    std::string text;
  };
  void Run();
  void Handle(const Request& request);
  void Play();
  bool OpenInput();
  void StopOutput(bool rewind);
  void Feed();
  void ReportPosition(bool always);
  void SetState(xaudio::PlayerState state);
  void Fail(xaudio::ErrorKind kind, const std::string& why);
  void Post(int code, int64_t value = 0, int64_t range = 0) { notify_({code, value, range}); }

  Notify notify_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Request> requests_;  // guarded by mutex_
  bool quit_ = false;             // guarded by mutex_

  // Everything below belongs to the player's thread.
  Mp3Decoder decoder_;
  AudioOutput output_;
  std::string inputName_;  // the last named file; empty: none
  int64_t mode_ = 0;       // kSetMode flags
  xaudio::PlayerState state_ = xaudio::kStopped;
  bool inputDrained_ = false;  // the decoder has given its last frame
  int64_t decodedFrame_ = 0;   // stream frame after the last one queued
  int64_t positionRange_ = kDefaultPositionRange;
  int64_t reportedOffset_ = -1;   // last position offset posted
  bool failureReported_ = false;  // the one line on standard error is spent
  std::vector<int16_t> pcm_;      // one decoded chunk
  std::thread thread_;
};
