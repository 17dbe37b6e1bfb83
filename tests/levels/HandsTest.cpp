/*
 * Builds hands from JSON templates written by each test and follows them frame by frame. HandSwipe
 * moves a picture by itself, over a range or to a custom point, then fades and begins again, and
 * hides while the pointer is down. FakeHand goes where the pointer goes and changes its picture
 * and opacity with the press. The waits are chosen around the authored durations and the frame
 * counts assume 60 frames a second, so another frame rate would shift them.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <vector>

#include "levels/Hands.hpp"
#include "platform/content/Instantiate.hpp"
#include "platform/content/Resources.hpp"
#include "platform/ui/Canvas.hpp"
#include "tests/levels/LevelWorld.hpp"

class HandsTest : public LevelWorld {
 protected:
  HandsTest() {
    Write("Sprites/up.json", R"({ "shape": "rect", "size": [4, 4] })");
    Write("Sprites/down.json", R"({ "shape": "circle", "size": [4, 4] })");
  }

  GameObject* Make(const std::string& name, const std::string& tree) {
    Write(name + ".json", tree);
    // SwipeHand() may write the same file twice in one test, so unused templates are dropped
    // before loading; a kept one could bring back the earlier fields.
    engine->content().UnloadUnused();
    GameObject* made = Instantiate(Resources::Load<Template>(name));
    // ASSERT_NE needs a function that returns void, so a failure here is only recorded and null
    // goes on to the caller.
    EXPECT_NE(made, nullptr);
    return made;
  }

  // A swipe hand whose picture starts at (1, 2).
  HandSwipe* SwipeHand(const std::string& fields) {
    // The text in fields is pasted in after a comma: it must hold at least one member and must not
    // end with a comma.
    GameObject* hand = Make("Swipe", R"({ "name": "Swipe",
      "components": [ { "type": "HandSwipe", "graphic": "picture", )" + fields + R"( } ],
      "children": [ { "name": "picture", "transform": { "position": [1, 2, 0] },
                      "components": [ { "type": "SpriteRenderer", "sprite": "Sprites/up" } ] },
                    { "name": "goal", "transform": { "position": [-2, -1, 0] } } ] })");
    return hand->GetComponent<HandSwipe>();
  }
};

TEST_F(HandsTest, TheSwipeHandGlidesFadesAndStartsAgainFromWhereItBegan) {
  HandSwipe* hand = SwipeHand(R"("_swipeDirection": "Right", "range": 2, "duration": 1)");
  Transform& picture = hand->graphic->transform();
  engine->StepSeconds(0.5);
  EXPECT_NEAR(picture.position().x, 2, 0.1) << "half way, in-out eased";
  // Half of the 1 s glide is left, which is 30 frames. The limit of 120 ends the loop if the
  // picture never arrives.
  int frames = 0;
  while (picture.position().x < 3 - 1e-3f && frames < 120) ++frames, engine->Step();
  EXPECT_NEAR(frames, 30, 2) << "the glide takes its duration";
  float faded = 1;
  // 16 frames are about 0.27 s, just over the 0.25 s between two glides. The lowest alpha is kept,
  // because the fade is already over by the end of the loop.
  for (int i = 0; i < 16; ++i, engine->Step()) faded = std::min(faded, hand->graphic->color.a);
  EXPECT_LT(faded, 0.05f) << "it fades out at the end of the glide";
  EXPECT_LT(picture.position().x, 1.2f) << "then it is back at the start, gliding again";
  EXPECT_EQ(hand->originPos, Vector2(1, 2));
}

TEST_F(HandsTest, TheSwipeHandGoesToItsCustomPointOrStaysWithoutADirection) {
  HandSwipe* toGoal = SwipeHand(R"("range": 5, "duration": 0.5, "customPos": "goal")");
  // Past the 0.5 s glide but before the restart at 0.75 s, so the picture rests on the goal. The
  // range of 5 plays no part.
  engine->StepSeconds(0.55);
  EXPECT_NEAR(toGoal->graphic->transform().position().x, -2, 1e-3);
  EXPECT_NEAR(toGoal->graphic->transform().position().y, -1, 1e-3);

  HandSwipe* still = SwipeHand(R"("_swipeDirection": "None", "range": 5, "duration": 0.5)");
  // In place, but out and in again every duration + 0.25 s.
  std::vector<int> faded;  // the first frame of each time it is out of sight
  bool wasOut = false;
  // 90 frames are 1.5 s, room for two rounds of 0.75 s, or 45 frames each.
  for (int frame = 0; frame < 90; ++frame, engine->Step()) {
    EXPECT_EQ(still->graphic->transform().position(), Vector3(1, 2, 0));
    bool out = still->graphic->color.a < 0.01f;
    // The picture can stay out of sight for several frames; only the change from visible to out
    // counts as a new round.
    if (out && !wasOut) faded.push_back(frame);
    wasOut = out;
  }
  ASSERT_EQ(faded.size(), 2u);
  EXPECT_NEAR(faded[1] - faded[0], 45, 1);
}

TEST_F(HandsTest, TheSwipeHandHidesWhileTheFingerIsDownAndComesBackWhereItGot) {
  HandSwipe* hand = SwipeHand(R"("_swipeDirection": "Up", "range": 2, "duration": 1)");
  Down(0, 0);
  EXPECT_FALSE(hand->graphic->gameObject().activeSelf());
  engine->StepSeconds(0.5);
  Up();
  EXPECT_TRUE(hand->graphic->gameObject().activeSelf());
  // Half of the glide from y = 2 to 4 has passed, so y is near 3. Had the glide stopped while the
  // picture was hidden, it would still be near 2.
  EXPECT_GT(hand->graphic->transform().position().y, 2.5f) << "the glide went on meanwhile";
}

TEST_F(HandsTest, TheFakeHandFollowsTheFingerPressesAndFadesWhenItLifts) {
  GameObject* canvas = Make("Fake", R"({ "name": "Fake", "layer": 5, "components": [ { "type": "Canvas" } ],
    "children": [ { "name": "hand", "layer": 5, "components": [
      { "type": "RectTransform", "sizeDelta": [100, 100] },
      { "type": "Image", "sprite": "Sprites/up", "color": "#ffffff00", "raycastTarget": false },
      { "type": "FakeHand", "image": "hand", "nonClick": "Sprites/up", "click": "Sprites/down" } ] } ] })");
  auto* image = canvas->transform().Find("hand")->gameObject().GetComponent<Image>();
  auto* fake = canvas->transform().Find("hand")->gameObject().GetComponent<FakeHand>();
  engine->input().QueuePointerDown({300, 400});
  engine->Step();
  // The image is authored with alpha 0, so full opacity here means that the fade-in is complete
  // within 0.15 s.
  engine->StepSeconds(0.15);
  EXPECT_FLOAT_EQ(image->color.a, 1);
  EXPECT_EQ(image->sprite, fake->click);
  engine->input().QueuePointerMove({700, 1500});
  engine->Step();
  Vector2 at = UiWorldToScreen(image->transform().position());
  EXPECT_NEAR(at.x, 700, 0.5);
  EXPECT_NEAR(at.y, 1500, 0.5);
  Up();
  // The picture changes on release, before the fade-out has had its time.
  EXPECT_EQ(image->sprite, fake->nonClick);
  engine->StepSeconds(0.55);
  EXPECT_FLOAT_EQ(image->color.a, 0);
}
