#include <gtest/gtest.h>

#include "core/AttemptFeedback.hpp"
#include "platform/render/LineRenderer.hpp"
#include "platform/runtime/World.hpp"
#include "tests/support/EngineFixture.hpp"

namespace {

// An object of two sprites (one on a child) under a moved and scaled parent, as level pieces are.
class AttemptFeedbackTest : public EngineTest {
 protected:
  AttemptFeedbackTest() {
    GameObject* parent = GameObject::Create("level");
    parent->transform().SetPosition({1, 2, 0});
    parent->transform().SetLocalScale({2, 2, 1});
    piece = GameObject::Create("piece", &parent->transform());
    piece->transform().SetLocalPosition({0.5f, 0.5f, 0});
    piece->transform().SetLocalEulerAngles({0, 0, 30});
    body = piece->AddComponent<SpriteRenderer>();
    body->color = {0.2f, 0.8f, 0.7f, 0.9f};
    mark = GameObject::Create("mark", &piece->transform())->AddComponent<SpriteRenderer>();
    engine->Step();
    home = piece->transform().position();
  }

  Vector3 At() const { return piece->transform().position(); }
  // Frames until the reaction has played out (it never takes half a second).
  void PlayOut() { engine->StepSeconds(0.5); }
  void ExpectAsBefore() const {
    EXPECT_EQ(At(), home);
    EXPECT_EQ(piece->transform().localScale(), (Vector3{1, 1, 1}));
    EXPECT_EQ(piece->transform().localEulerAngles(), (Vector3{0, 0, 30}));
    EXPECT_EQ(body->color, (Color{0.2f, 0.8f, 0.7f, 0.9f}));
    EXPECT_EQ(mark->color, Color::White());
  }

  GameObject* piece = nullptr;
  SpriteRenderer* body = nullptr;
  SpriteRenderer* mark = nullptr;
  Vector3 home;
};

TEST_F(AttemptFeedbackTest, EachReactionShowsInItsFirstFrameAndLeavesTheObjectExactlyAsItWas) {
  struct Case {
    const char* what;
    void (*start)(GameObject&);
    bool red, moves, scales;
  };
  const Case cases[] = {
      {"refused", [](GameObject& o) { AttemptFeedback::Refuse(o); }, true, true, false},
      {"sent home", [](GameObject& o) { AttemptFeedback::ReturnHome(o, o.transform().position() + Vector3{3, 0, 0}); }, true, true, false},
      {"nudged", [](GameObject& o) { AttemptFeedback::Nudge(o, {0, 1}); }, true, true, false},
      {"popped", [](GameObject& o) { AttemptFeedback::Pop(o); }, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.start(*piece);
    // Before any frame has run: what the player sees in the frame the move lands.
    EXPECT_EQ(body->color.g < 0.8f * 0.5f && body->color.r == 0.2f, c.red) << "tinted red";
    EXPECT_EQ(mark->color.g < 1, c.red) << "a child's sprite too";
    EXPECT_EQ(body->color.a, 0.9f) << "the opacity is never touched";
    EXPECT_EQ(Vector3::Distance(At(), home) > 1e-3f, c.moves);
    EXPECT_EQ(piece->transform().localScale().x > 1.01f, c.scales);
    engine->Step();
    EXPECT_EQ(piece->GetComponent<AttemptFeedback>()->motion() != AttemptFeedback::Motion::None, true);
    PlayOut();
    EXPECT_EQ(piece->GetComponent<AttemptFeedback>()->motion(), AttemptFeedback::Motion::None);
    ExpectAsBefore();
  }
}

TEST_F(AttemptFeedbackTest, WhatElseSetsTheObjectMeanwhileIsKept) {
  AttemptFeedback::ReturnHome(*piece, home + Vector3{4, 0, 0});
  engine->Step();
  // A snap to a new place, a grown scale and a recoloured sprite in the middle of the motion.
  piece->transform().SetPosition({-3, -3, 0});
  piece->transform().SetLocalScale({1.5f, 1.5f, 1});
  body->color = {0, 0, 1, 0.5f};
  engine->Step();
  PlayOut();
  EXPECT_LT(Vector3::Distance(At(), {-3, -3, 0}), 1e-4f);
  EXPECT_EQ(piece->transform().localScale(), (Vector3{1.5f, 1.5f, 1}));
  EXPECT_EQ(body->color, (Color{0, 0, 1, 0.5f}));

  // A second refusal while the first shows takes the object's own colours, not the tinted ones.
  AttemptFeedback::Refuse(*piece);
  engine->Step();
  AttemptFeedback::Refuse(*piece);
  PlayOut();
  EXPECT_EQ(body->color, (Color{0, 0, 1, 0.5f}));
}

TEST_F(AttemptFeedbackTest, SettlingEndsTheReactionAtOnceAndAHiddenObjectComesBackClean) {
  AttemptFeedback::ReturnHome(*piece, home + Vector3{0, 5, 0});
  engine->Step();
  AttemptFeedback::Settle(*piece);
  ExpectAsBefore();

  AttemptFeedback::Refuse(*piece);
  piece->SetActive(false);
  ExpectAsBefore();
}

TEST_F(AttemptFeedbackTest, AJudgedStrokeFadesOutAsACopyRedWhenWrongThenGoes) {
  auto* stroke = GameObject::Create("stroke", piece->transform().parent())->AddComponent<LineRenderer>();
  stroke->useWorldSpace = false;
  stroke->positions = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
  for (bool wrong : {true, false}) {
    SCOPED_TRACE(wrong ? "wrong" : "right");
    AttemptFeedback::FadeStroke(*stroke, wrong);
    stroke->SetPositionCount(0);
    engine->Step();
    LineRenderer* ghost = nullptr;
    for (LineRenderer* line : engine->world().FindObjectsOfType<LineRenderer>())
      if (line != stroke) ghost = line;
    ASSERT_NE(ghost, nullptr);
    ASSERT_EQ(ghost->positionCount(), 3);
    EXPECT_TRUE(ghost->useWorldSpace);
    // The parent sits at (1, 2) scaled 2: the copy's points are where the stroke was drawn.
    EXPECT_LT(Vector3::Distance(ghost->positions[2], {3, 4, 0}), 1e-4f);
    EXPECT_EQ(ghost->startColor.g < 0.5f, wrong);
    EXPECT_GT(ghost->startColor.a, 0);
    engine->StepSeconds(0.5);
    EXPECT_TRUE(engine->world().FindObjectsOfType<LineRenderer>().size() == 1) << "the copy is gone";
    stroke->positions = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
  }
}

}  // namespace
