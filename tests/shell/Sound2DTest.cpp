// The 2D sound player driven by sound keys through the real sound table and
// clips, as the game's screens and level code play them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/platform/Prefs.h"
#include "shell/SampleSound2D.h"
#include "shell/Sound2D.h"
#include "data/Sound2DKey2AudioProxy.h"
#include "support/EngineTest.h"

namespace {

using engine::AudioSource;
using engine::LogLevel;
using engine::Ref;

// Each test starts with a player object that has no audio sources; the player adds them to that
// object as sounds need them. Calls go in at two levels: SampleSound2D turns a key into clip and
// settings through the resolvers and remembers the id of the key's latest effect, while Sound2D
// takes clip paths and hands out the ids. Tests check the result on the sources themselves and let
// time pass in frames.
class Sound2DTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    MakePlayer();
  }

  // What start-up does: the player on the application object, the resolvers
  // installed.
  void MakePlayer() {
    player_ = engine::GameObject::Create("GameApplication");
    player_->AddComponent<Sound2D>();
    SampleSound2D::OnKey2Audio = &Sound2DKey2AudioProxy::OnKey2Audio;
    SampleSound2D::OnKey2AudioNoParam = &Sound2DKey2AudioProxy::OnKey2AudioNoParam;
  }

  // Tests rely on the sources coming in the order they were added: a new one is last, and index 0
  // is the oldest still there.
  std::vector<AudioSource*> Sources() const { return player_->GetComponents<AudioSource>(); }

  // Comparing shared pointers compares identity, so the checks need the same path to give the same
  // loaded clip each time.
  static std::shared_ptr<const engine::AudioClip> Clip(const std::string& path) {
    return engine::Resources::Load<engine::AudioClip>(path);
  }

  Ref<engine::GameObject> player_;
};

// Music fades keep unscaled time, so they also run with the game paused.
class MusicCrossFade : public Sound2DTest, public ::testing::WithParamInterface<float> {};

// Both fades last one second, so the check at half a second must find a volume strictly between
// silence and the row's own level.
TEST_P(MusicCrossFade, ChangingMusicFadesTheOldOutAndTheNewIn) {
  engine::Time::SetTimeScale(GetParam());
  SampleSound2D::PlayBackground("2001", 1, 1);
  ASSERT_EQ(Sources().size(), 1u);
  const Ref<AudioSource> home = Sources()[0];
  EXPECT_EQ(home->clip, Clip("Audio/music_home"));
  EXPECT_TRUE(home->loop);  // the table row says so, but music always loops
  EXPECT_EQ(home->volume, 0);
  Seconds(0.5f);
  EXPECT_GT(home->volume, 0);
  EXPECT_LT(home->volume, 0.6f);
  Seconds(0.5f);
  EXPECT_FLOAT_EQ(home->volume, 0.6f);
  EXPECT_TRUE(home->isPlaying());

  SampleSound2D::PlayBackground("2002", 1, 1);
  // The new music gets its own source at once, because both have to sound during the fade.
  ASSERT_EQ(Sources().size(), 2u);
  const Ref<AudioSource> level = Sources()[1];
  EXPECT_EQ(level->clip, Clip("Audio/music_level"));
  Seconds(0.5f);
  EXPECT_GT(home->volume, 0);
  EXPECT_LT(home->volume, 0.6f);
  EXPECT_GT(level->volume, 0);
  EXPECT_LT(level->volume, 0.5f);
  Seconds(0.5f);
  EXPECT_FALSE(home) << "the faded-out music is removed when its fade ends";
  EXPECT_FLOAT_EQ(level->volume, 0.5f);
  EXPECT_TRUE(level->isPlaying());
}

// Runs the same fade at normal speed and at scale 0, where a fade counted in game time would never
// move.
INSTANTIATE_TEST_SUITE_P(TimeScale, MusicCrossFade, ::testing::Values(1.0f, 0.0f), [](const auto& info) -> std::string {
  return info.param == 0 ? "Paused" : info.param < 1 ? "Slow" : info.param > 1 ? "Fast" : "Normal";
});

TEST_F(Sound2DTest, TheSameMusicAgainGoesOnAndAfterAStopStartsAfresh) {
  SampleSound2D::PlayBackground("2001", 1, 1);
  // Longer than the one-second fade, so the music is at its full 0.6 and a restarted fade would
  // show as a lower volume.
  Seconds(1.5f);
  const Ref<AudioSource> music = Sources()[0];
  const float position = music->time();
  EXPECT_GT(position, 0);
  SampleSound2D::PlayBackground("2001", 1, 1);
  Frames(1);
  ASSERT_EQ(Sources().size(), 1u);
  EXPECT_FLOAT_EQ(music->volume, 0.6f);
  EXPECT_GT(music->time(), position);

  SampleSound2D::StopBackground();
  // Stopping takes effect immediately and without a fade; the source itself is gone a frame later.
  EXPECT_FALSE(music->isPlaying());
  Frames(1);
  EXPECT_FALSE(music);
  EXPECT_TRUE(Sources().empty());

  SampleSound2D::PlayBackground("2001", 1, 1);
  ASSERT_EQ(Sources().size(), 1u);
  const Ref<AudioSource> again = Sources()[0];
  // The same key fades in from silence again, so a stop must also forget which music was current.
  EXPECT_EQ(again->volume, 0);
  Seconds(1);
  EXPECT_FLOAT_EQ(again->volume, 0.6f);
}

TEST_F(Sound2DTest, EffectsTakeTheirTableRowOrTheGivenSettings) {
  // With the key alone, loop flag and volume come from the table row.
  SampleSound2D::PlayEffect("1066");
  const AudioSource* row = SampleSound2D::QueryEffect("1066");
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->clip, Clip("Audio/fire_water"));
  EXPECT_TRUE(row->loop);
  EXPECT_FLOAT_EQ(row->volume, 0.6f);

  // The arguments after the key are loop, delay in seconds and volume, and they take the place of
  // the row's values.
  SampleSound2D::PlayEffect("1016", true, 0.5f, 0.2f);
  const AudioSource* given = SampleSound2D::QueryEffect("1016");
  ASSERT_NE(given, nullptr);
  EXPECT_EQ(given->clip, Clip("Audio/sniper_shot"));
  EXPECT_TRUE(given->loop);
  EXPECT_FLOAT_EQ(given->volume, 0.2f);
  Seconds(0.25f);
  // A delayed effect counts as playing from the moment of the call, though its clip position stays
  // at 0.
  EXPECT_TRUE(SampleSound2D::IsEffectPlaying("1016"));
  EXPECT_EQ(SampleSound2D::GetEffectTime("1016"), 0) << "still waiting out its delay";
  // 0.75 seconds have passed in all, a quarter of a second beyond the delay.
  Seconds(0.5f);
  EXPECT_GT(SampleSound2D::GetEffectTime("1016"), 0);
}

TEST_F(Sound2DTest, ThePoolGrowsToTheMostPlayingAtOnceAndIsReused) {
  std::vector<int> ids;
  for (int i = 0; i < 3; ++i) ids.push_back(Sound2D::PlayEffect("Audio/click"));  // 0.45 s
  Frames(1);
  ASSERT_EQ(Sources().size(), 3u);
  AudioSource* first = Sound2D::QueryEffect(ids[0]);
  // The first three clips have played for only one frame, so no source is free and a fourth is
  // added.
  ids.push_back(Sound2D::PlayEffect("Audio/click"));
  EXPECT_EQ(Sources().size(), 4u);
  EXPECT_EQ(ids, (std::vector<int>{1, 2, 3, 4}));

  // Past the clip's 0.45 seconds for all four, so every source is idle again.
  Seconds(0.5f);
  for (int id : ids) {
    EXPECT_FALSE(Sound2D::IsEffectPlaying(id));
    EXPECT_EQ(Sound2D::QueryEffect(id), nullptr) << "ended ids are forgotten";
  }
  const int fifth = Sound2D::PlayEffect("Audio/click");
  // Sources are reused but ids keep counting up, so an old id cannot come to mean a newer sound.
  EXPECT_EQ(fifth, 5);
  EXPECT_EQ(Sound2D::QueryEffect(fifth), first);
  EXPECT_EQ(Sources().size(), 4u);
}

TEST_F(Sound2DTest, AnEffectWaitingOutItsDelayKeepsItsSourceAndId) {
  const int waiting = Sound2D::PlayEffect("Audio/coin", 1.0f);
  Seconds(0.5f);
  EXPECT_TRUE(Sound2D::IsEffectPlaying(waiting));
  // The waiting source is silent at this point. If the pool took it for idle, this call would
  // replace the pending sound.
  const int other = Sound2D::PlayEffect("Audio/coin");
  EXPECT_NE(Sound2D::QueryEffect(other), Sound2D::QueryEffect(waiting));
  EXPECT_EQ(Sources().size(), 2u);
  // 1.1 seconds after the first call, so the one-second delay is over.
  Seconds(0.6f);
  EXPECT_GT(Sound2D::GetEffectTime(waiting), 0);
}

TEST_F(Sound2DTest, LoopingEffectsStayUntilStopped) {
  const int id = Sound2D::PlayEffect("Audio/coin", true, 0, 1);
  Seconds(1);
  EXPECT_TRUE(Sound2D::IsEffectPlaying(id));
  Sound2D::StopAllEffect();
  EXPECT_EQ(Sound2D::QueryEffect(id), nullptr);
  // The stopped source stays on the player, ready for the next effect.
  EXPECT_FALSE(Sources()[0]->isPlaying());
}

TEST_F(Sound2DTest, AKeyAddressesOnlyItsLatestEffect) {
  SampleSound2D::PlayEffect("1003");
  AudioSource* first = SampleSound2D::QueryEffect("1003");
  Seconds(0.1f);
  // The key now maps to the second effect's id; the first plays on, but the key no longer leads to
  // it.
  SampleSound2D::PlayEffect("1003");
  AudioSource* second = SampleSound2D::QueryEffect("1003");
  ASSERT_NE(first, second);

  SampleSound2D::StopEffect("1003");
  EXPECT_FALSE(second->isPlaying());
  EXPECT_TRUE(first->isPlaying());
  EXPECT_FALSE(SampleSound2D::IsEffectPlaying("1003"));
  EXPECT_EQ(SampleSound2D::QueryEffect("1003"), nullptr);
  // Stopping removes the entry as well, so later queries do not fall back to the first effect.
  EXPECT_FALSE(SampleSound2D::sSoundKeys.contains("1003"));
  // With the earlier 0.1 this makes half a second, more than the clip's 0.45.
  Seconds(0.4f);
  EXPECT_FALSE(first->isPlaying()) << "the first one played to its end";
}

TEST_F(Sound2DTest, AnEndedKeyNeverReachesTheSoundThatReusedItsSource) {
  SampleSound2D::PlayEffect("1001");  // 0.15 s
  AudioSource* coin = SampleSound2D::QueryEffect("1001");
  Seconds(0.15f);
  ASSERT_FALSE(coin->isPlaying());
  SampleSound2D::PlayEffect("1002");
  // Confirms that the source really was reused; without that the checks below would prove nothing.
  ASSERT_EQ(SampleSound2D::QueryEffect("1002"), coin);

  EXPECT_FALSE(SampleSound2D::IsEffectPlaying("1001"));
  // The key still stands for the ended effect's id and not for a source, so this stop must leave
  // the newer sound alone.
  SampleSound2D::StopEffect("1001");
  EXPECT_TRUE(SampleSound2D::IsEffectPlaying("1002"));
}

TEST_F(Sound2DTest, TheIntervalGateCountsGameTime) {
  EXPECT_TRUE(SampleSound2D::PlayEffectByInterval("1001", 0.5f));
  EXPECT_EQ(SampleSound2D::sSoundKeys["1001"], 1);
  Seconds(0.3f);
  // Only 0.3 of the 0.5 seconds have passed. The id stays 1, which shows that nothing was started.
  EXPECT_FALSE(SampleSound2D::PlayEffectByInterval("1001", 0.5f));
  EXPECT_EQ(SampleSound2D::sSoundKeys["1001"], 1);
  Seconds(0.3f);
  // 0.6 seconds after the first sound but only 0.3 after the refusal, so a refused call must not
  // restart the interval.
  EXPECT_TRUE(SampleSound2D::PlayEffectByInterval("1001", 0.5f));
  EXPECT_EQ(SampleSound2D::sSoundKeys["1001"], 2);

  engine::Time::SetTimeScale(0);
  // At scale 0 this second adds no game time, so the gate stays closed.
  Seconds(1);
  EXPECT_FALSE(SampleSound2D::PlayEffectByInterval("1001", 0.5f));
  EXPECT_FALSE(SampleSound2D::PlayEffectByInterval("", 0.5f));
}

TEST_F(Sound2DTest, MuteSwitchesApplyAtOnceAndPersistAcrossRestarts) {
  EXPECT_FALSE(SampleSound2D::IsSoundEffectMute());
  EXPECT_FALSE(SampleSound2D::IsBackgroundMute());
  Sound2D::PlayEffect("Audio/coin");
  Sound2D::PlayEffect("Audio/coin");
  // Both effects end here and leave two idle sources. The looping effect takes one of them and the
  // music adds a third.
  Seconds(0.5f);
  SampleSound2D::PlayEffect("1066");  // loops, beside an idle pooled source
  SampleSound2D::PlayBackground("2001", 1, 1);
  AudioSource* loop = SampleSound2D::QueryEffect("1066");
  AudioSource* music = Sources().back();
  ASSERT_EQ(Sources().size(), 3u);
  ASSERT_FALSE(Sources()[1]->isPlaying());

  SampleSound2D::SetIsSoundEffectMute(true);
  // The switch must reach the idle source too, and must leave the music alone.
  for (AudioSource* source : Sources()) EXPECT_EQ(source->mute, source != music);
  EXPECT_TRUE(loop->isPlaying()) << "muted sounds still play";
  // An effect started while the switch is on is muted from the start.
  EXPECT_TRUE(Sound2D::QueryEffect(Sound2D::PlayEffect("Audio/coin"))->mute);
  SampleSound2D::SetIsBackgroundMute(true);
  EXPECT_TRUE(music->mute);
  SampleSound2D::SetIsSoundEffectMute(false);
  EXPECT_FALSE(loop->mute);
  EXPECT_EQ(engine::Prefs::store()->GetInt("IsBackgroundMute"), 1);
  EXPECT_EQ(engine::Prefs::store()->GetInt("IsSoundEffectMute"), 0);

  RestartEngine();
  // Player and resolvers are set up again as at start-up, so the mute seen below comes from the
  // stored value of 1.
  MakePlayer();
  EXPECT_TRUE(SampleSound2D::IsBackgroundMute());
  EXPECT_FALSE(SampleSound2D::IsSoundEffectMute());
  SampleSound2D::PlayBackground("2001", 1, 1);
  EXPECT_TRUE(Sources()[0]->mute);
  // Written past the player, after it has already read the setting, so the value it holds does not
  // change.
  engine::Prefs::SetInt("IsBackgroundMute", 0);
  EXPECT_TRUE(SampleSound2D::IsBackgroundMute()) << "read from storage once";
}

TEST_F(Sound2DTest, EmptyAndUnknownKeysPlayNothing) {
  SampleSound2D::PlayEffect("");
  SampleSound2D::PlayEffect("", false, 0, 1);
  SampleSound2D::PlayBackground("", 1, 1);
  EXPECT_TRUE(log_->lines().empty());
  // An empty key is ignored before anything is logged or recorded, unlike the unknown key below.
  EXPECT_TRUE(SampleSound2D::sSoundKeys.empty());

  SampleSound2D::PlayEffect("9999");
  SampleSound2D::PlayEffect("9999", false, 0, 1);
  SampleSound2D::PlayBackground("9999", 1, 1);
  Frames(1);
  EXPECT_TRUE(Sources().empty());
  // 0 stands for no sound, as real ids start at 1. Reading a missing key this way also gives 0 and
  // adds the entry.
  EXPECT_EQ(SampleSound2D::sSoundKeys["9999"], 0);
  EXPECT_FALSE(SampleSound2D::IsEffectPlaying("9999"));
  EXPECT_EQ(SampleSound2D::GetEffectTime("9999"), 0);
  EXPECT_EQ(SampleSound2D::QueryEffect("9999"), nullptr);
  EXPECT_EQ(log_->Count(LogLevel::Warning), 1) << "an unknown key is logged once";
  EXPECT_TRUE(log_->Contains("9999"));
}

TEST_F(Sound2DTest, WithoutResolversNothingPlaysAndTheErrorIsLogged) {
  SampleSound2D::OnKey2Audio = nullptr;
  SampleSound2D::OnKey2AudioNoParam = nullptr;
  SampleSound2D::PlayEffect("1003");
  SampleSound2D::PlayEffect("1003", false, 0, 1);
  SampleSound2D::PlayBackground("2001", 1, 1);
  EXPECT_TRUE(Sources().empty());
  EXPECT_EQ(SampleSound2D::sSoundKeys["1003"], 0);
  // One error for each of the three calls, whereas an unknown key is reported a single time.
  EXPECT_EQ(log_->Count(LogLevel::Error), 3);
  EXPECT_TRUE(log_->Contains(LogLevel::Error, "必须做一个Key转audio信息的代理！"));
}

TEST_F(Sound2DTest, TheClipLoaderHookReplacesTheResources) {
  const auto made = std::make_shared<const engine::AudioClip>("made", 1, 1000, 100);
  std::vector<std::string> asked;
  // The lambda refers to locals of this test, so it has to be taken out again before they go out
  // of scope.
  Sound2D::OverrideLoadAudioClip([&](const std::string& path) {
    asked.push_back(path);
    return path == "Audio/click" ? made : nullptr;
  });
  SampleSound2D::PlayEffect("1003");
  EXPECT_EQ(SampleSound2D::QueryEffect("1003")->clip, made);
  const int silent = Sound2D::PlayEffect("Audio/none");
  // Even when the loader finds nothing, the effect gets an id and a source for the current frame.
  EXPECT_EQ(Sound2D::QueryEffect(silent)->clip, nullptr);
  EXPECT_EQ(asked, (std::vector<std::string>{"Audio/click", "Audio/none"}));
  Frames(1);
  EXPECT_EQ(Sound2D::QueryEffect(silent), nullptr) << "a source without a clip counts as finished";

  Sound2D::OverrideLoadAudioClip(nullptr);
  SampleSound2D::PlayEffect("1003");
  EXPECT_EQ(SampleSound2D::QueryEffect("1003")->clip, Clip("Audio/click"));

  // Handlers added to the hook all run; the last one's clip counts, until it is removed.
  const auto other = std::make_shared<const engine::AudioClip>("other", 1, 1000, 100);
  int first = 0;
  // The first argument identifies the handler for Remove, so any distinct address will do; here
  // the counter's own address serves.
  Sound2D::loadAudioClip.Add(&first, [&](const std::string&) {
    ++first;
    return made;
  });
  Sound2D::loadAudioClip.Add(this, [&](const std::string&) { return other; });
  EXPECT_EQ(Sound2D::LoadAudioClip("Audio/click"), other);
  EXPECT_EQ(first, 1);
  Sound2D::loadAudioClip.Remove(this);
  EXPECT_EQ(Sound2D::LoadAudioClip("Audio/click"), made);
  Sound2D::loadAudioClip.Remove(&first);
  EXPECT_EQ(Sound2D::LoadAudioClip("Audio/click"), Clip("Audio/click"));
}

TEST_F(Sound2DTest, WithoutAPlayerNothingPlays) {
  engine::DestroyImmediate(player_.Get());
  // Ids start at 1, so 0 tells the caller that nothing was started.
  EXPECT_EQ(Sound2D::PlayEffect("Audio/click"), 0);
  SampleSound2D::PlayEffect("1003");
  SampleSound2D::PlayBackground("2001", 1, 1);
  EXPECT_EQ(SampleSound2D::QueryEffect("1003"), nullptr);
  // Three calls were made without a player, but the warning appears once.
  EXPECT_EQ(log_->Count(LogLevel::Warning), 1);
  Frames(1);
}

}  // namespace
