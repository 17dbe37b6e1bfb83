/*
 * Checks that a button press is heard through ClickSound, by giving the engine an audio output
 * that counts the voices started with the click clip. MakeButton builds the button and steps the
 * engine once, after which the tests press it or call the component directly.
 */
#include <gtest/gtest.h>

#include "common/ClickSound.hpp"
#include "platform/audio/AudioClip.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"
#include "tests/common/KitFixture.hpp"

using Zevra::Common::ClickSound;

namespace {

// Counts the voices started with the click clip.
class ClickCounter final : public AudioOutput {
 public:
  explicit ClickCounter(int& clicks) : clicks_(clicks) {}
  void Start(VoiceId, const std::shared_ptr<const AudioClip>& clip, bool, float) override {
    clicks_ += clip->name() == "click";
  }
  void SetGain(VoiceId, float) override {}
  void SetPaused(VoiceId, bool) override {}
  void Stop(VoiceId) override {}

 private:
  int& clicks_;
};

class ClickSoundTest : public KitTest {
 protected:
  // The output refers to clicks, which is destroyed before the base class's engine, so the engine
  // has to go first.
  ~ClickSoundTest() override { engine.reset(); }

  Button* MakeButton(bool autoInit) {
    engine->services().Get<AudioSystem>().UseOutput(std::make_unique<ClickCounter>(clicks));
    auto* object = GameObject::Create("Next");
    object->AddComponent<Image>();
    auto* button = object->AddComponent<Button>();
    object->AddComponent<ClickSound>()->autoInit = autoInit;
    engine->Step();  // the sound starts listening
    return button;
  }

  int clicks = 0;
};

}  // namespace

TEST_F(ClickSoundTest, EachPressClicksWhenItListensByItself) {
  Button* button = MakeButton(true);
  button->Click();
  button->Click();
  EXPECT_EQ(clicks, 2);
}

TEST_F(ClickSoundTest, WithoutAutoInitThePressIsSilentUntilBound) {
  Button* button = MakeButton(false);
  button->Click();
  EXPECT_EQ(clicks, 0);
  // Calling the component directly plays the sound without any listener on the button.
  button->gameObject().GetComponent<ClickSound>()->Click();
  EXPECT_EQ(clicks, 1);
}
