/*
 * Drives one AudioSource through an engine stepped by hand and checks it from two sides: the state
 * the source reports, and the calls that reach the audio output. AudioSystem passes each start,
 * gain change, pause and stop to a RecordingOutput, which appends a line of text to the fixture's
 * list. Calls() hands that list over and empties it, so each check covers just what happened since
 * the one before. Voice numbers count up from 1 within a test, so the expected lines also show
 * which voice was meant. The content test builds its own engine over authored files instead.
 */
#include <gmock/gmock.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/AudioSource.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/content/Instantiate.hpp"
#include "platform/content/Resources.hpp"
#include "platform/log/Log.hpp"
#include "platform/services/PlatformServices.hpp"
#include "tests/support/EngineFixture.hpp"
#include "tests/support/TempDir.hpp"

namespace {

using ::testing::ElementsAre;
using Clip = std::shared_ptr<const AudioClip>;

// Each frame takes two samples, and the vector starts them all at zero. Half a second is
// kFrequency / 2 frames, so kFrequency samples; a fraction of a frame is cut off.
Clip Silence(const std::string& name, double seconds) {
  auto frames = static_cast<size_t>(seconds * AudioClip::kFrequency);
  return std::make_shared<const AudioClip>(name, std::vector<int16_t>(frames * 2));
}

// What the mixer would be told, one line per call.
class RecordingOutput final : public AudioOutput {
 public:
  // Keeps a reference to the caller's list, so the list must outlive this output.
  explicit RecordingOutput(std::vector<std::string>& calls) : calls_(calls) {}
  void Start(VoiceId v, const Clip& clip, bool loop, float gain) override {
    // A looping start reads "start 1 half loop 100%"; without the loop that word is simply
    // missing.
    calls_.push_back("start " + std::to_string(v) + " " + clip->name() + (loop ? " loop" : "") +
                     " " + Gain(gain));
  }
  void SetGain(VoiceId v, float gain) override {
    calls_.push_back("gain " + std::to_string(v) + " " + Gain(gain));
  }
  void SetPaused(VoiceId v, bool paused) override {
    calls_.push_back((paused ? "pause " : "resume ") + std::to_string(v));
  }
  void Stop(VoiceId v) override { calls_.push_back("stop " + std::to_string(v)); }

 private:
  // Adding 0.5 before the cast rounds to the nearest whole percent, so float noise does not reach
  // the expected text: 0.8 * 0.5 gives "40%". This holds for gains of zero and up, as the cast
  // cuts towards zero.
  static std::string Gain(float gain) {
    return std::to_string(static_cast<int>(gain * 100 + 0.5f)) + "%";
  }
  std::vector<std::string>& calls_;
};

class AudioSourceTest : public EngineTest {
 protected:
  AudioSourceTest() {
    // The recorder goes in before the source exists, so no call can be missed.
    engine->services().Get<AudioSystem>().UseOutput(std::make_unique<RecordingOutput>(calls));
    source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
  }
  // The engine stops every voice as it goes, through the output that writes into `calls`: it must
  // go before `calls` does, not in the base's destructor.
  ~AudioSourceTest() override { engine.reset(); }

  // The calls since the last look.
  std::vector<std::string> Calls() { return std::exchange(calls, {}); }

  // The recorder refers to this very object. Calls() therefore empties it in place and leaves the
  // reference good.
  std::vector<std::string> calls;
  AudioSource* source = nullptr;
  Clip second = Silence("second", 1);
  Clip half = Silence("half", 0.5);
};

TEST_F(AudioSourceTest, PlaysForTheClipsLengthOfRealTime) {
  // A full-screen advert sets the time scale to 0; the music goes on.
  for (float scale : {1.0f, 0.0f, 3.0f}) {
    SCOPED_TRACE(scale);
    // The same times are expected at every scale, so playback must not follow scaled time: at 0 it
    // would never end, at 3 it would end early.
    engine->time().SetTimeScale(scale);
    source->clip = second;
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), 0);
    engine->StepSeconds(0.5);
    EXPECT_NEAR(source->time(), 0.5, 1e-4);
    // Thirty steps make half a second, so 29 leave the clip one step short of its end.
    engine->StepFrames(29);
    EXPECT_TRUE(source->isPlaying());
    engine->Step();  // one second after Play
    EXPECT_FALSE(source->isPlaying());
    // A clip that has ended reports 0, not its length.
    EXPECT_FLOAT_EQ(source->time(), 0);
    calls.clear();
  }
}

TEST_F(AudioSourceTest, TheMixerHearsStartsAndEnds) {
  source->volume = 0.5f;
  source->clip = half;
  source->Play();
  // Longer than the half-second clip, so voice 1 ends by itself, and the output still hears "stop
  // 1" for it.
  engine->StepSeconds(0.6);
  source->Play();
  source->Play();  // again from the start: the earlier voice stops
  EXPECT_THAT(Calls(), ElementsAre("start 1 half 50%", "stop 1", "start 2 half 50%", "stop 2",
                                   "start 3 half 50%"));
}

TEST_F(AudioSourceTest, LoopingPlaysUntilStopped) {
  source->clip = half;
  source->loop = true;
  source->Play();
  engine->StepSeconds(1.25);
  EXPECT_TRUE(source->isPlaying());
  // 1.25 s into a 0.5 s clip is two full rounds and 0.25 s of the third.
  EXPECT_NEAR(source->time(), 0.25, 1e-4);
  source->loop = false;  // taken when Play started
  engine->StepSeconds(1);
  EXPECT_TRUE(source->isPlaying());
  source->Stop();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_FLOAT_EQ(source->time(), 0);
  // Going round brings no new start: the output is told to loop once, at Play.
  EXPECT_THAT(Calls(), ElementsAre("start 1 half loop 100%", "stop 1"));
}

TEST_F(AudioSourceTest, PauseHoldsThePlaceOnTheClip) {
  source->clip = second;
  source->Play();
  engine->StepSeconds(0.25);
  source->Pause();
  EXPECT_FALSE(source->isPlaying());
  // Longer than the whole clip: if the place moved during a pause, the voice would have ended
  // here.
  engine->StepSeconds(3);
  EXPECT_NEAR(source->time(), 0.25, 1e-4);
  source->UnPause();
  EXPECT_TRUE(source->isPlaying());
  engine->StepSeconds(0.7);
  // 0.25 s before the pause and 0.7 s after it; the 3 s between count for nothing. The next 0.1 s
  // passes the end at 1 s.
  EXPECT_NEAR(source->time(), 0.95, 1e-4);
  EXPECT_TRUE(source->isPlaying());
  engine->StepSeconds(0.1);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_THAT(Calls(), ElementsAre("start 1 second 100%", "pause 1", "resume 1", "stop 1"));
}

TEST_F(AudioSourceTest, OneShotsOverlapAndEndOnTheirOwn) {
  source->volume = 0.8f;
  // The one-shot's own scale multiplies the source's volume: 0.8 * 0.5 is 40%. Left out, the scale
  // is 1, which gives the 80% of the second one.
  source->PlayOneShot(half, 0.5f);
  engine->StepSeconds(0.25);
  source->PlayOneShot(half);
  source->PlayOneShot(nullptr);       // an empty clip field plays nothing
  EXPECT_FALSE(source->isPlaying());  // that is the main clip's
  // The first one-shot is now at 0.55 s and over, the second at 0.3 s and still going.
  engine->StepSeconds(0.3);
  EXPECT_THAT(Calls(), ElementsAre("start 1 half 40%", "start 2 half 80%", "stop 1"));
  engine->StepSeconds(0.25);
  EXPECT_THAT(Calls(), ElementsAre("stop 2"));
}

TEST_F(AudioSourceTest, StopAndPauseReachTheOneShotsToo) {
  source->clip = second;
  source->Play();
  source->PlayOneShot(half);
  source->Pause();
  source->PlayOneShot(half);  // a new one after the pause plays
  // Voice 3 runs out during these two seconds while the paused voices 1 and 2 hold their place, so
  // they alone are left to resume and stop.
  engine->StepSeconds(2);
  source->UnPause();
  source->Stop();
  EXPECT_THAT(Calls(), ElementsAre("start 1 second 100%", "start 2 half 100%", "pause 1", "pause 2",
                                   "start 3 half 100%", "stop 3", "resume 1", "resume 2", "stop 1",
                                   "stop 2"));
}

TEST_F(AudioSourceTest, VolumeAndMuteApplyToEverythingPlaying) {
  source->clip = second;
  source->loop = true;
  source->Play();
  source->PlayOneShot(second, 0.5f);
  // Drops the two start lines, so that the checks below see gain changes only.
  Calls();
  source->volume = 0.5f;
  engine->Step();
  // Setting the field is enough; the next step passes it on. The one-shot keeps its own scale: 0.5
  // * 0.5 is 25%.
  EXPECT_THAT(Calls(), ElementsAre("gain 1 50%", "gain 2 25%"));
  source->mute = true;
  // Many frames pass but each voice gets one gain line: a gain is sent when it changes, not every
  // frame.
  engine->StepSeconds(0.5);
  EXPECT_THAT(Calls(), ElementsAre("gain 1 0%", "gain 2 0%"));
  EXPECT_TRUE(source->isPlaying());  // muted, not stopped
  source->mute = false;
  engine->Step();
  EXPECT_THAT(Calls(), ElementsAre("gain 1 50%", "gain 2 25%"));
  source->Stop();
  source->Play();
  EXPECT_FLOAT_EQ(source->volume, 0.5f);
  // The new voice starts at the current volume, so no gain line follows, and the stopped one-shot
  // does not come back.
  EXPECT_THAT(Calls(), ElementsAre("stop 1", "stop 2", "start 3 second loop 50%"));
}

TEST_F(AudioSourceTest, OnlyAnActiveSourcePlays) {
  LogCapture log;
  source->clip = second;
  source->SetEnabled(false);
  // A refused Play uses up no voice number: the first start below is still voice 1.
  source->Play();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(
      log.Joined(),
      "[warning] Audio source on 'Speaker' is not active and enabled: 'second' does not play\n");

  source->SetEnabled(true);
  source->Play();
  source->PlayOneShot(half);
  source->gameObject().SetActive(false);  // switching it off stops it
  EXPECT_FALSE(source->isPlaying());
  source->gameObject().SetActive(true);
  // Voice 3 is the only start after reactivation, so becoming active again does not resume what
  // was stopped.
  source->Play();
  Destroy(&source->gameObject());
  engine->Step();
  EXPECT_THAT(Calls(), ElementsAre("start 1 second 100%", "start 2 half 100%", "stop 1", "stop 2",
                                   "start 3 second 100%", "stop 3"));
}

TEST(AudioSourceContentTest, AuthoredSourcePlaysOnAwake) {
  // Declared before the engine, so the folder is removed after the engine has gone.
  TempDir content;
  std::filesystem::create_directories(content.path() / "Sounds");
  std::filesystem::create_directories(content.path() / "Parts");
  std::ofstream(content.path() / "Sounds/hum.json")
      << R"({"kind": "tone", "frequency": 110, "duration": 0.5})";
  std::ofstream(content.path() / "Parts/Music.json") << R"({"name": "Music", "components": [
    {"type": "AudioSource", "clip": "Sounds/hum", "volume": 0.5, "loop": true,
     "playOnAwake": true}]})";
  EngineSettings settings;
  settings.contentRoot = content.path();
  PlatformEngine engine(settings);
  LogCapture log;
  GameObject* music = Instantiate(Resources::Load<Template>("Parts/Music"));
  ASSERT_TRUE(music) << log.Joined();
  auto* source = music->GetComponent<AudioSource>();
  // Equal pointers: the authored path and a direct load lead to one shared clip.
  EXPECT_EQ(source->clip, Resources::Load<AudioClip>("Sounds/hum"));
  EXPECT_FLOAT_EQ(source->volume, 0.5f);
  EXPECT_TRUE(source->isPlaying());
  // Four times the length of the tone, so only the authored loop can keep it playing.
  engine.StepSeconds(2);
  EXPECT_TRUE(source->isPlaying());
}

// The window's mixer where no audio device opens: one warning, then silence with the same state.
TEST_F(AudioSourceTest, WithoutAnAudioDeviceTheGameGoesOnSilent) {
  const char* before = std::getenv("SDL_AUDIODRIVER");
  // Copied, because setenv may invalidate the pointer that getenv returned.
  std::optional<std::string> kept = before ? std::optional<std::string>(before) : std::nullopt;
  setenv("SDL_AUDIODRIVER", "riddlet-no-such-driver", 1);
  LogCapture log;
  EXPECT_FALSE(engine->services().Get<AudioSystem>().UseMixer());
  // The variable is put back before the first ASSERT, which could leave the test early and pass
  // the odd driver on to later tests.
  if (kept)
    setenv("SDL_AUDIODRIVER", kept->c_str(), 1);
  else
    unsetenv("SDL_AUDIODRIVER");
  ASSERT_EQ(log.Lines().size(), 1u) << log.Joined();
  EXPECT_EQ(log.Lines()[0].level, LogLevel::Warning);
  EXPECT_THAT(log.Lines()[0].text,
              ::testing::StartsWith("No sound: the audio device does not open ("));
  source->clip = second;
  source->Play();
  EXPECT_TRUE(source->isPlaying());
  EXPECT_THAT(Calls(), ElementsAre("start 1 second 100%"));  // the output it had stays
}

}  // namespace
