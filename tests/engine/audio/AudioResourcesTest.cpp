// Clips and video clips as resources, and the audio components as template
// data, over a temporary resources folder.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "engine/assets/Instantiate.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/VideoPlayer.h"
#include "engine/audio/WavWriter.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/FileStore.h"
#include "support/EngineTest.h"

namespace engine {
namespace {

class AudioResourcesTest : public testsupport::EngineTest {
 protected:
  // The base constructor has already run by now, but gtest calls SetUp only after this, so the
  // flag is in place by then.
  AudioResourcesTest() { useScratchResources_ = true; }
  std::filesystem::path resources() const { return dataDir_ / "resources"; }
  void Write(const std::string& relative, const std::string& bytes) const { WriteResource(relative, bytes); }
};

TEST_F(AudioResourcesTest, ClipsLoadFromWavFilesAndBrokenOnesGiveNone) {
  ASSERT_TRUE(WavWriter(22050).Tone(440, 0.5f).Save(FileStore(resources()), "Audio/Sfx/beep.wav"));
  const auto clip = Resources::Load<AudioClip>("Audio/Sfx/beep");
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->name(), "beep");
  EXPECT_FLOAT_EQ(clip->length(), 0.5f);
  EXPECT_EQ(clip->channels(), 1);
  EXPECT_EQ(clip->frequency(), 22050);
  // Compares pointers: a second load must hand back the same clip, not an equal copy.
  EXPECT_EQ(Resources::Load<AudioClip>("Audio/Sfx/beep"), clip);

  const std::string bytes = WavWriter(22050).Tone(440, 0.5f).Encode();
  // Half the file keeps the header whole, so its sizes now promise more bytes than there are,
  // which is where the "claims" message comes from.
  Write("Audio/cut.wav", bytes.substr(0, bytes.size() / 2));
  EXPECT_FALSE(Resources::Load<AudioClip>("Audio/cut"));
  // Loaded twice on purpose: the single error counted below shows that a repeated failure is not
  // logged again.
  EXPECT_FALSE(Resources::Load<AudioClip>("Audio/cut"));
  EXPECT_EQ(log_->Count(LogLevel::Error), 1);
  EXPECT_TRUE(log_->Contains(LogLevel::Error, "cannot decode clip 'Audio/cut'"));
  EXPECT_TRUE(log_->Contains(LogLevel::Error, "claims"));
}

TEST_F(AudioResourcesTest, AudioSourcesReadTheirFieldsAndPlayOnAwake) {
  ASSERT_TRUE(WavWriter(22050).Tone(440, 0.5f).Save(FileStore(resources()), "Audio/beep.wav"));
  Write("Speakers.json", R"({"children": [
    {"name": "loud", "components": [{"type": "AudioSource", "fields": {
      "clip": "Audio/beep", "loop": true, "volume": 0.5, "mute": true, "pitch": 2, "spatialBlend": 1}}]},
    {"name": "quiet", "components": [{"type": "AudioSource", "fields": {"clip": "Audio/beep", "playOnAwake": false}}]}
  ]})");
  GameObject* root = Instantiate("Speakers");
  ASSERT_TRUE(root);
  // Only "quiet" sets playOnAwake, so "loud" shows that playing is the default. Both are checked
  // before any frame has run.
  auto* loud = root->transform()->Find("loud")->GetComponent<AudioSource>();
  auto* quiet = root->transform()->Find("quiet")->GetComponent<AudioSource>();
  ASSERT_TRUE(loud && quiet);
  EXPECT_EQ(loud->clip, Resources::Load<AudioClip>("Audio/beep"));
  EXPECT_TRUE(loud->loop);
  EXPECT_EQ(loud->volume, 0.5f);
  EXPECT_TRUE(loud->mute);
  EXPECT_EQ(loud->spatialBlend, 1);
  EXPECT_TRUE(loud->isPlaying());
  EXPECT_FALSE(quiet->isPlaying());
  Frames(8);
  // At pitch 2, 0.25 s of the clip passes in 0.125 s of game time, so these 8 frames last 1/64 s
  // each.
  EXPECT_FLOAT_EQ(loud->time(), 0.25f);  // twice as fast
  Frames(8);
  // After 16 frames at double speed the 0.5 s clip has been played through once, so it can still
  // be playing only because it loops.
  EXPECT_TRUE(loud->isPlaying());  // muted sounds run as usual, and loop
  EXPECT_EQ(log_->Count(LogLevel::Error), 0);
}

TEST_F(AudioResourcesTest, VideoClipsAreMetadataAndPlayersReadTheirFields) {
  Write("Video/intro.video", R"({"length": 0.25, "width": 640, "height": 360})");
  Write("Video/broken.video", R"({"width": 640})");
  Write("Video/clip.json", "{}");  // a template of the same stem is another resource
  const auto intro = Resources::Load<VideoClip>("Video/intro");
  ASSERT_TRUE(intro);
  EXPECT_EQ(intro->name(), "intro");
  EXPECT_FLOAT_EQ(intro->length(), 0.25f);
  EXPECT_EQ(intro->height(), 360);
  EXPECT_FALSE(Resources::Load<VideoClip>("Video/broken"));
  EXPECT_TRUE(log_->Contains(LogLevel::Error, "needs a \"length\""));
  EXPECT_FALSE(Resources::Load<VideoClip>("Video/clip"));

  // Sits beside the resources folder rather than in it, so the player has to reach it by the path
  // in its url field.
  const std::filesystem::path cached = dataDir_ / "cached.video";
  // The unnamed stream closes at the end of this statement, which flushes the file before the
  // player reads it.
  std::ofstream(cached) << R"({"length": 1})";
  Write("Screens.json", R"({"children": [
    {"name": "intro", "components": [{"type": "VideoPlayer", "fields": {"clip": "Video/intro", "isLooping": true}}]},
    {"name": "ad", "components": [{"type": "VideoPlayer", "fields": {
      "source": "Url", "url": ")" +
                            cached.string() + R"(", "playbackSpeed": 4, "playOnAwake": true}}]}
  ]})");
  // The broken clip above logged an error on purpose; without this the final count of zero would
  // fail.
  log_->Clear();
  GameObject* root = Instantiate("Screens");
  ASSERT_TRUE(root);
  auto* player = root->transform()->Find("intro")->GetComponent<VideoPlayer>();
  auto* ad = root->transform()->Find("ad")->GetComponent<VideoPlayer>();
  int loops = 0, adEnds = 0;
  // Added after Instantiate but before the first frame, so no end of a clip is missed. The lambdas
  // hold references to the local counters, which must outlive the frames run below.
  player->loopPointReached.Add(this, [&](VideoPlayer*) { ++loops; });
  ad->loopPointReached.Add(this, [&](VideoPlayer*) { ++adEnds; });
  EXPECT_TRUE(player->isLooping);
  EXPECT_EQ(ad->source, VideoSource::Url);
  Frames(32);
  // 32 frames of 1/64 s make 0.5 s, so the looping 0.25 s clip reaches its end twice. The other
  // clip is 1 s long at speed 4, so it ends once after 0.25 s and stays stopped.
  EXPECT_EQ(loops, 2);
  EXPECT_EQ(adEnds, 1);
  EXPECT_TRUE(player->isPlaying());
  EXPECT_FALSE(ad->isPlaying());
  EXPECT_EQ(log_->Count(LogLevel::Error), 0);
}

}  // namespace
}  // namespace engine
