/*
 * Checks how messages travel from RaiseMessage to the handlers registered for their type. Handlers
 * are added and removed as delegates through GameUtils, or subscribed through an observable, and
 * the bus calls them in the order they were added. Listeners write what they hear to a shared
 * journal, so one list shows both who was called and when. Several tests change the handlers,
 * raise another message or throw from inside a handler, to fix what happens to the delivery in
 * progress. A scene unload clears the handlers but keeps the bus.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "framework/app/GameMessages.hpp"
#include "framework/app/GameUtils.hpp"
#include "framework/app/MessageRouter.hpp"
#include "tests/framework/FrameworkFixture.hpp"

using Korvan::GameMessages;
using Korvan::GameUtils;
using Korvan::MessageDelegate;

namespace Demo {
struct Ping {
  int n = 0;
};
struct Pong {};
struct BasePing {};
// Lets a test raise a derived message at a handler that takes the base type.
struct DerivedPing : BasePing {};
}  // namespace Demo

namespace {

// Global because the free function FreePing has no object through which to reach the current
// test's list.
std::vector<std::string>* journal = nullptr;

// A listener whose hooks write "<name>:<what>" to the journal; `act` runs inside OnPing.
struct Listener {
  std::string name;
  std::function<void()> act;
  void OnPing(const Demo::Ping& p) {
    journal->push_back(name + ":ping" + std::to_string(p.n));
    if (act) act();
  }
  void OnPong(const Demo::Pong&) { journal->push_back(name + ":pong"); }
  void OnBase(const Demo::BasePing&) { journal->push_back(name + ":base"); }
  // Makes a new delegate on each call. Delegates compare by target and method, so one made here
  // can remove a handler that was added with another.
  MessageDelegate Ping() { return {this, &Listener::OnPing}; }
  MessageDelegate Pong() { return {this, &Listener::OnPong}; }
};

void FreePing(const Demo::Ping&) { journal->push_back("free:ping"); }

class MessageRouterTest : public FrameworkTest {
 protected:
  // Points the journal at this test's own list, and the destructor clears it so that no pointer to
  // a dead list remains.
  MessageRouterTest() { journal = &calls; }
  ~MessageRouterTest() override { journal = nullptr; }

  std::vector<std::string> calls;
  Listener a{"a", {}}, b{"b", {}}, c{"c", {}};
  LogCapture log;
};

// Adding a delegate that is already registered has no effect and does not move it: b stays first
// and is called once. The free function is held to the same rule, and a's Pong handler does not
// hear a Ping.
TEST_F(MessageRouterTest, EachDelegateIsCalledOncePerMessageInTheOrderAdded) {
  GameUtils::AddHandler(b.Ping());
  GameUtils::AddHandler(a.Ping());
  GameUtils::AddHandler(b.Ping());  // the same method on the same target
  GameUtils::AddHandler(&FreePing);
  GameUtils::AddHandler(&FreePing);
  GameUtils::AddHandler(a.Pong());
  GameUtils::RaiseMessage(Demo::Ping{1});
  EXPECT_EQ(calls, (std::vector<std::string>{"b:ping1", "a:ping1", "free:ping"}));
}

TEST_F(MessageRouterTest, OnlyHandlersOfTheExactTypeAreCalled) {
  GameUtils::AddHandler({&a, &Listener::OnBase});
  // A DerivedPing would convert to BasePing, but the bus looks handlers up by the exact message
  // type, so the base handler is not called.
  GameUtils::RaiseMessage(Demo::DerivedPing{});
  GameUtils::RaiseMessage(Demo::Pong{});  // no handlers at all
  EXPECT_TRUE(calls.empty());
  GameUtils::RaiseMessage(Demo::BasePing{});
  EXPECT_EQ(calls, std::vector<std::string>{"a:base"});
}

// The std::string base comes first, so a pointer to the whole object and a pointer to its Listener
// part hold different addresses.
struct NamedListener : std::string, Listener {};  // the Listener part is not at the start

TEST_F(MessageRouterTest, RemovedHandlersHearNothingMore) {
  NamedListener d;
  d.Listener::name = "d";
  GameUtils::AddHandler(a.Ping());
  GameUtils::AddHandler(b.Ping());
  GameUtils::AddHandler({&d, &Listener::OnPing});
  GameUtils::RemoveHandler(a.Ping());
  GameUtils::RemoveHandler(c.Ping());  // never added
  // Added through the whole object and removed through its Listener part. The two have to be
  // recognised as the same target, or d would still hear the message.
  GameUtils::RemoveHandler({static_cast<Listener*>(&d), &Listener::OnPing});
  GameUtils::RaiseMessage(Demo::Ping{1});
  EXPECT_EQ(calls, std::vector<std::string>{"b:ping1"});
}

TEST_F(MessageRouterTest, AHandlerThatRemovesItselfHearsThatMessageAndNoMore) {
  // The handler list changes while it is being delivered to; b, next in line, must not be skipped
  // because of it.
  a.act = [&] { GameUtils::RemoveHandler(a.Ping()); };
  GameUtils::AddHandler(a.Ping());
  GameUtils::AddHandler(b.Ping());
  GameUtils::RaiseMessage(Demo::Ping{1});
  GameUtils::RaiseMessage(Demo::Ping{2});
  EXPECT_EQ(calls, (std::vector<std::string>{"a:ping1", "b:ping1", "b:ping2"}));
}

// c joins during message 1 and first hears message 2. On message 2 a adds c again, which is a
// duplicate and changes nothing, not even the log.
TEST_F(MessageRouterTest, AHandlerAddedWhileRaisingHearsFromTheNextMessage) {
  a.act = [&] { GameUtils::AddHandler(c.Ping()); };
  GameUtils::AddHandler(a.Ping());
  GameUtils::AddHandler(b.Ping());
  GameUtils::RaiseMessage(Demo::Ping{1});
  GameUtils::RaiseMessage(Demo::Ping{2});
  EXPECT_EQ(calls,
            (std::vector<std::string>{"a:ping1", "b:ping1", "a:ping2", "b:ping2", "c:ping2"}));
  EXPECT_TRUE(log.Lines().empty()) << log.Joined();
}

// The inner Pong is delivered in full before the outer Ping goes on, so b:pong lands between
// a:ping1 and c:ping1. c is removed during message 1 but still hears it, and is gone for message
// 2.
TEST_F(MessageRouterTest, ARaisingInsideAHandlerLeavesTheOuterDeliveryWhole) {
  a.act = [&] {
    GameUtils::RaiseMessage(Demo::Pong{});
    GameUtils::RemoveHandler(c.Ping());
  };
  GameUtils::AddHandler(a.Ping());
  GameUtils::AddHandler(b.Pong());
  GameUtils::AddHandler(c.Ping());
  GameUtils::RaiseMessage(Demo::Ping{1});
  // Without this, the second Ping would raise Pong again and add another b:pong.
  a.act = {};
  GameUtils::RaiseMessage(Demo::Ping{2});
  EXPECT_EQ(calls, (std::vector<std::string>{"a:ping1", "b:pong", "c:ping1", "a:ping2"}));
}

// The change is made while Ping is being delivered but concerns Pong's list, so it has to take
// effect there and not be applied to the type in progress.
TEST_F(MessageRouterTest, ARemovalWhileRaisingAnotherTypeAppliesToItsOwnType) {
  a.act = [&] { GameUtils::RemoveHandler(b.Pong()); };
  GameUtils::AddHandler(a.Ping());
  GameUtils::AddHandler(b.Pong());
  GameUtils::RaiseMessage(Demo::Ping{1});
  GameUtils::RaiseMessage(Demo::Pong{});
  EXPECT_EQ(calls, std::vector<std::string>{"a:ping1"});
}

// a removes itself and then b throws, so c does not get message 1. The exception stops at the bus
// and becomes a log line with the message type and the exception text. The removal must survive
// the failed delivery: message 2 reaches b and c, but not a.
TEST_F(MessageRouterTest, AThrowingHandlerIsLoggedAndEndsThatDeliveryOnly) {
  a.act = [&] { GameUtils::RemoveHandler(a.Ping()); };
  b.act = [] { throw std::runtime_error("no signal"); };
  GameUtils::AddHandler(a.Ping());
  GameUtils::AddHandler(b.Ping());
  GameUtils::AddHandler(c.Ping());
  EXPECT_NO_THROW(GameUtils::RaiseMessage(Demo::Ping{1}));
  ASSERT_EQ(log.Lines().size(), 1u) << log.Joined();
  EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
  EXPECT_EQ(log.Lines()[0].text, "Exception while raising message Demo::Ping: no signal");
  b.act = {};
  GameUtils::RaiseMessage(Demo::Ping{2});
  EXPECT_EQ(calls, (std::vector<std::string>{"a:ping1", "b:ping1", "b:ping2", "c:ping2"}))
      << "c missed the failed message; a's removal held";
}

// The handlers go with the scene while the bus object stays the same, so code in the next scene
// can register again without any setup.
TEST_F(MessageRouterTest, ASceneUnloadDropsEveryHandlerAndKeepsTheBus) {
  auto bus = Korvan::ServiceFactory::Instance().Resolve<Korvan::MessageRouter>();
  GameUtils::AddHandler(a.Ping());
  GameUtils::AddHandler(a.Pong());
  NextScene();
  GameUtils::RaiseMessage(Demo::Ping{1});
  GameUtils::RaiseMessage(Demo::Pong{});
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(Korvan::ServiceFactory::Instance().Resolve<Korvan::MessageRouter>(), bus);
  GameUtils::AddHandler(a.Ping());
  GameUtils::RaiseMessage(Demo::Ping{2});
  EXPECT_EQ(calls, std::vector<std::string>{"a:ping2"});
}

// A component that listens until it is destroyed, without removing its handler.
class InternetWatcher : public Behaviour {
 public:
  std::vector<bool> heard;
  void OnInternet(const GameMessages::InternetMessage& m) { heard.push_back(m.isConnected); }

 protected:
  void Start() override { GameUtils::AddHandler({this, &InternetWatcher::OnInternet}); }
};

TEST_F(MessageRouterTest, ADestroyedComponentIsNotCalled) {
  auto* watcher = GameObject::Create("Watcher")->AddComponent<InternetWatcher>();
  DontDestroyOnLoad(&watcher->gameObject());
  // The handler is added in Start, which runs on this step; a message raised earlier would not be
  // heard.
  engine->Step();
  GameUtils::RaiseMessage(GameMessages::InternetMessage{false});
  EXPECT_EQ(watcher->heard, std::vector<bool>{false});
  Destroy(&watcher->gameObject());
  engine->Step();
  GameUtils::RaiseMessage(GameMessages::InternetMessage{true});  // would reach freed memory
  // The watcher pointer is invalid by now, so the test looks at the log instead of at what was
  // heard.
  EXPECT_TRUE(log.Lines().empty()) << log.Joined();
}

TEST_F(MessageRouterTest, AnObservableHearsUntilItsSubscriptionIsDisposed) {
  std::vector<Korvan::FirebaseAction> heard;
  auto subscription = GameUtils::AsObservable<GameMessages::FirebaseMessage>().Subscribe(
      [&](const GameMessages::FirebaseMessage& m) { heard.push_back(m.FirebaseMessageAction); });
  GameUtils::RaiseMessage(GameMessages::FirebaseMessage{Korvan::FirebaseAction::Initialized});
  // After this the handler is gone, so the UpdateRemoteConfig message below leaves the list with
  // its single entry.
  subscription.Dispose();
  EXPECT_TRUE(subscription.IsDisposed());
  GameUtils::RaiseMessage(
      GameMessages::FirebaseMessage{Korvan::FirebaseAction::UpdateRemoteConfig});
  EXPECT_EQ(heard, std::vector<Korvan::FirebaseAction>{Korvan::FirebaseAction::Initialized});
}

// Unlike a delegate added twice, two subscriptions to one stream are separate handlers. Disposing
// the first leaves the second listening, hence counts of 1 and 2.
TEST_F(MessageRouterTest, TwoObservablesAreTwoHandlers) {
  int first = 0, second = 0;
  auto stream = GameUtils::AsObservable<GameMessages::AppOpenAdMessage>();
  auto one = stream.Subscribe([&](const GameMessages::AppOpenAdMessage&) { ++first; });
  auto two = stream.Subscribe([&](const GameMessages::AppOpenAdMessage&) { ++second; });
  GameUtils::RaiseMessage(GameMessages::AppOpenAdMessage{Korvan::Ads::AppOpenAdState::CLOSED});
  one.Dispose();
  GameUtils::RaiseMessage(GameMessages::AppOpenAdMessage{Korvan::Ads::AppOpenAdState::CLOSED});
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 2);
}

TEST_F(MessageRouterTest, AResetBeforeTheBusWasMadeLosesItWithOneErrorPerCall) {
  Korvan::ServiceFactory::Instance().Reset();  // the bus is kept only once it exists
  // With no bus to use, both calls log an error and return; neither throws nor creates a bus.
  GameUtils::AddHandler(a.Ping());
  GameUtils::RaiseMessage(Demo::Ping{1});
  EXPECT_EQ(log.Count("No message bus is registered: cannot add a handler for Demo::Ping",
                      LogLevel::Error),
            1)
      << log.Joined();
  EXPECT_EQ(log.Count("No message bus is registered: cannot raise Demo::Ping", LogLevel::Error), 1)
      << log.Joined();
  EXPECT_TRUE(calls.empty());
}

}  // namespace
