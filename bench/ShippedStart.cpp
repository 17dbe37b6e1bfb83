#include "bench/ShippedStart.hpp"

#include <chrono>
#include <filesystem>

#include "platform/script/ScriptPlayer.hpp"
#include "platform/sdk/AdvertScreen.hpp"
#include "platform/sdk/Simulation.hpp"

AnsweringProbe::AnsweringProbe() {
  server_.Get("/", [](const httplib::Request&, httplib::Response& res) { res.status = 204; });
  int port = server_.bind_to_any_port("127.0.0.1");
  serving_ = std::thread([this] { server_.listen_after_bind(); });
  while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  url_ = "http://127.0.0.1:" + std::to_string(port) + "/";
}

AnsweringProbe::~AnsweringProbe() {
  server_.stop();
  serving_.join();
}

std::string PlayToLevel1(Engine& engine, const AnsweringProbe& probe) {
  auto parsed = LoadScript(std::filesystem::path(RIDDLET_SOURCE_DIR) / "tests" / "solutions" / "start.script");
  if (!parsed.script) return parsed.error;
  engine.Extension<Simulation>().network.probeUrl = probe.url();
  ScriptPlayer::Services services;
  services.advert = [&engine](const std::string& action) { return engine.Extension<AdvertScreen>().Act(action); };
  ScriptPlayer player(engine, std::move(*parsed.script), services);
  engine.LoadFirstScene("Main");
  while (!player.Finished() && !player.error()) engine.Step();
  return player.error().value_or("");
}
