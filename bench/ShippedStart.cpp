/*
 * Prepares headless settings over the repository's content and steps an engine through the start
 * script until the script finishes or reports an error.
 */
#include "bench/ShippedStart.hpp"

#include <filesystem>

#include "platform/sdk/AdvertScreen.hpp"
#include "platform/sdk/Simulation.hpp"

EngineSettings ShippedSettings(const std::string& dataFolder, int width, int height) {
  EngineSettings settings;
  settings.contentRoot = std::filesystem::path(RIDDLET_SOURCE_DIR) / "content";
  settings.dataDir = std::filesystem::temp_directory_path() / dataFolder;
  // Deletes what an earlier run saved under this name, so two runs at once need different names.
  std::filesystem::remove_all(settings.dataDir);
  settings.screenWidth = width;
  settings.screenHeight = height;
  settings.headless = true;
  return settings;
}

ScriptPlayer::Services PlayerServices(Engine& engine) {
  ScriptPlayer::Services services;
  // The engine is captured by reference and must outlive the returned services.
  services.advert = [&engine](const std::string& action) { return engine.services().Get<AdvertScreen>().Act(action); };
  return services;
}

std::string PlayToLevel1(Engine& engine, const ProbeServer& probe) {
  auto parsed = LoadScript(std::filesystem::path(RIDDLET_SOURCE_DIR) / "tests" / "solutions" / "start.script");
  // A script that does not parse returns here, before the engine is touched.
  if (!parsed.script) return parsed.error;
  engine.services().Get<Simulation>().network.probeUrl = probe.url();
  ScriptPlayer player(engine, std::move(*parsed.script), PlayerServices(engine));
  engine.LoadFirstScene("Main");
  while (!player.Finished() && !player.error()) engine.Step();
  return player.error().value_or("");
}
