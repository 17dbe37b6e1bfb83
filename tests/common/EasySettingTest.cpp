/*
 * Checks that settings switches and the stored mute flags agree in both directions, and that
 * muting silences sound, music and haptics at once and after a restart. Place builds a switch and
 * steps one frame so that it takes up the stored state; the tests then click it and read the
 * preferences, the managers and the log. The stored value is a mute flag, so 1 means off.
 */
#include <gmock/gmock.h>

#include "common/EasySetting.hpp"
#include "common/SoundManager.hpp"
#include "common/VibrateManager.hpp"
#include "platform/content/Instantiate.hpp"
#include "platform/content/Resources.hpp"
#include "platform/log/Log.hpp"
#include "platform/store/Prefs.hpp"
#include "tests/common/KitFixture.hpp"

using Zevra::Common::EasySetting;
using Zevra::Common::SoundManager;
using Zevra::Common::VibrateManager;
using Type = EasySetting::Type;

namespace {

class EasySettingTest : public KitTest {
 protected:
  // A settings switch as the panel opens: its Start runs in the next frame.
  Toggle* Place(Type type, bool reverse = false) {
    GameObject* object = GameObject::Create(std::string(EasySetting::TypeName(type)));
    auto* toggle = object->AddComponent<Toggle>();
    auto* setting = object->AddComponent<EasySetting>();
    setting->type = type;
    setting->reverse = reverse;
    engine->Step();
    return toggle;
  }
  // The count belongs to the current engine, so it begins again at zero after Restart.
  int Failures() { return engine->services().Get<Haptics>().Count(HapticKind::Failure); }
};

TEST_F(EasySettingTest, AFreshMusicSwitchShowsOnAndSwitchingItOffMutesAtOnce) {
  Toggle* toggle = Place(Type::Music);
  EXPECT_TRUE(toggle->isOn());
  EXPECT_FALSE(Prefs::HasKey("music")) << "showing the state changes nothing";
  // Captured only after the switch is placed, so the single line expected below comes from the
  // click.
  LogCapture log;
  ASSERT_TRUE(toggle->Click());
  EXPECT_EQ(Prefs::GetInt("music", -1), 1);
  EXPECT_TRUE(SoundManager::Instance()->music->mute);
  EXPECT_FALSE(SoundManager::Instance()->speaker->mute);
  ASSERT_EQ(log.Lines().size(), 1u) << log.Joined();
  // The log gives the switch's new position, not the mute flag, which has just become 1.
  EXPECT_EQ(log.Lines()[0].text, "toggle Music: False");
}

TEST_F(EasySettingTest, TheSwitchShowsTheStoredStateTheWayItIsAuthored) {
  const std::pair<Type, const char*> settings[] = {
      {Type::Sfx, "sound"}, {Type::Music, "music"}, {Type::Vibrate, "vibrate"}};
  for (auto [type, key] : settings)
    for (int stored : {0, 1})
      for (bool reverse : {false, true}) {
        SCOPED_TRACE(std::string(key) + "=" + std::to_string(stored) + (reverse ? " reverse" : ""));
        Prefs::SetInt(key, stored);
        Toggle* toggle = Place(type, reverse);
        // With "music" stored as 1, a plain switch shows off and a reversed one shows on, because
        // a reversed switch displays the mute flag itself.
        EXPECT_EQ(toggle->isOn(), reverse ? stored == 1 : stored == 0);
        EXPECT_EQ(Prefs::GetInt(key, -1), stored);
        Destroy(&toggle->gameObject());
      }
}

TEST_F(EasySettingTest, SwitchesTurnedOffStayOffAfterARestart) {
  // On a fresh store each of these switches starts on, so one click turns it off.
  for (Type type : {Type::Sfx, Type::Music, Type::Vibrate}) Place(type)->Click();
  VibrateManager::Instance()->Haptic(HapticKind::Failure);
  EXPECT_EQ(Failures(), 0);

  Restart();
  // No manager has been touched by the test since the restart, so the position can only come from
  // the store.
  for (Type type : {Type::Sfx, Type::Music, Type::Vibrate})
    EXPECT_FALSE(Place(type)->isOn()) << EasySetting::TypeName(type);
  EXPECT_TRUE(SoundManager::Instance()->speaker->mute);
  EXPECT_TRUE(SoundManager::Instance()->music->mute);
  VibrateManager::Instance()->Haptic(HapticKind::Failure);
  EXPECT_EQ(Failures(), 0);
}

TEST_F(EasySettingTest, AnAuthoredSwitchRunsItsOnAndOffCalls) {
  // The switch is reversed: on means that vibration is muted, and the "Muted" child is meant to be
  // visible just then.
  Write("UI/Vibration.json", R"({
    "name": "Vibration",
    "components": [ { "type": "Toggle" },
                    { "type": "EasySetting", "settingType": "Vibrate", "reverse": true,
                      "on": [ { "target": "Muted", "call": "SetActive", "args": [true] } ],
                      "off": [ { "target": "Muted", "call": "SetActive", "args": [false] } ] } ],
    "children": [ { "name": "Muted" } ] })");
  LogCapture log;
  GameObject* root = Instantiate(Resources::Load<Template>("UI/Vibration"));
  ASSERT_TRUE(root) << log.Joined();
  GameObject& muted = root->transform().Find("Muted")->gameObject();
  engine->Step();
  auto* toggle = root->GetComponent<Toggle>();
  EXPECT_FALSE(toggle->isOn());
  // The off calls already run when the switch starts; nothing has been clicked yet.
  EXPECT_FALSE(muted.activeSelf());
  toggle->Click();
  EXPECT_TRUE(muted.activeSelf());
  EXPECT_TRUE(VibrateManager::Instance()->IsMute());
  EXPECT_TRUE(log.Has("toggle Vibrate: True")) << log.Joined();
}

TEST_F(EasySettingTest, WithoutAToggleItSaysSoAndLeavesTheSettingAlone) {
  LogCapture log;
  // The type is set before the first frame, because the component looks for its Toggle when that
  // frame starts it.
  GameObject::Create("Loose")->AddComponent<EasySetting>()->type = Type::Music;
  engine->Step();
  EXPECT_EQ(log.Count("EasySetting on \"Loose\": the object has no Toggle", LogLevel::Error), 1)
      << log.Joined();
  EXPECT_FALSE(Prefs::HasKey("music"));
}

class VibrateManagerTest : public KitTest {};

TEST_F(VibrateManagerTest, AFreshInstallPlaysEachAskedPatternOnce) {
  VibrateManager* vibrate = VibrateManager::Instance();
  EXPECT_FALSE(vibrate->IsMute());
  vibrate->Haptic(HapticKind::Failure);
  vibrate->Haptic(HapticKind::SoftImpact);
  vibrate->Haptic();
  const Haptics& haptics = engine->services().Get<Haptics>();
  EXPECT_EQ(haptics.Count(HapticKind::Failure), 1);
  EXPECT_EQ(haptics.Count(HapticKind::SoftImpact), 1);
  // Two kinds only: the call without an argument added no pattern of its own.
  EXPECT_EQ(haptics.Counts().size(), 2u);

  vibrate->SetIsMute(true);
  EXPECT_TRUE(vibrate->isMute);
  EXPECT_EQ(Prefs::GetInt("vibrate", -1), 1);
  vibrate->SetIsMute(false);
  EXPECT_EQ(Prefs::GetInt("vibrate", -1), 0);
  vibrate->Haptic(HapticKind::Failure);
  // One from before muting and one from after, so unmuting takes effect without a restart.
  EXPECT_EQ(haptics.Count(HapticKind::Failure), 2);
}

}  // namespace
