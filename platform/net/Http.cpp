/*
 * Get hands a request to the transport or, when it can't run, fails it at once. Such early
 * failures also go through Complete and the main-thread queue, so a caller can attach callbacks
 * before the result arrives either way. Deliver then stores the result and runs the callbacks.
 */
#include "platform/net/Http.hpp"

#include "platform/log/Log.hpp"
#include "platform/net/HttpTransfers.hpp"
#include "platform/net/Reachability.hpp"

void HttpRequest::OnDone(Callback callback) {
  if (done_)
    callback(result_);
  else
    callbacks_.push_back(std::move(callback));
}

void HttpRequest::Deliver(HttpResult result) {
  result_ = std::move(result);
  done_ = true;
  // The list is moved out and done_ already set, so a callback that calls OnDone on this request
  // is answered at once and does not alter the list being walked.
  auto callbacks = std::move(callbacks_);
  callbacks_.clear();
  for (auto& callback : callbacks) callback(result_);
}

HttpClient::HttpClient(MainThreadQueuePtr queue, HttpSettings settings, Reachability* reachability,
                       HostLookup lookup)
    : queue_(std::move(queue)),
      reachability_(reachability),
      settings_(settings),
      transfers_(std::make_unique<Transfers>(queue_, std::move(lookup))) {}

// Defined here, where Transfers is a complete type. transfers_ is declared last and so destroyed
// first, while the other members still exist.
HttpClient::~HttpClient() = default;

std::shared_ptr<HttpRequest> HttpClient::Get(std::string url) {
  UrlCheck check = Transfers::Check(url);
  std::shared_ptr<HttpRequest> request(new HttpRequest(std::move(url), std::move(check.forLog)));
  // A refused URL reports its own error even when the network is down.
  if (!check.error.empty())
    Complete(*queue_, request, Failure(std::move(check.error)));
  else if (reachability_ && !reachability_->Reachable())
    Complete(*queue_, request, Failure("network unreachable"));
  else if (!transfers_->Unavailable().empty())
    Complete(*queue_, request, Failure("HTTP is unavailable: " + transfers_->Unavailable()));
  else
    transfers_->Add(request, settings());
  return request;
}

void HttpClient::AwaitInFlight() {
  if (transfers_->Unavailable().empty()) transfers_->AwaitIdle();
}

HttpSettings HttpClient::settings() const {
  std::lock_guard lock(mutex_);
  return settings_;
}

void HttpClient::SetSettings(HttpSettings settings) {
  std::lock_guard lock(mutex_);
  settings_ = settings;
}

void HttpClient::Complete(MainThreadQueue& queue, std::shared_ptr<HttpRequest> request,
                          HttpResult result) {
  if (!result.ok) Log::Warning("HTTP GET " + request->urlForLog_ + " failed: " + result.error);
  // The captured pointer keeps the request alive until delivery, even if the caller has dropped
  // it.
  queue.Post([request = std::move(request), result = std::move(result)]() mutable {
    request->Deliver(std::move(result));
  });
}

HttpResult HttpClient::Failure(std::string error) {
  HttpResult result;
  result.error = std::move(error);
  return result;
}
