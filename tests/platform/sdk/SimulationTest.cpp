/*
 * Checks how ParseSimulation turns a JSON document into the settings that the simulated services
 * read. Parsing starts from defaults, overwrites the members it finds valid and logs a line with
 * file name and JSON path for a mistake, so a bad document still gives usable settings. The tests
 * cover both sides: the values that were read and the exact complaint for those that were not.
 * They need no engine, just a log capture placed around the parse that is expected to complain.
 */
#include "platform/sdk/Simulation.hpp"

#include <gtest/gtest.h>

#include "platform/log/Log.hpp"

TEST(Simulation, MissingMembersKeepTheirDefaults) {
  Simulation sim = ParseSimulation(R"({"mediation": {"rewarded": false, "viewer": "close"}})", "sim.json");
  // A boolean is accepted as shorthand for a fill mode: false means noFill.
  EXPECT_EQ(sim.mediation.rewarded, Simulation::Fill::noFill);
  EXPECT_EQ(sim.mediation.viewer, "close");
  // The sibling member is absent, so it keeps its default although the object around it was given.
  EXPECT_EQ(sim.mediation.interstitial, Simulation::Fill::fill);
  EXPECT_TRUE(sim.network.reachable);
  EXPECT_EQ(sim.firebase.fetch, "success");
  EXPECT_DOUBLE_EQ(sim.firebase.fetchSeconds, 0.5);
  EXPECT_EQ(sim.appOpen.tiers[2], "fill");
}

TEST(Simulation, ReadsEveryService) {
  Simulation sim = ParseSimulation(R"({
    "network": {"reachable": false, "probeUrl": "http://127.0.0.1:9/probe"},
    "firebase": {"dependencies": "UnavailableOther", "fetch": "throttled", "fetchSeconds": 2,
                 "remoteConfig": {"android_data_level_9": "{\"levelIndex\":[3,1]}"}},
    "appOpen": {"tiers": ["fail", "fill", "fail"], "loadSeconds": 0.25},
    "attribution": {"conversionData": {"af_status": "Organic"}}})", "sim.json");
  EXPECT_FALSE(sim.network.reachable);
  EXPECT_EQ(sim.network.probeUrl, "http://127.0.0.1:9/probe");
  EXPECT_EQ(sim.firebase.dependencies, "UnavailableOther");
  EXPECT_EQ(sim.firebase.fetch, "throttled");
  // A remote config value is text that happens to hold JSON. It comes out with its escapes
  // resolved but is not parsed any further.
  EXPECT_EQ(sim.firebase.remoteConfig.at("android_data_level_9"), R"({"levelIndex":[3,1]})");
  EXPECT_EQ(sim.appOpen.tiers[0], "fail");
  EXPECT_EQ(sim.attribution.conversionData["af_status"], "Organic");
}

TEST(Simulation, WrongValuesAreReportedWithTheirPath) {
  struct Case {
    const char* doc;
    const char* line;
  };
  // Each document holds a single mistake, from a wrong value deep inside to a root that is no
  // object. The range for seconds is 0 to 86400, one day, so both -1 and 1e10 fall outside it.
  const Case cases[] = {
      {R"({"firebase": {"fetch": "sometimes"}})", "sim.json: /firebase/fetch: expected one of success failure throttled pending"},
      {R"({"mediation": {"loadSeconds": -1}})", "sim.json: /mediation/loadSeconds: expected a number of seconds"},
      {R"({"mediation": {"loadSeconds": 1e10}})", "sim.json: /mediation/loadSeconds: expected a number of seconds from 0 to 86400"},
      {R"({"network": 5})", "sim.json: /network: expected an object"},
      {R"({"appOpen": {"tiers": ["fill"]}})", "sim.json: /appOpen/tiers: expected three of fill, fail or showError"},
      {R"([1, 2])", "sim.json: not a JSON object"},
      {R"({"netwrk": {}})", "sim.json: /netwrk: unknown member"},
  };
  for (auto& c : cases) {
    // A capture per case, so a line from an earlier document cannot satisfy the count.
    LogCapture log;
    Simulation sim = ParseSimulation(c.doc, "sim.json");
    EXPECT_EQ(log.Count(c.line), 1) << c.doc << "\n" << log.Joined();
    // These are the defaults. They hold for all seven documents, including the two that tried to
    // change exactly these members.
    EXPECT_EQ(sim.firebase.fetch, "success");
    EXPECT_DOUBLE_EQ(sim.mediation.loadSeconds, 1);
  }
}

TEST(Simulation, AdvertModesAndTheirMistakes) {
  Simulation sim = ParseSimulation(R"({"mediation": {"interstitial": "showError", "banner": false,
      "viewer": "wait", "closeCallback": "never", "rewardCallback": "twice"},
      "appOpen": {"tiers": ["fail", "showError", "fill"]}})", "sim.json");
  EXPECT_EQ(sim.mediation.interstitial, Simulation::Fill::showError);
  EXPECT_EQ(sim.mediation.banner, Simulation::Fill::noFill);
  EXPECT_EQ(sim.mediation.viewer, "wait");
  EXPECT_EQ(sim.mediation.closeCallback, "never");
  EXPECT_EQ(sim.appOpen.tiers[1], "showError");
  // The document has no firebase member, so this entry comes from the defaults.
  EXPECT_EQ(sim.firebase.remoteConfig.at("ad_capping_time"), "45") << "a live game's server";

  // Begins after the good document was parsed, so it sees the messages of the bad one alone.
  LogCapture log;
  Simulation bad = ParseSimulation(R"({"mediation": {"viewer": "stare", "rewarded": "sometimes"}})", "sim.json");
  // The full line names the allowed words, the value found and what happens next.
  EXPECT_EQ(log.Count("sim.json: /mediation/viewer: expected one of watch close click wait, got a string \"stare\"; the default stays"), 1)
      << log.Joined();
  EXPECT_EQ(log.Count("sim.json: /mediation/rewarded: expected true, false or one of fill noFill loadError showError"), 1);
  EXPECT_EQ(bad.mediation.viewer, "watch");
  EXPECT_EQ(bad.mediation.rewarded, Simulation::Fill::fill);
}

TEST(Simulation, OutsideKeysAreLoggedAsShortExcerpts) {
  // A key far longer than a log line should be. It is used once as an unknown member and once as a
  // remote config entry whose value is not text.
  std::string key(100000, 'k');
  LogCapture log;
  Simulation sim = ParseSimulation(R"({"mediation": {")" + key + R"(": 1},
      "firebase": {"remoteConfig": {")" + key + R"(": 5}}})", "sim.json");
  // One line per mistake, two in all.
  ASSERT_EQ(log.Lines().size(), 2u) << log.Joined().substr(0, 400);
  for (const auto& line : log.Lines()) {
    EXPECT_LE(line.text.size(), 300u) << line.text.substr(0, 400);
    // The excerpt ends in an ellipsis and a size. The search text stops after four digits of that
    // size and leaves the rest open.
    EXPECT_NE(line.text.find("kkk… (1000"), std::string::npos) << line.text.substr(0, 400);
  }
  // The bad entry is reported without taking the default entries down with it.
  EXPECT_TRUE(sim.firebase.remoteConfig.count("ad_capping_time")) << "the rest is read";
}
