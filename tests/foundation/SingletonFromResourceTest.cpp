/*
 * Checks a singleton component that is made on first access from a template registered under
 * "Singletons/" plus the class name. The first copy to wake becomes the instance and outlives
 * scene loads, while a later copy recognises itself as a duplicate. A missing template, a template
 * without the component, or an application that has quit gives a null instance and leaves no
 * object behind.
 */
#include <gtest/gtest.h>

#include <memory>

#include "LogCapture.h"
#include "engine/SceneManager.h"
#include "engine/Templates.h"
#include "foundation/storage/SingletonFromResource.h"

namespace daifugo {
namespace {

class Jukebox : public SingletonFromResource<Jukebox> {
 public:
  static inline int setUps = 0;
  int volume = 0;

 protected:
  // The base part must run first, because it decides whether this copy is the duplicate that
  // IsDuplicate reports. Without the early return a second copy would repeat the set-up, and
  // setUps would reach 2.
  void Awake() override {
    SingletonFromResource::Awake();
    if (IsDuplicate()) return;
    ++setUps;  // the subclass's own set-up after the base part
    volume = 5;
  }
};

// No template is registered for this class, whereas Empty has one that builds an object without
// the component. The two ways of failing are thus tested apart.
class Missing : public SingletonFromResource<Missing> {};
class Empty : public SingletonFromResource<Empty> {};

class SingletonFromResourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Jukebox::setUps = 0;
    engine::Templates::Register("Singletons/Jukebox",
                                [](engine::Object& root) { root.AddComponent<Jukebox>(); });
    engine::Templates::Register("Singletons/Empty", [](engine::Object&) {});
    engine::SceneManager::Register("ResourceScene", [] {
      engine::Templates::Instantiate("Singletons/Jukebox");  // a copy placed in a scene
    });
  }
  void TearDown() override {
    app->Quit();
    app.reset();
  }
  testing::LogCapture log;
  std::unique_ptr<engine::Application> app = std::make_unique<engine::Application>();
};

TEST_F(SingletonFromResourceTest, MadeFromItsTemplateOnceAndKeptAcrossScenes) {
  Jukebox* jukebox = Jukebox::instance();
  ASSERT_NE(jukebox, nullptr);
  EXPECT_EQ(jukebox->volume, 5);
  EXPECT_EQ(Jukebox::instance(), jukebox);
  engine::SceneManager::LoadScene("ResourceScene");  // holds a second copy
  app->RunFrames(2);
  EXPECT_EQ(Jukebox::instance(), jukebox);
  EXPECT_EQ(Jukebox::setUps, 1);
  // Counts the objects left after two frames: only the jukebox's own, so the scene's copy went
  // away as a whole object and not just as a component.
  EXPECT_EQ(engine::Object::FindAllWithTag("Untagged").size(), 1u);
}

TEST_F(SingletonFromResourceTest, MissingTemplateOrComponentGivesNone) {
  EXPECT_EQ(Missing::instance(), nullptr);
  EXPECT_EQ(Empty::instance(), nullptr);
  // A frame runs before the check, so that an object made during the failed attempt has had time
  // to be removed.
  app->RunFrame();
  EXPECT_TRUE(engine::Object::Roots().empty());  // no stray object left behind
}

TEST_F(SingletonFromResourceTest, NothingIsMadeAfterQuit) {
  // The jukebox was not asked for before the quit, so the access below would have to create it.
  app->Quit();
  app->Run();
  EXPECT_EQ(Jukebox::instance(), nullptr);
  EXPECT_TRUE(engine::Object::Roots().empty());
}

}  // namespace
}  // namespace daifugo
