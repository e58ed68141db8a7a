/*
 * Drives a source frame by frame and checks isPlaying() and time() at exact frame counts. Clips
 * last a power-of-two fraction of a second, so their ends fall on whole frames and the last
 * playing frame can be told from the first silent one. Playback moves only as Frames() runs, while
 * Play, Pause and Stop show in isPlaying() at once. The listener's volume and pause are static and
 * shared by the sources, and the last test checks that resetting the process state restores them.
 */
#include <limits>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "support/EngineTest.h"

namespace engine {
namespace {

// Frames are 1/64 s, so a quarter-second clip lasts exactly 16 of them.
std::shared_ptr<const AudioClip> Clip(float seconds) {
  // The sample count is the length times the rate: 0.25 s gives 16000 samples. The lengths used
  // here are exact in a float, so the cast drops nothing.
  return std::make_shared<const AudioClip>("beep", 1, 64000, static_cast<int64_t>(seconds * 64000));
}

class AudioSourceTest : public testsupport::EngineTest {
 protected:
  AudioSource* Source(float clipSeconds) {
    auto* source = GameObject::Create("speaker")->AddComponent<AudioSource>();
    // Set after the component is added, so playOnAwake finds no clip and the test picks the frame
    // in which playback starts.
    source->clip = Clip(clipSeconds);
    return source;
  }
};

// Starts its source from inside an Update, in the middle of a frame.
class PlayInUpdate final : public Behaviour {
 public:
  AudioSource* source = nullptr;
  void Update() override {
    if (source) source->Play();
    // Cleared after the first call, since a Play in every Update would keep restarting the source.
    source = nullptr;
  }
};
ENGINE_REGISTER_CLASS(PlayInUpdate, Behaviour) {}

TEST_F(AudioSourceTest, PlaysOnUnscaledTimeUntilTheClipEnds) {
  AudioSource* source = Source(0.25f);
  Time::SetTimeScale(0);  // the game is paused; audio is not
  source->Play();
  EXPECT_TRUE(source->isPlaying());
  Frames(8);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_FLOAT_EQ(source->time(), 0.125f);
  // 15 of the 16 frames have now run; the next one ends the clip and takes time() back to 0 rather
  // than leaving it at 0.25.
  Frames(7);
  EXPECT_TRUE(source->isPlaying());
  Frames(1);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(source->time(), 0);
}

TEST_F(AudioSourceTest, AStartCountsFromTheFrameThatAskedForIt) {
  AudioSource* source = Source(0.25f);
  auto* starter = GameObject::Create("starter")->AddComponent<PlayInUpdate>();
  Frames(1);  // the starter starts
  starter->source = source;
  // Play runs inside this frame, yet time() is still 0 after it: the frame that asks is not
  // counted. The clip then needs 16 further frames, so it still plays after 15.
  Frames(1);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(source->time(), 0);
  Frames(15);
  EXPECT_TRUE(source->isPlaying());
  Frames(1);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, LoopingWrapsTheTimeAndNeverEnds) {
  AudioSource* source = Source(0.25f);
  source->loop = true;
  source->Play();
  // 52 frames are three whole passes of 16 and 4 frames of a fourth, hence 4/64.
  Frames(16 * 3 + 4);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_FLOAT_EQ(source->time(), 4.0f / 64);
  source->loop = false;  // read every frame: this pass is the last
  // The fourth pass had 4 frames behind it, so 12 more bring it to its end.
  Frames(12);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, ADelayedStartCountsAsPlayingWhileItWaits) {
  AudioSource* source = Source(0.25f);
  source->PlayDelayed(0.5f);
  // A delay of 0.5 s is 32 frames. After the 32nd the wait is over but nothing has been heard yet,
  // so time() is still 0 there; the clip's own 16 frames follow.
  for (int frame = 1; frame <= 32; ++frame) {
    Frames(1);
    ASSERT_TRUE(source->isPlaying()) << frame;
    ASSERT_EQ(source->time(), 0) << frame;
  }
  Frames(8);
  EXPECT_FLOAT_EQ(source->time(), 0.125f);
  Frames(8);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, PauseHoldsAndStopRewinds) {
  AudioSource* source = Source(0.25f);
  source->Play();
  Frames(4);
  source->Pause();
  EXPECT_FALSE(source->isPlaying());
  // Far longer than the clip, so a pause that let time run on would show here. The 4 frames before
  // it and the 12 after UnPause make up the 16.
  Frames(40);
  EXPECT_FLOAT_EQ(source->time(), 4.0f / 64);
  source->UnPause();
  EXPECT_TRUE(source->isPlaying());
  Frames(4);
  EXPECT_FLOAT_EQ(source->time(), 8.0f / 64);
  Frames(8);
  EXPECT_FALSE(source->isPlaying());

  source->Play();
  Frames(4);
  source->Stop();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(source->time(), 0);
  // A further frame shows that the stopped source is not picked up again by the update.
  Frames(1);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, OneShotsKeepTheSourcePlayingWithoutMovingItsTime) {
  AudioSource* source = Source(0.25f);
  // One-shots bring their own clips, so the source needs none.
  source->clip = nullptr;
  source->PlayOneShot(Clip(0.125f), 0.5f);
  source->PlayOneShot(Clip(0.25f));
  EXPECT_TRUE(source->isPlaying());
  // The 0.125 s one-shot ends here after 8 frames; the 0.25 s one alone keeps isPlaying() true
  // until frame 16.
  Frames(8);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(source->time(), 0);
  Frames(8);
  EXPECT_FALSE(source->isPlaying());

  source->PlayOneShot(nullptr);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_TRUE(log_->Contains(LogLevel::Warning, "no clip"));

  source->PlayOneShot(Clip(0.25f));
  source->Stop();  // stops one-shots too
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, TheListenerPauseHoldsEverySource) {
  AudioSource* source = Source(0.25f);
  source->Play();
  source->PlayOneShot(Clip(0.125f));
  Frames(4);
  AudioListener::SetPause(true);
  Frames(64);
  // Unlike the source's own Pause(), a listener pause leaves isPlaying() true and only holds the
  // time.
  EXPECT_TRUE(source->isPlaying());
  EXPECT_FLOAT_EQ(source->time(), 4.0f / 64);
  AudioListener::SetPause(false);
  Frames(12);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, PlaysOnlyWhileEnabledAndPlayOnAwakeRestartsIt) {
  AudioSource* source = Source(0.25f);  // added before its clip was set: not playing yet
  EXPECT_FALSE(source->isPlaying());
  source->Play();
  Frames(4);
  source->gameObject()->SetActive(false);
  EXPECT_FALSE(source->isPlaying());
  source->Play();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_TRUE(log_->Contains(LogLevel::Warning, "disabled"));

  source->gameObject()->SetActive(true);  // playOnAwake
  EXPECT_TRUE(source->isPlaying());
  // 4 frames after reactivation the time is 4/64, not 8/64: the source began again from 0 instead
  // of going on from where it was cut off.
  Frames(4);
  EXPECT_FLOAT_EQ(source->time(), 4.0f / 64);

  source->playOnAwake = false;
  // With playOnAwake off, enabling the source starts nothing, and the earlier playback does not
  // come back either.
  source->SetEnabled(false);
  source->SetEnabled(true);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, WithoutAClipNothingPlays) {
  auto* source = GameObject::Create("speaker")->AddComponent<AudioSource>();
  source->Play();
  EXPECT_FALSE(source->isPlaying());
  source->PlayDelayed(1);
  EXPECT_FALSE(source->isPlaying());

  // A clip taken away mid-play ends it.
  source->clip = Clip(1);
  source->Play();
  Frames(2);
  source->clip = nullptr;
  Frames(1);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, ASourceDestroyedWhilePlayingLeavesPlayback) {
  AudioSource* source = Source(0.25f);
  // A looping source never ends by itself, so only the destruction can take it out of playback.
  // The frame after the one that destroys it would log an error if the source were still being
  // updated.
  source->loop = true;
  source->Play();
  Ref<AudioSource> ref = source;
  Frames(2);
  Destroy(source->gameObject());
  Frames(2);
  EXPECT_FALSE(ref);
  EXPECT_EQ(log_->Count(LogLevel::Error), 0);
}

TEST_F(AudioSourceTest, TheListenerVolumeIsClampedAndResetWithTheProcess) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Values outside 0 to 1 go to the nearer bound. NaN compares false with everything, so a plain
  // clamp would let it through; it must read as 0.
  const std::pair<float, float> cases[] = {{0.5f, 0.5f}, {-1, 0}, {2, 1}, {nan, 0}, {1, 1}, {0, 0}};
  for (const auto& [set, read] : cases) {
    AudioListener::SetVolume(set);
    EXPECT_EQ(AudioListener::volume(), read) << set;
  }
  // Both values are moved off their defaults first, or the reset would have nothing to show.
  AudioListener::SetVolume(0.25f);
  AudioListener::SetPause(true);
  Engine::ResetProcessState();
  EXPECT_EQ(AudioListener::volume(), 1);
  EXPECT_FALSE(AudioListener::pause());
}

}  // namespace
}  // namespace engine
