/*
 * Checks the sound manager's two channels, effects and music: their stored mute flags, the fades
 * when a track stops or changes, and what happens when the sound table is missing or partly wrong.
 * Start installs an output that keeps a map of the voices now sounding and then asks for the
 * manager, which begins the background track. Tests step the engine to let time pass and compare
 * the sources' state with that map. Restart gives a new engine on the same store, to see what was
 * saved.
 */
#include <gmock/gmock.h>

#include <map>

#include "common/SoundManager.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/content/Resources.hpp"
#include "platform/log/Log.hpp"
#include "platform/store/Prefs.hpp"
#include "tests/common/KitFixture.hpp"

using Zevra::Common::SoundEx;
using Zevra::Common::SoundManager;

namespace {

// The voices the mixer would be playing now, by clip name.
class VoiceOutput final : public AudioOutput {
 public:
  explicit VoiceOutput(std::map<VoiceId, std::string>& voices) : voices_(voices) {}
  void Start(VoiceId v, const std::shared_ptr<const AudioClip>& clip, bool, float) override {
    voices_[v] = clip->name();
  }
  void SetGain(VoiceId, float) override {}
  void SetPaused(VoiceId, bool) override {}
  void Stop(VoiceId v) override { voices_.erase(v); }

 private:
  std::map<VoiceId, std::string>& voices_;
};

class SoundManagerTest : public KitTest {
 protected:
  ~SoundManagerTest() override { engine.reset(); }  // its sources still talk to the output

  SoundManager* Start() {
    // Must come before Instance(), whose set-up already starts the music; that voice has to reach
    // the map too.
    engine->services().Get<AudioSystem>().UseOutput(std::make_unique<VoiceOutput>(voices));
    return SoundManager::Instance();
  }
  int Sounding(const std::string& clip) const {
    int n = 0;
    for (const auto& [id, name] : voices) n += name == clip;
    return n;
  }
  // An empty name stands for a source without a clip, so a failed comparison prints instead of
  // crashing.
  std::string MusicClip(SoundManager* m) const {
    return m->music->clip ? m->music->clip->name() : "";
  }

  std::map<VoiceId, std::string> voices;
};

TEST_F(SoundManagerTest, AFreshInstallPlaysTheBackgroundTrackLoopingAtHalfVolume) {
  SoundManager* sound = Start();
  EXPECT_FALSE(sound->IsMuteSound());
  EXPECT_FALSE(sound->IsMuteMusic());
  ASSERT_TRUE(sound->speaker && sound->music);
  EXPECT_NE(sound->speaker.get(), sound->music.get());
  EXPECT_TRUE(sound->music->isPlaying());
  EXPECT_EQ(MusicClip(sound), "bg");
  EXPECT_FLOAT_EQ(sound->music->volume, 0.5f);
  EXPECT_TRUE(sound->music->loop);
  EXPECT_FALSE(sound->speaker->mute);
  EXPECT_FALSE(sound->music->mute);
  // The track lasts 3 s, so after 4 s it can only be playing because it loops.
  engine->StepSeconds(4);  // past the clip's length
  EXPECT_TRUE(sound->music->isPlaying());
}

// Describes one channel through pointers to members, so that a single test body serves both. The
// other source is included to show that muting one channel leaves its neighbour alone.
struct MuteSwitch {
  const char* key;
  void (SoundManager::*set)(bool);
  bool (SoundManager::*get)() const;
  Ref<AudioSource> SoundManager::*source;
  Ref<AudioSource> SoundManager::*other;
};

class SoundMuteTest : public SoundManagerTest, public ::testing::WithParamInterface<MuteSwitch> {};

TEST_P(SoundMuteTest, MutesAtOnceAndTheNextRunStartsMuted) {
  const MuteSwitch& s = GetParam();
  SoundManager* sound = Start();
  (sound->*s.set)(true);
  EXPECT_TRUE((sound->*(s.source))->mute);
  EXPECT_FALSE((sound->*(s.other))->mute);
  EXPECT_EQ(Prefs::GetInt(s.key, -1), 1);

  Restart();
  // Restart destroyed the old manager with its engine, so the earlier pointer must not be used
  // again.
  sound = Start();
  EXPECT_TRUE((sound->*s.get)());
  EXPECT_TRUE((sound->*(s.source))->mute);
  EXPECT_FALSE((sound->*(s.other))->mute);
  EXPECT_TRUE(sound->music->isPlaying()) << "muted music plays on, silent";

  (sound->*s.set)(false);
  EXPECT_FALSE((sound->*(s.source))->mute);
  EXPECT_EQ(Prefs::GetInt(s.key, -1), 0);
}

// The preference key becomes the end of the test's name, so it must be unique and hold only
// characters that GoogleTest accepts there.
INSTANTIATE_TEST_SUITE_P(
    Switches, SoundMuteTest,
    ::testing::Values(MuteSwitch{"sound", &SoundManager::SetIsMuteSound, &SoundManager::IsMuteSound,
                                 &SoundManager::speaker, &SoundManager::music},
                      MuteSwitch{"music", &SoundManager::SetIsMuteMusic, &SoundManager::IsMuteMusic,
                                 &SoundManager::music, &SoundManager::speaker}),
    [](const ::testing::TestParamInfo<MuteSwitch>& param) { return std::string(param.param.key); });

TEST_F(SoundManagerTest, ANewTrackWaitsForTheOldOneToFadeOutThenStartsAtTheOldVolume) {
  SoundManager* sound = Start();
  // This clip is not in the sound table, which shows that PlayMusic takes a clip from anywhere.
  auto theme = Resources::Load<AudioClip>("Sounds/theme");
  sound->PlayMusic(theme);
  engine->StepSeconds(0.25);
  EXPECT_EQ(MusicClip(sound), "bg");
  EXPECT_GT(sound->music->volume, 0.0f);
  EXPECT_LT(sound->music->volume, 0.5f);
  // Now 0.55 s after the request: the fade must have ended somewhere between 0.25 s and here.
  engine->StepSeconds(0.3);
  EXPECT_EQ(MusicClip(sound), "theme");
  EXPECT_TRUE(sound->music->isPlaying());
  EXPECT_FLOAT_EQ(sound->music->volume, 0.5f);
  EXPECT_EQ(Sounding("bg"), 0);
  EXPECT_EQ(Sounding("theme"), 1);
}

TEST_F(SoundManagerTest, StopSoundFadesARingingEffectOutAndGivesTheVolumeBack) {
  SoundManager* sound = Start();
  // The clap lasts 2 s, so the silence checked 0.55 s after the stop comes from the fade and not
  // from the clip's end.
  SoundEx::Play(sound->SoundTable()->clap, 1);
  engine->Step();
  EXPECT_EQ(Sounding("clap"), 1);
  sound->StopSound();
  engine->StepSeconds(0.25);
  EXPECT_EQ(Sounding("clap"), 1);
  EXPECT_LT(sound->speaker->volume, 1.0f);
  engine->StepSeconds(0.3);
  EXPECT_EQ(Sounding("clap"), 0);
  EXPECT_FLOAT_EQ(sound->speaker->volume, 1.0f);
  EXPECT_TRUE(sound->music->isPlaying()) << "the music is another channel";
}

TEST_F(SoundManagerTest, AStopDuringAFadeStillGivesBackTheVolumeFromBeforeIt) {
  SoundManager* sound = Start();
  sound->StopMusic();
  engine->StepSeconds(0.25);
  int done = 0;
  // The volume is already below 0.5 here. If this second stop took the current value as the one to
  // give back, the music would stay quieter from then on.
  sound->StopMusic([&] { ++done; });
  engine->StepSeconds(0.6);
  EXPECT_FALSE(sound->music->isPlaying());
  EXPECT_FLOAT_EQ(sound->music->volume, 0.5f);
  // The callback runs once, although two stops were asked for.
  EXPECT_EQ(done, 1);
}

TEST_F(SoundManagerTest, InitWhileTheMusicPlaysRestartsTheTrackAfterAFade) {
  SoundManager* sound = Start();
  sound->SetIsMuteMusic(true);
  engine->StepSeconds(1);
  sound->Init();
  // The two sources are the speaker and the music; a second Init must not add another pair.
  EXPECT_EQ(sound->music->gameObject().GetComponents<AudioSource>().size(), 2u)
      << "set-up adds sources only when missing";
  engine->StepSeconds(0.55);
  EXPECT_TRUE(sound->music->isPlaying());
  // Without a restart the position would be about 1.55 s. A value below 0.1 s also shows that the
  // track began again only after the fade, at least 0.45 s after Init.
  EXPECT_LT(sound->music->time(), 0.1f);
  EXPECT_TRUE(sound->music->mute);
}

TEST_F(SoundManagerTest, EffectsPlayAtTheGivenVolumeAndAnEmptyEntryPlaysNothing) {
  SoundManager* sound = Start();
  SoundEx::Play(sound->SoundTable()->click, 0.3f);
  EXPECT_FLOAT_EQ(sound->speaker->volume, 0.3f);
  EXPECT_EQ(Sounding("click"), 1);
  // The background music and the click are already counted, so the check is that the number does
  // not grow.
  size_t before = voices.size();
  SoundEx::Play(sound->SoundTable()->wrong, 1);  // not in this table
  EXPECT_EQ(voices.size(), before);
}

TEST_F(SoundManagerTest, AMissingTableIsReportedAndNothingPlays) {
  // The engine already exists at this point, so the test relies on the table being read only when
  // the manager is first asked for.
  std::filesystem::remove(content.path() / "Sound Table.json");
  LogCapture log;
  SoundManager* sound = Start();
  EXPECT_FALSE(sound->SoundTable());
  EXPECT_FALSE(sound->music->isPlaying());
  EXPECT_GE(log.Count("Sound Table", LogLevel::Error), 1) << log.Joined();
  SoundEx::Play(nullptr, 1);
  // Neither the manager's set-up nor playing a null clip may have started a voice.
  EXPECT_TRUE(voices.empty());
}

TEST_F(SoundManagerTest, AWrongEntryIsReportedAndTheOtherClipsStillLoad) {
  // Two different mistakes: click is not a path at all, and clap names a clip that does not exist.
  // Each must be reported once, which makes the two errors counted below.
  Write("Sound Table.json", R"({ "click": 5, "bg": "Sounds/bg", "clap": "Sounds/none" })");
  LogCapture log;
  SoundManager* sound = Start();
  auto table = sound->SoundTable();
  ASSERT_TRUE(table);
  EXPECT_FALSE(table->click);
  EXPECT_FALSE(table->clap);
  EXPECT_TRUE(table->bg);
  EXPECT_EQ(log.Count("Sound Table.json", LogLevel::Error), 2) << log.Joined();
  // The valid bg entry still gives the manager its opening track.
  EXPECT_TRUE(sound->music->isPlaying());
}

}  // namespace
