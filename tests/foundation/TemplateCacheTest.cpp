// Templates made once per scene through the cache, weak entries, and CreateTemplate's
// placement rules.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/SceneManager.h"
#include "engine/Templates.h"
#include "foundation/ui/CreateTemplate.h"
#include "foundation/ui/Dialog.h"
#include "foundation/ui/DialogConnecting.h"
#include "foundation/ui/TemplateCache.h"

namespace daifugo::testing {
namespace {

using engine::Object;

class TemplateCacheTest : public UiFixture {
 protected:
  TemplateCacheTest() {
    // Position, scale and rotation all differ from a new object's defaults, so a reset, or the
    // lack of one, shows in each.
    engine::Templates::Register("TestWindow", [](Object& root) {
      root.SetLocalPosition({5, 6, 0});
      root.SetLocalScale({2, 2, 2});
      root.SetLocalEulerAngles({0, 0, 30});
    });
    cache = controller->AddComponent<TemplateCache>();
  }
  TemplateCache* cache;
};

TEST_F(TemplateCacheTest, OneDialogPerSceneAndANewOneAfterASceneChange) {
  EXPECT_FALSE(cache->Exists<Dialog>());
  Dialog* first = cache->Get<Dialog>();
  ASSERT_NE(first, nullptr);
  // Get has made the dialog but left it inactive, so Exists reports that an instance is there, not
  // that it is shown.
  EXPECT_TRUE(cache->Exists<Dialog>()) << "true whether or not the dialog is visible";
  EXPECT_FALSE(first->object().activeSelf());
  EXPECT_EQ(cache->Get<Dialog>(), first);
  EXPECT_EQ(cache->Get("Dialog"), &first->object()) << "names and class names share the map";
  EXPECT_EQ(first->object().parent(), uiRootObject);

  // The weak reference turns false when the scene change destroys the dialog; the raw pointer
  // first would dangle and must not be used after LoadScene.
  engine::Ref<Dialog> old(first);
  engine::SceneManager::Register("Next", [] {
    Object* ui = Object::Create("UIRoot");
    ui->SetTag("UIRoot");
    Object::Create("Controller")->SetTag("GameController");
  });
  engine::SceneManager::LoadScene("Next");
  EXPECT_FALSE(old);
  // The "Next" scene adds no TemplateCache to its controller, yet OfScene must deliver one, and it
  // starts without the old scene's entries.
  TemplateCache* next = TemplateCache::OfScene();
  ASSERT_NE(next, nullptr);
  EXPECT_FALSE(next->Exists<Dialog>());
  Dialog* second = next->Get<Dialog>();
  ASSERT_NE(second, nullptr);
  // Compared through Ref because the new dialog could be allocated at the freed one's address,
  // where equal raw pointers would mean nothing.
  EXPECT_NE(engine::Ref<Dialog>(second), old);
}

TEST_F(TemplateCacheTest, ADestroyedInstanceIsMadeAgain) {
  Object* first = cache->Get("TestWindow");
  Object::Destroy(first);
  // The entry counts as gone straight after Destroy, with no frame run in between, and the next
  // Get builds a new object.
  EXPECT_FALSE(cache->Exists("TestWindow"));
  Object* again = cache->Get("TestWindow");
  ASSERT_NE(again, nullptr);
  EXPECT_FALSE(again->destroyed());
  EXPECT_TRUE(cache->Exists("TestWindow"));
}

TEST_F(TemplateCacheTest, GetOfAComponentTheRootLacksGivesNone) {
  // The template itself is known and its root is made; only the component is missing, so the
  // answer is null and not an exception as for an unknown name.
  EXPECT_EQ(cache->Get<DialogConnecting>("TestWindow"), nullptr);
}

TEST_F(TemplateCacheTest, UnknownTemplateIsAnErrorAndCachesNothing) {
  EXPECT_THROW(cache->Get("NoSuchTemplate"), std::out_of_range);
  EXPECT_FALSE(cache->Exists("NoSuchTemplate"));
}

TEST_F(TemplateCacheTest, AddChildWithAndWithoutReset) {
  Object* parent = Object::Create("Parent", uiRootObject);
  parent->SetLayer(5);
  // With reset, position 5 becomes 0, scale 2 becomes 1 and the 30 degree turn becomes 0, while
  // the layer comes from the parent.
  Object* reset = CreateTemplate::AddChild(parent, "TestWindow", true);
  EXPECT_EQ(reset->parent(), parent);
  EXPECT_EQ(reset->localPosition().x, 0);
  EXPECT_EQ(reset->localScale().x, 1);
  EXPECT_EQ(reset->localEulerAngles().z, 0);
  EXPECT_EQ(reset->layer(), 5);
  Object* kept = CreateTemplate::AddChild(parent, "TestWindow", false);
  EXPECT_EQ(kept->localPosition().x, 5);
  EXPECT_EQ(kept->localPosition().y, 6);
  EXPECT_EQ(kept->localScale().x, 2);
  EXPECT_NEAR(kept->localEulerAngles().z, 30, 1e-4);
  // A null parent is allowed, even with reset: the instance then stays a root object.
  Object* loose = CreateTemplate::AddChild(nullptr, "TestWindow", true);
  EXPECT_EQ(loose->parent(), nullptr);
}

TEST_F(TemplateCacheTest, CreateGoesUnderTheUiRootAndThePlaceholderSpawnsUnparented) {
  EXPECT_EQ(CreateTemplate::Create("TestWindow")->parent(), uiRootObject);
  Object* spot = Object::Create("Spot", uiRootObject);
  spot->SetLocalPosition({100, 50, 0});
  Object* holder = Object::Create("Holder", spot);
  // Inactive while the component is added, so it can't start before template_ holds the name to
  // spawn; SetActive(true) then triggers the spawn.
  holder->SetActive(false);
  holder->AddComponent<CreateTemplate>()->template_ = "TestWindow";
  holder->SetActive(true);
  Object* made = nullptr;
  // The instance made by Create above sits under the UI root, so only the placeholder's one can
  // turn up among the roots.
  for (Object* r : Object::Roots())
    if (r->name() == "TestWindow") made = r;
  ASSERT_NE(made, nullptr);
  // The instance takes the holder's world position: Holder is at zero under Spot, giving 100, 50.
  // The template's own offset of 5, 6 is not added.
  EXPECT_EQ(made->position().x, 100);
  EXPECT_EQ(made->position().y, 50);
}

}  // namespace
}  // namespace daifugo::testing
