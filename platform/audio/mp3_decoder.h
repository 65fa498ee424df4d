// One MP3 file decoded by libmpg123 into 16-bit interleaved PCM at the file's own rate and
// channel count. Used by one thread at a time (the player's); every call returns at once or
// after decoding one chunk.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct mpg123_handle_struct;

class Mp3Decoder {
 public:
  Mp3Decoder() = default;
  ~Mp3Decoder();
  Mp3Decoder(const Mp3Decoder&) = delete;
  Mp3Decoder& operator=(const Mp3Decoder&) = delete;

  // Opens `path` (backslashes count as folder separators). False with `error` set when the file
  // is missing, unreadable or not MPEG audio; the decoder is then closed.
  bool Open(const std::string& path, std::string& error);
  void Close();
  bool IsOpen() const { return handle_ != nullptr; }

  int Rate() const { return rate_; }          // Hz; 0 when closed
  int Channels() const { return channels_; }  // 1 or 2; 0 when closed
  // Length in sample frames (one sample per channel), from the encoder's header when the file
  // has one, otherwise estimated; 0 when unknown or closed.
  int64_t LengthFrames() const;

  enum class Read { Data, End, Error };
  // Decodes the next chunk into `pcm` (replacing its contents; interleaved, Channels() values
  // per frame). Data: `pcm` holds at least one frame. End: the stream is over. Error: `error`
  // says why; the stream cannot go on.
  Read Decode(std::vector<int16_t>& pcm, std::string& error);
  // Moves to sample frame `frame` (clamped to the stream); false if the stream cannot seek.
  bool Seek(int64_t frame);

 private:
  mpg123_handle_struct* handle_ = nullptr;
  int rate_ = 0, channels_ = 0;
};
