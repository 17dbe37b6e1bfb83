/*
 * Follows a template from its JSON text to the objects built from it: the file is parsed into a
 * Template, faults are logged with file and place, and Instantiate makes a copy whose references
 * point at its own objects. The tests cover each kind of field, faulty content that still loads in
 * part, files refused as a whole, the cache, and reading ahead in small shares. Expected errors
 * are compared as full lines or by their beginnings, so rewording a message means changing it
 * here. The last two tests concern the registry of component types that the parser looks names up
 * in.
 */
#include <gmock/gmock.h>

#include "tests/platform/content/ContentFixture.hpp"

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::StartsWith;
using ::testing::UnorderedElementsAreArray;

namespace {

// One object tree with a value for nearly every field of Everything. Paths such as "items/b" start
// at the template's root, and the component stands before the children it names, so its references
// point forward.
const char* kFull = R"json({
  "name": "Full", "layer": 5,
  "transform": { "position": [1, 2, 3], "rotation": [0, 0, 90], "scale": [2, 2, 2] },
  "components": [ {
    "type": "Everything", "flag": true, "count": -7, "speed": 1.5, "precise": 0.125,
    "title": "Tap the biggest", "shape": "Star", "shapeByNumber": 1, "offset": [3, 4],
    "target": [5, 6], "tint": "#ff800080", "area": { "center": [1, 1, 0], "size": [4, 2, 0] },
    "steps": [3, 1, 2], "markers": ["items/a", "items/b", null], "tick": "tick",
    "marker": "items/b",
    "reward": { "stars": 3, "tags": ["gold"], "door": "door",
                "onComplete": [ { "target": "door", "call": "SetActive", "args": [false] } ] },
    "rewards": [ { "stars": 2 }, {} ],
    "notes": "Notes", "prefab": "Parts/Piece", "onWin": null } ],
  "children": [
    { "name": "tick", "active": false },
    { "name": "door" },
    { "name": "items", "children": [
      { "name": "a", "components": [ { "type": "Marker", "value": 1 } ] },
      { "name": "b", "components": [
        { "type": "SpecialMarker", "value": 2, "extra": "x", "enabled": false } ] } ] } ] })json";

// Returns null when the path leads nowhere; the main test checks for that before it reads further.
GameObject* Child(GameObject& root, std::string_view path) {
  Transform* t = root.transform().Find(path);
  return t ? &t->gameObject() : nullptr;
}

}  // namespace

class TemplateTest : public ContentTest {
 protected:
  // The full level names Notes and Parts/Piece, so both files must exist or loading it would log
  // errors.
  void SetUp() override {
    Write("Levels/Full.json", kFull);
    Write("Notes.txt", "hello notes");
    Write("Parts/Piece.json", R"({ "name": "Piece" })");
  }
};

TEST_F(TemplateTest, EveryFieldKindLoadsAndInstantiatesIntoTheCopy) {
  auto level = Resources::Load<Template>("Levels/Full");
  ASSERT_TRUE(level);
  GameObject* copy = Instantiate(level);
  ASSERT_TRUE(copy);
  // Checked before the values: a field that failed to load is explained by its error line, not
  // just by a wrong value.
  EXPECT_THAT(Errors(), ElementsAre());

  EXPECT_EQ(copy->name(), "Full(Clone)");
  EXPECT_EQ(copy->layer(), 5);
  EXPECT_EQ(copy->transform().localPosition(), Vector3(1, 2, 3));
  EXPECT_EQ(copy->transform().localEulerAngles(), Vector3(0, 0, 90));
  EXPECT_EQ(copy->transform().localScale(), Vector3(2, 2, 2));
  GameObject* tick = Child(*copy, "tick");
  GameObject* door = Child(*copy, "door");
  ASSERT_TRUE(tick && door && Child(*copy, "items/a") && Child(*copy, "items/b"));
  EXPECT_EQ(Child(*copy, "items/a")->name(), "a");  // only the root is renamed
  EXPECT_FALSE(tick->activeSelf());
  auto* a = Child(*copy, "items/a")->GetComponent<Marker>();
  auto* b = Child(*copy, "items/b")->GetComponent<SpecialMarker>();
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->value, 1);
  EXPECT_EQ(b->value, 2);
  EXPECT_EQ(b->extra, "x");
  EXPECT_FALSE(b->enabled());

  auto* e = copy->GetComponent<Everything>();
  ASSERT_TRUE(e);
  EXPECT_TRUE(e->flag);
  EXPECT_EQ(e->count, -7);
  EXPECT_FLOAT_EQ(e->speed, 1.5f);
  EXPECT_DOUBLE_EQ(e->precise, 0.125);
  EXPECT_EQ(e->title, "Tap the biggest");
  EXPECT_EQ(e->shape, Shape::Star);
  // Authored as the number 1, which is Square.
  EXPECT_EQ(e->shapeByNumber, Shape::Square);
  EXPECT_EQ(e->offset, Vector2(3, 4));
  // Authored with two numbers; the z that was left out is 0.
  EXPECT_EQ(e->target, Vector3(5, 6, 0));
  // The digits go in pairs as red, green, blue and alpha: ff is 1, 80 is 128 of 255, 00 is 0.
  EXPECT_EQ(e->tint, Color(1, 128 / 255.0f, 0, 128 / 255.0f));
  EXPECT_EQ(e->area, (Bounds{{1, 1, 0}, {4, 2, 0}}));
  EXPECT_THAT(e->steps, ElementsAre(3, 1, 2));
  // The authored null keeps its place as an empty reference; it is not dropped from the list.
  ASSERT_EQ(e->markers.size(), 3u);
  EXPECT_EQ(e->markers[0].get(), a);
  EXPECT_EQ(e->markers[1].get(), b);  // a SpecialMarker is a Marker
  EXPECT_FALSE(e->markers[2]);
  EXPECT_EQ(e->tick.get(), tick);
  EXPECT_EQ(e->marker.get(), b);
  EXPECT_EQ(e->reward.stars, 3);
  EXPECT_THAT(e->reward.tags, ElementsAre("gold"));
  EXPECT_EQ(e->reward.door.get(), door);
  ASSERT_EQ(e->rewards.size(), 2u);
  EXPECT_EQ(e->rewards[0].stars, 2);
  EXPECT_EQ(e->rewards[1].stars, 1);  // the struct's default
  ASSERT_TRUE(e->notes && e->prefab);
  EXPECT_EQ(e->notes->text(), "hello notes");
  EXPECT_EQ(e->prefab->name(), "Piece");
  // An authored null gives an event without calls.
  EXPECT_TRUE(e->onWin.empty());

  EXPECT_TRUE(e->awoken);
  // The authored title, not the default "untitled", so the fields were filled before Awake ran.
  EXPECT_EQ(e->titleAtAwake, "Tap the biggest");
  EXPECT_TRUE(e->markerSetAtAwake);

  // Runs the authored SetActive(false), whose target "door" must have become the door of this
  // copy.
  e->reward.onComplete.Invoke();
  EXPECT_FALSE(door->activeSelf());
}

TEST_F(TemplateTest, EachCopyReferencesItsOwnObjectsAndGoesUnderTheParent) {
  auto level = Resources::Load<Template>("Levels/Full");
  ASSERT_TRUE(level);
  GameObject* holder = engine_.world().CreateObject("holder");
  GameObject* first = Instantiate(*level, &holder->transform());
  GameObject* second = Instantiate(*level, &holder->transform());
  EXPECT_EQ(first->transform().parent(), &holder->transform());
  auto* one = first->GetComponent<Everything>();
  auto* two = second->GetComponent<Everything>();
  // Each copy is compared with the object found under its own root; a reference left pointing at
  // the template or at the other copy would fail here.
  EXPECT_EQ(one->marker.get(), Child(*first, "items/b")->GetComponent<Marker>());
  EXPECT_EQ(two->marker.get(), Child(*second, "items/b")->GetComponent<Marker>());
  EXPECT_NE(one->marker.get(), two->marker.get());
}

TEST_F(TemplateTest, AnInactiveRootStaysAsleepUntilActivated) {
  Write("Levels/Asleep.json", R"({ "active": false, "components": [ { "type": "Everything" } ] })");
  GameObject* copy = Instantiate(Resources::Load<Template>("Levels/Asleep"));
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->name(), "Asleep(Clone)");  // no name: the file's
  auto* e = copy->GetComponent<Everything>();
  // The component exists and can be reached, but its Awake waits for the object to become active.
  EXPECT_FALSE(e->awoken);
  copy->SetActive(true);
  // No engine step lies between: Awake runs within SetActive.
  EXPECT_TRUE(e->awoken);
}

TEST_F(TemplateTest, ErrorsNameFilePointerAndExpectationAndTheRestStillLoads) {
  // Nearly every entry here is wrong in its own way, with a few good ones among them, to show that
  // a fault costs only the part it stands in.
  Write("Levels/Broken.json", R"json({
    "components": [
      { "type": "Nope" },
      { "type": "Everything", "speed": "fast", "count": 1.5, "bogus": 1, "tick": "missing/x",
        "marker": "plain", "notes": "NoSuchNotes", "title": "still loaded", "tint": [2, 0, 0],
        "steps": [1, "two", 3], "shape": "Hexagon", "flag": true, "prefab": "../Outside",
        "onWin": [ { "target": "plain", "call": "Recorder.Nope" },
                   { "target": "plain", "call": "Recorder.Count", "args": ["three"] },
                   { "target": "plain", "call": "Recorder.Flag" },
                   { "target": "plain", "call": "Recorder.Ping" } ] } ],
    "children": [ { "name": "plain", "components": [ { "type": "Recorder" } ] }, 5,
                  { "name": "odd", "colour": 1, "transform": { "position": [1, "y"] } } ] })json");
  auto broken = Resources::Load<Template>("Levels/Broken");
  ASSERT_TRUE(broken);

  const std::string at = "Levels/Broken.json: ";
  // The whole set of lines must match, so a missing, extra or doubled error fails the test, while
  // their order is left open. The part after the file name is the path to the faulty value, with
  // array places counted from 0: /components/1/steps/1 is "two".
  EXPECT_THAT(
      Errors(),
      UnorderedElementsAreArray({
          at + "/components/0/type: expected a registered component type, got 'Nope'",
          at + "/components/1/speed: expected a number, got a string",
          at + "/components/1/count: expected an integer, got 1.5",
          at + "/components/1/bogus: expected a field of Everything (flag, count, speed, precise, "
               "title, shape, shapeByNumber, offset, target, tint, area, steps, markers, tick, "
               "marker, "
               "reward, rewards, notes, prefab, onWin, onSelect, onProgress), got 'bogus'",
          at + "/components/1/tick: expected a path to an object, got \"missing/x\": no object "
               "'missing' under the root",
          at + "/components/1/marker: expected a path to an object with Marker, got \"plain\": it "
               "has "
               "no Marker",
          at + "/components/1/notes: expected a path to a text asset, got \"NoSuchNotes\": no file "
               "NoSuchNotes.json or NoSuchNotes.txt",
          at + "/components/1/prefab: expected a path to a template, got \"../Outside\": path "
               "'../Outside.json' steps out with '..'",
          at + "/components/1/tint/0: expected a colour channel from 0 to 1, got 2",
          at + "/components/1/steps/1: expected an integer, got a string",
          at + "/components/1/shape: expected one of Circle, Square, Star or an integer, got "
               "\"Hexagon\"",
          at + "/components/1/onWin/0/call: expected a method registered on Recorder (Ping, Flag, "
               "Count, Speed, Label, Fail), got 'Nope'",
          at + "/components/1/onWin/1/args/0: expected an integer, got a string",
          at + "/components/1/onWin/2: expected args holding a boolean for Recorder.Flag",
          at + "/children/1: expected an object, got a number",
          at +
              "/children/2/colour: expected a member of an object (name, layer, active, transform, "
              "components, children), got 'colour'",
          at + "/children/2/transform/position/1: expected a number, got a string",
      }));

  GameObject* copy = Instantiate(*broken);
  ASSERT_EQ(copy->components().size(), 1u);  // the unknown type is skipped
  auto* e = copy->GetComponent<Everything>();
  EXPECT_EQ(e->title, "still loaded");
  EXPECT_TRUE(e->flag);
  EXPECT_FLOAT_EQ(e->speed, 0);  // wrong fields keep their defaults
  // One wrong element costs the whole list: [1, "two", 3] does not become [1, 3].
  EXPECT_TRUE(e->steps.empty());
  EXPECT_EQ(e->shape, Shape::Circle);
  EXPECT_FALSE(e->tick);
  // Of the four authored calls, one names an unknown method, one has an argument of the wrong type
  // and one lacks its argument.
  ASSERT_EQ(e->onWin.calls().size(), 1u);  // only the good call
  EXPECT_EQ(e->onWin.calls()[0].method->name, "Ping");
  // Three children were authored. The number 5 is dropped, while 'odd' stays in spite of its
  // unknown member and bad position.
  EXPECT_EQ(copy->transform().childCount(), 2);
}

TEST_F(TemplateTest, TooDeepATreeIsCutWhereItGetsTooDeep) {
  // The root object is left open here, each round opens an array and an object inside the last
  // one, and the second loop closes them all again.
  std::string text = R"({ "name": "deep")";
  for (int i = 0; i < 200; ++i) text += R"(, "children": [ { "name": "x")";
  for (int i = 0; i < 200; ++i) text += " } ]";
  text += " }";
  // Goes past the file system; the given name serves as the file name in messages.
  auto loaded = Template::FromText(engine_.content(), text, "Deep.json");
  ASSERT_TRUE(loaded.asset);
  auto errors = Errors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_THAT(errors[0], ::testing::EndsWith(": expected at most 256 levels of nesting, got more"));
  // 128 nested objects use up the 256 levels at two each, an array and an object, and the root
  // makes 129.
  EXPECT_EQ(loaded.asset->tree().nodes.size(), 129u);  // the root, then one object per two levels
  // What was kept above the cut is a whole tree that can still be built.
  EXPECT_TRUE(Instantiate(*loaded.asset));
}

TEST_F(TemplateTest, FilesThatCannotBeTemplatesFailWholeWithOneLine) {
  TempDir outside;
  // A well-formed template, so that only its place outside the content folder can make the load
  // fail.
  std::ofstream(outside.path() / "secret.json") << R"({ "name": "secret" })";
  fs::create_directory_symlink(outside.path(), content_.path() / "Linked");
  // The text ends after ten characters, which is why the expected message points at column 11.
  Write("Levels/NotJson.json", R"({ "name": )");
  Write("Levels/List.json", "[1, 2]");

  struct Case {
    const char* path;
    std::string line;
  };
  // The message for the link quotes the content folder, whose path differs from run to run.
  const std::string root = content_.path().string();
  for (const Case& c : std::vector<Case>{
           {"Levels/NotJson",
            "Cannot load 'Levels/NotJson' as a template: Levels/NotJson.json: not "
            "valid JSON: parse error at line 1, column 11"},
           {"Levels/List",
            "Cannot load 'Levels/List' as a template: Levels/List.json: expected a "
            "JSON object at the root, got an array"},
           {"Levels/Missing",
            "Cannot load 'Levels/Missing' as a template: no file Levels/Missing.json"},
           {"../Levels/Full",
            "Cannot load '../Levels/Full' as a template: path '../Levels/Full.json' "
            "steps out with '..'"},
           {"/etc/passwd",
            "Cannot load '/etc/passwd' as a template: absolute path '/etc/passwd.json' "
            "is not allowed"},
           {"Linked/secret",
            "Cannot load 'Linked/secret' as a template: path 'Linked/secret.json' "
            "leads out of '" +
                root + "'"},
       }) {
    // Each case must log exactly one line of its own, so the lines of the case before have to go.
    log_.Clear();
    EXPECT_FALSE(Resources::Load<Template>(c.path)) << c.path;
    auto errors = Errors();
    ASSERT_EQ(errors.size(), 1u) << log_.Joined();
    // Only the beginning is compared, which leaves open what follows the position in the JSON
    // parser's message.
    EXPECT_THAT(errors[0], StartsWith(c.line));
  }
}

TEST_F(TemplateTest, LoadsOnceAndServesTheCachedTemplate) {
  auto first = Resources::Load<Template>("Levels/Full");
  ASSERT_TRUE(first);
  // With the files gone, a second load can succeed only from memory.
  fs::remove(content_.path() / "Levels/Full.json");
  fs::remove(content_.path() / "Notes.txt");
  // The same shared object, not an equal one read again.
  EXPECT_EQ(Resources::Load<Template>("Levels/Full"), first);
  // The template's text asset went into the same cache.
  EXPECT_EQ(Resources::Load<TextAsset>("Notes"),
            Instantiate(first)->GetComponent<Everything>()->notes);
  EXPECT_THAT(Errors(), ElementsAre());
}

// Read ahead a frame's share at a time, or begun and finished by a Load: the same template, its
// file read once, its errors said once; one that cannot be read is said by its Load alone.
TEST_F(TemplateTest, ATemplateReadAheadIsTheOneALoadWouldRead) {
  ContentLibrary& library = engine_.content();
  // Starts at 1 to count the call that returns true, which the loop itself does not. A share of 1
  // makes each call do as little as it can.
  int calls = 1;
  while (!library.ReadTemplateAhead("Levels/Full", 1)) ++calls;
  EXPECT_GT(calls, 3);  // the text and objects, then a component a call
  // From here on Load has only what was read ahead to work with.
  fs::remove(content_.path() / "Levels/Full.json");
  auto ahead = Resources::Load<Template>("Levels/Full");
  ASSERT_TRUE(ahead);
  GameObject* copy = Instantiate(ahead);
  EXPECT_EQ(copy->GetComponent<Everything>()->title, "Tap the biggest");
  EXPECT_EQ(Child(*copy, "items/b")->GetComponent<Marker>()->value, 2);

  Write("Levels/Half.json", kFull);
  // Two calls are too few to finish, so the template is begun but still incomplete when its file
  // is removed. The text has been taken in by then, and Load can work off the rest without the
  // file.
  EXPECT_FALSE(library.ReadTemplateAhead("Levels/Half", 1));
  EXPECT_FALSE(library.ReadTemplateAhead("Levels/Half", 1));
  fs::remove(content_.path() / "Levels/Half.json");
  auto half = Resources::Load<Template>("Levels/Half");  // what is left, read at once
  ASSERT_TRUE(half);
  EXPECT_EQ(Instantiate(half)->GetComponent<Everything>()->count, -7);
  // Already loaded, so reading ahead has nothing to do and reports that it is done, though the
  // file is gone.
  EXPECT_TRUE(library.ReadTemplateAhead("Levels/Half", 1));

  Write("Levels/Loop.json", R"({ "components": [ { "type": "Everything", "prefab": "Levels/Loop" } ] })");
  // The loop ends because a template that names itself gets an error for that field instead of
  // being entered again.
  while (!library.ReadTemplateAhead("Levels/Loop", 1)) {}
  // True means there is nothing more to read, not that the template exists: the missing file is
  // not logged here, as the next check shows.
  EXPECT_TRUE(library.ReadTemplateAhead("Levels/None", 1));
  EXPECT_THAT(Errors(), ElementsAre(StartsWith("Levels/Loop.json: /components/0/prefab: expected a path")));
  EXPECT_FALSE(Resources::Load<Template>("Levels/None"));
  // The line about Loop from before and one new line from the Load of the missing file.
  EXPECT_EQ(Errors().size(), 2u);
}

TEST_F(TemplateTest, TextAssetsPreferJsonOverTxt) {
  Write("Texts.json", R"({ "hello": "world" })");
  Write("Texts.txt", "plain");
  auto texts = Resources::Load<TextAsset>("Texts");
  ASSERT_TRUE(texts);
  // Served as the raw text of the file: JSON is not parsed or reformatted for a text asset.
  EXPECT_EQ(texts->text(), R"({ "hello": "world" })");
}

TEST_F(TemplateTest, ATemplateThatContainsItselfIsReportedNotLoopedOn) {
  Write("Levels/Loop.json",
        R"({ "components": [ { "type": "Everything", "prefab": "Levels/Loop" } ] })");
  auto loop = Resources::Load<Template>("Levels/Loop");
  // Only the prefab field that closes the circle is lost; the template itself loads.
  ASSERT_TRUE(loop);
  EXPECT_THAT(Errors(),
              ElementsAre("Levels/Loop.json: /components/0/prefab: expected a path to a "
                          "template, got \"Levels/Loop\": it is still loading: the content "
                          "refers back to itself"));
}

TEST_F(TemplateTest, TextInMemoryLoadsThroughTheSameParser) {
  // The last argument stands where a file name would in messages, as the error further down shows.
  auto loaded = Template::FromText(
      engine_.content(), R"({ "name": "Mem", "children": [ { "name": "x" } ] })", "memory");
  ASSERT_TRUE(loaded.asset) << loaded.error;
  EXPECT_EQ(Instantiate(*loaded.asset)->transform().GetChild(0)->gameObject().name(), "x");
  // Valid JSON, but not an object: no asset comes back, and the reason is in `error`.
  auto bad = Template::FromText(engine_.content(), "7", "memory");
  EXPECT_FALSE(bad.asset);
  EXPECT_EQ(bad.error, "memory: expected a JSON object at the root, got a number");
}

TEST(ComponentRegistry, ASecondRegistrationOfANameIsRefused) {
  LogCapture log;
  // Marker already has this name from its registration elsewhere, so the second attempt returns
  // false and leaves the first in place.
  EXPECT_FALSE(ComponentRegistry::Register<Marker>("Marker"));
  EXPECT_EQ(log.Count("Component type 'Marker' is registered twice; the first one is kept",
                      LogLevel::Error),
            1);
  // Bump is declared on Marker but found through SpecialMarker, so a derived type's list includes
  // its base's methods. None records that it takes no argument.
  EXPECT_EQ(ComponentRegistry::Find("SpecialMarker")->FindMethod("Bump")->argument,
            ArgumentKind::None);
}

// Counts how often its field list is built.
struct LateListed : Component {
  int value = 0;
  void Poke() {}
  // One counter for the type, shared by all its objects, so the test can read it without creating
  // a component.
  static inline int reflected = 0;
  static void Reflect(TypeBuilder<LateListed>& t) {
    ++reflected;
    // Poke is listed twice on purpose: the second is refused with an error, so that error appears
    // once for each time the list is built.
    t.Field("value", &LateListed::value).Method("Poke", &LateListed::Poke).Method("Poke", &LateListed::Poke);
  }
};

TEST(ComponentRegistry, FieldsAndMethodsAreListedOnceWhenFirstAskedFor) {
  LogCapture log;
  ASSERT_TRUE(ComponentRegistry::Register<LateListed>("LateListed"));
  EXPECT_EQ(LateListed::reflected, 0) << "registering lists nothing";
  const ComponentType* type = ComponentRegistry::Find("LateListed");
  // The first question builds the list. The two after it, for fields and for all methods, must use
  // what is already there and leave the counter at 1.
  EXPECT_NE(type->FindMethod("Poke"), nullptr);
  EXPECT_NE(type->fields().Find("value"), nullptr);
  // The repeated Poke was dropped, not added as a second entry.
  EXPECT_EQ(type->methods().size(), 1u);
  EXPECT_EQ(LateListed::reflected, 1);
  EXPECT_EQ(log.Count("Method 'Poke' of LateListed is registered twice; the first one is kept", LogLevel::Error), 1);
}
