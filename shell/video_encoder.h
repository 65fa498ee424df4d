// A capture's file, encoded in this process by FFmpeg's libraries: yuv420p pictures as H.264
// (libx264, ultrafast, crf 18) and 16-bit sound as AAC at 192 kbit/s, muxed into the container
// the file's extension names (a container without H.264 or AAC gets its own default codecs).
// Nothing here renames or removes files: the caller writes to a temporary name.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVStream;

// A picture the encoder takes: its planes are written before it is handed over, then not again.
struct AVFrameFree {
  void operator()(AVFrame* frame) const;
};
using EncoderPicture = std::unique_ptr<AVFrame, AVFrameFree>;

struct VideoFormat {
  int width = 0, height = 0;  // pixels
  int fps = 60;               // frames a second
  int threads = 0;            // the video encoder's threads; 0: its own choice for this machine
  int niceness = 0;           // added to the nice value of the encoder's own threads (they yield to ours)
};

struct SoundFormat {
  int rate = 0;      // Hz; 0: the video has no sound
  int channels = 0;  // 1 or 2
};

class VideoEncoder {
 public:
  VideoEncoder() = default;
  ~VideoEncoder();  // closes the file as it stands, unfinished unless Finish succeeded
  VideoEncoder(const VideoEncoder&) = delete;
  VideoEncoder& operator=(const VideoEncoder&) = delete;

  // Whether a container and codecs can be found for this file name's extension, and its video
  // codec takes fps frames a second; false with *error otherwise. Opens nothing.
  static bool CanEncode(const std::string& nameForFormat, int fps, std::string* error);
  // Creates `path` and writes its header; the container is chosen by nameForFormat's extension.
  bool Open(const std::string& path, const std::string& nameForFormat, const VideoFormat& video,
            const SoundFormat& sound, std::string* error);
  bool HasSound() const { return sound_ != nullptr; }

  // A picture of the video's size to fill and hand to EncodePicture; reusable after that. Any
  // thread may make pictures while another encodes.
  EncoderPicture NewPicture() const;
  // Makes the picture's planes ours to write again (a copy only if the encoder still holds them).
  static bool MakeWritable(AVFrame* picture);
  // The next frame of the video. One thread at a time calls EncodePicture and EncodeSound.
  bool EncodePicture(AVFrame* picture, std::string* error);
  // Sound to follow what came before: interleaved 16-bit samples, `frames` sample frames.
  bool EncodeSound(const int16_t* pcm, int64_t frames, std::string* error);
  // Flushes both encoders, writes the container's index and closes the file.
  bool Finish(std::string* error);

 private:
  struct Stream {
    AVCodecContext* codec = nullptr;
    AVStream* stream = nullptr;
    int64_t next = 0;  // pts of the next frame, in the codec's time base
  };
  bool AddStream(Stream* out, std::string* error);  // the stream of an opened codec
  // Sends one frame (nullptr: the end) and writes every packet that comes out.
  bool Send(Stream& stream, const AVFrame* frame, std::string* error);
  bool SendSoundBlock(std::string* error);  // the buffered block of sound, frame_size long
  void Close();

  AVFormatContext* format_ = nullptr;
  int width_ = 0, height_ = 0;  // pixels of the pictures
  std::unique_ptr<Stream> video_, sound_;
  bool headerWritten_ = false;
  AVFrame* soundBlock_ = nullptr;  // the sound encoder's next frame, being filled
  int soundFilled_ = 0;            // sample frames in soundBlock_
};
