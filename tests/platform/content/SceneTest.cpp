/*
 * Checks how the world swaps scenes: at once, asynchronously, after a failed load, and when a
 * scene is unloaded. Each test asks the world for a load, steps the engine so that it takes
 * effect, and compares the root objects, the active scene and the logged errors. The asynchronous
 * tests also follow progress from 0 through 0.9, ready but held back, to 1. The last test goes
 * beneath the world and counts the shares in which the content library prepares a scene.
 */
#include <gmock/gmock.h>

#include "tests/platform/content/ContentFixture.hpp"

using ::testing::ElementsAre;

class SceneTest : public ContentTest {
 protected:
  void SetUp() override {
    // Game names an object that stands later in the file, so its references can be filled only
    // once the other objects exist.
    Write("Scenes/Main.json", R"json({ "name": "Main", "objects": [
      { "name": "Game", "components": [ { "type": "Everything", "tick": "Canvas/Tick",
                                          "marker": "Canvas/Tick" } ] },
      { "name": "Canvas", "layer": 5, "children": [
        { "name": "Tick", "components": [ { "type": "Marker", "value": 4 } ] } ] } ] })json");
    Write("Scenes/Menu.json", R"({ "name": "Menu", "objects": [ { "name": "Menu" } ] })");
  }

  std::vector<std::string> RootNames() {
    std::vector<std::string> names;
    for (GameObject* root : engine_.world().Roots()) names.push_back(root->name());
    return names;
  }
};

TEST_F(SceneTest, ASceneLoadsThroughTheWorldAndReplacesTheOldScene) {
  engine_.world().LoadScene("Main");
  engine_.Step();
  EXPECT_EQ(engine_.world().activeScene().name, "Main");
  EXPECT_THAT(RootNames(), ElementsAre("Game", "Canvas"));  // scene objects keep their names
  auto* game = FindObjectOfType<Everything>();
  ASSERT_TRUE(game);
  // Scene paths start at the scene root, so they reach the other objects.
  GameObject* tick = &engine_.world().Roots()[1]->transform().GetChild(0)->gameObject();
  EXPECT_EQ(game->tick.get(), tick);
  EXPECT_EQ(game->marker.get(), tick->GetComponent<Marker>());
  // Tick comes after Game in the file, yet Awake already found the marker: references are filled
  // before Awake runs.
  EXPECT_TRUE(game->markerSetAtAwake);

  GameObject* kept = engine_.world().CreateObject("Kept");
  DontDestroyOnLoad(kept);
  // A Ref turns false when its object is destroyed, which a plain pointer could not show.
  Ref<Everything> old = game;
  engine_.world().LoadScene("Menu");
  engine_.Step();
  EXPECT_FALSE(old);
  EXPECT_THAT(RootNames(), ElementsAre("Kept", "Menu"));
  EXPECT_THAT(Errors(), ElementsAre());
}

TEST_F(SceneTest, AMissingOrBrokenSceneIsReported) {
  // Valid JSON of the wrong shape, so this load fails on its content, where 'Nowhere' fails for
  // want of a file.
  Write("Scenes/Broken.json", R"({ "objects": 3 })");
  engine_.world().LoadScene("Nowhere");
  engine_.Step();
  EXPECT_EQ(log_.Count("Cannot load scene 'Nowhere': no file Scenes/Nowhere.json", LogLevel::Error),
            1);
  engine_.world().LoadScene("Broken");
  engine_.Step();
  EXPECT_EQ(
      log_.Count("Scenes/Broken.json: /objects: expected an array, got a number", LogLevel::Error),
      1);
  EXPECT_TRUE(engine_.world().Roots().empty());
}

TEST_F(SceneTest, AnAsynchronousLoadIsReadyAtTheFrameEndAndActivatesWhenAllowed) {
  engine_.world().LoadScene("Main");
  engine_.Step();
  auto load = engine_.world().LoadSceneAsync("Menu");
  ASSERT_TRUE(load);
  // Set before the first step; otherwise the scene could activate as soon as it is ready.
  load->allowSceneActivation = false;
  EXPECT_EQ(load->progress(), 0.0f);
  engine_.Step();
  EXPECT_FLOAT_EQ(load->progress(), 0.9f) << "ready, held back";
  engine_.StepFrames(3);
  EXPECT_EQ(engine_.world().activeScene().name, "Main");
  load->allowSceneActivation = true;
  engine_.Step();
  EXPECT_TRUE(load->isDone());
  EXPECT_EQ(load->progress(), 1.0f);
  EXPECT_THAT(RootNames(), ElementsAre("Menu"));
  EXPECT_THAT(Errors(), ElementsAre());
}

TEST_F(SceneTest, AnAsynchronousLoadOfAMissingSceneLeavesTheSceneAsItIs) {
  engine_.world().LoadScene("Main");
  engine_.Step();
  // A missing scene is known at the call: the result is empty, so callers must test it before use.
  EXPECT_FALSE(engine_.world().LoadSceneAsync("Nowhere"));
  engine_.Step();
  EXPECT_EQ(engine_.world().activeScene().name, "Main");
  EXPECT_THAT(RootNames(), ElementsAre("Game", "Canvas"));
  EXPECT_EQ(log_.Count("Cannot load scene 'Nowhere'", LogLevel::Error), 1);
}

TEST_F(SceneTest, UnloadingTheSceneLeavesOnlyTheKeptObjects) {
  engine_.world().LoadScene("Main");
  engine_.Step();
  DontDestroyOnLoad(engine_.world().CreateObject("Kept"));
  std::vector<std::string> unloaded;
  // The handler takes the scene's name while the event runs and keeps the text, not the Scene.
  engine_.world().sceneUnloaded.Subscribe([&](const Scene& s) { unloaded.push_back(s.name); });
  engine_.world().UnloadSceneAsync(engine_.world().activeScene());
  engine_.Step();
  EXPECT_THAT(RootNames(), ElementsAre("Kept"));
  EXPECT_THAT(unloaded, ElementsAre("Main"));
  EXPECT_TRUE(engine_.world().loadedScenes().empty());
}

// A large scene is read a share per frame while the old one stays, and is built just as a
// synchronous load builds it.
TEST_F(SceneTest, AnAsynchronousLoadReadsALargeSceneAcrossFrames) {
  std::string objects;
  // A hundred objects, M0 to M99, each with its index as the marker's value; the comma is left out
  // before the first.
  for (int i = 0; i < 100; ++i)
    objects += (i ? "," : "") + std::string(R"({ "name": "M)") + std::to_string(i) +
               R"(", "components": [ { "type": "Marker", "value": )" + std::to_string(i) + " } ] }";
  Write("Scenes/Large.json", R"({ "name": "Large", "objects": [)" + objects + R"(, { "name": "Bad",
    "components": [ { "type": "Marker", "value": "four" } ] } ] })");
  // The marker values in root order, so comparing two lists checks both the objects and their
  // order.
  auto values = [this] {
    std::vector<int> v;
    for (GameObject* root : engine_.world().Roots())
      if (auto* marker = root->GetComponent<Marker>()) v.push_back(marker->value);
    return v;
  };
  engine_.world().LoadScene("Large");
  engine_.Step();
  std::vector<int> synchronous = values();
  // The hundred and 'Bad': its text value is reported, but the marker is still built with its
  // default of 0.
  ASSERT_EQ(synchronous.size(), 101u);
  EXPECT_EQ(log_.Count("Scenes/Large.json", LogLevel::Error), 1);

  // Back to a small scene, so that Large has to be loaded anew and the old scene can be seen to
  // stay meanwhile.
  engine_.world().LoadScene("Main");
  engine_.Step();
  auto load = engine_.world().LoadSceneAsync("Large");
  ASSERT_TRUE(load);
  engine_.Step();
  EXPECT_EQ(load->progress(), 0.0f) << "one frame reads a share, not a hundred components";
  EXPECT_EQ(engine_.world().activeScene().name, "Main");
  int frames = 1;
  // The limit of 100 keeps a load that never finishes from hanging the test; the check after the
  // loop then fails.
  for (; !load->isDone() && frames < 100; ++frames) engine_.Step();
  EXPECT_TRUE(load->isDone());
  EXPECT_EQ(values(), synchronous);
  // One from the synchronous load and one from this one.
  EXPECT_EQ(log_.Count("Scenes/Large.json", LogLevel::Error), 2) << "its errors once per read";
}

// Reading across frames counts a picture a component names by its pixels: the frame before ends
// short, the picture's component gets a frame of its own (it is decoded there), and a picture
// too small to matter counts as nothing more than its component.
TEST_F(SceneTest, ABigPictureIsReadInAFrameOfItsOwn) {
  // The header is all the reading looks at: 1024 x 1024 pixels, sixteen components' worth.
  std::string header("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x04\0\0\0\x04\0", 24);
  Write("Sprites/big.png", header);
  // The same first 16 bytes with another width and height: 64 x 64 is 4096 pixels, a sixteenth of
  // one component's worth.
  Write("Sprites/small.png", header.substr(0, 16) + std::string("\0\0\0\x40\0\0\0\x40", 8));
  // Writes a scene of 40 components with the picture named by the one at index `at`, or by none
  // for -1, and returns how many calls with a share of 16 it takes to prepare.
  auto scene = [this](const std::string& name, int at, const std::string& picture) {
    std::string objects;
    for (int i = 0; i < 40; ++i)
      objects += (i ? "," : "") + std::string(R"({ "components": [ { "type": "SpecialMarker", "extra": ")") +
                 (i == at ? picture : "Sprites/none") + "\" } ] }";
    Write("Scenes/" + name + ".json", R"({ "name": ")" + name + R"(", "objects": [)" + objects + "] }");
    ContentLibrary& library = engine_.content();
    EXPECT_TRUE(library.BeginScene(name));
    // Starts at 1 because the loop does not count the last call, the one that returns true.
    int frames = 1;
    while (!library.PrepareSceneSteps(name, 16)) ++frames;
    return frames;
  };
  EXPECT_EQ(scene("Plain", -1, ""), 3);                // 16, 16, 8
  EXPECT_EQ(scene("Small", 19, "Sprites/small"), 3);
  // Index 19 has 19 components before it, hence 16 and 3, and 20 after it, hence 16 and 4.
  EXPECT_EQ(scene("Pictured", 19, "Sprites/big"), 5);  // 16, 3, the picture, 16, 4
  EXPECT_TRUE(Errors().empty());
}
