/*
 * Exercises ServiceFactory as a registry that maps a requested type to a singleton, a transient or
 * a ready-made instance. The tests follow services through creation on first request, reuse,
 * replacement of a mapping, scene changes and Reset(). Passing true to Resolve() asks for an
 * existing instance only, which helps to tell a kept object from a freshly made one. The small
 * types in Demo supply the cases: a plain object, a class with two bases, and scene components
 * with and without the multi-scene interface.
 */
#include <gtest/gtest.h>

#include "framework/app/MessageRouter.hpp"
#include "framework/app/ServiceFactory.hpp"
#include "tests/framework/FrameworkFixture.hpp"

using Korvan::MessageRouter;
using Korvan::ServiceFactory;

namespace Demo {

struct Plain {
  virtual ~Plain() = default;
  int value = 0;
};
struct Counter {
  virtual ~Counter() = default;
  virtual int Next() = 0;
};
// A second base before Counter, so the requested part sits away from the object's start.
struct StepCounter : Plain, Counter {
  int Next() override { return ++value; }
};

// A multi-scene service that is a scene component; counts its routine's runs.
class Keeper : public Behaviour, public Korvan::IMultiSceneSingleton {
 public:
  int routines = 0;
  Routine HandleNewSceneLoaded() override {
    ++routines;
    co_return;
  }
};

class Panel : public Behaviour {};

}  // namespace Demo

namespace {

class ServiceFactoryTest : public FrameworkTest {
 protected:
  ServiceFactory& services = ServiceFactory::Instance();
};

TEST_F(ServiceFactoryTest, TheBusIsOneInstanceThatOutlivesSceneUnloads) {
  auto bus = services.Resolve<MessageRouter>();
  ASSERT_NE(bus, nullptr) << "the start hook registers the bus";
  EXPECT_EQ(services.Resolve<MessageRouter>(), bus);
  NextScene();
  EXPECT_EQ(services.Resolve<MessageRouter>(), bus);
  NextScene();
  EXPECT_EQ(services.Resolve<MessageRouter>(true), bus);
}

TEST_F(ServiceFactoryTest, OnlyExistingNeverCreates) {
  services.RegisterSingleton<Demo::Panel>();
  // Registering makes no object: neither the factory nor the scene has a Panel until the first
  // full Resolve().
  EXPECT_EQ(services.Resolve<Demo::Panel>(true), nullptr);
  EXPECT_EQ(FindObjectOfType<Demo::Panel>(), nullptr);
  auto made = services.Resolve<Demo::Panel>();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(services.Resolve<Demo::Panel>(true), made);
}

TEST_F(ServiceFactoryTest, ASingletonIsSharedAndATransientIsNewEachTime) {
  services.RegisterSingleton<Demo::Counter, Demo::StepCounter>();
  services.RegisterTransient<Demo::Plain, Demo::StepCounter>();
  // The object behind this pointer is a StepCounter whose Counter part comes after Plain, so the
  // address has to be converted on the way; taken over unchanged, Next() would be called through
  // the wrong part.
  auto shared = services.Resolve<Demo::Counter>();
  ASSERT_NE(shared, nullptr);
  EXPECT_EQ(shared->Next(), 1);
  EXPECT_EQ(services.Resolve<Demo::Counter>()->Next(), 2) << "the same object";
  auto first = services.Resolve<Demo::Plain>();
  auto second = services.Resolve<Demo::Plain>();
  ASSERT_TRUE(first && second);
  // Both are held at once, so the second cannot reuse the first one's address and unequal pointers
  // really mean two objects.
  EXPECT_NE(first, second);
  EXPECT_EQ(services.Resolve<Demo::StepCounter>(), nullptr) << "only requested types are served";
}

TEST_F(ServiceFactoryTest, RegisteringAgainReplacesTheMapping) {
  services.RegisterTransient<Demo::Plain, Demo::Plain>();
  services.RegisterTransient<Demo::Plain, Demo::StepCounter>();
  EXPECT_NE(dynamic_cast<Demo::StepCounter*>(services.Resolve<Demo::Plain>().get()), nullptr);
}

TEST_F(ServiceFactoryTest, AGivenInstanceIsServedAsItIs) {
  auto given = std::make_shared<Demo::Plain>();
  services.RegisterSingleton(given);
  EXPECT_EQ(services.Resolve<Demo::Plain>(true), given);
}

TEST_F(ServiceFactoryTest, AComponentSingletonLivesOnANamedObjectThatEndsWithItsScene) {
  services.RegisterSingleton<Demo::Panel>();
  auto panel = services.Resolve<Demo::Panel>();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->gameObject().name(), "Demo::Panel (singleton)");
  // The shared pointer is still held when the scene ends, yet the Ref turns false: holding it does
  // not prolong the component's life.
  Ref<Demo::Panel> ref(panel.get());
  NextScene();
  EXPECT_FALSE(ref);
}

TEST_F(ServiceFactoryTest, ResetKeepsOnlyMultiSceneSingletonsWithTheirInstances) {
  services.RegisterSingleton<Demo::Plain>();
  services.RegisterTransient<Demo::Counter, Demo::StepCounter>();
  auto bus = services.Resolve<MessageRouter>();
  // Made before Reset(), so that a finished instance and not just a mapping has to go.
  ASSERT_NE(services.Resolve<Demo::Plain>(), nullptr);
  services.Reset();
  EXPECT_EQ(services.Resolve<Demo::Plain>(), nullptr);
  EXPECT_EQ(services.Resolve<Demo::Counter>(), nullptr);
  EXPECT_EQ(services.Resolve<MessageRouter>(), bus);
  EXPECT_FALSE(services.IsEmpty());
}

TEST_F(ServiceFactoryTest, AMultiSceneComponentRunsItsRoutineOnlyWhenAskedTo) {
  services.RegisterSingleton<Demo::Keeper>();
  auto keeper = services.Resolve<Demo::Keeper>();
  ASSERT_NE(keeper, nullptr);
  EXPECT_EQ(keeper->routines, 0) << "made on creation but not started";
  services.HandleNewSceneLoaded();
  EXPECT_EQ(keeper->routines, 1);
  services.Reset();
  // With true nothing can be created, so a match means the instance itself outlived Reset().
  EXPECT_EQ(services.Resolve<Demo::Keeper>(true), keeper);
}

}  // namespace
