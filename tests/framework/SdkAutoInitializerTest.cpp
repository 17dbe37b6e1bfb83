/*
 * Checks where the start-up configuration comes from: with no scene loaded, Instance supplies one
 * with the tested switches off, and with an authored scene it returns the component read from the
 * JSON.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "framework/app/SdkAutoInitializer.hpp"
#include "platform/log/Log.hpp"
#include "platform/services/PlatformServices.hpp"
#include "tests/support/TempDir.hpp"

using Korvan::SdkAutoInitializer;

namespace {

TEST(SdkAutoInitializerTest, WithoutAnAuthoredOneEveryServiceIsOff) {
  PlatformEngine engine;
  auto* config = SdkAutoInitializer::Instance();
  ASSERT_NE(config, nullptr);
  EXPECT_FALSE(config->enableAppOpenAd);
  EXPECT_FALSE(config->enableAds);
  EXPECT_EQ(config->policyLink, "");
}

TEST(SdkAutoInitializerTest, TheAuthoredSwitchesAreRead) {
  // Declared before the engine, so the folder is removed only after the engine that reads from it
  // is gone.
  TempDir content;
  std::filesystem::create_directories(content.path() / "Scenes");
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // scene is loaded.
  std::ofstream(content.path() / "Scenes/Preload.json") << R"({
    "name": "Preload",
    "objects": [ { "name": "Sdk",
      "components": [ { "type": "Korvan::SdkAutoInitializer", "enableAppOpenAd": true,
                        "enableAds": true, "policyLink": "https://riddlet.example/privacy" } ] } ]
  })";
  EngineSettings settings;
  settings.contentRoot = content.path();
  PlatformEngine engine(settings);
  LogCapture log;
  engine.LoadFirstScene("Preload");
  auto* config = SdkAutoInitializer::Instance();
  ASSERT_NE(config, nullptr) << log.Joined();
  EXPECT_EQ(config->gameObject().name(), "Sdk");
  EXPECT_TRUE(config->enableAppOpenAd);
  EXPECT_TRUE(config->enableAds);
  EXPECT_EQ(config->policyLink, "https://riddlet.example/privacy");
}

}  // namespace
