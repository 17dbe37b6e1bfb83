#pragma once
// HTTP GET off the main thread. Transfers run on the client's transport (a libcurl worker thread,
// or the browser's fetch); each result is posted to the main-thread queue, so a request becomes
// done, and its callbacks run, only when the main thread drains that queue. Only http and https are spoken, also across redirects.

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/runtime/MainThreadQueue.hpp"

class Reachability;

// Looks a host name up: its addresses as text, or none and why. May block as long as the
// system's resolver does; the native client runs it on a thread of its own.
using HostLookup = std::function<std::vector<std::string>(const std::string& host, std::string& error)>;

struct HttpSettings {
  double connectTimeoutSeconds = 5;
  double totalTimeoutSeconds = 15;
};

struct HttpResult {
  bool ok = false;    // only for a 2xx answer
  long status = 0;    // the HTTP status; 0 when no answer came
  std::string body;
  std::string error;  // why it is not ok
  // In the browser only: a server of another origin answered without CORS headers, so the page
  // may not read its status or body (ok stays false). It proves the network is there.
  bool opaque = false;
};

class HttpRequest {
 public:
  using Callback = std::function<void(const HttpResult&)>;

  bool Done() const { return done_; }
  const HttpResult& Result() const { return result_; }
  const std::string& Url() const { return url_; }
  // Runs on the main thread once the result is delivered; at once if it already is.
  void OnDone(Callback callback);

 private:
  friend class HttpClient;
  HttpRequest(std::string url, std::string urlForLog)
      : url_(std::move(url)), urlForLog_(std::move(urlForLog)) {}
  void Deliver(HttpResult result);

  const std::string url_;
  const std::string urlForLog_;  // without credentials or query, which may hold keys
  HttpResult result_;
  bool done_ = false;
  std::vector<Callback> callbacks_;
};

class HttpClient {
 public:
  // The reachability, when given, must outlive the client. The lookup of host names defaults to
  // the system's (the browser always does its own).
  explicit HttpClient(MainThreadQueuePtr queue, HttpSettings settings = {},
                      Reachability* reachability = nullptr, HostLookup lookup = {});
  // Cancels the transfers in flight at once; their requests get a "cancelled" result.
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  std::shared_ptr<HttpRequest> Get(std::string url);
  // Blocks until every transfer in flight has queued its result; each is bounded by its own
  // timeouts. Returns at once when none is in flight.
  void AwaitInFlight();

  HttpSettings settings() const;
  // Applies to the requests made from now on.
  void SetSettings(HttpSettings settings);

 private:
  class Transfers;

  static void Complete(MainThreadQueue& queue, std::shared_ptr<HttpRequest> request,
                       HttpResult result);
  static HttpResult Failure(std::string error);

  MainThreadQueuePtr queue_;
  Reachability* reachability_;
  mutable std::mutex mutex_;
  HttpSettings settings_;
  std::unique_ptr<Transfers> transfers_;
};
