#pragma once
// An engine with a data folder, and what the simulated Firebase Analytics recorded in it.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/engine/Engine.hpp"
#include "platform/log/Log.hpp"
#include "platform/sdk/FirebaseAnalytics.hpp"
#include "platform/services/PlatformServices.hpp"
#include "tests/support/TempDir.hpp"

class AnalyticsTest : public ::testing::Test {
 protected:
  // Each recorded line without its time stamp, which must be a number.
  std::vector<std::string> Recorded() const {
    std::vector<std::string> lines;
    std::ifstream in(data.path() / Firebase::Analytics::kEventsFile);
    for (std::string line; std::getline(in, line);) {
      auto record = nlohmann::ordered_json::parse(line);
      EXPECT_TRUE(record["time"].is_number()) << line;
      record.erase("time");
      lines.push_back(record.dump());
    }
    return lines;
  }

  static std::unique_ptr<Engine> EngineWithData(const TempDir& folder) {
    EngineSettings settings;
    settings.dataDir = folder.path();
    return MakePlatformEngine(settings);
  }

  TempDir data;
  std::unique_ptr<Engine> engine = EngineWithData(data);
  LogCapture log;
};
