#pragma once
// A headless game with the content pack (advert cards, consent dialog), a data folder, adverts
// switched on and a facade set up for the mediation SDK; what the SDKs recorded.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "framework/ads/Advertisements.hpp"
#include "framework/ads/AppOpenAdManager.hpp"
#include "framework/analytics/FirebaseManager.hpp"
#include "framework/app/SdkAutoInitializer.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/log/Log.hpp"
#include "platform/runtime/GameObject.hpp"
#include "platform/runtime/World.hpp"
#include "platform/sdk/AdvertScreen.hpp"
#include "platform/sdk/FirebaseAnalytics.hpp"
#include "platform/sdk/MediationSdk.hpp"
#include "platform/sdk/Simulation.hpp"
#include "tests/support/EngineFixture.hpp"
#include "tests/support/TempDir.hpp"

class AdvertsTest : public ::testing::Test {
 protected:
  AdvertsTest() : engine(ShippedContentEngine(data.path())) {
    engine->world().SetSceneLoader([](World&, const std::string&) { return true; });
    engine->LoadFirstScene("Test");
    auto* config = GameObject::Create("Sdk")->AddComponent<Korvan::SdkAutoInitializer>();
    config->enableAds = config->enableAppOpenAd = true;
  }

  Simulation::Mediation& Sim() { return engine->services().Get<Simulation>().mediation; }

  // The facade on its own object, set up for the mediation SDK, not yet initialised.
  Korvan::Ads::Advertisements* AdsObject(bool consentFlow = false) {
    using namespace Korvan::Ads;
    auto* ads = GameObject::Create("Advertisements")->AddComponent<Advertisements>();
    ads->typeAdvertiser = SupportedAdvertisers::IronSource;
    ads->enableConsentFlow = consentFlow;
    AdvertiserSettings android;
    android.appId = "secret-app-key";
    ads->advertisers = {{SupportedAdvertisers::IronSource, {android}}};
    return ads;
  }
  // The same, initialised; the SDK is started once `consent` is settled.
  Korvan::Ads::Advertisements* Ads(bool consentFlow = false) {
    auto* ads = AdsObject(consentFlow);
    ads->Initialize();
    return ads;
  }
  // The app-open manager on its own object, set up for the app-open SDK's three tiers, not yet
  // initialised.
  Korvan::Ads::AppOpenAdManager* AppOpenObject() {
    using namespace Korvan::Ads;
    auto* manager = GameObject::Create("App Open")->AddComponent<AppOpenAdManager>();
    manager->typeAdvertiser = SupportedAdvertisers::Admob;
    manager->appOpenAdvertiserSettings = {{SupportedPlatforms::Android, "", "unit-1", "unit-2", "unit-3"}};
    return manager;
  }

  void OpenGate() {
    auto* firebase = Korvan::FirebaseManager::Instance();
    firebase->isLoaded = true;
    firebase->SetIsRemoteConfigReady(true);
  }

  std::vector<nlohmann::json> Lines(const char* file) const {
    std::vector<nlohmann::json> lines;
    std::ifstream in(data.path() / file);
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
  }
  // The analytics events of this name, their parameters.
  std::vector<nlohmann::json> Events(const std::string& name) const {
    std::vector<nlohmann::json> found;
    for (auto& line : Lines(Firebase::Analytics::kEventsFile))
      if (line.value("event", "") == name) found.push_back(line["parameters"]);
    return found;
  }
  std::string FileText(const char* file) const {
    std::ifstream in(data.path() / file);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  bool CardUp() { return engine->services().Get<AdvertScreen>().OnScreen(); }

  TempDir data;
  std::unique_ptr<Engine> engine;
  LogCapture log;
};
