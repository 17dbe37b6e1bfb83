#pragma once
// The shipped game brought to level 1 as a player gets there from a fresh data folder: the
// consent dialog answered, the app-open advert that ends the loading screen watched, the first
// transition over (tests/solutions/start.script), with a connection probe that answers, since
// this machine has no way out and a failed probe would put its panel over the level.

#include <httplib.h>

#include <string>
#include <thread>

#include "platform/engine/Engine.hpp"

// A probe answered with 204 on 127.0.0.1 for as long as it lives.
class AnsweringProbe {
 public:
  AnsweringProbe();
  ~AnsweringProbe();
  AnsweringProbe(const AnsweringProbe&) = delete;
  AnsweringProbe& operator=(const AnsweringProbe&) = delete;
  const std::string& url() const { return url_; }

 private:
  httplib::Server server_;
  std::thread serving_;
  std::string url_;
};

// Loads the first scene and plays the start into `engine`, its probe pointed at `probe`; empty
// when level 1 is playable, else what went wrong.
std::string PlayToLevel1(Engine& engine, const AnsweringProbe& probe);
