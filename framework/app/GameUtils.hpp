#pragma once
// What components call to use the message bus; each call finds the bus in the service registry.
//
//   GameUtils::AddHandler({this, &LoadOpenAds::OnAppOpenAd});
//   GameUtils::RaiseMessage(GameMessages::InternetMessage{true});

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <typeinfo>
#include <utility>

#include "framework/app/MessageDelegate.hpp"
#include "framework/app/MessageRouter.hpp"

namespace Korvan {

template <typename T>
class MessageStream;

class GameUtils {
 public:
  static void RaiseMessage(const std::any& msg);
  static void AddHandler(MessageDelegate callback);
  static void RemoveHandler(const MessageDelegate& callback);
  // The messages of type T as a stream; each subscription is one handler on the bus.
  template <typename T>
  static MessageStream<T> AsObservable() {
    return {};
  }

 private:
  // Null, with an error naming what could not be done, when the registry has lost the bus.
  static std::shared_ptr<MessageRouter> Router(std::string_view use, const std::type_info& type);
};

// Disposing removes the subscription's handler from the bus.
class MessageSubscription {
 public:
  MessageSubscription() = default;
  explicit MessageSubscription(MessageDelegate handler) : handler_(std::move(handler)) {}
  void Dispose();
  bool IsDisposed() const { return !handler_; }

 private:
  std::optional<MessageDelegate> handler_;
};

template <typename T>
class MessageStream {
 public:
  MessageSubscription Subscribe(std::function<void(const T&)> onNext) const {
    MessageDelegate handler(std::make_shared<Forward>(std::move(onNext)), &Forward::Push);
    GameUtils::AddHandler(handler);
    return MessageSubscription(std::move(handler));
  }

 private:
  struct Forward {
    explicit Forward(std::function<void(const T&)> f) : onNext(std::move(f)) {}
    void Push(const T& msg) { onNext(msg); }
    std::function<void(const T&)> onNext;
  };
};

}  // namespace Korvan
