/*
 * Feeds JSON text to the skeleton loader and checks both sides of the result: the data it builds
 * and the errors it gives. Bones, attachments and timelines refer to each other by index, so the
 * order of the lists matters as much as their contents. A faulty part is dropped or gets its
 * default and is reported while the rest loads; a text that yields no root bone gives no asset.
 * The last test loads a real asset through the content library.
 */
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "platform/content/ContentLibrary.hpp"
#include "platform/log/Log.hpp"
#include "platform/skeleton/SkeletonData.hpp"
#include "tests/platform/skeleton/SkeletonFixture.hpp"

using ::testing::ElementsAre;
using ::testing::StartsWith;

namespace {

std::vector<std::string> Names(const SkeletonData& data) {
  std::vector<std::string> out;
  for (const BoneData& bone : data.bones()) out.push_back(bone.name);
  return out;
}

// Leaves out the other levels, so the matches below see errors alone, in the order they were
// logged.
std::vector<std::string> ErrorLines(const LogCapture& log) {
  std::vector<std::string> out;
  for (const LogLine& line : log.Lines())
    if (line.level == LogLevel::Error) out.push_back(line.text);
  return out;
}

std::vector<float> Times(const Timeline<float>& keys) {
  std::vector<float> out;
  for (const auto& key : keys) out.push_back(key.time);
  return out;
}

}  // namespace

// "hand" is listed before its parent "arm", and the loader moves it behind: root, hand, arm in the
// text becomes root, arm, hand. With parents first, one pass over the list can work out each bone
// from a finished parent.
TEST(SkeletonDataTest, BonesComeParentsFirstWithTheirPoseAttachmentsAndAnimations) {
  LogCapture log;
  auto data = SkeletonFromText(R"json({
    "bones": [
      { "name": "root", "y": -1 },
      { "name": "hand", "parent": "arm", "x": 2, "rotation": 15, "scaleX": 0.5, "scaleY": 3,
        "attachment": { "sprite": "Sprites/hand", "x": 0.25, "y": 0.5, "rotation": 90,
                        "scaleX": 2, "scaleY": 4, "color": "#ff000080" } },
      { "name": "arm", "parent": "root", "attachment": { "sprite": "Sprites/arm" } } ],
    "drawOrder": [ "hand", "arm" ],
    "animations": { "wave": { "hand": {
      "rotate": [ { "time": 0, "value": 15, "curve": "stepped" }, { "time": 0.75, "value": 40 } ],
      "scale": [ { "time": 1.5, "value": [1, 2] } ] } } } })json");
  ASSERT_TRUE(data);
  EXPECT_THAT(ErrorLines(log), ElementsAre());

  EXPECT_EQ(data->name(), "Test");
  EXPECT_THAT(Names(*data), ElementsAre("root", "arm", "hand"));
  const BoneData& root = data->bones()[0];
  const BoneData& arm = data->bones()[1];
  const BoneData& hand = data->bones()[2];
  // -1 stands for no parent here, and below for no attachment and for a name that is not found.
  EXPECT_EQ(root.parent, -1);
  EXPECT_EQ(root.setup.y, -1);
  EXPECT_EQ(arm.parent, 0);
  EXPECT_EQ(hand.parent, 1);
  EXPECT_EQ(hand.setup.x, 2);
  EXPECT_EQ(hand.setup.rotation, 15);
  EXPECT_EQ(hand.setup.scaleX, 0.5f);
  EXPECT_EQ(hand.setup.scaleY, 3);
  EXPECT_EQ(data->FindBone("hand"), 2);
  EXPECT_EQ(data->FindBone("foot"), -1);

  ASSERT_EQ(data->attachments().size(), 2u);
  const AttachmentData& first = data->attachments()[0];
  EXPECT_EQ(first.sprite, "Sprites/hand");
  // An index into the sorted bones, not the place 1 that "hand" has in the text.
  EXPECT_EQ(first.bone, 2);
  // Attachments are numbered by drawOrder, which puts "hand" first although "arm" comes first
  // among the bones.
  EXPECT_EQ(hand.attachment, 0);
  EXPECT_EQ(arm.attachment, 1);
  EXPECT_EQ(root.attachment, -1);
  EXPECT_EQ(first.offset.x, 0.25f);
  EXPECT_EQ(first.offset.y, 0.5f);
  EXPECT_EQ(first.offset.rotation, 90);
  EXPECT_EQ(first.offset.scaleX, 2);
  EXPECT_EQ(first.offset.scaleY, 4);
  // The last two hex digits are alpha: 80 is 128 of 255.
  EXPECT_EQ(first.color, Color(1, 0, 0, 128 / 255.0f));
  EXPECT_EQ(data->attachments()[1].color, Color::White());

  const Animation* wave = data->FindAnimation("wave");
  ASSERT_TRUE(wave);
  EXPECT_FALSE(data->FindAnimation("jump"));
  // The latest key over all timelines counts: rotate ends at 0.75 but scale at 1.5.
  EXPECT_EQ(wave->duration, 1.5f);
  ASSERT_EQ(wave->bones.size(), 1u);
  const BoneTimelines& timelines = wave->bones[0];
  EXPECT_EQ(timelines.bone, 2);
  EXPECT_THAT(Times(timelines.rotate), ElementsAre(0, 0.75f));
  EXPECT_EQ(timelines.rotate[0].curve, Curve::Stepped);
  // A key that names no curve is linear.
  EXPECT_EQ(timelines.rotate[1].curve, Curve::Linear);
  EXPECT_EQ(timelines.scale[0].value, Vector2(1, 2));
  EXPECT_TRUE(timelines.translate.empty());
}

// Sorting puts "back" ahead of "front" among the bones, yet drawing keeps the order of the text,
// so moving a parent up does not change which sprite covers which.
TEST(SkeletonDataTest, WithoutADrawOrderAttachmentsDrawInBoneListOrder) {
  auto data = SkeletonFromText(R"json({ "bones": [
    { "name": "root" },
    { "name": "front", "parent": "back", "attachment": { "sprite": "Sprites/front" } },
    { "name": "back", "parent": "root", "attachment": { "sprite": "Sprites/back" } } ] })json");
  ASSERT_TRUE(data);
  ASSERT_EQ(data->attachments().size(), 2u);
  EXPECT_EQ(data->attachments()[0].sprite, "Sprites/front");
  EXPECT_EQ(data->attachments()[1].sprite, "Sprites/back");
}

TEST(SkeletonDataTest, EachProblemIsOneLineWithItsPathAndTheRestLoads) {
  LogCapture log;
  // Some entries are faulty themselves and others depend on one that is: "finger" hangs on the
  // dropped "hand", "a" and "b" are each other's parent, and the second "arm" repeats a name. The
  // draw order and the timelines then name bones that are unknown, dropped or without a sprite.
  auto data = SkeletonFromText(R"json({
    "bones": [
      { "name": "root" },
      { "name": "hand", "parent": "wrist" },
      { "name": "finger", "parent": "hand" },
      { "name": "a", "parent": "b" },
      { "name": "b", "parent": "a" },
      { "name": "arm", "parent": "root", "size": 3, "attachment": { "sprite": "Sprites/arm" } },
      { "name": "arm", "parent": "root" },
      { "name": "loose" },
      { "name": "tail", "parent": "arm", "rotation": "left",
        "attachment": { "sprite": "Sprites/tail" } } ],
    "drawOrder": [ "tail", "ghost", "hand", "root", "tail" ],
    "animations": { "wave": {
      "arm": {
        "rotate": [ { "time": 0, "value": 0 }, { "time": 0.5, "value": 10 },
                    { "time": 0.5, "value": 20 }, { "time": 1, "value": 30, "curve": "smooth" },
                    { "time": -1, "value": 0 }, { "time": 2, "value": 40 } ],
        "color": [ { "time": 0, "value": "#ff0000" } ] },
      "root": { "color": [ { "time": 0, "value": [1, 1, 1] } ] },
      "ghost": { "rotate": [] },
      "finger": { "rotate": [ { "time": 0, "value": 5 } ] },
      "tail": { "spin": [], "translate": [ { "time": 0 } ] } } } })json");
  ASSERT_TRUE(data);
  // The lines come in stages: the members of single bones, repeated names, parents and cycles, the
  // draw order, then the animations, whose bones are taken by name ("ghost" before "root"). What
  // merely follows from a reported fault stays silent, so there is no line for the bone "finger",
  // for its timelines or for "hand" in the draw order.
  EXPECT_THAT(
      ErrorLines(log),
      ElementsAre(
          "Test.json: /bones/5/size: expected a member of a bone (name, parent, x, y, rotation, "
          "scaleX, scaleY, attachment), got 'size'",
          "Test.json: /bones/7: expected a member \"parent\": only the first bone is the root; "
          "left out with the bones below it",
          "Test.json: /bones/8/rotation: expected a number, got a string",
          "Test.json: /bones/6/name: expected a bone name not used before, got \"arm\"; left out "
          "with the bones below it",
          "Test.json: /bones/1/parent: unknown bone \"wrist\"; left out with the bones below it",
          "Test.json: /bones/3/parent: the parents go round in a cycle (\"a\" -> \"b\" -> \"a\"); "
          "left out with the bones below them",
          "Test.json: /drawOrder/1: unknown bone \"ghost\"",
          "Test.json: /drawOrder/3: the bone \"root\" has no attachment",
          "Test.json: /drawOrder/4: the bone \"tail\" is listed before",
          "Test.json: /drawOrder: expected every bone with an attachment, \"arm\" is missing; it "
          "is drawn last",
          "Test.json: /animations/wave/arm/rotate/2/time: expected a time after 0.5, got 0.5",
          "Test.json: /animations/wave/arm/rotate/3/curve: expected \"linear\" or \"stepped\", "
          "got \"smooth\"",
          "Test.json: /animations/wave/arm/rotate/4/time: expected a time of 0 or more, got -1",
          "Test.json: /animations/wave/ghost: unknown bone \"ghost\"",
          "Test.json: /animations/wave/root/color: the bone \"root\" has no attachment to colour",
          "Test.json: /animations/wave/tail/spin: expected a member of a bone's timelines "
          "(translate, rotate, scale, color), got 'spin'",
          "Test.json: /animations/wave/tail/translate/0: expected a member \"value\""));

  // "arm" survives its unknown member and "tail" its bad rotation, which falls back to 0. A bad
  // name or parent costs the whole bone and those below it.
  EXPECT_THAT(Names(*data), ElementsAre("root", "arm", "tail"));
  EXPECT_EQ(data->bones()[2].parent, 1);
  EXPECT_EQ(data->bones()[2].setup.rotation, 0);
  ASSERT_EQ(data->attachments().size(), 2u);
  // "tail" is the one usable entry of drawOrder, and the unlisted "arm" is added after it.
  EXPECT_EQ(data->attachments()[0].sprite, "Sprites/tail");
  EXPECT_EQ(data->attachments()[1].sprite, "Sprites/arm");

  const Animation* wave = data->FindAnimation("wave");
  ASSERT_TRUE(wave);
  EXPECT_EQ(wave->duration, 2);
  const BoneTimelines& arm = wave->bones[0];
  EXPECT_EQ(arm.bone, 1);
  // The second 0.5 is not later than the first, the key at 1 is lost for its curve and the one at
  // -1 for its sign. A dropped key does not end the timeline: 2 is later than 0.5 and stays, which
  // also sets the duration.
  EXPECT_THAT(Times(arm.rotate), ElementsAre(0, 0.5f, 2));
  EXPECT_EQ(arm.color.size(), 1u);
}

// Here the fault comes back in the result's `error`, next to an empty asset.
TEST(SkeletonDataTest, AFileWithoutARootDoesNotLoadAndSaysWhy) {
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"{ \"bones\": [", "Test.json: not valid JSON: "},
      {"[]", "Test.json: expected a JSON object at the root, got an array"},
      {"{}", "Test.json: /bones: expected an array of bones starting with the root, got nothing"},
      {R"({ "bones": [] })",
       "Test.json: /bones: expected an array of bones starting with the root, got an empty array"},
      {R"({ "bones": [ { "parent": "x" } ] })", "Test.json: /bones/0: the root bone did not load"},
  };
  for (const Case& c : cases) {
    LogCapture log;
    // A new library for each case, so nothing carries over from the one before.
    ContentLibrary library;
    AssetLoad<SkeletonData> loaded = SkeletonData::FromText(library, c.text, "Test");
    EXPECT_FALSE(loaded.asset) << c.text;
    // Only the start is compared, because in the first case the JSON parser's own message follows
    // it.
    EXPECT_THAT(loaded.error, StartsWith(c.error)) << c.text;
  }
}

TEST(SkeletonDataTest, TheWinCelebrationLoadsFromTheContentPackWithoutComplaint) {
  LogCapture log;
  ContentLibrary library(std::string(RIDDLET_SOURCE_DIR) + "/content");
  auto burst = library.Load<SkeletonData>("Animations/WinBurst");
  ASSERT_TRUE(burst);
  EXPECT_EQ(log.Joined(), "");
  // A second load gives the same object while `burst` holds the first, so users share one copy.
  EXPECT_EQ(library.Load<SkeletonData>("Animations/WinBurst"), burst);
  for (const char* name : {"pop", "burst"}) {
    ASSERT_TRUE(burst->FindAnimation(name)) << name;
    // An animation whose keys all lie at time 0 has no length and would fail here.
    EXPECT_GT(burst->FindAnimation(name)->duration, 0) << name;
  }
  EXPECT_FALSE(burst->attachments().empty());
}
