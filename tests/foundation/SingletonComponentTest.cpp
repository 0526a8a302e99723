#include <gtest/gtest.h>

#include <memory>

#include "LogCapture.h"
#include "engine/Application.h"
#include "engine/Object.h"
#include "engine/SceneManager.h"
#include "foundation/storage/SingletonComponent.h"

namespace daifugo {
namespace {

using testing::LogCapture;

class Service : public SingletonComponent<Service> {
 public:
  static inline int onCreateCalls = 0;
  int state = 0;

 protected:
  void OnCreate() override { ++onCreateCalls; }
};

// Asks for the service while the app quits and while the world is torn down, and notes what
// it got: code of this kind must never meet a dangling service.
class LateCaller : public engine::Component {
 public:
  static inline Service* atQuit = nullptr;
  static inline Service* atDestroy = reinterpret_cast<Service*>(1);

 protected:
  void OnApplicationQuit() override { atQuit = Service::instance(); }
  void OnDestroy() override { atDestroy = Service::instance(); }
};

class Unused : public SingletonComponent<Unused> {};

class SingletonComponentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Service::onCreateCalls = 0;
    engine::SceneManager::Register("SingletonA", [] {});
    engine::SceneManager::Register("SingletonB", [] {
      // A scene that carries its own copy of the service.
      engine::Object::Create("PlacedService")->AddComponent<Service>();
    });
  }
  void TearDown() override {
    app->Quit();
    app.reset();
  }

  LogCapture log;
  std::unique_ptr<engine::Application> app = std::make_unique<engine::Application>();
};

TEST_F(SingletonComponentTest, FirstAccessMakesOneNamedObjectKeptAcrossScenes) {
  engine::SceneManager::LoadScene("SingletonA");
  Service* service = Service::instance();
  ASSERT_NE(service, nullptr);
  EXPECT_EQ(service->object().name(), "Service");
  EXPECT_EQ(Service::instance(), service);
  EXPECT_EQ(Service::onCreateCalls, 1);
  service->state = 7;

  engine::SceneManager::LoadScene("SingletonA");
  app->RunFrames(2);
  ASSERT_EQ(Service::instance(), service);
  EXPECT_EQ(Service::instance()->state, 7);
  EXPECT_EQ(engine::Object::Find("Service"), &service->object());
}

TEST_F(SingletonComponentTest, ACopyPlacedInASceneDestroysItsOwnObject) {
  Service* service = Service::instance();
  engine::SceneManager::LoadScene("SingletonB");
  app->RunFrames(1);
  EXPECT_EQ(Service::instance(), service);
  EXPECT_EQ(engine::Object::Find("PlacedService"), nullptr);
  EXPECT_EQ(Service::onCreateCalls, 1);
}

TEST_F(SingletonComponentTest, AComponentPlacedFirstBecomesTheInstance) {
  engine::SceneManager::LoadScene("SingletonB");
  Service* placed = Service::existing();
  ASSERT_NE(placed, nullptr);
  EXPECT_EQ(placed->object().name(), "PlacedService");
  EXPECT_EQ(Service::instance(), placed);
  EXPECT_EQ(engine::Object::Find("Service"), nullptr);
}

TEST_F(SingletonComponentTest, AfterQuitNothingIsMadeAndTeardownSeesNoDanglingService) {
  Service* service = Service::instance();
  engine::Object::Create("Late")->AddComponent<LateCaller>();
  app->Quit();
  app->Run();                              // quit notice: OnApplicationQuit of every live component
  EXPECT_EQ(LateCaller::atQuit, service);  // the existing service is still there
  EXPECT_EQ(Unused::instance(), nullptr);  // one never made is not made now
  EXPECT_EQ(engine::Object::Find("Unused"), nullptr);

  app.reset();  // teardown destroys every object, the service included
  EXPECT_TRUE(LateCaller::atDestroy == nullptr || LateCaller::atDestroy == service);
  EXPECT_EQ(Service::instance(), nullptr);  // no engine: none, never a freed object
  app = std::make_unique<engine::Application>();
}

// Teardown without a quit notice (an engine simply destroyed): code in OnDestroy hooks must
// not end up with a freed service, and what it gets must not outlive the engine.
TEST_F(SingletonComponentTest, TeardownWithoutQuitLeavesNothingDangling) {
  Service::instance();
  engine::Object::Create("Late")->AddComponent<LateCaller>();
  LateCaller::atDestroy = reinterpret_cast<Service*>(1);
  app.reset();
  EXPECT_NE(LateCaller::atDestroy, reinterpret_cast<Service*>(1));  // the hook ran
  EXPECT_EQ(Service::instance(), nullptr);
  app = std::make_unique<engine::Application>();
}

TEST_F(SingletonComponentTest, ANewRunMakesAFreshInstance) {
  Service::instance()->state = 3;
  app->Quit();
  app.reset();
  app = std::make_unique<engine::Application>();
  Service* fresh = Service::instance();
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->state, 0);
  EXPECT_EQ(Service::onCreateCalls, 2);
}

}  // namespace
}  // namespace daifugo
