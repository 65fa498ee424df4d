#include "shell/video_encoder.h"

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <thread>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace {

std::string Why(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

// The container for a file name, by its extension alone (as the ffmpeg program picks it).
const AVOutputFormat* ContainerFor(const std::string& name) { return av_guess_format(nullptr, name.c_str(), nullptr); }

bool Takes(const AVOutputFormat* container, AVCodecID codec) {
  return codec != AV_CODEC_ID_NONE && avformat_query_codec(container, codec, FF_COMPLIANCE_NORMAL) == 1;
}

// H.264 where the container holds it, else the container's own video codec, if that takes yuv420p.
const AVCodec* VideoCodecFor(const AVOutputFormat* container) {
  if (Takes(container, AV_CODEC_ID_H264))
    if (const AVCodec* x264 = avcodec_find_encoder_by_name("libx264")) return x264;
  const AVCodec* codec = avcodec_find_encoder(container->video_codec);
  if (codec == nullptr || codec->pix_fmts == nullptr) return codec;
  for (const AVPixelFormat* f = codec->pix_fmts; *f != AV_PIX_FMT_NONE; ++f)
    if (*f == AV_PIX_FMT_YUV420P) return codec;
  return nullptr;
}

// When a codec keeps to a list of frame rates that fps is not on: the usual ones of them to offer
// instead ("24, 25, 30, 50 or 60"); else empty.
std::string RatesIfNot(const AVCodec* codec, int fps) {
  if (codec->supported_framerates == nullptr) return "";
  auto takes = [codec](int rate) {
    for (const AVRational* r = codec->supported_framerates; r->num != 0; ++r)
      if (r->num == rate && r->den == 1) return true;
    return false;
  };
  if (takes(fps)) return "";
  std::vector<int> usual;
  for (int rate : {24, 25, 30, 50, 60})
    if (takes(rate)) usual.push_back(rate);
  std::string list;
  for (size_t i = 0; i < usual.size(); ++i)
    list += (i == 0 ? "" : i + 1 == usual.size() ? " or " : ", ") + std::to_string(usual[i]);
  return list.empty() ? "of another rate" : list;
}

bool OurSampleFormat(AVSampleFormat f) {
  return f == AV_SAMPLE_FMT_FLTP || f == AV_SAMPLE_FMT_FLT || f == AV_SAMPLE_FMT_S16 || f == AV_SAMPLE_FMT_S16P;
}

// Whether codec encodes samples we can give at rate.
bool EncodesAt(const AVCodec* codec, int rate) {
  if (codec == nullptr || codec->sample_fmts == nullptr) return false;
  if (codec->supported_samplerates != nullptr) {
    const int* r = codec->supported_samplerates;
    while (*r != 0 && *r != rate) ++r;
    if (*r == 0) return false;
  }
  for (const AVSampleFormat* f = codec->sample_fmts; *f != AV_SAMPLE_FMT_NONE; ++f)
    if (OurSampleFormat(*f)) return true;
  return false;
}

// AAC where the container holds it, else its own sound codec, else any other it holds, that
// takes our samples at rate. (WebM's own, Opus, takes no 44.1 kHz; Vorbis, which it also holds, does.)
const AVCodec* SoundCodecFor(const AVOutputFormat* container, int rate) {
  for (AVCodecID id : {AV_CODEC_ID_AAC, container->audio_codec})
    if (Takes(container, id))
      if (const AVCodec* codec = avcodec_find_encoder(id); EncodesAt(codec, rate)) return codec;
  void* at = nullptr;
  while (const AVCodec* codec = av_codec_iterate(&at))
    if (av_codec_is_encoder(codec) && codec->type == AVMEDIA_TYPE_AUDIO &&
        !(codec->capabilities & AV_CODEC_CAP_EXPERIMENTAL) && Takes(container, codec->id) && EncodesAt(codec, rate))
      return codec;
  return nullptr;
}

AVSampleFormat SampleFormatOf(const AVCodec* codec) {
  for (const AVSampleFormat* f = codec->sample_fmts; *f != AV_SAMPLE_FMT_NONE; ++f)
    if (OurSampleFormat(*f)) return *f;
  return AV_SAMPLE_FMT_NONE;
}

// One 16-bit sample in the block's format, at sample frame `at` of channel `channel`.
void PutSample(AVFrame* block, int at, int channel, int16_t value) {
  const auto format = static_cast<AVSampleFormat>(block->format);
  const int channels = block->ch_layout.nb_channels;
  const bool planar = av_sample_fmt_is_planar(format);
  uint8_t* base = block->extended_data[planar ? channel : 0];
  const int index = planar ? at : at * channels + channel;
  if (format == AV_SAMPLE_FMT_FLTP || format == AV_SAMPLE_FMT_FLT)
    reinterpret_cast<float*>(base)[index] = value / 32768.0f;
  else
    reinterpret_cast<int16_t*>(base)[index] = value;
}

// Opens the codec on a thread niceness steps below the caller's priority: the threads libx264
// starts there (frames, lookahead) keep it, as Linux keeps a priority per thread.
int OpenYielding(AVCodecContext* codec, const AVCodec* which, AVDictionary** options, int niceness) {
  if (niceness <= 0) return avcodec_open2(codec, which, options);
  int code = 0;
  std::thread([&] {
    // Where the system refuses, the threads run at the caller's priority.
    const auto self = static_cast<id_t>(gettid());
    setpriority(PRIO_PROCESS, self, getpriority(PRIO_PROCESS, self) + niceness);
    code = avcodec_open2(codec, which, options);
  }).join();
  return code;
}

}  // namespace

void AVFrameFree::operator()(AVFrame* frame) const { av_frame_free(&frame); }

VideoEncoder::~VideoEncoder() { Close(); }

bool VideoEncoder::CanEncode(const std::string& nameForFormat, int fps, std::string* error) {
  const AVOutputFormat* container = ContainerFor(nameForFormat);
  std::string ext = std::filesystem::path(nameForFormat).extension().string();
  if (container == nullptr) {
    *error = "no video format is known by the extension " + ext + "; name the file .mp4, .mkv or .mov";
    return false;
  }
  // (Such a format writes files of its own naming: the picture formats' one file a frame.)
  if (container->flags & AVFMT_NOFILE) {
    *error = "cannot capture into " + ext + " files, which hold a picture each; give --frames DIR for PNG frames, " +
             "or name the file .mp4, .mkv or .mov";
    return false;
  }
  if (container->video_codec == AV_CODEC_ID_NONE || VideoCodecFor(container) == nullptr) {
    *error = "cannot encode video into " + ext + " files; name the file .mp4, .mkv or .mov";
    return false;
  }
  const AVCodec* codec = VideoCodecFor(container);
  if (std::string rates = RatesIfNot(codec, fps); !rates.empty()) {
    *error = std::string("the ") + codec->name + " encoder of " + ext + " files takes no " + std::to_string(fps) +
             " frames a second; give --fps " + rates;
    return false;
  }
  return true;
}

bool VideoEncoder::AddStream(Stream* out, std::string* error) {
  out->stream = avformat_new_stream(format_, nullptr);
  if (out->stream == nullptr) {
    *error = "cannot make a stream in the video";
    return false;
  }
  out->stream->time_base = out->codec->time_base;
  avcodec_parameters_from_context(out->stream->codecpar, out->codec);
  return true;
}

bool VideoEncoder::Open(const std::string& path, const std::string& nameForFormat, const VideoFormat& video,
                        const SoundFormat& sound, std::string* error) {
  const AVOutputFormat* container = ContainerFor(nameForFormat);
  if (!CanEncode(nameForFormat, video.fps, error)) return false;
  av_log_set_level(AV_LOG_ERROR);  // the libraries' statistics are not the user's business
  int code = avformat_alloc_output_context2(&format_, container, nullptr, path.c_str());
  if (code < 0) {
    *error = "cannot make the video: " + Why(code);
    return false;
  }
  const bool globalHeader = (container->flags & AVFMT_GLOBALHEADER) != 0;

  // The picture.
  width_ = video.width;
  height_ = video.height;
  const AVCodec* videoCodec = VideoCodecFor(container);
  const std::string codecName = videoCodec->name;
  video_ = std::make_unique<Stream>();
  AVCodecContext* v = video_->codec = avcodec_alloc_context3(videoCodec);
  v->width = video.width;
  v->height = video.height;
  v->time_base = AVRational{1, video.fps};
  v->framerate = AVRational{video.fps, 1};
  v->pix_fmt = AV_PIX_FMT_YUV420P;
  v->thread_count = video.threads;
  if (globalHeader) v->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  // MPEG-1 lists 5, 10, 12 and 15 frames a second too, but only as rates outside its standard.
  if (codecName == "mpeg1video") v->strict_std_compliance = FF_COMPLIANCE_UNOFFICIAL;
  AVDictionary* options = nullptr;
  if (codecName == "libx264") {
    if (video.width % 2 != 0 || video.height % 2 != 0) {
      *error = "H.264 needs an even width and height, not " + std::to_string(video.width) + "x" +
               std::to_string(video.height);
      return false;
    }
    av_dict_set(&options, "preset", "ultrafast", 0);
    av_dict_set(&options, "crf", "18", 0);
  } else if (codecName == "libvpx-vp9") {
    // WebM's. With libvpx's own choices (its slowest search, one row at a time, a fixed bit rate)
    // a 640 x 480 capture ran at 7 frames a second; its quickest search over rows in parallel, at a
    // constant quality, ran at 126, closer to the frames (PSNR 40.5 against 36.0 dB), in files
    // 1.8 times as large.
    v->bit_rate = 0;
    av_dict_set(&options, "crf", "31", 0);
    av_dict_set(&options, "deadline", "realtime", 0);
    av_dict_set(&options, "cpu-used", "8", 0);
    av_dict_set(&options, "row-mt", "1", 0);
  } else {
    // The containers' own encoders (MPEG-2 in MPEG-TS, Theora in Ogg, ...) default to a fixed
    // 200 kb/s, at which the show's dark scenes lose their detail: a constant quality instead,
    // on each encoder's own scale (Theora's 0 to 10, best last; MPEG's quantiser, best first).
    v->flags |= AV_CODEC_FLAG_QSCALE;
    v->global_quality = FF_QP2LAMBDA * (codecName == "libtheora" ? 8 : 3);
  }
  code = OpenYielding(v, videoCodec, &options, video.niceness);
  av_dict_free(&options);
  if (code < 0) {
    *error = std::string("cannot start the ") + videoCodec->name + " encoder at " + std::to_string(video.width) + "x" +
             std::to_string(video.height) + " and " + std::to_string(video.fps) + " frames a second: " + Why(code);
    return false;
  }
  if (!AddStream(video_.get(), error)) return false;
  video_->stream->avg_frame_rate = v->framerate;

  // The sound, where there is some and the container can take it.
  const AVCodec* soundCodec = sound.rate > 0 ? SoundCodecFor(container, sound.rate) : nullptr;
  if (soundCodec != nullptr) {
    sound_ = std::make_unique<Stream>();
    AVCodecContext* a = sound_->codec = avcodec_alloc_context3(soundCodec);
    a->sample_rate = sound.rate;
    a->sample_fmt = SampleFormatOf(soundCodec);
    av_channel_layout_default(&a->ch_layout, sound.channels);
    a->bit_rate = 192000;
    a->time_base = AVRational{1, sound.rate};
    if (globalHeader) a->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    code = avcodec_open2(a, soundCodec, nullptr);
    if (code < 0) {
      *error = std::string("cannot start the ") + soundCodec->name + " encoder: " + Why(code);
      return false;
    }
    if (!AddStream(sound_.get(), error)) return false;
    soundBlock_ = av_frame_alloc();
    soundBlock_->format = a->sample_fmt;
    soundBlock_->sample_rate = a->sample_rate;
    av_channel_layout_copy(&soundBlock_->ch_layout, &a->ch_layout);
    // Encoders that take any length get blocks of 1024 too.
    soundBlock_->nb_samples = a->frame_size > 0 ? a->frame_size : 1024;
    if (av_frame_get_buffer(soundBlock_, 0) < 0) {
      *error = "out of memory for the sound";
      return false;
    }
  } else if (sound.rate > 0) {
    std::fprintf(stderr, "quillon: cannot encode the soundtrack into %s files; the video has no sound\n",
                 std::filesystem::path(nameForFormat).extension().c_str());
  }

  code = avio_open(&format_->pb, path.c_str(), AVIO_FLAG_WRITE);
  if (code < 0) {
    *error = "cannot write " + path + ": " + Why(code);
    return false;
  }
  AVDictionary* muxing = nullptr;
  // MP4 and QuickTime: the index at the front, so that a player can start before the end arrives.
  if (std::string(container->name) == "mp4" || std::string(container->name) == "mov")
    av_dict_set(&muxing, "movflags", "+faststart", 0);
  code = avformat_write_header(format_, &muxing);
  av_dict_free(&muxing);
  if (code < 0) {
    *error = "cannot write the video: " + Why(code);
    return false;
  }
  headerWritten_ = true;
  return true;
}

EncoderPicture VideoEncoder::NewPicture() const {
  EncoderPicture picture(av_frame_alloc());
  picture->format = AV_PIX_FMT_YUV420P;
  picture->width = width_;
  picture->height = height_;
  if (av_frame_get_buffer(picture.get(), 0) < 0) return nullptr;
  return picture;
}

bool VideoEncoder::MakeWritable(AVFrame* picture) { return av_frame_make_writable(picture) >= 0; }

bool VideoEncoder::Send(Stream& s, const AVFrame* frame, std::string* error) {
  int code = avcodec_send_frame(s.codec, frame);
  AVPacket* packet = av_packet_alloc();
  while (code >= 0) {
    code = avcodec_receive_packet(s.codec, packet);
    if (code == AVERROR(EAGAIN) || code == AVERROR_EOF) {
      code = 0;
      break;
    }
    if (code < 0) break;
    av_packet_rescale_ts(packet, s.codec->time_base, s.stream->time_base);
    packet->stream_index = s.stream->index;
    code = av_interleaved_write_frame(format_, packet);  // takes the packet's data
  }
  av_packet_free(&packet);
  if (code < 0) {
    *error = "cannot write the video: " + Why(code);
    return false;
  }
  return true;
}

bool VideoEncoder::EncodePicture(AVFrame* picture, std::string* error) {
  picture->pts = video_->next++;
  return Send(*video_, picture, error);
}

bool VideoEncoder::SendSoundBlock(std::string* error) {
  if (!MakeWritable(soundBlock_)) {
    *error = "out of memory for the sound";
    return false;
  }
  soundBlock_->pts = sound_->next;
  sound_->next += soundBlock_->nb_samples;
  soundFilled_ = 0;
  return Send(*sound_, soundBlock_, error);
}

bool VideoEncoder::EncodeSound(const int16_t* pcm, int64_t frames, std::string* error) {
  if (!sound_) return true;
  const int channels = soundBlock_->ch_layout.nb_channels;
  for (int64_t i = 0; i < frames; ++i) {
    if (soundFilled_ == 0 && !MakeWritable(soundBlock_)) {
      *error = "out of memory for the sound";
      return false;
    }
    for (int c = 0; c < channels; ++c) PutSample(soundBlock_, soundFilled_, c, pcm[i * channels + c]);
    if (++soundFilled_ == soundBlock_->nb_samples && !SendSoundBlock(error)) return false;
  }
  return true;
}

bool VideoEncoder::Finish(std::string* error) {
  if (sound_) {
    // The last block is cut to the sound's length where the encoder allows it, else filled with silence.
    if (soundFilled_ > 0) {
      if (sound_->codec->codec->capabilities & AV_CODEC_CAP_SMALL_LAST_FRAME ||
          sound_->codec->codec->capabilities & AV_CODEC_CAP_VARIABLE_FRAME_SIZE) {
        soundBlock_->nb_samples = soundFilled_;
      } else {
        for (int at = soundFilled_; at < soundBlock_->nb_samples; ++at)
          for (int c = 0; c < soundBlock_->ch_layout.nb_channels; ++c) PutSample(soundBlock_, at, c, 0);
      }
      if (!SendSoundBlock(error)) return false;
    }
    if (!Send(*sound_, nullptr, error)) return false;
  }
  if (!Send(*video_, nullptr, error)) return false;
  int code = av_write_trailer(format_);
  headerWritten_ = false;
  if (code >= 0) code = format_->pb->error;
  int closed = avio_closep(&format_->pb);
  if (code >= 0) code = closed;
  if (code < 0) {
    *error = "cannot write the video: " + Why(code);
    return false;
  }
  return true;
}

void VideoEncoder::Close() {
  if (video_) avcodec_free_context(&video_->codec);
  if (sound_) avcodec_free_context(&sound_->codec);
  av_frame_free(&soundBlock_);
  if (format_ != nullptr) {
    if (format_->pb != nullptr) avio_closep(&format_->pb);
    avformat_free_context(format_);
    format_ = nullptr;
  }
}
