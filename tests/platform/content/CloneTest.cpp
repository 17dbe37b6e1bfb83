/*
 * Copies a live object tree, not a template, and checks what the copy takes over. References into
 * the tree must point at the copy's own objects, while references to objects outside it stay as
 * they are. A component without registration is left out with an error.
 */
#include <gmock/gmock.h>

#include "tests/platform/content/ContentFixture.hpp"

using ::testing::ElementsAre;

class CloneTest : public ContentTest {};

TEST_F(CloneTest, ALiveCopyTakesCurrentValuesAndRemapsInnerReferences) {
  auto loaded = Template::FromText(engine_.content(), R"json({
    "name": "Piece",
    "components": [ {
      "type": "Everything", "title": "authored", "marker": "part", "markers": ["part"],
      "reward": {
        "door": "part",
        "onComplete": [ { "target": "part", "call": "SetActive", "args": [false] } ] } } ],
    "children": [ {
      "name": "part",
      "components": [ { "type": "Marker", "value": 1, "enabled": false } ] } ] })json",
                                   "Piece.json");
  ASSERT_TRUE(loaded.asset);
  GameObject* original = Instantiate(*loaded.asset);
  auto* source = original->GetComponent<Everything>();
  GameObject* outside = engine_.world().CreateObject("outside");
  // Changed after instantiation, so the copy can only get this title from the live object and not
  // from the template.
  source->title = "changed at run time";
  source->tick = outside;
  original->transform().GetChild(0)->gameObject().AddComponent<Unregistered>();

  GameObject* copy = Instantiate(*original);
  ASSERT_TRUE(copy);
  // Instantiating the template "Piece" adds the first "(Clone)", and copying the result adds the
  // second.
  EXPECT_EQ(copy->name(), "Piece(Clone)(Clone)");
  auto* cloned = copy->GetComponent<Everything>();
  GameObject& part = copy->transform().GetChild(0)->gameObject();
  auto* partMarker = part.GetComponent<Marker>();
  ASSERT_TRUE(cloned && partMarker);
  EXPECT_NE(cloned, source);
  EXPECT_EQ(cloned->title, "changed at run time");
  EXPECT_EQ(cloned->titleAtAwake, "changed at run time");  // fields are set before Awake
  EXPECT_EQ(cloned->marker.get(), partMarker);
  EXPECT_EQ(cloned->markers[0].get(), partMarker);
  EXPECT_EQ(cloned->reward.door.get(), &part);
  EXPECT_EQ(cloned->tick.get(), outside);  // outside the copied tree: kept
  EXPECT_EQ(partMarker->value, 1);
  EXPECT_FALSE(partMarker->enabled());
  EXPECT_FALSE(part.GetComponent<Unregistered>());
  EXPECT_THAT(Errors(), ElementsAre("Instantiate: Unregistered on 'Piece(Clone)/part' is not a "
                                    "registered component; the copy goes without it"));

  // The event's target was remapped too: the copy's part goes inactive and the original's stays
  // active.
  cloned->reward.onComplete.Invoke();
  EXPECT_FALSE(part.activeSelf());
  EXPECT_TRUE(original->transform().GetChild(0)->gameObject().activeSelf());
}
