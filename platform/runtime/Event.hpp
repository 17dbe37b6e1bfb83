#pragma once
// A C#-style event: handlers subscribe and get a token to unsubscribe with. Raising calls a
// snapshot of the handlers, so a handler may subscribe or unsubscribe others while it runs.

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class EventToken {
 public:
  EventToken() = default;
  explicit EventToken(long id) : id_(id) {}
  long id() const { return id_; }
  explicit operator bool() const { return id_ != 0; }
  bool operator==(const EventToken&) const = default;

 private:
  long id_ = 0;
};

template <typename... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  EventToken Subscribe(Handler handler) {
    long id = ++nextId_;
    handlers_.push_back({id, std::make_shared<Handler>(std::move(handler))});
    return EventToken(id);
  }

  void Unsubscribe(EventToken token) {
    std::erase_if(handlers_, [&](const Entry& e) { return e.id == token.id(); });
  }

  void Clear() { handlers_.clear(); }
  bool Empty() const { return handlers_.empty(); }
  size_t Count() const { return handlers_.size(); }

  // Handlers removed during the call are not called any more; added ones wait for the next call.
  void Invoke(Args... args) const {
    auto snapshot = handlers_;
    for (auto& entry : snapshot) {
      bool stillThere = std::any_of(handlers_.begin(), handlers_.end(),
                                    [&](const Entry& e) { return e.id == entry.id; });
      if (stillThere) (*entry.handler)(args...);
    }
  }

 private:
  struct Entry {
    long id;
    std::shared_ptr<Handler> handler;
  };
  std::vector<Entry> handlers_;
  long nextId_ = 0;
};
