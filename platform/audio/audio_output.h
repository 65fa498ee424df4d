// The sound device: one SDL2 audio output fed by queueing 16-bit interleaved PCM. Owned and used
// by one thread (the player's). Opening needs no display; SDL's audio subsystem is started with
// the first Open and stopped by the destructor.
#pragma once
#include <cstdint>
#include <string>

class AudioOutput {
 public:
  AudioOutput() = default;
  ~AudioOutput();
  AudioOutput(const AudioOutput&) = delete;
  AudioOutput& operator=(const AudioOutput&) = delete;

  // Opens the default device for `rate` Hz and `channels` (1 or 2), paused and empty. SDL
  // converts if the device wants another format. False with `error` set when there is no device.
  bool Open(int rate, int channels, std::string& error);
  void Close();  // drops what is queued
  bool IsOpen() const { return device_ != 0; }

  // Appends `frames` frames (Channels() values each) after what is queued. Needs IsOpen().
  void Queue(const int16_t* pcm, int64_t frames);
  int64_t QueuedFrames() const;  // frames still waiting to be played; 0 when closed
  void Clear();                  // drops what is queued
  void SetPaused(bool paused);   // a paused device keeps its queue

  // Frees what SDL keeps for the calling thread (its error text); the last call of a thread of
  // ours that used an output, since SDL cleans up only after threads it made itself.
  static void EndOfThread();

 private:
  uint32_t device_ = 0;      // SDL_AudioDeviceID; 0: closed
  int frameBytes_ = 0;       // bytes per queued frame
  bool sdlStarted_ = false;  // the audio subsystem is ours to stop
};
