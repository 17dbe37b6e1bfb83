// HTTP in the browser: each GET is one fetch() of the page (library.js). The answer comes on a
// later turn of the page's event loop, so nothing here can block: AwaitIdle returns at once and a
// browser run sees answers on real time.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <map>

#include "platform/net/HttpTransfers.hpp"
#include "platform/web/Browser.hpp"

namespace {

// The URL without credentials, query or fragment; "?..." marks a query that was there.
std::string ForLog(const std::string& url, size_t authorityStart) {
  size_t end = url.find_first_of("?#", authorityStart);
  std::string base = url.substr(0, end);
  size_t pathStart = base.find('/', authorityStart);
  size_t at = base.rfind('@', pathStart);
  if (at != std::string::npos && at >= authorityStart) base.erase(authorityStart, at + 1 - authorityStart);
  if (end != std::string::npos && url[end] == '?') base += "?...";
  return base;
}

// The answers' way back to the client in use: one engine, one client on the page.
std::function<void(int, HttpResult)> deliver;

}  // namespace

class HttpClient::Transfers::State {
 public:
  explicit State(MainThreadQueuePtr queue) : queue_(std::move(queue)) {
    deliver = [this](int id, HttpResult result) { Done(id, std::move(result)); };
  }
  ~State() {
    // Answers that come after this are dropped by riddlet_fetch_done.
    for (auto& [id, request] : pending_) Complete(*queue_, request, Failure("cancelled: the HTTP client shut down"));
    deliver = nullptr;
  }

  void Add(std::shared_ptr<HttpRequest> request, HttpSettings settings) {
    int id = ++lastId_;
    pending_[id] = request;
    riddlet_fetch(id, request->Url().c_str(), static_cast<int>(std::lround(settings.totalTimeoutSeconds * 1000)));
  }

  void Done(int id, HttpResult result) {
    auto it = pending_.find(id);
    if (it == pending_.end()) return;
    auto request = std::move(it->second);
    pending_.erase(it);
    Complete(*queue_, std::move(request), std::move(result));
  }

 private:
  MainThreadQueuePtr queue_;
  std::map<int, std::shared_ptr<HttpRequest>> pending_;
  int lastId_ = 0;
};

extern "C" EMSCRIPTEN_KEEPALIVE void riddlet_fetch_done(int id, int status, int opaque, const char* body,
                                                        int length, const char* error) {
  if (!deliver) return;
  HttpResult result;
  result.status = status;
  result.opaque = opaque != 0;
  result.ok = status >= 200 && status < 300;
  if (body && length > 0) result.body.assign(body, static_cast<size_t>(length));
  if (error && *error) result.error = error;
  else if (!result.ok && status > 0) result.error = "HTTP " + std::to_string(status);
  deliver(id, std::move(result));
}

// The browser looks host names up itself.
HttpClient::Transfers::Transfers(MainThreadQueuePtr queue, HostLookup)
    : state_(std::make_unique<State>(std::move(queue))) {}
HttpClient::Transfers::~Transfers() = default;

const std::string& HttpClient::Transfers::Unavailable() const {
  static const std::string none;
  return none;
}

void HttpClient::Transfers::Add(std::shared_ptr<HttpRequest> request, HttpSettings settings) {
  state_->Add(std::move(request), settings);
}

void HttpClient::Transfers::AwaitIdle() {}

UrlCheck HttpClient::Transfers::Check(const std::string& url) {
  if (url.find('\0') != std::string::npos) return {"malformed URL: it holds a NUL byte", url};
  size_t colon = url.find(':');
  std::string scheme = colon == std::string::npos ? "" : url.substr(0, colon);
  std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (colon == std::string::npos || url.compare(colon, 3, "://") != 0 || url.size() == colon + 3)
    return {"malformed URL: no scheme and host", url};
  std::string forLog = ForLog(url, colon + 3);
  if (scheme != "http" && scheme != "https")
    return {"scheme '" + scheme + "' is not allowed, only http and https", forLog};
  return {"", forLog};
}
