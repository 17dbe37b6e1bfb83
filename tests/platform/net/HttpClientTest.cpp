#include "platform/net/Http.hpp"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <set>
#include <thread>

#include "platform/log/Log.hpp"
#include "platform/net/HostResolver.hpp"
#include "platform/net/Reachability.hpp"

using namespace std::chrono_literals;

namespace {

// A port on 127.0.0.1 that is bound but never listened on, so connecting to it is refused.
class RefusingPort {
 public:
  RefusingPort() : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    ::bind(fd_, reinterpret_cast<sockaddr*>(&address), size);
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size);
    port_ = ntohs(address.sin_port);
  }
  ~RefusingPort() { ::close(fd_); }
  int port() const { return port_; }

 private:
  int fd_;
  int port_ = 0;
};

// Host names this test knows: "riddlet.test" is 127.0.0.1, "hang.test" answers only once
// released, any other is unknown. Shared with the lookups, which may outlive the client.
struct TestHosts {
  std::mutex mutex;
  std::condition_variable opened;
  bool open = false;
  std::set<std::thread::id> threads;  // where lookups ran

  static HostLookup Lookup(const std::shared_ptr<TestHosts>& hosts) {
    return [hosts](const std::string& host, std::string& error) -> std::vector<std::string> {
      std::unique_lock lock(hosts->mutex);
      hosts->threads.insert(std::this_thread::get_id());
      if (host == "riddlet.test") return {"127.0.0.1"};
      if (host == "hang.test") hosts->opened.wait(lock, [&] { return hosts->open; });
      error = "unknown host";
      return {};
    };
  }
  void Release() {
    {
      std::lock_guard lock(mutex);
      open = true;
    }
    opened.notify_all();
  }
  size_t Threads() {
    std::lock_guard lock(mutex);
    return threads.size();
  }
};

class HttpClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server.set_pre_routing_handler([this](const httplib::Request&, httplib::Response&) {
      ++hits;
      return httplib::Server::HandlerResponse::Unhandled;
    });
    server.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("Hello, Riddlet", "text/plain");
    });
    server.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
      res.status = 404;
      res.set_content("no such level", "text/plain");
    });
    server.Get("/moved", [](const httplib::Request&, httplib::Response& res) {
      res.set_redirect("/hello");
    });
    server.Get("/loop", [](const httplib::Request&, httplib::Response& res) {
      res.set_redirect("/loop");
    });
    server.Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
      res.set_redirect("file:///etc/passwd");
    });
    server.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
      std::this_thread::sleep_for(100ms);
      res.set_content("late", "text/plain");
    });
    server.Get("/hang", [this](const httplib::Request&, httplib::Response&) {
      std::unique_lock lock(hangMutex);
      hangEnd.wait(lock, [this] { return released; });
    });
    port = server.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port, 0);
    serverThread = std::thread([this] { server.listen_after_bind(); });
  }

  void TearDown() override {
    {
      std::lock_guard lock(hangMutex);
      released = true;
    }
    hangEnd.notify_all();
    server.stop();
    serverThread.join();
  }

  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port) + path;
  }

  // Plays the frame loop: drains the queue until the request is done.
  HttpResult Await(const HttpRequest& request) {
    auto deadline = std::chrono::steady_clock::now() + 3s;
    while (!request.Done() && std::chrono::steady_clock::now() < deadline) {
      queue->Drain();
      if (!request.Done()) std::this_thread::sleep_for(2ms);
    }
    EXPECT_TRUE(request.Done()) << request.Url();
    return request.Result();
  }

  template <typename Condition>
  static bool WaitFor(Condition condition) {
    auto deadline = std::chrono::steady_clock::now() + 2s;
    while (!condition() && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(2ms);
    return condition();
  }

  httplib::Server server;
  std::thread serverThread;
  int port = 0;
  std::atomic<int> hits{0};
  std::mutex hangMutex;
  std::condition_variable hangEnd;
  bool released = false;

  MainThreadQueuePtr queue = std::make_shared<MainThreadQueue>();
  LogCapture log;
};

TEST_F(HttpClientTest, A2xxAnswerIsOkWithItsBody) {
  HttpClient client(queue);
  for (const char* path : {"/hello", "/moved"}) {
    HttpResult result = Await(*client.Get(Url(path)));
    EXPECT_TRUE(result.ok) << path << ": " << result.error;
    EXPECT_EQ(result.status, 200) << path;
    EXPECT_EQ(result.body, "Hello, Riddlet") << path;
    EXPECT_EQ(result.error, "") << path;
  }
  EXPECT_TRUE(log.Lines().empty()) << log.Joined();
}

TEST_F(HttpClientTest, FailuresAreErrorsLoggedOnceWithUrlAndReason) {
  RefusingPort refusing;
  struct Case {
    std::string url;
    double totalTimeout;
    long status;
    std::string error;
  };
  const std::vector<Case> cases = {
      {Url("/missing"), 15, 404, "HTTP 404"},
      {"http://127.0.0.1:" + std::to_string(refusing.port()) + "/hello", 15, 0, "onnect"},
      {Url("/hang"), 0.5, 0, "timed out"},
      {Url("/loop"), 15, 0, "redirect"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    log.Clear();
    HttpClient client(queue, {.connectTimeoutSeconds = 5, .totalTimeoutSeconds = c.totalTimeout});
    HttpResult result = Await(*client.Get(c.url));
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.status, c.status);
    EXPECT_NE(result.error.find(c.error), std::string::npos) << result.error;
    EXPECT_EQ(log.Count(c.url, LogLevel::Warning), 1) << log.Joined();
    EXPECT_EQ(log.Count(result.error, LogLevel::Warning), 1) << log.Joined();
    EXPECT_EQ(log.Lines().size(), 1u) << log.Joined();
  }
}

TEST_F(HttpClientTest, TheResultArrivesOnlyWhenTheMainThreadDrains) {
  HttpClient client(queue);
  auto request = client.Get(Url("/hello"));
  int calls = 0;
  std::thread::id callbackThread;
  request->OnDone([&](const HttpResult& result) {
    ++calls;
    callbackThread = std::this_thread::get_id();
    EXPECT_TRUE(result.ok);
  });

  ASSERT_TRUE(WaitFor([&] { return queue->Pending() > 0; }));
  EXPECT_FALSE(request->Done());
  EXPECT_EQ(calls, 0);

  queue->Drain();
  EXPECT_TRUE(request->Done());
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(callbackThread, std::this_thread::get_id());

  bool late = false;
  request->OnDone([&](const HttpResult&) { late = true; });  // already done: runs at once
  EXPECT_TRUE(late);
  EXPECT_EQ(calls, 1);
}

// A headless frame waits here, so that an answer lands in the same frame of every run.
TEST_F(HttpClientTest, AwaitingTheRequestsInFlightQueuesEveryAnswerOrTimeout) {
  HttpClient client(queue, {.connectTimeoutSeconds = 5, .totalTimeoutSeconds = 0.3});
  client.AwaitInFlight();  // none in flight: returns at once
  auto slow = client.Get(Url("/slow"));
  auto hello = client.Get(Url("/hello"));
  auto hang = client.Get(Url("/hang"));
  client.AwaitInFlight();
  EXPECT_EQ(queue->Pending(), 3u) << "every answer is queued when the wait ends";
  queue->Drain();
  ASSERT_TRUE(slow->Done() && hello->Done() && hang->Done());
  EXPECT_EQ(slow->Result().body, "late");
  EXPECT_TRUE(hello->Result().ok);
  EXPECT_NE(hang->Result().error.find("timed out"), std::string::npos) << "bounded by its own timeout";
}

TEST_F(HttpClientTest, AnUnreachableNetworkFailsWithoutConnecting) {
  Reachability reachability;
  reachability.SetReachable(false);
  HttpClient client(queue, {}, &reachability);
  auto request = client.Get(Url("/hello"));
  EXPECT_FALSE(request->Done());  // delivered like any result, on the next drain
  HttpResult result = Await(*request);
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.error, "network unreachable");
  EXPECT_EQ(hits, 0);

  reachability.SetReachable(true);
  EXPECT_TRUE(Await(*client.Get(Url("/hello"))).ok);
}

TEST_F(HttpClientTest, OnlyHttpAndHttpsAreFetchedAlsoAcrossRedirects) {
  HttpClient client(queue);
  const std::string ftp = "ftp://127.0.0.1:" + std::to_string(port) + "/";
  for (const std::string& url :
       {std::string("file:///etc/passwd"), ftp, std::string("not a url"), Url("/to-file")}) {
    SCOPED_TRACE(url);
    auto request = client.Get(url);
    HttpResult result = Await(*request);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.body, "");
    EXPECT_FALSE(result.error.empty());
  }
  EXPECT_EQ(hits, 1);  // only the redirect reached the server
}

TEST_F(HttpClientTest, CredentialsAndQueryStayOutOfTheLog) {
  HttpClient client(queue);
  Await(*client.Get("http://player:secret@127.0.0.1:" + std::to_string(port) +
                    "/missing?key=APIKEY"));
  EXPECT_EQ(log.Count(Url("/missing") + "?...", LogLevel::Warning), 1) << log.Joined();
  EXPECT_EQ(log.Joined().find("secret"), std::string::npos) << log.Joined();
  EXPECT_EQ(log.Joined().find("APIKEY"), std::string::npos) << log.Joined();
}

// Bounded, so that a burst of requests to a hanging host cannot pile up threads.
TEST_F(HttpClientTest, AtMostFourTransfersRunAtOnceTheOthersWaitTheirTurn) {
  HttpClient client(queue);
  std::vector<std::shared_ptr<HttpRequest>> requests;
  for (int i = 0; i < 10; ++i) requests.push_back(client.Get(Url("/hang")));
  ASSERT_TRUE(WaitFor([&] { return hits == 4; }));
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(hits, 4) << "the other six wait";
  {
    std::lock_guard lock(hangMutex);
    released = true;
  }
  hangEnd.notify_all();
  for (auto& request : requests) EXPECT_TRUE(Await(*request).ok) << request->Result().error;
  EXPECT_EQ(hits, 10);
}

TEST_F(HttpClientTest, DestroyingTheClientCancelsAHangingRequestAtOnce) {
  auto client = std::make_unique<HttpClient>(queue);  // a 15 s total timeout
  std::vector<std::shared_ptr<HttpRequest>> waiting;
  auto request = client->Get(Url("/hang"));
  for (int i = 0; i < 5; ++i) waiting.push_back(client->Get(Url("/hang")));
  ASSERT_TRUE(WaitFor([&] { return hits == 4; }));

  auto start = std::chrono::steady_clock::now();
  client.reset();
  EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);  // far from waiting the timeout out

  waiting.push_back(request);
  for (auto& r : waiting) {
    HttpResult result = Await(*r);
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("cancelled"), std::string::npos) << result.error;
  }
}

TEST_F(HttpClientTest, ANamedHostIsFetchedAtTheAddressItsLookupFound) {
  auto hosts = std::make_shared<TestHosts>();
  HttpClient client(queue, {}, nullptr, TestHosts::Lookup(hosts));
  HttpResult found = Await(*client.Get("http://riddlet.test:" + std::to_string(port) + "/moved"));
  EXPECT_TRUE(found.ok) << found.error;
  EXPECT_EQ(found.body, "Hello, Riddlet");

  HttpResult unknown = Await(*client.Get("http://nowhere.test/hello"));
  EXPECT_FALSE(unknown.ok);
  EXPECT_EQ(unknown.error, "cannot resolve host 'nowhere.test': unknown host");
  EXPECT_EQ(log.Count("http://nowhere.test/hello failed: cannot resolve host", LogLevel::Warning), 1)
      << log.Joined();
}

// Lookups run one at a time on one thread: those that hang hold it, the requests behind them
// fail at their connect timeout, and the client goes without waiting for the one in progress.
TEST_F(HttpClientTest, HangingLookupsHoldOneThreadTimeOutAndNeverHoldUpTheEnd) {
  auto hosts = std::make_shared<TestHosts>();
  HttpSettings quick;
  quick.connectTimeoutSeconds = 0.2;
  auto client = std::make_unique<HttpClient>(queue, quick, nullptr, TestHosts::Lookup(hosts));
  std::vector<std::shared_ptr<HttpRequest>> requests;
  for (int i = 0; i < 6; ++i) requests.push_back(client->Get("http://hang.test/hello"));
  requests.push_back(client->Get("http://riddlet.test:" + std::to_string(port) + "/hello"));
  for (auto& request : requests) {
    HttpResult result = Await(*request);
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("timed out after 200 ms"), std::string::npos) << result.error;
  }
  EXPECT_EQ(hosts->Threads(), 1u);
  EXPECT_EQ(hits, 0);

  auto late = client->Get("http://hang.test/hello");
  client.reset();  // returns with the first lookup still hanging
  EXPECT_NE(Await(*late).error.find("cancelled"), std::string::npos) << late->Result().error;
  hosts->Release();
}

TEST(HostResolverTest, TheSystemLookupFindsLocalhost) {
  std::string error;
  auto addresses = HostResolver::SystemLookup("localhost", error);
  EXPECT_TRUE(std::find(addresses.begin(), addresses.end(), "127.0.0.1") != addresses.end() ||
              std::find(addresses.begin(), addresses.end(), "::1") != addresses.end())
      << error;
}

}  // namespace
