#pragma once
// A connection probe that answers every GET with 204 on 127.0.0.1 for as long as it lives, for
// runs of the shipped game on a machine with no way out (a failed probe puts its panel up).

#include <httplib.h>

#include <chrono>
#include <string>
#include <thread>

class ProbeServer {
 public:
  ProbeServer() {
    server_.Get("/", [](const httplib::Request&, httplib::Response& res) { res.status = 204; });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~ProbeServer() {
    server_.stop();
    thread_.join();
  }
  ProbeServer(const ProbeServer&) = delete;
  ProbeServer& operator=(const ProbeServer&) = delete;
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
};
