/*
 * Checks that a singleton component is created once on the host object, that one already placed in
 * the scene is adopted instead, and that a destroyed one is replaced. Both tests start the host
 * before asking for an instance, and each uses its own empty type so that their instances stay
 * apart.
 */
#include "analytics/core/SingletonDontDestroy.h"

#include "OrvexFixture.h"

namespace {
class Service : public orvex::SingletonDontDestroy<Service> {};
class Placed : public orvex::SingletonDontDestroy<Placed> {};
}  // namespace

TEST_F(OrvexTest, SingletonIsAddedToTheHostObjectOnceAndSharedWithOtherThreads) {
  startHost();
  Service* first = Service::Instance();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Object(), orvex::OrvexHostObjectUtils::HostObject());
  Service* fromWorker = nullptr;
  std::thread([&] { fromWorker = Service::Instance(); }).join();  // known: no main-thread trip
  EXPECT_EQ(fromWorker, first);
  EXPECT_EQ(host_->BehavioursOn(orvex::OrvexHostObjectUtils::HostObject()).size(), 2u);  // host + service
}

TEST_F(OrvexTest, SingletonPlacedInTheSceneIsFoundAndKeptAcrossLoads) {
  startHost();
  auto* holder = engine::GameObject::create("Holder");
  auto* placed = orvex_host::EngineOrvexHost::AddBehaviourTo(holder, std::make_unique<Placed>());
  EXPECT_EQ(Placed::Instance(), placed);
  EXPECT_TRUE(holder->survivesSceneLoad());
  engine::destroy(holder);
  // This frame lets the destruction finish before the singleton is looked up again.
  frames(1);
  Placed* again = Placed::Instance();  // the old one went: a new one on the host object
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->Object(), orvex::OrvexHostObjectUtils::HostObject());
}
