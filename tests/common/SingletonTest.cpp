/*
 * Checks how a Singleton finds or makes its instance: one already in the scene is used, otherwise
 * a new object named after the type is made. A made instance outlives a scene load, while a found
 * one ends with its scene and the next lookup makes a new one.
 */
#include "common/Singleton.hpp"

#include <gtest/gtest.h>

#include <thread>

#include "tests/support/EngineFixture.hpp"

namespace Demo {
class Service : public Zevra::Common::Singleton<Service> {
 public:
  Service* awakeSelf = nullptr;

 protected:
  // Looks itself up while it is still being made, which must not start a second instance.
  void Awake() override { awakeSelf = Instance(); }
};
}  // namespace Demo

// Declared outside a namespace, so its made object is called "Placed (Singleton)", without the
// prefix that Demo::Service gets.
class Placed : public Zevra::Common::Singleton<Placed> {};

namespace {
class SingletonTest : public EngineTest {};
}  // namespace

TEST_F(SingletonTest, CreatesANamedObjectThatSurvivesSceneLoads) {
  engine->world().SetSceneLoader([](World&, const std::string&) { return true; });
  auto* service = Demo::Service::Instance();
  ASSERT_NE(service, nullptr);
  EXPECT_EQ(service->gameObject().name(), "Demo::Service (Singleton)");
  EXPECT_EQ(service->awakeSelf, service) << "Instance inside Awake finds the one being made";
  EXPECT_EQ(Demo::Service::Instance(), service);
  // A Ref, not the raw pointer: a destroyed and recreated instance may reuse the same address.
  Ref<Demo::Service> kept(service);
  engine->world().LoadScene("Next");
  engine->Step();
  EXPECT_TRUE(kept) << "the same instance, never destroyed";
  EXPECT_EQ(Demo::Service::Instance(), kept.get());
  EXPECT_EQ(FindObjectsOfType<Demo::Service>().size(), 1u);
}

TEST_F(SingletonTest, FindsOneInTheSceneAndLooksAgainOnceItIsDestroyed) {
  engine->world().SetSceneLoader([](World&, const std::string&) { return true; });
  auto* placed = GameObject::Create("Manager")->AddComponent<Placed>();
  EXPECT_EQ(Placed::Instance(), placed);
  engine->world().LoadScene("Next");  // a found instance ends with its scene
  engine->Step();
  auto* made = Placed::Instance();
  ASSERT_NE(made, nullptr);
  EXPECT_NE(made->gameObject().name(), "Manager");
  EXPECT_EQ(made->gameObject().name(), "Placed (Singleton)");
}

TEST_F(SingletonTest, ConcurrentLookupsAgreeOnTheFoundInstance) {
  auto* placed = GameObject::Create("Manager")->AddComponent<Placed>();
  Placed* seen[4] = {};
  std::vector<std::thread> threads;
  // Each thread writes its own slot and the slots are read only after the joins, so the array
  // needs no lock.
  for (auto& slot : seen) threads.emplace_back([&slot] { slot = Placed::Instance(); });
  for (auto& t : threads) t.join();
  for (auto* s : seen) EXPECT_EQ(s, placed);
}
