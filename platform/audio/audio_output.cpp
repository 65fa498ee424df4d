// SDL2's queued audio. With no sound device SDL's ALSA back end lets libasound print its own
// complaints; those are silenced here so that a machine without sound gets one line from us,
// not a screenful from the library.
#include "platform/audio/audio_output.h"

#include <SDL.h>
#include <dlfcn.h>

namespace {

// libasound's error hook: printf-like, ignored.
void IgnoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

// Only if SDL has loaded libasound already (never loads it on our behalf).
void SilenceAlsa() {
  void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_NOLOAD);
  if (!alsa) return;
  using SetHandler = int (*)(void (*)(const char*, int, const char*, int, const char*, ...));
  if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(IgnoreAlsaMessage);
  dlclose(alsa);
}

}  // namespace

AudioOutput::~AudioOutput() {
  Close();
  if (sdlStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool AudioOutput::Open(int rate, int channels, std::string& error) {
  Close();
  if (!sdlStarted_) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      error = std::string("no sound: ") + SDL_GetError();
      return false;
    }
    sdlStarted_ = true;
    SilenceAlsa();
  }
  SDL_AudioSpec want{};
  want.freq = rate;
  want.format = AUDIO_S16SYS;
  want.channels = static_cast<Uint8>(channels);
  want.samples = 2048;  // frames per device buffer: about 46 ms at 44.1 kHz
  SDL_AudioSpec have{};
  SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device == 0) {
    error = std::string("no sound device: ") + SDL_GetError();
    return false;
  }
  device_ = device;
  frameBytes_ = 2 * channels;
  return true;
}

void AudioOutput::Close() {
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  device_ = 0;
}

void AudioOutput::Queue(const int16_t* pcm, int64_t frames) {
  if (device_ != 0 && frames > 0) SDL_QueueAudio(device_, pcm, static_cast<Uint32>(frames * frameBytes_));
}

int64_t AudioOutput::QueuedFrames() const {
  return device_ != 0 ? SDL_GetQueuedAudioSize(device_) / static_cast<Uint32>(frameBytes_) : 0;
}

void AudioOutput::Clear() {
  if (device_ != 0) SDL_ClearQueuedAudio(device_);
}

void AudioOutput::SetPaused(bool paused) {
  if (device_ != 0) SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

void AudioOutput::EndOfThread() { SDL_TLSCleanup(); }
