// libmpg123 in its plainest use: open a file, fix the output to signed 16-bit samples, read.
// The library is told to be quiet: what goes wrong is returned as text to the caller.
#include "platform/audio/mp3_decoder.h"

#include <mpg123.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

constexpr size_t kChunkBytes = 1152 * 2 * 2 * 4;  // four MPEG frames of 16-bit stereo

std::string NativePath(std::string path) {
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

}  // namespace

Mp3Decoder::~Mp3Decoder() { Close(); }

bool Mp3Decoder::Open(const std::string& path, std::string& error) {
  Close();
  int result = MPG123_OK;
  mpg123_handle* h = mpg123_new(nullptr, &result);
  if (!h) {
    error = std::string("can't start the MP3 decoder: ") + mpg123_plain_strerror(result);
    return false;
  }
  mpg123_param(h, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
  mpg123_format_none(h);
  const long* rates = nullptr;
  size_t rateCount = 0;
  mpg123_rates(&rates, &rateCount);
  for (size_t i = 0; i < rateCount; ++i) mpg123_format(h, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);

  errno = 0;
  if (mpg123_open(h, NativePath(path).c_str()) != MPG123_OK) {
    error = "can't open " + path + ": " + (errno != 0 ? std::strerror(errno) : mpg123_strerror(h));
    mpg123_delete(h);
    return false;
  }
  long rate = 0;
  int channels = 0, encoding = 0;
  if (mpg123_getformat(h, &rate, &channels, &encoding) != MPG123_OK || rate <= 0 || channels < 1 || channels > 2) {
    error = path + " is not MPEG audio (" + mpg123_strerror(h) + ")";
    mpg123_delete(h);
    return false;
  }
  // The format is settled now; keep it for the whole stream.
  mpg123_format_none(h);
  mpg123_format(h, rate, channels, MPG123_ENC_SIGNED_16);
  handle_ = h;
  rate_ = static_cast<int>(rate);
  channels_ = channels;
  return true;
}

void Mp3Decoder::Close() {
  if (handle_) {
    mpg123_close(handle_);
    mpg123_delete(handle_);
  }
  handle_ = nullptr;
  rate_ = channels_ = 0;
}

int64_t Mp3Decoder::LengthFrames() const {
  if (!handle_) return 0;
  off_t length = mpg123_length(handle_);
  return length > 0 ? static_cast<int64_t>(length) : 0;
}

Mp3Decoder::Read Mp3Decoder::Decode(std::vector<int16_t>& pcm, std::string& error) {
  if (!handle_) {
    error = "no input open";
    return Read::Error;
  }
  pcm.resize(kChunkBytes / sizeof(int16_t));
  for (int attempt = 0; attempt < 64; ++attempt) {  // headers give no samples; a stream of them is broken
    size_t done = 0;
    int result = mpg123_read(handle_, reinterpret_cast<unsigned char*>(pcm.data()), kChunkBytes, &done);
    pcm.resize(done / sizeof(int16_t) / static_cast<size_t>(channels_) * static_cast<size_t>(channels_));
    if (!pcm.empty()) return Read::Data;
    if (result == MPG123_DONE) return Read::End;
    if (result == MPG123_OK || result == MPG123_NEW_FORMAT) {  // a header, no samples yet
      pcm.resize(kChunkBytes / sizeof(int16_t));
      continue;
    }
    error = std::string("decode error: ") + mpg123_strerror(handle_);
    return Read::Error;
  }
  error = "decode error: no samples in the stream";
  return Read::Error;
}

bool Mp3Decoder::Seek(int64_t frame) {
  if (!handle_) return false;
  int64_t length = LengthFrames();
  frame = std::max<int64_t>(0, length > 0 ? std::min(frame, length) : frame);
  return mpg123_seek(handle_, static_cast<off_t>(frame), SEEK_SET) >= 0;
}
