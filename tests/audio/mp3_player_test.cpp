// The player on its own thread with the real decoder and SDL's audio (the dummy driver under
// CTest, which plays in real time), fed with the build's own soundtrack.
#include "platform/audio/mp3_player.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/audio/mp3_decoder.h"
#include "tests/audio/notification_log.h"

using namespace xaudio;

namespace {

// Each test sends requests to a player on its own thread and judges it by the notifications it
// sends back, which the callback appends to a log the test waits on. An index taken from the log
// before a request keeps older notifications from satisfying a later wait. Where the absence of
// something matters, a refused marker request closes the sequence, so the log is complete up to
// that point. One test uses the decoder directly, without a player.
const std::string kSoundtrack = std::string(QUILLON_BINARY_DIR) + "/sfx/wb-quillon.mp3";
constexpr int64_t kSoundtrackFrames = 437 * 44100;  // what musicgen writes

// The log is declared before the player, so it exists before the player can call back and is
// destroyed only after the player is gone.
struct PlayerFixture : ::testing::Test {
  NotificationLog log;
  Mp3Player player{[this](const Notification& n) { log.Add(n); }};

  // Requests are handled in order: once this marker is refused, everything sent before it is done.
  void Flush() {
    // Taken before sending, so the refusal of an earlier marker can't end this wait when a test
    // flushes more than once.
    size_t from = log.Count();
    player.Send(99);
    ASSERT_TRUE(
        log.WaitFor([](const Notification& n) { return n.code == kNotifyRefused && n.value == 99; }, 10.0, from));
  }
  // Searches the whole record without waiting, so a false result means something only once the
  // requests concerned are known to be handled.
  bool Saw(int code, int64_t value) {
    for (const Notification& n : log.All())
      if (n.code == code && n.value == value) return true;
    return false;
  }
  void OpenSoundtrack(int64_t mode) {
    // The mode goes first: requests are handled in order, so it is in force before the file opens.
    player.Send(kSetMode, mode);
    player.Send(kOpenInput, 0, 0, kSoundtrack);
    ASSERT_TRUE(log.WaitFor(kNotifyInputState, 1)) << "can't open " << kSoundtrack;
  }
};

// The unnamed stream closes at the end of its statement, so the bytes are written out before the
// path is handed to the player. A file of the same name is overwritten.
std::string TempFile(const std::string& name, const std::string& bytes) {
  auto path = std::filesystem::temp_directory_path() / name;
  std::ofstream(path, std::ios::binary) << bytes;
  return path.string();
}

}  // namespace

TEST_F(PlayerFixture, RequestsWithNothingOpenAreRefusedAndChangeNothing) {
  ASSERT_TRUE(log.WaitFor(kNotifyReady, 0));
  player.Send(kPause);
  player.Send(kStop);
  player.Send(kSeek, 0, 440);
  player.Send(kPlay);  // no file named yet
  Flush();
  std::vector<Notification> all = log.All();
  // Ready, four refusals and the marker's own refusal make six. An additional state, position or
  // output report would break the count, which is how "change nothing" is checked.
  ASSERT_EQ(all.size(), 6u);
  EXPECT_EQ(all[0].code, kNotifyReady);
  const int refused[] = {kPause, kStop, kSeek, kPlay, 99};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(all[i + 1].code, kNotifyRefused);
    EXPECT_EQ(all[i + 1].value, refused[i]);
  }
}

TEST_F(PlayerFixture, AMissingOrBrokenFileLeavesThePlayerSilentWithOneLineOnStandardError) {
  // The byte 'x' is 0x78, so the file holds no run of set bits that could pass for an MPEG frame
  // header.
  std::string notMp3 = TempFile("quillon-not-an-mp3.mp3", std::string(4000, 'x'));
  // Capture starts before the first request because the player's thread may write as soon as it
  // handles one; the flush below makes sure it has finished before the capture ends.
  testing::internal::CaptureStderr();
  player.Send(kOpenInput, 0, 0, "no such folder\\missing.mp3");
  player.Send(kPlay);
  player.Send(kOpenInput, 0, 0, notMp3);
  player.Send(kPlay);
  player.Send(kStop);
  Flush();
  std::string err = testing::internal::GetCapturedStderr();
  // Four failures but a single line: only the first is printed, and it names the first file.
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_NE(err.find("missing.mp3"), std::string::npos) << err;
  int errors = 0, refusedPlays = 0;
  for (const Notification& n : log.All()) {
    errors += n.code == kNotifyError && n.value == kInputFailed;
    refusedPlays += n.code == kNotifyRefused && n.value == kPlay;
    EXPECT_NE(n.code, kNotifyOutputState) << "no device may be opened without an input";
  }
  EXPECT_EQ(errors, 4);  // each open and each play's retry
  EXPECT_EQ(refusedPlays, 2);
  EXPECT_TRUE(Saw(kNotifyRefused, kStop));
}

TEST(Mp3Decoder, TheBuildsSoundtrackDecodesToItsFullLength) {
  Mp3Decoder decoder;
  std::string error;
  // Backslashes are folder separators, as in the show's own file name.
  std::string path = std::string(QUILLON_BINARY_DIR) + "\\sfx\\wb-quillon.mp3";
  ASSERT_TRUE(decoder.Open(path, error)) << error;
  EXPECT_EQ(decoder.Rate(), 44100);
  EXPECT_EQ(decoder.Channels(), 2);
  std::vector<int16_t> pcm;
  int64_t frames = 0;
  int peak = 0;
  Mp3Decoder::Read r;
  while ((r = decoder.Decode(pcm, error)) == Mp3Decoder::Read::Data) {
    // The samples are interleaved stereo, so two of them make one frame.
    frames += static_cast<int64_t>(pcm.size()) / 2;
    // Widened to int first: the magnitude of -32768 is 32768, which an int16_t can't hold.
    for (int16_t s : pcm) peak = std::max(peak, std::abs(static_cast<int>(s)));
  }
  // The loop leaves on any result but Data, so this separates a proper end from a decoding error.
  EXPECT_EQ(r, Mp3Decoder::Read::End) << error;
  // The tolerance is one MP3 frame of 1152 samples, as a stream consists of whole frames:
  // 19,271,700 samples need 16,729 of them, which hold 108 more.
  EXPECT_NEAR(static_cast<double>(frames), static_cast<double>(kSoundtrackFrames), 1152.0);
  EXPECT_NEAR(static_cast<double>(decoder.LengthFrames()), static_cast<double>(frames), 1152.0);
  EXPECT_GT(peak, 16000);  // music, not silence
}

TEST_F(PlayerFixture, PauseSeekToTheStartAndPlayRestartsTheMusicFromItsBeginning) {
  OpenSoundtrack(kModeCloseOutputOnStop);
  player.Send(kPlay);
  ASSERT_TRUE(log.WaitFor(kNotifyState, kPlaying));
  // The default range of 400 makes one step about 1.1 s of the 437 s track.
  ASSERT_TRUE(log.WaitFor([](const Notification& n) { return n.code == kNotifyPosition && n.value >= 1; }));
  // Marks the log before the rewind, so the waits below can't be met by the first play's Playing
  // state or its positions.
  size_t beforeRewind = log.Count();
  player.Send(kPause);
  player.Send(kSeek, 0, 440);
  player.Send(kPlay);
  // Positions over the seek's range of 440 come from after the rewind.
  auto rewound = log.WaitFor([](const Notification& n) { return n.code == kNotifyPosition && n.range == 440; }, 10.0,
                             beforeRewind);
  ASSERT_TRUE(rewound);
  EXPECT_EQ(rewound->value, 0);
  EXPECT_TRUE(log.WaitFor(kNotifyState, kPaused, 10.0, beforeRewind));
  ASSERT_TRUE(log.WaitFor(kNotifyState, kPlaying, 10.0, beforeRewind));
  // Playing on from the start: the next step is 1 of 440, one second in.
  auto next =
      log.WaitFor([](const Notification& n) { return n.code == kNotifyPosition && n.range == 440 && n.value > 0; },
                  10.0, beforeRewind);
  ASSERT_TRUE(next);
  // 437 s over 440 steps is about 0.99 s a step, so a larger first value would mean that playback
  // went on from somewhere past the start.
  EXPECT_EQ(next->value, 1);
  EXPECT_FALSE(Saw(kNotifyOutputState, 0)) << "a pause keeps the output open";
}

TEST_F(PlayerFixture, StopRewindsAndClosesTheOutputOnlyInCloseOnStopMode) {
  for (int64_t mode : {int64_t{0}, kModeCloseOutputOnStop}) {
    size_t from = log.Count();
    OpenSoundtrack(mode);
    player.Send(kPlay);
    ASSERT_TRUE(log.WaitFor(kNotifyOutputState, 1, 10.0, from));
    ASSERT_TRUE(log.WaitFor(kNotifyState, kPlaying, 10.0, from));
    player.Send(kStop);
    ASSERT_TRUE(log.WaitFor(kNotifyState, kStopped, 10.0, from));
    // The flush waits until the stop is dealt with completely, so a missing close report in the
    // copied log really means that the output stayed open.
    Flush();
    bool closed = false, rewound = false;
    std::vector<Notification> all = log.All();
    for (size_t i = from; i < all.size(); ++i) {
      const Notification& n = all[i];
      closed |= n.code == kNotifyOutputState && n.value == 0;
      rewound |= n.code == kNotifyPosition && n.value == 0;
    }
    EXPECT_EQ(closed, mode == kModeCloseOutputOnStop) << "mode " << mode;
    EXPECT_TRUE(rewound) << "mode " << mode;
  }
}

TEST_F(PlayerFixture, TheEndOfTheStreamStopsPlaybackAndClosesTheOutput) {
  OpenSoundtrack(kModeCloseOutputOnStop);
  // 4370 steps over 437 s are 0.1 s each, so 4365 is 436.5 s and the end comes well within the
  // wait.
  player.Send(kSeek, 4365, 4370);  // the last 0.5 s
  player.Send(kPlay);
  EXPECT_TRUE(log.WaitFor(kNotifyState, kEndOfStream));
  EXPECT_TRUE(log.WaitFor(kNotifyOutputState, 0));
}

TEST_F(PlayerFixture, ACorruptStreamPlaysWhatItCanAndEnds) {
  std::ifstream in(kSoundtrack, std::ios::binary);
  std::string head(24 * 1024, '\0');  // about a second of music
  in.read(head.data(), static_cast<std::streamsize>(head.size()));
  std::string garbage;
  // A fixed formula gives the same garbage on every run; the product stays below 2^31, and the
  // cast keeps the low eight bits of the shifted value.
  for (int i = 0; i < 64 * 1024; ++i) garbage += static_cast<char>((i * 7919) >> 3);
  std::string path = TempFile("quillon-corrupt.mp3", head + garbage);
  testing::internal::CaptureStderr();
  player.Send(kOpenInput, 0, 0, path);
  player.Send(kPlay);
  // Kept in a variable rather than asserted here, so the capture of standard error is ended even
  // if the wait fails.
  bool ended = log.WaitFor(kNotifyState, kEndOfStream, 10.0).has_value();
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(ended);
  EXPECT_LE(std::count(err.begin(), err.end(), '\n'), 1) << err;
}
