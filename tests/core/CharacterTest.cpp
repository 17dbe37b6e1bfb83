/*
 * Runs characters built from sprite parts in a headless engine and reads the outcome back from the
 * parts' transforms and sprites. The fixture writes drawings and a level file to a temporary
 * folder; Start then builds an engine on that folder and instantiates the level. A changed level
 * must therefore be written before Start, and Part, Mouth, Drawing and Trace work only after it.
 * Idle motion is sampled frame by frame, while reactions are set off through the level or
 * Character::AllIn and compared with the authored state.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <cmath>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "core/Character.hpp"
#include "core/LevelBase.hpp"
#include "platform/content/Instantiate.hpp"
#include "platform/content/Resources.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/log/Log.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/runtime/Transform.hpp"
#include "platform/services/PlatformServices.hpp"
#include "tests/support/TempDir.hpp"

namespace {

// A character of parts, authored as the levels author it, in a level scaled like a level copy.
std::string CharacterObject(const std::string& name, float x, const std::string& fields) {
  // The fields text is pasted raw after a comma inside the component, so it must hold at least one
  // member and no trailing comma. The child "bare" has no components: it exists for the case of a
  // part that is found but has no sprite.
  return R"({ "name": ")" + name + R"(", "transform": { "position": [)" + std::to_string(x) +
         R"(, 0, 0] },
    "components": [ { "type": "Character", )" +
         fields + R"( } ],
    "children": [ { "name": "body", "transform": { "position": [0, 1, 0] },
      "components": [ { "type": "SpriteRenderer", "sprite": "Sprites/cat body" } ],
      "children": [
        { "name": "eyes", "transform": { "position": [0, 0.5, 0] },
          "components": [ { "type": "SpriteRenderer", "sprite": "Sprites/cat eyes" } ] },
        { "name": "mouth", "components": [ { "type": "SpriteRenderer", "sprite": "Sprites/cat mouth" } ] },
        { "name": "bare" } ] } ] })";
}

// Part paths are relative to the character object, so the eyes, a child of the body, are
// "body/eyes".
const char* kFields = R"("body": "body", "eyes": "body/eyes", "mouth": "body/mouth",
  "happy": "Sprites/cat mouth happy", "puzzled": "Sprites/cat mouth puzzled")";

class CharacterTest : public ::testing::Test {
 protected:
  CharacterTest() {
    for (const char* sprite :
         {"cat body", "cat eyes", "cat mouth", "cat mouth happy", "cat mouth puzzled"})
      Write(std::string("Sprites/") + sprite + ".json",
            R"({"shape": "ellipse", "size": [100, 200], "fill": "#ffffff"})");
    // Both characters get the same fields, so a difference between their blinks cannot come from
    // the way they are authored.
    WriteLevel({CharacterObject("cat", -2, kFields), CharacterObject("dog", 2, kFields)});
  }

  void Write(const std::string& path, const std::string& text) const {
    std::filesystem::path file = content.path() / path;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
  }
  void WriteLevel(const std::vector<std::string>& characters) const {
    std::string children;
    // The separator goes in front of each character but the first, because JSON allows no trailing
    // comma.
    for (const std::string& c : characters) children += (children.empty() ? "" : ", ") + c;
    Write("Levels/Meet.json", R"({ "name": "Meet", "transform": { "scale": [0.8, 0.8, 1] },
      "components": [ { "type": "LevelBase" } ], "children": [ )" +
                                  children + " ] }");
  }

  // A fresh engine on `seed` with the level begun.
  void Start(uint32_t seed = 1) {
    // The old engine must be gone before the next is made: a plain assignment would build the new
    // one while the old still lives. From here until the level is instantiated again, `level` and
    // the parts taken from it are stale.
    engine.reset();
    EngineSettings settings;
    settings.contentRoot = content.path();
    settings.seed = seed;
    engine = MakePlatformEngine(settings);
    level = Instantiate(Resources::Load<Template>("Levels/Meet"))->GetComponent<LevelBase>();
    engine->Step();
  }

  // The result of Find is dereferenced unchecked, so the path has to name an existing part.
  Transform& Part(const std::string& path) const { return *level->transform().Find(path); }
  const Sprite* Mouth(const std::string& who) const {
    // Tests compare this address with the one from Drawing, which shows that the very asset is on
    // display and not one that looks alike.
    return Part(who + "/body/mouth").gameObject().GetComponent<SpriteRenderer>()->sprite.get();
  }
  const Sprite* Drawing(const std::string& name) const {
    return Resources::Load<Sprite>("Sprites/" + name).get();
  }

  // The eyes' and the body's height scale of both characters, frame by frame.
  std::vector<float> Trace(double seconds) {
    // Each frame appends four values: cat eyes, cat body, dog eyes, dog body. Column c of frame f
    // is therefore at index 4 * f + c, the layout that Blinks and the loops over a trace rely on.
    std::vector<float> trace;
    for (double t = 0; t < seconds; t += 1.0 / 60) {
      engine->Step();
      for (const char* who : {"cat", "dog"}) {
        trace.push_back(Part(std::string(who) + "/body/eyes").localScale().y);
        trace.push_back(Part(std::string(who) + "/body").localScale().y);
      }
    }
    return trace;
  }

  TempDir content;
  std::unique_ptr<Engine> engine;
  LevelBase* level = nullptr;
};

// The frames in which the eyes of trace column `column` close.
std::vector<size_t> Blinks(const std::vector<float>& trace, size_t column) {
  // A blink is recorded once, in the frame where the height first drops below half; `shut` mutes
  // the frames after it until the eyes open again. Heights of 1, 0.4, 0.1, 0.4, 1 in frames 10 to
  // 14 give the single entry 11.
  std::vector<size_t> frames;
  bool shut = false;
  for (size_t i = column; i < trace.size(); i += 4) {
    bool now = trace[i] < 0.5f;
    if (now && !shut) frames.push_back(i / 4);
    shut = now;
  }
  return frames;
}

TEST_F(CharacterTest, IdleTheEyesBlinkOutOfStepAndTheBodyBreathesTheSameForTheSameSeed) {
  Start(7);
  std::vector<float> trace = Trace(12);
  std::vector<size_t> cat = Blinks(trace, 0), dog = Blinks(trace, 2);
  // Every 2.5 to 4.5 s: in 12 s, two to five blinks, each squashing the eyes to about a tenth.
  EXPECT_GE(cat.size(), 2u);
  EXPECT_LE(cat.size(), 5u);
  for (size_t i = 1; i < cat.size(); ++i) {
    // The gaps are counted in frames, hence the factor 60. A tenth of a second of slack on both
    // sides of 2.5 to 4.5 s gives 144 to 276 frames.
    EXPECT_GE(cat[i] - cat[i - 1], 2.4 * 60);
    EXPECT_LE(cat[i] - cat[i - 1], 4.6 * 60);
  }
  EXPECT_NE(cat, dog) << "two characters blink out of step";
  float lowest = 1, fullest = 0;
  for (size_t i = 0; i < trace.size(); i += 4) lowest = std::min(lowest, trace[i]);
  // Starting at 1 picks the cat's body, where the loop before it started at 0 for the cat's eyes.
  for (size_t i = 1; i < trace.size(); i += 4) fullest = std::max(fullest, trace[i]);
  EXPECT_NEAR(lowest, 0.1f, 0.05f);
  EXPECT_NEAR(fullest, 1.025f, 0.002f) << "breathing in, the body grows 2.5 % in height";

  Start(7);
  // The whole trace is compared value for value, so one random draw that did not come from the
  // seed would show up here.
  EXPECT_EQ(Trace(12), trace) << "the same seed, the same idle";
  Start(8);
  EXPECT_NE(Blinks(Trace(12), 0), cat) << "another seed, other blinks";
}

TEST_F(CharacterTest, OnScreenTheBodyBreathesAWholePixelAtATime) {
  Start();
  // 100 pixels a unit: the body's 2 units, in a level scaled 0.8, stand 160 pixels tall.
  GameObject* camera = GameObject::Create("Main Camera");
  camera->transform().SetPosition({0, 0, -10});
  // The orthographic size is half the view's height: 19.2 units, or 1920 pixels at 100 pixels a
  // unit.
  camera->AddComponent<Camera>()->orthographicSize = 9.6f;
  std::set<int> grown;
  for (int frame = 0; frame < 4 * 60; ++frame) {
    engine->Step();
    // Turns the scale into pixels of growth: 1.00625 is 1 pixel and 1.025 is 4. A smooth breath
    // would give fractions here and fail the next check.
    float pixels = (Part("cat/body").localScale().y - 1) * 160;
    ASSERT_NEAR(pixels, std::round(pixels), 1e-3f) << frame;
    grown.insert(static_cast<int>(std::round(pixels)));
  }
  EXPECT_EQ(grown, (std::set<int>{0, 1, 2, 3, 4})) << "2.5 % of 160 pixels, every pixel of the way";
}

TEST_F(CharacterTest, ARightOrWrongMoveShowsItsMouthAndMotionThenTheIdleTakesOverWhereItWas) {
  struct Case {
    const char* what;
    bool right;  // the move: LevelBase::Success, else LevelBase::Warning
    const char* mouth;
    bool hops, tilts;
  };
  const Case cases[] = {{"right", true, "cat mouth happy", true, false},
                        {"wrong", false, "cat mouth puzzled", false, true}};
  Start();
  Transform& body = Part("cat/body");
  const Vector3 own = body.localPosition();
  // Measures the lower edge of the drawn body, which depends on its position and its scale
  // together, so it tells whether the feet stay put while both change.
  auto feet = [&] { return body.gameObject().GetComponent<SpriteRenderer>()->bounds().min().y; };
  const float standing = feet();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.right)
      level->Success();
    else
      level->Warning();
    EXPECT_EQ(Mouth("cat"), Drawing(c.mouth)) << "in the frame the move lands";
    EXPECT_EQ(Mouth("dog"), Drawing(c.mouth)) << "every character of the level";
    // The peaks over the next half second are kept, since a hop or a tilt is over too soon to be
    // caught at one fixed frame. The start value is lower than any height, so the first frame
    // replaces it.
    float highest = -1e9f, turned = 0;
    for (int frame = 0; frame < 30; ++frame) {
      engine->Step();
      highest = std::max(highest, body.localPosition().y);
      turned = std::max(turned, std::abs(body.localEulerAngles().z));
    }
    // Comparing with the flag checks both directions: a right move has to hop and a wrong one must
    // not.
    EXPECT_EQ(highest > own.y + 0.1f, c.hops);
    EXPECT_EQ(turned > 5, c.tilts);
    // With the 30 frames above this makes 1.8 s since the move, by when the authored mouth must be
    // back.
    engine->StepSeconds(1.3);
    EXPECT_EQ(Mouth("cat"), Drawing("cat mouth"));
    // Breathing alone: upright, where it was, feet on the same spot.
    EXPECT_EQ(body.localEulerAngles(), Vector3{});
    EXPECT_EQ(body.localPosition().x, own.x);
    // A body that grows about its centre has to rise by half its growth to keep its feet down: 2.5
    // % of 2 units is 0.05, so it rises 0.025, within the 0.03 allowed.
    EXPECT_NEAR(body.localPosition().y, own.y, 0.03f);
    EXPECT_NEAR(feet(), standing, 1e-4f);
  }
  // A part moved by someone else keeps that place; a hidden character is exactly as authored.
  level->Warning();
  engine->Step();
  // The reaction to the warning is still running, so the new place must survive its end and not be
  // overwritten by the place where it began.
  body.SetLocalPosition({1, 2, 0});
  engine->StepSeconds(2);
  EXPECT_NEAR(body.localPosition().x, 1, 1e-5f);
  // No frame is stepped after hiding, so the parts have to be restored during the SetActive call
  // itself.
  Part("cat").gameObject().SetActive(false);
  EXPECT_EQ(body.localPosition(), (Vector3{1, 2, 0}));
  EXPECT_EQ(body.localScale(), (Vector3{1, 1, 1}));
  EXPECT_EQ(Part("cat/body/eyes").localScale(), (Vector3{1, 1, 1}));
  EXPECT_EQ(Mouth("cat"), Drawing("cat mouth"));
}

TEST_F(CharacterTest, TheWinKeepsTheHappyMouthWhateverComesAfter) {
  Start();
  // The win is started on the characters directly, without completing the level, so the warning
  // below still reaches a level in play.
  Character::AllIn(level->gameObject(), &Character::Win);
  engine->StepSeconds(1);
  level->Warning();
  // Four seconds is well past the 1.8 s after which an ordinary reaction has given the mouth back.
  engine->StepSeconds(4);
  EXPECT_EQ(Mouth("cat"), Drawing("cat mouth happy"));
}

TEST_F(CharacterTest, PartsThatDoNotResolveAreOneErrorLineAndTheLevelGoesOn) {
  struct Case {
    const char* fields;
    const char* line;
  };
  // Each case sets a single field. As one error line is expected in all, the parts left out must
  // not be reported.
  const Case cases[] = {
      {R"("body": "torso")", "Meet(Clone): 'bad' Character.body: no object 'torso' under it"},
      {R"("eyes": "body/eye")", "Meet(Clone): 'bad' Character.eyes: no object 'body/eye' under it"},
      {R"("mouth": "body/bare")", "Meet(Clone): 'bad' Character.mouth: 'body/bare' has no sprite"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    WriteLevel({CharacterObject("bad", 0, c.fields), CharacterObject("cat", 2, kFields)});
    // The capture has to exist before Start, because the parts are looked up and reported while
    // the level begins.
    LogCapture log;
    Start();
    EXPECT_EQ(log.Count(c.line, LogLevel::Error), 1) << log.Joined();
    EXPECT_EQ(log.Count("", LogLevel::Error), 1) << log.Joined();
    level->Success();
    engine->StepSeconds(0.5);
    // A body that resolves would be breathing by now; with a bad field the whole character stays
    // still, even where its body is valid.
    EXPECT_EQ(Part("bad/body").localScale(), (Vector3{1, 1, 1})) << "it stays as authored";
    EXPECT_EQ(Mouth("cat"), Drawing("cat mouth happy")) << "the others play on";
  }
}

}  // namespace
