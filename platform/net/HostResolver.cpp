/*
 * Resolve puts each host and its callback into a queue in Shared, and the thread that the first
 * Resolve starts takes them from the front, running lookup and callback with the mutex released.
 * Shared is owned by both the resolver and the thread, so a detached thread can still use it. The
 * destructor drops the requests still waiting, and their callbacks never run.
 */
#include "platform/net/HostResolver.hpp"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>

struct HostResolver::Shared {
  HostLookup lookup;
  std::mutex mutex;
  std::condition_variable wake;
  std::deque<std::pair<std::string, Done>> queue;
  bool stopping = false;
  bool busy = false;  // in a lookup

  void Run() {
    std::unique_lock lock(mutex);
    for (;;) {
      // The predicate also covers a request queued before this wait began, whose notification
      // nobody heard.
      wake.wait(lock, [this] { return stopping || !queue.empty(); });
      if (stopping) return;
      auto [host, done] = std::move(queue.front());
      queue.pop_front();
      // Stays set through the callback as well as the lookup, so a resolver destroyed from inside
      // its own callback detaches the thread instead of joining it from itself.
      busy = true;
      lock.unlock();
      Answer answer;
      answer.addresses = lookup(host, answer.error);
      if (answer.addresses.empty() && answer.error.empty()) answer.error = "no address";
      done(std::move(answer));
      lock.lock();
      busy = false;
    }
  }
};

HostResolver::HostResolver(HostLookup lookup) : shared_(std::make_shared<Shared>()) {
  shared_->lookup = lookup ? std::move(lookup) : HostLookup(&HostResolver::SystemLookup);
}

HostResolver::~HostResolver() {
  bool idle;
  {
    std::lock_guard lock(shared_->mutex);
    shared_->stopping = true;
    shared_->queue.clear();
    // Read under the same lock that sets stopping: a thread that is not busy now can only see
    // stopping and return, so joining it is brief.
    idle = !shared_->busy;
  }
  shared_->wake.notify_all();
  if (!thread_.joinable()) return;
  // A thread in a lookup holds the shared state itself and ends when the lookup does.
  if (idle)
    thread_.join();
  else
    thread_.detach();
}

void HostResolver::Resolve(std::string host, Done done) {
  {
    std::lock_guard lock(shared_->mutex);
    shared_->queue.emplace_back(std::move(host), std::move(done));
  }
  // The mutex does not cover thread_, so calls to Resolve must not overlap each other or the
  // destructor.
  if (!thread_.joinable()) thread_ = std::thread([shared = shared_] { shared->Run(); });
  shared_->wake.notify_all();
}

std::vector<std::string> HostResolver::SystemLookup(const std::string& host, std::string& error) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  // Without a socket type, getaddrinfo may list the same address once per type.
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (int rc = ::getaddrinfo(host.c_str(), nullptr, &hints, &found); rc != 0) {
    error = ::gai_strerror(rc);
    return {};
  }
  std::vector<std::string> addresses;
  for (addrinfo* at = found; at; at = at->ai_next) {
    char text[INET6_ADDRSTRLEN] = {};
    const void* address = at->ai_family == AF_INET
                              ? static_cast<const void*>(&reinterpret_cast<sockaddr_in*>(at->ai_addr)->sin_addr)
                              : static_cast<const void*>(&reinterpret_cast<sockaddr_in6*>(at->ai_addr)->sin6_addr);
    if ((at->ai_family != AF_INET && at->ai_family != AF_INET6) ||
        !::inet_ntop(at->ai_family, address, text, sizeof text))
      continue;
    if (std::find(addresses.begin(), addresses.end(), text) == addresses.end()) addresses.emplace_back(text);
  }
  ::freeaddrinfo(found);
  if (addresses.empty()) error = "no address";
  return addresses;
}
