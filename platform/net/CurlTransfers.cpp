// HTTP on libcurl: one worker thread drives every transfer of a client on a multi handle. Host
// names are looked up first on the client's one resolver thread and handed to libcurl, so that
// lookups that hang never hold more than that thread.
#include <arpa/inet.h>
#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <optional>
#include <thread>

#include "platform/log/Log.hpp"
#include "platform/net/HostResolver.hpp"
#include "platform/net/HttpTransfers.hpp"

namespace {

constexpr const char* kProtocols = "http,https";
constexpr long kMaxRedirects = 5;
// The worker sleeps this long at most when idle; new work and shutdown wake it at once.
constexpr int kIdlePollMs = 10000;
// Transfers running at once, their lookups included; later ones wait their turn.
constexpr size_t kMaxRunning = 4;

using Clock = std::chrono::steady_clock;

// Empty when libcurl is ready. curl_global_init is not safe to race, a function-local static is.
const std::string& CurlInitError() {
  static const std::string error = [] {
    CURLcode rc = curl_global_init(CURL_GLOBAL_DEFAULT);
    return rc == CURLE_OK ? std::string() : std::string(curl_easy_strerror(rc));
  }();
  return error;
}

long Millis(double seconds) { return std::max(1L, std::lround(seconds * 1000)); }

std::optional<std::string> UrlPart(CURLU* url, CURLUPart which, unsigned flags = 0) {
  char* text = nullptr;
  if (curl_url_get(url, which, &text, flags) != CURLUE_OK) return std::nullopt;
  std::string part(text);
  curl_free(text);
  return part;
}

UrlCheck CheckUrl(const std::string& url) {
  if (url.find('\0') != std::string::npos) return {"malformed URL: it holds a NUL byte", url};
  std::unique_ptr<CURLU, void (*)(CURLU*)> parsed(curl_url(), curl_url_cleanup);
  if (!parsed) return {"cannot parse URL: out of memory", url};
  CURLUcode rc = curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), CURLU_NON_SUPPORT_SCHEME);
  if (rc != CURLUE_OK) return {std::string("malformed URL: ") + curl_url_strerror(rc), url};

  std::string scheme = UrlPart(parsed.get(), CURLUPART_SCHEME).value_or("");
  std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });

  bool hasQuery = UrlPart(parsed.get(), CURLUPART_QUERY).has_value();
  for (CURLUPart secret : {CURLUPART_USER, CURLUPART_PASSWORD, CURLUPART_QUERY, CURLUPART_FRAGMENT})
    curl_url_set(parsed.get(), secret, nullptr, 0);
  std::string forLog = UrlPart(parsed.get(), CURLUPART_URL).value_or(url);
  if (hasQuery) forLog += "?...";

  if (scheme != "http" && scheme != "https")
    return {"scheme '" + scheme + "' is not allowed, only http and https", forLog};
  return {"", forLog};
}

struct NamedHost {
  std::string host, port;
};

// With a proxy, libcurl looks up the proxy, and the host may be known to the proxy only.
bool ProxySet() {
  for (const char* name : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
    if (const char* value = std::getenv(name); value && *value) return true;
  return false;
}

// The host name a transfer looks up first; none for an address or behind a proxy.
std::optional<NamedHost> HostToLookUp(const std::string& url) {
  if (ProxySet()) return std::nullopt;
  std::unique_ptr<CURLU, void (*)(CURLU*)> parsed(curl_url(), curl_url_cleanup);
  if (!parsed || curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) return std::nullopt;
  NamedHost named{UrlPart(parsed.get(), CURLUPART_HOST).value_or(""),
                  UrlPart(parsed.get(), CURLUPART_PORT, CURLU_DEFAULT_PORT).value_or("")};
  in_addr v4{};
  if (named.host.empty() || named.port.empty() || named.host.front() == '[' ||
      inet_pton(AF_INET, named.host.c_str(), &v4) == 1)
    return std::nullopt;
  return named;
}

// "host:port:address,[v6 address]", as CURLOPT_RESOLVE takes it.
std::string ResolveEntry(const NamedHost& named, const std::vector<std::string>& addresses) {
  std::string entry = named.host + ":" + named.port + ":";
  for (size_t i = 0; i < addresses.size(); ++i) {
    if (i) entry += ',';
    entry += addresses[i].find(':') == std::string::npos ? addresses[i] : "[" + addresses[i] + "]";
  }
  return entry;
}

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

// The worker thread: one libcurl multi handle drives every transfer of the client at once.
class HttpClient::Transfers::State {
 public:
  State(MainThreadQueuePtr queue, HostLookup lookup);
  ~State();
  State(const State&) = delete;
  State& operator=(const State&) = delete;

  const std::string& Unavailable() const { return unavailable_; }
  void Add(std::shared_ptr<HttpRequest> request, HttpSettings settings);
  void AwaitIdle();

 private:
  struct Job {
    std::shared_ptr<HttpRequest> request;
    HttpSettings settings;
  };
  struct Transfer {
    std::shared_ptr<HttpRequest> request;
    CURL* easy = nullptr;
    curl_slist* resolved = nullptr;  // the looked-up addresses handed to libcurl
    std::string body;
    char error[CURL_ERROR_SIZE] = {};
  };
  struct Lookup {
    Job job;
    NamedHost named;
    uint64_t id;
    Clock::time_point began;
  };
  // Where the resolver's thread leaves its answers; closed before the multi handle goes.
  struct Mailbox {
    std::mutex mutex;
    bool closed = false;
    CURLM* multi = nullptr;
    std::vector<std::pair<uint64_t, HostResolver::Answer>> answers;
  };

  void Run();
  size_t Running() const { return active_.size() + lookups_.size(); }
  void StartWaiting();
  void LookUp(Job job, NamedHost named);
  void TakeAnswers();
  void ExpireLookups();
  int PollMillis() const;
  // `resolved` is a CURLOPT_RESOLVE entry or empty; `spent` the seconds its lookup took.
  void Start(Job job, const std::string& resolved = {}, double spent = 0);
  void Close(Transfer& transfer);
  void Finish(Transfer& transfer, CURLcode code);
  void Cancel(std::shared_ptr<HttpRequest> request);
  // Posts the result, then counts the transfer out: once AwaitIdle returns, its result is queued.
  void Settle(std::shared_ptr<HttpRequest> request, HttpResult result);
  static size_t Append(char* data, size_t size, size_t count, void* transfer);

  MainThreadQueuePtr queue_;
  std::string unavailable_;
  CURLM* multi_ = nullptr;
  std::mutex mutex_;
  std::vector<Job> incoming_;
  std::deque<Job> waiting_;  // touched by the worker thread only
  bool stopping_ = false;
  std::atomic<int> unsettled_ = 0;  // added and not yet posted; written under mutex_
  std::condition_variable settled_;
  std::vector<std::unique_ptr<Transfer>> active_;  // touched by the worker thread only
  std::vector<Lookup> lookups_;                    // touched by the worker thread only
  uint64_t lastLookup_ = 0;
  std::shared_ptr<Mailbox> mailbox_ = std::make_shared<Mailbox>();
  HostResolver resolver_;
  std::thread thread_;
};

HttpClient::Transfers::State::State(MainThreadQueuePtr queue, HostLookup lookup)
    : queue_(std::move(queue)), resolver_(std::move(lookup)) {
  unavailable_ = CurlInitError();
  if (unavailable_.empty() && !(multi_ = curl_multi_init()))
    unavailable_ = "curl_multi_init failed";
  mailbox_->multi = multi_;
  if (!unavailable_.empty()) Log::Error("HTTP is unavailable: " + unavailable_);
}

// Wakes the worker out of its poll at once; it drops the transfers in flight instead of letting
// them run into their timeouts.
HttpClient::Transfers::State::~State() {
  if (!multi_) return;
  if (thread_.joinable()) {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    curl_multi_wakeup(multi_);
    thread_.join();
  }
  {
    std::lock_guard lock(mailbox_->mutex);  // a lookup that ends later finds it closed
    mailbox_->closed = true;
  }
  curl_multi_cleanup(multi_);
}

void HttpClient::Transfers::State::Add(std::shared_ptr<HttpRequest> request, HttpSettings settings) {
  {
    std::lock_guard lock(mutex_);
    incoming_.push_back({std::move(request), settings});
    ++unsettled_;
  }
  // Started by the first request: most engines (tests, fuzz inputs) never make one.
  if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
  curl_multi_wakeup(multi_);
}

void HttpClient::Transfers::State::AwaitIdle() {
  if (unsettled_.load(std::memory_order_acquire) == 0) return;  // the common case: a frame without requests
  std::unique_lock lock(mutex_);
  settled_.wait(lock, [this] { return unsettled_ == 0; });
}

void HttpClient::Transfers::State::Settle(std::shared_ptr<HttpRequest> request, HttpResult result) {
  Complete(*queue_, std::move(request), std::move(result));
  {
    std::lock_guard lock(mutex_);
    --unsettled_;
  }
  settled_.notify_all();
}

void HttpClient::Transfers::State::Run() {
  for (;;) {
    std::vector<Job> fresh;
    bool stop;
    {
      std::lock_guard lock(mutex_);
      fresh.swap(incoming_);
      stop = stopping_;
    }
    if (stop) {
      for (auto& job : fresh) Cancel(std::move(job.request));
      for (auto& job : waiting_) Cancel(std::move(job.request));
      for (auto& lookup : lookups_) Cancel(std::move(lookup.job.request));
      for (auto& transfer : active_) {
        Close(*transfer);
        Cancel(std::move(transfer->request));
      }
      return;
    }
    for (auto& job : fresh) waiting_.push_back(std::move(job));
    TakeAnswers();
    ExpireLookups();
    StartWaiting();

    int running = 0;
    curl_multi_perform(multi_, &running);
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
      if (message->msg != CURLMSG_DONE) continue;
      auto it = std::find_if(active_.begin(), active_.end(),
                             [&](const auto& t) { return t->easy == message->easy_handle; });
      if (it == active_.end()) continue;
      Finish(**it, message->data.result);
      active_.erase(it);
    }
    if (!waiting_.empty() && Running() < kMaxRunning) continue;  // start the next at once
    curl_multi_poll(multi_, nullptr, 0, PollMillis(), nullptr);
  }
}

void HttpClient::Transfers::State::StartWaiting() {
  while (Running() < kMaxRunning && !waiting_.empty()) {
    Job job = std::move(waiting_.front());
    waiting_.pop_front();
    if (auto named = HostToLookUp(job.request->Url()))
      LookUp(std::move(job), std::move(*named));
    else
      Start(std::move(job));
  }
}

void HttpClient::Transfers::State::LookUp(Job job, NamedHost named) {
  uint64_t id = ++lastLookup_;
  std::string host = named.host;
  lookups_.push_back({std::move(job), std::move(named), id, Clock::now()});
  resolver_.Resolve(std::move(host), [mailbox = mailbox_, id](HostResolver::Answer answer) {
    std::lock_guard lock(mailbox->mutex);
    if (mailbox->closed) return;
    mailbox->answers.emplace_back(id, std::move(answer));
    curl_multi_wakeup(mailbox->multi);
  });
}

void HttpClient::Transfers::State::TakeAnswers() {
  std::vector<std::pair<uint64_t, HostResolver::Answer>> answers;
  {
    std::lock_guard lock(mailbox_->mutex);
    answers.swap(mailbox_->answers);
  }
  for (auto& [id, answer] : answers) {
    auto it = std::find_if(lookups_.begin(), lookups_.end(), [id = id](const Lookup& l) { return l.id == id; });
    if (it == lookups_.end()) continue;  // timed out already
    Lookup lookup = std::move(*it);
    lookups_.erase(it);
    if (answer.addresses.empty())
      Settle(std::move(lookup.job.request), Failure("cannot resolve host '" + lookup.named.host + "': " + answer.error));
    else
      Start(std::move(lookup.job), ResolveEntry(lookup.named, answer.addresses), SecondsSince(lookup.began));
  }
}

// A lookup counts against the connect timeout, as libcurl's own would.
void HttpClient::Transfers::State::ExpireLookups() {
  std::erase_if(lookups_, [this](Lookup& lookup) {
    if (SecondsSince(lookup.began) < lookup.job.settings.connectTimeoutSeconds) return false;
    Settle(std::move(lookup.job.request),
           Failure("resolving host '" + lookup.named.host + "' timed out after " +
                   std::to_string(Millis(lookup.job.settings.connectTimeoutSeconds)) + " ms"));
    return true;
  });
}

int HttpClient::Transfers::State::PollMillis() const {
  long millis = kIdlePollMs;
  for (const Lookup& lookup : lookups_)
    millis = std::min(millis, Millis(lookup.job.settings.connectTimeoutSeconds - SecondsSince(lookup.began)));
  return static_cast<int>(millis);
}

void HttpClient::Transfers::State::Start(Job job, const std::string& resolved, double spent) {
  auto transfer = std::make_unique<Transfer>();
  transfer->request = std::move(job.request);
  CURL* easy = transfer->easy = curl_easy_init();
  if (!easy) {
    Settle(std::move(transfer->request), Failure("cannot start a transfer"));
    return;
  }
  CURLcode rc = CURLE_OK;
  auto set = [&](CURLoption option, auto value) {
    if (rc == CURLE_OK) rc = curl_easy_setopt(easy, option, value);
  };
  set(CURLOPT_URL, transfer->request->Url().c_str());
  set(CURLOPT_PROTOCOLS_STR, kProtocols);
  set(CURLOPT_REDIR_PROTOCOLS_STR, kProtocols);
  set(CURLOPT_FOLLOWLOCATION, 1L);
  set(CURLOPT_MAXREDIRS, kMaxRedirects);
  set(CURLOPT_CONNECTTIMEOUT_MS, Millis(job.settings.connectTimeoutSeconds - spent));
  set(CURLOPT_TIMEOUT_MS, Millis(job.settings.totalTimeoutSeconds - spent));
  if (!resolved.empty()) {
    transfer->resolved = curl_slist_append(nullptr, resolved.c_str());
    set(CURLOPT_RESOLVE, transfer->resolved);
  }
  set(CURLOPT_NOSIGNAL, 1L);
#if LIBCURL_VERSION_NUM >= 0x075700
  // Shutting down never waits for a lookup that hangs: its resolver thread is left to end alone.
  set(CURLOPT_QUICK_EXIT, 1L);
#endif
  set(CURLOPT_ACCEPT_ENCODING, "");  // whatever this libcurl can decode
  set(CURLOPT_ERRORBUFFER, transfer->error);
  set(CURLOPT_WRITEFUNCTION, &State::Append);
  set(CURLOPT_WRITEDATA, transfer.get());
  if (rc == CURLE_OK && curl_multi_add_handle(multi_, easy) != CURLM_OK)
    rc = CURLE_FAILED_INIT;
  if (rc != CURLE_OK) {
    curl_easy_cleanup(easy);
    curl_slist_free_all(transfer->resolved);
    Settle(std::move(transfer->request), Failure(std::string("cannot start a transfer: ") + curl_easy_strerror(rc)));
    return;
  }
  active_.push_back(std::move(transfer));
}

void HttpClient::Transfers::State::Close(Transfer& transfer) {
  curl_multi_remove_handle(multi_, transfer.easy);
  curl_easy_cleanup(transfer.easy);
  curl_slist_free_all(transfer.resolved);
  transfer.resolved = nullptr;
}

void HttpClient::Transfers::State::Finish(Transfer& transfer, CURLcode code) {
  HttpResult result;
  if (code != CURLE_OK) {
    result.error = transfer.error[0] ? transfer.error : curl_easy_strerror(code);
  } else {
    curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &result.status);
    result.ok = result.status >= 200 && result.status < 300;
    if (!result.ok) result.error = "HTTP " + std::to_string(result.status);
    result.body = std::move(transfer.body);
  }
  Close(transfer);
  Settle(std::move(transfer.request), std::move(result));
}

void HttpClient::Transfers::State::Cancel(std::shared_ptr<HttpRequest> request) {
  Settle(std::move(request), Failure("cancelled: the HTTP client shut down"));
}

size_t HttpClient::Transfers::State::Append(char* data, size_t size, size_t count, void* transfer) {
  static_cast<Transfer*>(transfer)->body.append(data, size * count);
  return size * count;
}


HttpClient::Transfers::Transfers(MainThreadQueuePtr queue, HostLookup lookup)
    : state_(std::make_unique<State>(std::move(queue), std::move(lookup))) {}
HttpClient::Transfers::~Transfers() = default;
const std::string& HttpClient::Transfers::Unavailable() const { return state_->Unavailable(); }
void HttpClient::Transfers::Add(std::shared_ptr<HttpRequest> request, HttpSettings settings) {
  state_->Add(std::move(request), settings);
}
void HttpClient::Transfers::AwaitIdle() { state_->AwaitIdle(); }
UrlCheck HttpClient::Transfers::Check(const std::string& url) { return CheckUrl(url); }
