#pragma once
// Host names looked up one at a time on a thread of its own, so that lookups that hang hold that
// one thread however many requests wait behind them. Destroying the resolver never waits for a
// lookup in progress: its thread is left to end alone, and what it finds goes to a callback that
// must hold whatever it needs.

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/Http.hpp"

class HostResolver {
 public:
  struct Answer {
    std::vector<std::string> addresses;  // as text; empty on failure
    std::string error;
  };
  using Done = std::function<void(Answer)>;

  explicit HostResolver(HostLookup lookup = {});  // empty: the system's resolver
  ~HostResolver();
  HostResolver(const HostResolver&) = delete;
  HostResolver& operator=(const HostResolver&) = delete;

  // Queues a lookup; `done` runs on the resolver's thread, possibly after the resolver is gone.
  void Resolve(std::string host, Done done);

  // getaddrinfo's addresses of a host, IPv4 and IPv6.
  static std::vector<std::string> SystemLookup(const std::string& host, std::string& error);

 private:
  struct Shared;
  std::shared_ptr<Shared> shared_;
  std::thread thread_;  // started with the first lookup
};
