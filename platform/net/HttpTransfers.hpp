#pragma once
// The transport under HttpClient, chosen at build time: libcurl on a worker thread natively
// (CurlTransfers.cpp), the browser's fetch API on the web (platform/web/FetchTransfers.cpp).

#include <memory>
#include <string>

#include "platform/net/Http.hpp"

struct UrlCheck {
  std::string error;   // why the URL is refused; empty when it may be fetched
  std::string forLog;  // the URL without credentials or query
};

class HttpClient::Transfers {
 public:
  Transfers(MainThreadQueuePtr queue, HostLookup lookup);
  ~Transfers();
  Transfers(const Transfers&) = delete;
  Transfers& operator=(const Transfers&) = delete;

  static UrlCheck Check(const std::string& url);
  // Why no transfer can run at all; empty when they can.
  const std::string& Unavailable() const;
  // The result reaches the request through HttpClient::Complete.
  void Add(std::shared_ptr<HttpRequest> request, HttpSettings settings);
  // Blocks until every added transfer has posted its result; where nothing may block (the
  // browser), returns at once.
  void AwaitIdle();

 private:
  class State;
  std::unique_ptr<State> state_;
};
