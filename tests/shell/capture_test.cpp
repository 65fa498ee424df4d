// The program's captures, run as the user runs them (from the build folder, where the soundtrack
// lies): a short stretch to a video checked with ffprobe, a PNG sequence, a clip from the middle
// in step with its sound, soundtracks that are short or broken, and the refusals and failures
// that must leave nothing behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/audio/mp3_decoder.h"
#include "platform/png/png_file.h"

#include "tests/support/scratch_folder.h"
#include "tests/support/spawned.h"

namespace fs = std::filesystem;

namespace {

// Runs a shell line from the build folder, its errors kept with its output.
CommandRun Shell(const std::string& line) {
  return RunCommand("cd '" + std::string(QUILLON_BINARY_DIR) + "' && " + line + " 2>&1");
}

bool Have(const char* program) { return Shell(std::string("command -v ") + program + " >/dev/null").status == 0; }

}  // namespace

TEST(Capture, AShortStretchBecomesAVideoOfTheAskedSizeRateAndLengthWithItsSoundtrack) {
  if (!Have("ffmpeg") || !Have("ffprobe")) GTEST_SKIP() << "ffmpeg is not installed";
  ScratchFolder scratch(ScratchFolder::Current::kStay);
  const fs::path& dir = scratch.Path();
  // H.264 with AAC, and WebM's VP9, whose own sound codec takes no 44.1 kHz (Vorbis does).
  std::vector<std::string> written;
  for (const char* name : {"stretch.mp4", "stretch.webm"}) {
    SCOPED_TRACE(name);
    fs::path video = dir / name;
    CommandRun capture =
        Shell("SDL_AUDIODRIVER=dummy ./quillon --capture '" + video.string() + "' --until 4 --size 320x240 --fps 30");
    ASSERT_EQ(capture.status, 0) << capture.output;
    written.push_back(name);
    EXPECT_EQ(scratch.Names(), written);  // and no partial file beside it

    CommandRun probe = Shell(
        "ffprobe -v error -count_frames -show_entries stream=codec_type,width,height,r_frame_rate,nb_read_frames "
        "-show_entries format=duration -of default=noprint_wrappers=1 '" +
        video.string() + "'");
    ASSERT_EQ(probe.status, 0) << probe.output;
    EXPECT_NE(probe.output.find("codec_type=video"), std::string::npos) << probe.output;
    EXPECT_NE(probe.output.find("width=320"), std::string::npos) << probe.output;
    EXPECT_NE(probe.output.find("height=240"), std::string::npos) << probe.output;
    EXPECT_NE(probe.output.find("r_frame_rate=30/1"), std::string::npos) << probe.output;
    if (fs::exists(fs::path(QUILLON_BINARY_DIR) / "sfx" / "wb-quillon.mp3")) {
      EXPECT_NE(probe.output.find("codec_type=audio"), std::string::npos) << probe.output;  // the soundtrack is muxed in
      EXPECT_EQ(capture.output.find("no sound"), std::string::npos) << capture.output;
    }
    // Frames at 0, 1/30, ... up to and including the first at 4 s: 121 frames.
    EXPECT_NE(probe.output.find("nb_read_frames=121"), std::string::npos) << probe.output;
    size_t at = probe.output.find("duration=");
    ASSERT_NE(at, std::string::npos);
    double duration = std::stod(probe.output.substr(at + 9));
    EXPECT_NEAR(duration, 121.0 / 30, 1.0 / 30 + 0.03) << probe.output;
  }
}

TEST(Capture, AFrameSequenceIsOnePngAFrame) {
  ScratchFolder scratch(ScratchFolder::Current::kStay);
  const fs::path& dir = scratch.Path();
  CommandRun run = Shell("SDL_AUDIODRIVER=dummy ./quillon --frames '" + (dir / "out").string() +
                         "' --until 1 --size 160x120 --fps 10");
  ASSERT_EQ(run.status, 0) << run.output;
  int pngs = 0;
  for (const auto& entry : fs::directory_iterator(dir / "out")) pngs += entry.path().extension() == ".png";
  EXPECT_EQ(pngs, 11);  // 0, 0.1, ... 1.0 s
  EXPECT_TRUE(fs::exists(dir / "out" / "frame_000010.png"));
}

TEST(Capture, AContainersOwnEncoderKeepsTheDarkScenesDetail) {
  if (!Have("ffmpeg")) GTEST_SKIP() << "ffmpeg is not installed";
  ScratchFolder scratch(ScratchFolder::Current::kStay);
  const fs::path& dir = scratch.Path();
  // The cemetery at night, as frames and as video in MPEG-TS (MPEG-2) and Ogg (Theora): at their
  // encoders' default 200 kb/s these came to 38 dB of the frames, the stones' crosses blurred away.
  const std::string stretch = " --start 80 --until 80.5 --size 640x480";
  CommandRun frames = Shell("./quillon --frames '" + (dir / "frames").string() + "'" + stretch);
  ASSERT_EQ(frames.status, 0) << frames.output;
  for (const char* name : {"night.ts", "night.ogv"}) {
    SCOPED_TRACE(name);
    const fs::path video = dir / name;
    CommandRun capture = Shell("SDL_AUDIODRIVER=dummy ./quillon --capture '" + video.string() + "'" + stretch);
    ASSERT_EQ(capture.status, 0) << capture.output;
    CommandRun psnr =
        Shell("ffmpeg -v info -i '" + video.string() + "' -framerate 60 -i '" + (dir / "frames").string() +
              "/frame_%06d.png' -lavfi '[0:v][1:v]psnr' -f null - 2>&1 | grep -o 'average:[0-9.inf]*'");
    ASSERT_EQ(psnr.status, 0) << psnr.output;
    EXPECT_GT(std::stod(psnr.output.substr(8)), 42) << psnr.output;
  }
  // MPEG-1 also takes the rates it lists beyond its standard, as 15 a second.
  CommandRun slow = Shell("SDL_AUDIODRIVER=dummy ./quillon --capture '" + (dir / "slow.mpg").string() +
                          "' --until 1 --size 160x120 --fps 15");
  EXPECT_EQ(slow.status, 0) << slow.output;
}

TEST(Capture, RefusalsSayWhyAndLeaveNothing) {
  ScratchFolder scratch(ScratchFolder::Current::kStay);
  const fs::path& dir = scratch.Path();
  ScratchFolder earlier(ScratchFolder::Current::kStay);  // the frames of an earlier run, and a folder
  std::ofstream(earlier / "frame_000000.png") << "an earlier frame";
  fs::create_directory(earlier / "clip.mp4");
  struct Case {
    std::string line, says;
  } cases[] = {
      {"./quillon --capture '" + (dir / "a.unknown").string() + "' --until 1",
       "no video format is known by the extension .unknown"},
      {"./quillon --capture '" + (dir / "a.wav").string() + "' --until 1", "cannot encode video into .wav files"},
      {"./quillon --capture '" + (dir / "a.png").string() + "' --until 1",
       "cannot capture into .png files, which hold a picture each; give --frames DIR for PNG frames"},
      {"./quillon --capture '" + (dir / "a.ts").string() + "' --until 1 --fps 1000",
       "the mpeg2video encoder of .ts files takes no 1000 frames a second; give --fps 24, 25, 30, 50 or 60"},
      {"./quillon --capture /nonexistent-folder/b.mp4 --until 1",
       "cannot write /nonexistent-folder/b.mp4: No such file or directory"},
      {"./quillon --capture '" + (earlier / "clip.mp4").string() + "' --until 1",
       "cannot write " + (earlier / "clip.mp4").string() + ": Is a directory"},
      {"./quillon --capture '" + (dir / "noextension").string() + "' --until 1", "extension"},
      {"./quillon --frames '" + (dir / "missing" / "frames").string() + "' --until 1", "cannot make the folder"},
      {"./quillon --frames '" + earlier.Path().string() + "' --until 1",
       "already holds frames (frame_000000.png, ...); give a new or empty folder"},
  };
  for (const Case& c : cases) {
    CommandRun r = Shell(c.line);
    EXPECT_EQ(r.status, 1) << c.line << "\n" << r.output;
    EXPECT_NE(r.output.find(c.says), std::string::npos) << c.line << "\n" << r.output;
  }
  // Refused at the first frame, once the size is known, after a replay up to a --start too.
  for (const char* start : {"", " --start 10"}) {
    CommandRun odd =
        Shell("./quillon --capture '" + (dir / "odd.mp4").string() + "' --until 11 --size 161x121" + start);
    EXPECT_EQ(odd.status, 1) << odd.output;
    EXPECT_NE(odd.output.find("no video written: H.264 needs an even width and height, not 161x121"), std::string::npos)
        << odd.output;
  }
  EXPECT_TRUE(fs::is_empty(dir)) << "a refused capture left files behind";
  EXPECT_EQ(earlier.Names(), (std::vector<std::string>{"clip.mp4", "frame_000000.png"}));
}

namespace {

// ffprobe's duration of a file's video or audio stream (seconds); -1 without one.
double StreamSeconds(const fs::path& file, const char* stream) {
  CommandRun probe = Shell(std::string("ffprobe -v error -select_streams ") + stream +
                           " -show_entries stream=duration -of csv=p=0 '" + file.string() + "'");
  return probe.status == 0 && !probe.output.empty() && probe.output[0] != 'N' ? std::stod(probe.output) : -1;
}

// The 16-bit stereo samples of a file's first audio stream.
std::vector<int16_t> DecodedSound(const fs::path& file) {
  CommandRun pcm = RunCommand("ffmpeg -v error -i '" + file.string() + "' -map 0:a -f s16le -ac 2 -ar 44100 -");
  std::vector<int16_t> samples(pcm.output.size() / 2);
  std::memcpy(samples.data(), pcm.output.data(), samples.size() * 2);
  return samples;
}

// How alike two stretches of sound are: their normalised correlation, 1 for the same wave.
double Likeness(const int16_t* a, const int16_t* b, size_t count) {
  double ab = 0, aa = 0, bb = 0;
  for (size_t i = 0; i < count; ++i) {
    ab += double(a[i]) * b[i];
    aa += double(a[i]) * a[i];
    bb += double(b[i]) * b[i];
  }
  return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0;
}

}  // namespace

TEST(Capture, AClipFromTheMiddleStartsOnItsShotAndWithTheSoundtrackThere) {
  if (!Have("ffmpeg") || !Have("ffprobe")) GTEST_SKIP() << "ffmpeg is not installed";
  const fs::path soundtrack = fs::path(QUILLON_BINARY_DIR) / "sfx" / "wb-quillon.mp3";
  ASSERT_TRUE(fs::exists(soundtrack));
  ScratchFolder scratch(ScratchFolder::Current::kStay);
  const fs::path clip = scratch / "clip.mp4", shot = scratch / "shot.png";
  const std::string size = " --size 160x120 --fps 30";
  CommandRun capture = Shell("./quillon --capture '" + clip.string() + "' --start 340 --until 350" + size);
  ASSERT_EQ(capture.status, 0) << capture.output;
  CommandRun still = Shell("./quillon --shot 340 '" + shot.string() + "'" + size);
  ASSERT_EQ(still.status, 0) << still.output;

  // Frames at 340, 340 + 1/30, ... up to the first at 350: 10 s and one frame, sound as long.
  EXPECT_NEAR(StreamSeconds(clip, "v:0"), 10.0 + 1.0 / 30, 1.0 / 30);
  EXPECT_NEAR(StreamSeconds(clip, "a:0"), 10.0 + 1.0 / 30, 1.0 / 30);

  // The first frame is the shot's, and one in the middle is its own time's (not a frame drawn
  // over while it was converted), as closely as the encoding keeps them.
  const fs::path later = scratch / "later.png";
  CommandRun laterShot = Shell("./quillon --shot 345 '" + later.string() + "'" + size);
  ASSERT_EQ(laterShot.status, 0) << laterShot.output;
  for (auto [frame, picture] : {std::pair{0, shot}, std::pair{150, later}}) {
    SCOPED_TRACE(frame);
    CommandRun psnr = Shell("ffmpeg -v info -i '" + clip.string() + "' -i '" + picture.string() +
                            "' -lavfi '[0:v]trim=start_frame=" + std::to_string(frame) + ":end_frame=" +
                            std::to_string(frame + 1) +
                            ",setpts=PTS-STARTPTS[one];[one][1:v]psnr' -f null - 2>&1 | grep -o 'average:[0-9.inf]*'");
    ASSERT_EQ(psnr.status, 0) << psnr.output;
    std::string average = psnr.output.substr(8);
    EXPECT_TRUE(average.rfind("inf", 0) == 0 || std::stod(average) > 35) << psnr.output;
  }

  // The sound is the soundtrack from 340 s, in step to the sample: a sample's offset already
  // makes it less alike (0.991) than the encoding does (0.9995).
  Mp3Decoder decoder;
  std::string error;
  ASSERT_TRUE(decoder.Open(soundtrack.string(), error)) << error;
  ASSERT_EQ(decoder.Rate(), 44100);
  ASSERT_TRUE(decoder.Seek(340 * 44100));
  std::vector<int16_t> original, chunk;
  while (original.size() < 2 * 44100 * 4 && decoder.Decode(chunk, error) == Mp3Decoder::Read::Data)
    original.insert(original.end(), chunk.begin(), chunk.end());
  std::vector<int16_t> captured = DecodedSound(clip);
  ASSERT_GE(captured.size(), 2u * 44100 * 4);
  const size_t from = 2 * 44100, count = 2 * 44100 * 2;  // 1 s in, 2 s of stereo
  EXPECT_GT(Likeness(&original[from], &captured[from], count), 0.995);
  EXPECT_LT(Likeness(&original[from], &captured[from + 2 * 1470], count), 0.9);
}

TEST(Capture, ASoundtrackThatIsShortOrNotMpegAudioNeverCostsTheVideo) {
  if (!Have("ffmpeg") || !Have("ffprobe")) GTEST_SKIP() << "ffmpeg is not installed";
  const fs::path soundtrack = fs::path(QUILLON_BINARY_DIR) / "sfx" / "wb-quillon.mp3";
  struct Case {
    const char* name;
    std::string make;  // shell lines that put it in place of sfx/wb-quillon.mp3
    const char* says;
    bool sound;
  } cases[] = {
      {"a 1.2 s MP3", "ffmpeg -v error -i '" + soundtrack.string() + "' -t 1.2 -c copy sfx/wb-quillon.mp3",
       "the soundtrack ends at 1.", true},
      {"an empty file", ": > sfx/wb-quillon.mp3", "the video has no sound", false},
      {"a text file", "echo 'not music at all' > sfx/wb-quillon.mp3", "the video has no sound", false},
      {"a folder", "mkdir sfx/wb-quillon.mp3", "the video has no sound", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchFolder scratch(ScratchFolder::Current::kStay);  // the program looks for sfx/ under it
    const std::string in = "cd '" + scratch.Path().string() + "' && ";
    ASSERT_EQ(RunCommand(in + "mkdir sfx && " + c.make).status, 0);
    CommandRun capture =
        RunCommand(in + "'" QUILLON_BINARY_DIR "/quillon' --capture clip.mp4 --until 20 --size 160x120 --fps 10 2>&1");
    ASSERT_EQ(capture.status, 0) << capture.output;
    EXPECT_NE(capture.output.find(c.says), std::string::npos) << capture.output;
    EXPECT_EQ(capture.output.find(c.says), capture.output.rfind(c.says)) << "said more than once: " << capture.output;
    const fs::path clip = scratch / "clip.mp4";
    EXPECT_NEAR(StreamSeconds(clip, "v:0"), 20.1, 0.1);
    if (c.sound)
      EXPECT_NEAR(StreamSeconds(clip, "a:0"), 20.1, 0.1);
    else
      EXPECT_LT(StreamSeconds(clip, "a:0"), 0) << "an audio stream from no sound";
  }
}

namespace {

// Runs the program under a limit on the size of each file it writes, with SIGXFSZ ignored, so
// that the writes past it fail with EFBIG: a full disk as the program meets it.
CommandRun QuillonWithFilesUpTo(int kilobytes, const std::string& arguments) {
  return Shell("sh -c \"trap '' XFSZ; ulimit -f " + std::to_string(2 * kilobytes) + "; exec ./quillon " + arguments +
               "\"");
}

}  // namespace

TEST(Capture, AWriteThatFailsHalfwayLeavesTheMessageAndNoFile) {
  ScratchFolder scratch(ScratchFolder::Current::kStay);
  const fs::path clip = scratch / "clip.mp4";
  CommandRun capture = QuillonWithFilesUpTo(50, "--capture '" + clip.string() + "' --until 20 --size 160x120 --fps 10");
  EXPECT_EQ(capture.status, 1) << capture.output;
  EXPECT_NE(capture.output.find("no video written: cannot write the video: File too large"), std::string::npos)
      << capture.output;
  EXPECT_EQ(scratch.Names(), std::vector<std::string>{});  // neither the video nor its partial file
}

TEST(Capture, AFrameThatCannotBeWrittenStopsTheSequenceAndLeavesOnlyWholeFiles) {
  struct Case {
    int kilobytes;
    const char* stretch;
  } cases[] = {
      {10, "--until 5"},  // the first, dark frames fit, the titles do not
      // The gallery's flash between two pictures: frames too large for 2 KB, then flat grey ones
      // that fit, written beside the first that failed.
      {2, "--start 139.6 --until 140.6"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stretch);
    ScratchFolder scratch(ScratchFolder::Current::kStay);
    const fs::path out = scratch / "out";
    CommandRun run =
        QuillonWithFilesUpTo(c.kilobytes, "--frames '" + out.string() + "' " + c.stretch + " --size 160x120 --fps 10");
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find(": File too large"), std::string::npos) << run.output;
    size_t at = run.output.find("frames stopped after ");
    ASSERT_NE(at, std::string::npos) << run.output;
    const long written = std::stol(run.output.substr(at + 21));
    // The frames from the first on without a gap, each a whole PNG (none at all: no folder).
    std::vector<std::string> names;
    for (long frame = 0; frame < written; ++frame) {
      char name[32];
      std::snprintf(name, sizeof name, "frame_%06ld.png", frame);
      names.push_back(name);
      EXPECT_EQ(ReadPng((out / name).string()).width, 160) << name;
    }
    std::vector<std::string> found;
    if (fs::exists(out))
      for (const auto& entry : fs::directory_iterator(out)) found.push_back(entry.path().filename());
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, names);
  }
}
