/*
 * Tests what happens between a win and the next level, and the rating popup. The win popup types
 * out its text, keeps Next back until that is done and shows an effect clone; pressing Next closes
 * it and leads through the transition to the next level, with sound and adverts following along.
 * The timing checks step to points on both sides of each change. The rating tests write their own
 * template, replace the function that opens links with a recorder, and treat a dead reference as
 * proof that the popup closed.
 */
#include <gtest/gtest.h>

#include "common/SoundManager.hpp"
#include "framework/ads/Advertisements.hpp"
#include "framework/app/SdkAutoInitializer.hpp"
#include "platform/audio/AudioClip.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/runtime/World.hpp"
#include "tests/ui/GameUiFixture.hpp"
#include "ui/RatePopup.hpp"
#include "ui/UIAnimation.hpp"
#include "ui/WinPopup.hpp"

namespace {

class WinPopupTest : public GameUiTest {
 protected:
  GameObject& popup() const { return Find("WinPopup"); }
  std::string WinText() const { return Find("WinPopup/Title").GetComponent<Text>()->text; }
  // Walks the direct children. The Ref test leaves out an object that has been destroyed but is
  // still in the child list, so a clone on its way out is not counted.
  int EffectClones() const {
    int n = 0;
    Transform& t = popup().transform();
    for (int i = 0; i < t.childCount(); ++i)
      if (Ref<GameObject>(&t.GetChild(i)->gameObject()) &&
          t.GetChild(i)->gameObject().name() == "Effect(Clone)")
        ++n;
    return n;
  }
};

}  // namespace

TEST_F(WinPopupTest, TwoQuickNextPressesMakeOneLevelChangeAndOneInterstitialRequest) {
  // Its close animation keeps the Next button on screen, and pressable, for a moment.
  popup().AddComponent<UIAnimation>();
  PlayLevel(0);
  levels->CompleteLevel("Well seen");
  engine->StepSeconds(1.1);  // the win popup opens 1 s after the win
  ASSERT_TRUE(popup().activeSelf());
  // The baselines are taken once the win popup is open, so what the win itself asked for does not
  // count towards the Next press.
  int interstitials = Interstitials();
  auto* ads = Korvan::Ads::Advertisements::Instance();
  int banners = ads->bannerRequests;
  auto* sound = Zevra::Common::SoundManager::Instance();
  sound->Init();
  ASSERT_TRUE(sound->speaker);
  // The win's fanfare, still ringing when Next is pressed.
  sound->PlayOneShot(std::make_shared<const AudioClip>("fanfare", std::vector<int16_t>(AudioClip::kFrequency * 2 * 3)));
  ASSERT_FALSE(sound->speaker->ringingOneShots().empty());
  // Kept because the fade lowers the speaker's volume; it must be back at this value afterwards,
  // or the next level would play too quietly.
  float volume = sound->speaker->volume;
  LogCapture log;
  ASSERT_TRUE(Press("WinPopup/Next"));
  engine->Step();
  // The second press is accepted by the button, as the popup is still closing, but must start
  // nothing: the interstitial count stays one above its baseline.
  ASSERT_TRUE(Press("WinPopup/Next"));
  EXPECT_EQ(Interstitials(), interstitials + 1);
  // 0.2 s is before the cover is complete, so the sound is fading but no banner has been asked for
  // yet. The further 0.4 s carries the transition past its end.
  engine->StepSeconds(0.2);
  EXPECT_LT(sound->speaker->volume, volume) << "the win's sounds fade out as the cover comes";
  EXPECT_EQ(ads->bannerRequests, banners);
  engine->StepSeconds(0.4);  // the transition's centre and end
  EXPECT_TRUE(sound->speaker->ringingOneShots().empty()) << "and are stopped once the next level shows";
  EXPECT_EQ(sound->speaker->volume, volume);
  EXPECT_EQ(ads->bannerRequests, banners + 1) << "the bottom banner is asked for with each new level";
  EXPECT_FALSE(popup().activeSelf());
  EXPECT_EQ(log.Count("Initialize level success"), 1) << log.Joined();
  // Question 2 and a single "Initialize level success" together show that the two presses did not
  // skip a level.
  EXPECT_EQ(levels->CurrentLevel()->title, "Question 2");
  EXPECT_TRUE(Find("MainPopup").activeSelf());
  EXPECT_EQ(Find("MainPopup/Level").GetComponent<Text>()->text, "LEVEL 2");
  EXPECT_TRUE(Find("MainPopup/Hint/Badge").activeSelf()) << "the new level's hint is locked";
  EXPECT_FALSE(Find("TransitionPopup").activeSelf());
}

TEST_F(WinPopupTest, EachShowHasExactlyOneEffectCloneBehindTheContent) {
  ui->ShowWinPopup("a");
  ui->HidePopup<WinPopup>();
  engine->Step();
  EXPECT_EQ(EffectClones(), 0);
  ui->ShowWinPopup("b");
  ui->ShowWinPopup("c");  // shown again without a hide: the earlier clone is replaced
  engine->Step();
  EXPECT_EQ(EffectClones(), 1);
  // Child 0 is drawn before its siblings, which puts the effect behind the popup's content.
  GameObject& first = popup().transform().GetChild(0)->gameObject();
  EXPECT_EQ(first.name(), "Effect(Clone)");
  EXPECT_TRUE(first.activeSelf());
  // After a replacement the animation must point at the new clone's graphic; a pointer to the
  // earlier one would refer to a destroyed object.
  EXPECT_EQ(popup().GetComponent<WinPopup>()->winAnimation.skeletonAnimation.get(),
            first.GetComponent<SkeletonGraphic>());
}

TEST_F(WinPopupTest, TheWinTextIsTypedOutOverOneSecond) {
  const std::string text = "<size=60>Well</size> seen";
  ui->ShowWinPopup(text);
  EXPECT_EQ(WinText(), "");
  // Part of the text is out at 0.4 s and all of it at 1.05 s.
  engine->StepSeconds(0.4);
  EXPECT_FALSE(WinText().empty());
  EXPECT_NE(WinText(), text);
  // rfind with position 0 can match at the start alone, so this is a prefix test. A tag typed
  // letter by letter would show up on screen as broken markup.
  EXPECT_EQ(WinText().rfind("<size=60>", 0), 0u) << "tags come whole: " << WinText();
  engine->StepSeconds(0.65);
  EXPECT_EQ(WinText(), text);
}

TEST_F(WinPopupTest, NextComesOnlyOnceTheWinTextIsTypedOutAndEveryShowHidesItAgain) {
  auto* win = popup().GetComponent<WinPopup>();
  GameObject& next = Find("WinPopup/Next");
  win->nextButton = &next;
  // The empty text takes the same path as the long one: Next is still hidden at 0.9 s and shown by
  // 1.4 s, so the wait does not depend on the number of letters.
  for (const char* text : {"They were on his head all along", ""}) {
    SCOPED_TRACE(text);
    ui->ShowWinPopup(text);
    EXPECT_FALSE(next.activeSelf());
    engine->StepSeconds(0.9);
    EXPECT_FALSE(next.activeSelf()) << "still typing: " << WinText();
    engine->StepSeconds(0.5);
    EXPECT_TRUE(next.activeSelf());
    EXPECT_EQ(next.transform().localScale(), Vector3(1, 1, 1)) << "popped in whole";
    ui->HidePopup<WinPopup>();
    engine->Step();
  }
  // Without a label there is nothing to wait for.
  win->titleWin = {};
  ui->ShowWinPopup("lost");
  EXPECT_TRUE(next.activeSelf());
}

namespace {

class RatePopupTest : public GameUiTest {
 protected:
  RatePopupTest() {
    // The template ties its buttons to RatePopup's methods by name in text, so renaming RateNow or
    // Later breaks these tests at run time and not at compile time.
    Write("UI/Rate.json",
          R"({ "name": "Rate", "components": [ { "type": "RatePopup" } ], "children": [
        { "name": "RateNow", "components": [ { "type": "Image" },
            { "type": "Button", "onClick": [ { "target": ".", "call": "RatePopup.RateNow" } ] } ] },
        { "name": "Later", "components": [ { "type": "Image" },
            { "type": "Button", "onClick": [ { "target": ".", "call": "RatePopup.Later" } ] } ] } ] })");
    // Links are collected in opened instead of being passed to the platform, so a test can check
    // the exact address.
    engine->application().openLink = [this](const std::string& url) { opened.push_back(url); };
  }
  // Opens the popup and presses one of its buttons; the popup afterwards.
  Ref<GameObject> OpenAndPress(const char* button) {
    // Held as a Ref because the press may destroy the popup. The returned value is false once it
    // has closed, which is what the callers expect.
    Ref<GameObject> rate(Instantiate(Resources::Load<Template>("UI/Rate")));
    EXPECT_TRUE(rate);
    if (rate) EXPECT_TRUE(rate->transform().Find(button)->gameObject().GetComponent<Button>()->Click());
    return rate;
  }
  std::vector<std::string> opened;
};

}  // namespace

TEST_F(RatePopupTest, RateNowRemembersTheRatingOpensTheAppsStorePageAndCloses) {
  EXPECT_FALSE(OpenAndPress("Later")) << "Later closes";
  EXPECT_TRUE(opened.empty());
  EXPECT_FALSE(DataManager::IsRated());

  // Set before the press, since the store address is built from it. The id also shows that
  // capitals, digits and underscores are allowed within a part.
  Korvan::SdkAutoInitializer::Instance()->applicationId = "com.example.Game_2";
  EXPECT_FALSE(OpenAndPress("RateNow"));
  EXPECT_EQ(opened, std::vector<std::string>{"market://details?id=com.example.Game_2"});
  EXPECT_TRUE(DataManager::IsRated());
}

TEST_F(RatePopupTest, AnApplicationIdThatIsNoPackageIdIsOneErrorAndOpensNothing) {
  // The ids fail in different ways: no dot, an empty part, a part that starts with a digit or an
  // underscore, and characters such as &, /, a space or an accented letter. Checking them matters
  // because the id is placed straight into a link.
  for (const char* id : {"", "riddlet", "com..riddlet", "com.riddlet.", "1com.riddlet", "com._riddlet",
                         "com.riddlet&referrer=x", "com.riddlet/../x", "com.rid dlet", "com.riddlé"}) {
    SCOPED_TRACE(id);
    Korvan::SdkAutoInitializer::Instance()->applicationId = id;
    LogCapture log;
    EXPECT_FALSE(OpenAndPress("RateNow")) << "the popup closes all the same";
    EXPECT_EQ(log.Count("is no package id", LogLevel::Error), 1) << log.Joined();
    EXPECT_EQ(log.Count("", LogLevel::Error), 1);
  }
  // Checked once after the loop, so a link opened for any one of the ids would fail the test.
  EXPECT_TRUE(opened.empty());
}
