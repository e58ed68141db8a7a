/*
 * Checks a video player's clock, events and drawing, and the reading of MP4 files built here byte
 * by byte. The fixture's handlers count prepared and end events and collect error texts, which the
 * tests compare after an exact number of frames. Play() only asks for playback: the next frame
 * opens the clip or URL, then reports either prepareCompleted or errorReceived. Stop() drops what
 * was prepared, so a new URL is set after it and before the next Play(). Drawing is checked by
 * reading pixels back from the target texture.
 */
#include <sys/stat.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>

#include "engine/audio/VideoPlayer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "support/EngineTest.h"

namespace engine {
namespace {

// The low `bytes` bytes of the value, highest first, as MP4 stores its numbers: Be(600, 4) gives
// 00 00 02 58.
std::string Be(uint64_t value, int bytes) {
  std::string out;
  for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
  return out;
}

// A box's size counts its own 8 bytes of size and type, so an empty box says 8.
std::string Box(const std::string& type, const std::string& content) {
  return Be(8 + content.size(), 4) + type + content;
}

// Version 1 (wide) stores the two times and the duration in 8 bytes each, version 0 in 4; the
// scale takes 4 in both. The length in seconds is duration / scale. The 80 zero bytes fill the
// rest, giving a content of 100 bytes, or 112 when wide.
std::string MovieHeader(bool wide, uint32_t scale, uint64_t duration) {
  const std::string times(wide ? 16 : 8, '\0');  // creation and modification
  return Box("mvhd", std::string(1, wide ? '\1' : '\0') + Be(0, 3) + times + Be(scale, 4) + Be(duration, wide ? 8 : 4) +
                         std::string(80, '\0'));
}

// A track header v0: times, id, duration, layer, volume, matrix, then the
// picture size in 16.16 fixed point.
std::string Track(uint32_t width, uint32_t height) {
  // The count constructor is used because a literal of zero bytes would end at its first one.
  // Shifting by 16 puts the whole pixels in the upper half: 640 becomes 0x02800000.
  return Box("trak", Box("tkhd", Be(7, 4) + std::string(20, '\0') + std::string(16, '\0') + std::string(36, '\0') +
                                     Be(width << 16, 4) + Be(height << 16, 4)) +
                         Box("mdia", ""));
}

// ftyp, a media box with a 64-bit size, then the header at the end, as
// files written without "fast start" have it.
std::string Mp4(const std::string& movieHeader) {
  // Filler that a reader has to skip by its size to reach the header behind it.
  const std::string media(1000, '\x55');
  // A 32-bit size of 1 says that the real size follows the type in 8 bytes, so this header is 16
  // bytes long. The first track has no picture size, as a sound track has none; a reader that
  // stopped at it would report 0 x 0.
  return Box("ftyp", "isom" + Be(512, 4) + "isomavc1") + Be(1, 4) + "mdat" + Be(16 + media.size(), 8) + media +
         Box("moov", movieHeader + Track(0, 0) + Track(640, 360));
}

class VideoPlayerTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    player = GameObject::Create("screen")->AddComponent<VideoPlayer>();
    player->prepareCompleted.Add(this, [this](VideoPlayer*) { ++prepared; });
    player->loopPointReached.Add(this, [this](VideoPlayer* p) {
      ++ends;
      // Keeps the time as the handler itself sees it, which a check after the frame could not
      // tell.
      endTimes.push_back(p->time());
    });
    player->errorReceived.Add(this, [this](VideoPlayer*, const std::string& e) { errors.push_back(e); });
  }

  std::string WriteFile(const std::string& name, const std::string& bytes) {
    const std::filesystem::path file = dataDir_ / name;
    // The temporary stream closes at the end of the statement, so the bytes are on disk before the
    // path is returned.
    std::ofstream(file, std::ios::binary) << bytes;
    return file.string();
  }

  VideoPlayer* player = nullptr;
  int prepared = 0;
  int ends = 0;
  std::vector<float> endTimes;
  std::vector<std::string> errors;
};

TEST_F(VideoPlayerTest, PlaysToTheEndOnceAndStartsOverOnPlay) {
  player->clip = std::make_shared<const VideoClip>("ad", 0.5f, 640, 360);
  EXPECT_FLOAT_EQ(player->length(), 0.5f);
  player->Play();
  EXPECT_TRUE(player->isPlaying());
  // Playing is true from the call on, prepared only once a frame has opened the clip.
  EXPECT_FALSE(player->isPrepared());
  Frames(1);
  EXPECT_EQ(prepared, 1);
  EXPECT_TRUE(player->isPrepared());
  // 31 of the clip's 32 frames have run. The frame that prepared the clip counts, so the end falls
  // on the next one.
  Frames(30);
  EXPECT_EQ(ends, 0);
  Frames(1);
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(player->isPlaying());
  EXPECT_FLOAT_EQ(player->time(), 0.5f);
  // At the end the time stays at the full length, and further frames must not report the end
  // again.
  Frames(20);
  EXPECT_EQ(ends, 1);

  // Play after the end goes back to 0. The clip is still prepared, so prepareCompleted does not
  // fire a second time.
  player->Play();
  EXPECT_EQ(player->time(), 0);
  Frames(32);
  EXPECT_EQ(ends, 2);
  EXPECT_EQ(prepared, 1);
}

TEST_F(VideoPlayerTest, LoopingReportsEveryPassOfTheEnd) {
  player->clip = std::make_shared<const VideoClip>("ad", 0.5f, 640, 360);
  player->isLooping = true;
  Time::SetTimeScale(0);  // video keeps unscaled time
  player->Play();
  // 104 frames are three passes of 32 and 8 frames of a fourth.
  Frames(32 * 3 + 8);
  EXPECT_EQ(ends, 3);
  EXPECT_TRUE(player->isPlaying());
  EXPECT_FLOAT_EQ(player->time(), 8.0f / 64);
  // One long frame passes the end twice.
  engine().Step(1.25f);
  // From 0.125 s the step reaches 1.375 s, passing 0.5 and 1.0: two more ends, with 0.375 s left
  // over. The last handler already sees this wrapped time, not the clip's length.
  EXPECT_EQ(ends, 5);
  EXPECT_FLOAT_EQ(player->time(), 0.375f);
  EXPECT_FLOAT_EQ(endTimes.back(), 0.375f);
}

TEST_F(VideoPlayerTest, PauseHoldsAndStopLetsTheClipGo) {
  player->clip = std::make_shared<const VideoClip>("ad", 0.5f, 640, 360);
  player->Play();
  Frames(8);
  player->Pause();
  EXPECT_TRUE(player->isPaused());
  EXPECT_FALSE(player->isPlaying());
  Frames(64);
  EXPECT_FLOAT_EQ(player->time(), 8.0f / 64);
  EXPECT_EQ(ends, 0);
  player->Play();
  // 8 frames before the pause and 24 after it make the 32; the 64 paused frames add nothing.
  Frames(24);
  EXPECT_EQ(ends, 1);

  player->Stop();
  EXPECT_FALSE(player->isPrepared());
  EXPECT_EQ(player->time(), 0);
  player->Play();
  Frames(1);
  // Stop let the prepared clip go, so this Play prepares it again.
  EXPECT_EQ(prepared, 2);
}

TEST_F(VideoPlayerTest, DisablingStopsAndEnablingPlaysOnAwake) {
  player->clip = std::make_shared<const VideoClip>("ad", 0.5f, 640, 360);
  player->Play();
  Frames(8);
  player->gameObject()->SetActive(false);
  EXPECT_FALSE(player->isPlaying());
  Frames(64);
  EXPECT_EQ(ends, 0);
  player->gameObject()->SetActive(true);
  EXPECT_TRUE(player->isPlaying());
  // Playback starts over at 0 when the object is active again, so a whole 32 frames lead to the
  // end. The second prepare shows that the deactivation stopped the player rather than pausing it.
  Frames(32);
  EXPECT_EQ(prepared, 2);
  EXPECT_EQ(ends, 1);
}

TEST_F(VideoPlayerTest, AUrlNamesMetadataOrAnMp4File) {
  player->source = VideoSource::Url;
  // This file is plain JSON that gives length and size. 0.25 s is 16 frames, one of which has
  // prepared it.
  player->url = WriteFile("ad.video", R"({"length": 0.25, "width": 320, "height": 180})");
  player->Play();
  Frames(1);
  EXPECT_EQ(prepared, 1);
  EXPECT_FLOAT_EQ(player->length(), 0.25f);
  EXPECT_EQ(player->width(), 320);
  Frames(15);
  EXPECT_EQ(ends, 1);

  player->Stop();
  player->url = "file://" + WriteFile("ad.mp4", Mp4(MovieHeader(false, 600, 1500)));
  player->Play();
  Frames(1);
  EXPECT_EQ(prepared, 2);
  EXPECT_FLOAT_EQ(player->length(), 2.5f);
  EXPECT_EQ(player->width(), 640);  // from the video track, not the sound track before it
  EXPECT_EQ(player->height(), 360);
  EXPECT_TRUE(errors.empty());
}

TEST_F(VideoPlayerTest, AUrlThatCannotBePlayedIsReportedAsAnError) {
  player->source = VideoSource::Url;
  // In the order of the messages checked below: a file that is no known format, a path with
  // nothing there, and an address that is not local.
  const std::string urls[] = {WriteFile("notes.txt", "hello"), (dataDir_ / "missing.mp4").string(),
                              "https://cdn.example/ad.mp4"};
  for (const std::string& url : urls) {
    SCOPED_TRACE(url);
    player->Stop();
    player->url = url;
    player->Play();
    // The URL is opened in this frame, not in Play(), so the error arrives only now and ends
    // playback.
    Frames(1);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_FALSE(player->isPrepared());
  }
  EXPECT_EQ(prepared, 0);
  // Asserted, since the lines below index into the list.
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_NE(errors[0].find("neither"), std::string::npos);
  EXPECT_NE(errors[1].find("cannot open"), std::string::npos);
  EXPECT_NE(errors[2].find("only local files"), std::string::npos);
  EXPECT_EQ(log_->Count(LogLevel::Error), 3);
}

// What a URL names is judged as it is opened: a link (even to a playable
// file), a FIFO (which would wait for a writer) or a folder is refused,
// saying what it is.
TEST_F(VideoPlayerTest, AUrlNamingNoRegularFileIsRefusedSayingWhatItIs) {
  namespace fs = std::filesystem;
  // A complete MP4, so the link to it can be refused only for being a link, not for what it holds.
  const std::string playable = WriteFile("playable.mp4", Mp4(MovieHeader(false, 600, 1500)));
  const struct {
    const char* name;
    std::function<void(const fs::path&)> make;
    const char* says;
  } cases[] = {
      {"link.mp4", [&](const fs::path& at) { fs::create_symlink(playable, at); }, "it is a symbolic link"},
      {"device.mp4", [](const fs::path& at) { fs::create_symlink("/dev/zero", at); }, "it is a symbolic link"},
      {"fifo.mp4", [](const fs::path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0644), 0); }, "it is a FIFO, not a file"},
      {"folder.mp4", [](const fs::path& at) { fs::create_directory(at); }, "it is a folder, not a file"},
  };
  player->source = VideoSource::Url;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path at = dataDir_ / c.name;
    c.make(at);
    // Emptied for each case, so that exactly one error has to come from this one.
    errors.clear();
    player->Stop();
    player->url = "file://" + at.string();
    player->Play();
    Frames(1);
    EXPECT_FALSE(player->isPrepared());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("cannot open the video file '" + at.string() + "': " + c.says), std::string::npos)
        << errors[0];
  }
  EXPECT_EQ(prepared, 0);
}

TEST_F(VideoPlayerTest, Mp4HeadersAreReadWithoutTrustingTheirSizes) {
  const std::string good = Mp4(MovieHeader(true, 1000, 12500));
  const auto clip = VideoClip::FromFile(WriteFile("wide.mp4", good));
  // The name is the file's name without its folder and extension.
  EXPECT_EQ(clip->name(), "wide");
  EXPECT_FLOAT_EQ(clip->length(), 12.5f);
  EXPECT_EQ(clip->width(), 640);

  // The movie header is the last box, so every shorter prefix, the empty one included, lacks part
  // of it and must throw rather than return a clip or read past the end.
  for (size_t n = 0; n < good.size(); ++n) {
    std::istringstream cut(good.substr(0, n));
    EXPECT_THROW(VideoClip::FromStream("cut", cut), std::runtime_error) << n;
  }

  struct Case {
    const char* what;
    std::string bytes;
    const char* reason;
  };
  // Each file breaks one rule. A scale of 0 would divide by zero, and a 32-bit duration of all
  // ones stands for unknown. A size of 5000 runs past the end of the file, while 4 is less than
  // the 8 bytes of the box header itself. The last header has 10 bytes of content where 100 are
  // needed.
  const Case cases[] = {
      {"time scale 0", Mp4(MovieHeader(false, 0, 100)), "how long"},
      {"duration unknown", Mp4(MovieHeader(false, 600, 0xFFFFFFFF)), "how long"},
      {"no movie header", Box("ftyp", "isom") + Box("moov", Track(640, 360)), "no movie header"},
      {"no moov", Box("ftyp", "isom") + Box("mdat", "xyz"), "no movie header"},
      {"box beyond the file", Box("ftyp", "isom") + Be(5000, 4) + "moov" + MovieHeader(false, 600, 60), "claims 5000"},
      {"box smaller than its header", Box("ftyp", "isom") + Be(4, 4) + "free", "claims 4"},
      {"movie header cut short", Box("ftyp", "isom") + Box("moov", Box("mvhd", std::string(10, '\0'))), "cut short"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      std::istringstream in(c.bytes);
      VideoClip::FromStream("bad", in);
      // Reached only when nothing was thrown, that is, when the broken file was accepted.
      ADD_FAILURE() << "read";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
    }
  }
}

// The grey span along the middle row and column of a frame: {x0, x1, y0, y1}, ends exclusive.
std::array<int, 4> PictureSpan(const RenderTexture& frame) {
  auto grey = [&frame](int x, int y) {
    const Color c = frame.GetPixel(x, y);
    // The tolerance takes in the rounding to 8 bits per channel, which is at most 1/255.
    return std::abs(c.r - VideoPlayer::kPictureGrey) < 0.01f && c.a == 1;
  };
  // Stays at -1 along an axis where no grey pixel was met, so a frame without a picture matches no
  // expected span.
  std::array<int, 4> span{-1, -1, -1, -1};
  for (int x = 0; x < frame.width(); ++x)
    if (grey(x, frame.height() / 2)) {
      if (span[0] < 0) span[0] = x;
      span[1] = x + 1;
    }
  for (int y = 0; y < frame.height(); ++y)
    if (grey(frame.width() / 2, y)) {
      if (span[2] < 0) span[2] = y;
      span[3] = y + 1;
    }
  return span;
}

TEST_F(VideoPlayerTest, FramesAreDrawnIntoTheTargetTextureByTheScalingMode) {
  struct Case {
    VideoAspectRatio mode;
    int width, height;
    std::array<int, 4> span;
  };
  using enum VideoAspectRatio;
  // A 640 x 360 picture.
  const Case cases[] = {
      {NoScaling, 300, 300, {0, 300, 0, 300}},      {FitHorizontally, 300, 300, {0, 300, 66, 234}},
      {FitInside, 300, 300, {0, 300, 66, 234}},     {FitOutside, 300, 300, {0, 300, 0, 300}},
      {FitVertically, 400, 100, {111, 289, 0, 100}}, {FitInside, 400, 100, {111, 289, 0, 100}},
      {FitHorizontally, 400, 100, {0, 400, 0, 100}}, {Stretch, 400, 100, {0, 400, 0, 100}},
  };
  // 5 s is 320 frames, far more than all the cases use, so the clip does not end on the way.
  player->clip = std::make_shared<const VideoClip>("ad", 5, 640, 360);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.mode) << " " << c.width << "x" << c.height);
    player->targetTexture = std::make_shared<RenderTexture>(c.width, c.height, 0, TextureFormat::RGBA32);
    player->aspectRatio = c.mode;
    player->Play();
    Frames(2);
    EXPECT_EQ(PictureSpan(*player->targetTexture), c.span);
    // Outside the picture the frame is opaque black.
    const float corner = c.span[0] == 0 && c.span[2] == 0 ? VideoPlayer::kPictureGrey : 0;
    // The corner is grey only if the span starts at 0 on both axes; with bars at the sides or
    // above it is black, still with alpha 1.
    EXPECT_EQ(player->targetTexture->GetPixel(0, 0), Color(corner, corner, corner, 1));
  }
  // A change of mode while playing is drawn at the next frame.
  player->aspectRatio = Stretch;
  Frames(1);
  EXPECT_EQ(PictureSpan(*player->targetTexture), (std::array<int, 4>{0, 400, 0, 100}));
}

TEST_F(VideoPlayerTest, APictureOfUnknownSizeFillsTheTargetAndNoTargetDrawsNothing) {
  player->clip = std::make_shared<const VideoClip>("ad", 5, 0, 0);
  player->Play();
  // Playback goes on without a target. One set in the middle of it is drawn into at the next
  // frame.
  Frames(2);
  EXPECT_TRUE(player->isPlaying());
  player->targetTexture = std::make_shared<RenderTexture>(64, 32, 0, TextureFormat::RGBA32);
  Frames(1);
  // A size of 0 x 0 gives no proportions to keep, so the picture covers all 64 x 32 pixels.
  EXPECT_EQ(PictureSpan(*player->targetTexture), (std::array<int, 4>{0, 64, 0, 32}));
}

}  // namespace
}  // namespace engine
