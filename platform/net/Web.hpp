#pragma once
// The running game's HTTP client and network reachability, as game code uses them.

#include <memory>
#include <string>

#include "platform/net/Http.hpp"

class Web {
 public:
  static std::shared_ptr<HttpRequest> Get(std::string url);
  static bool Reachable();
};
