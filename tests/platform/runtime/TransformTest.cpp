/*
 * Checks the geometry and the hierarchy rules of Transform: world values composed through parents,
 * reparenting, lookup by path, sibling order and inherited activity. The tests build small trees
 * with GameObject::Create and read the results directly, without stepping the engine.
 */
#include "platform/runtime/Transform.hpp"

#include <gtest/gtest.h>

#include "tests/support/EngineFixture.hpp"

namespace {

// Compares with a tolerance because a quarter turn in floating point leaves tiny remainders where
// exact zeros are expected.
void ExpectNear(Vector3 a, Vector3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4);
  EXPECT_NEAR(a.y, b.y, 1e-4);
  EXPECT_NEAR(a.z, b.z, 1e-4);
}

class TransformTest : public EngineTest {};

}  // namespace

TEST_F(TransformTest, WorldValuesComposeThroughParents) {
  auto* parent = GameObject::Create("p");
  auto* child = GameObject::Create("c", &parent->transform());
  parent->transform().SetLocalPosition({10, 0, 0});
  parent->transform().SetLocalEulerAngles({0, 0, 90});
  parent->transform().SetLocalScale({2, 2, 1});
  child->transform().SetLocalPosition({1, 0, 0});
  // Scale comes first, then rotation, then translation: (1,0,0) becomes (2,0,0), turns to (0,2,0)
  // and moves to (10,2,0).
  ExpectNear(child->transform().position(), {10, 2, 0});
  EXPECT_NEAR(child->transform().eulerAngles().z, 90, 1e-3);
  ExpectNear(child->transform().lossyScale(), {2, 2, 1});
  ExpectNear(parent->transform().InverseTransformPoint({10, 2, 0}), {1, 0, 0});

  child->transform().SetPosition({10, 4, 0});
  // The same steps backwards: (10,4,0) less the parent position is (0,4,0), turned back it is
  // (4,0,0), and halved it is (2,0,0).
  ExpectNear(child->transform().localPosition(), {2, 0, 0});
}

TEST_F(TransformTest, ReparentingKeepsTheWorldPlacement) {
  auto* a = GameObject::Create("a");
  auto* b = GameObject::Create("b");
  a->transform().SetLocalPosition({5, 5, 0});
  b->transform().SetLocalPosition({1, 2, 0});
  b->transform().SetParent(&a->transform());
  // By default the world position is kept and the local one recomputed: (1,2) less (5,5) is
  // (-4,-3). Passing false below keeps the local values instead, so they become the world
  // position.
  ExpectNear(b->transform().position(), {1, 2, 0});
  ExpectNear(b->transform().localPosition(), {-4, -3, 0});
  b->transform().SetParent(nullptr, false);
  ExpectNear(b->transform().position(), {-4, -3, 0});
}

TEST_F(TransformTest, FindPathsAndSiblings) {
  auto* root = GameObject::Create("Canvas");
  auto* popup = GameObject::Create("MainPopup", &root->transform());
  auto* label = GameObject::Create("levelLabel", &popup->transform());
  auto* other = GameObject::Create("other", &root->transform());
  // Find starts below the transform it is called on, so the path leaves out "Canvas", while Path
  // includes the root.
  EXPECT_EQ(root->transform().Find("MainPopup/levelLabel"), &label->transform());
  EXPECT_EQ(root->transform().Find("MainPopup/none"), nullptr);
  EXPECT_EQ(label->transform().Path(), "Canvas/MainPopup/levelLabel");
  other->transform().SetAsFirstSibling();
  EXPECT_EQ(root->transform().GetChild(0), &other->transform());
  EXPECT_EQ(popup->transform().GetSiblingIndex(), 1);
}

TEST_F(TransformTest, ParentingUnderADescendantIsRefused) {
  auto* a = GameObject::Create("a");
  auto* b = GameObject::Create("b", &a->transform());
  // Would close a cycle. The call leaves both parent links as they were.
  a->transform().SetParent(&b->transform());
  EXPECT_EQ(a->transform().parent(), nullptr);
  EXPECT_EQ(b->transform().parent(), &a->transform());
}

TEST_F(TransformTest, MovingUnderAnInactiveParentDeactivates) {
  auto* off = GameObject::Create("off");
  off->SetActive(false);
  auto* o = GameObject::Create("o");
  o->transform().SetParent(&off->transform());
  EXPECT_FALSE(o->activeInHierarchy());
  o->transform().SetParent(nullptr);
  EXPECT_TRUE(o->activeInHierarchy());
}
