/*
 * Exercises the Utility functions that need a running engine: finding the scene controller,
 * loading scenes, walking an object tree, opening links and scaling the overlay matrix. Most tests
 * build a small object tree in a fresh Application and check what the call did to it. Link tests
 * put their own URL opener into the device, so nothing leaves the process. The matrix test at the
 * end runs without an Application and works on state kept by Utility itself.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "engine/Application.h"
#include "engine/Device.h"
#include "engine/SceneManager.h"
#include "engine/render/Screen.h"
#include "engine/ui/BoxCollider.h"
#include "foundation/Utility.h"

namespace daifugo {
namespace {

// Empty component types that serve only to be looked up by type.
class Controller : public engine::Component {};
class Marker : public engine::Component {};

class UtilitySceneTest : public ::testing::Test {
 protected:
  void TearDown() override {
    app->Quit();
    app.reset();
  }
  testing::LogCapture log;
  std::unique_ptr<engine::Application> app = std::make_unique<engine::Application>();
};

// Without an argument the tag searched for is "GameController"; the object's name plays no part.
// The typed form gives null both when no object has the tag and when the tagged one lacks the
// component.
TEST_F(UtilitySceneTest, FindWithTagFindsTheSceneController) {
  EXPECT_EQ(Utility::FindWithTag(), nullptr);
  EXPECT_EQ(Utility::FindWithTag<Controller>(), nullptr);
  engine::Object* object = engine::Object::Create("TitleController");
  object->SetTag("GameController");
  EXPECT_EQ(Utility::FindWithTag(), object);
  EXPECT_EQ(Utility::FindWithTag<Controller>(), nullptr);  // no such component
  Controller* controller = object->AddComponent<Controller>();
  EXPECT_EQ(Utility::FindWithTag<Controller>(), controller);
}

TEST_F(UtilitySceneTest, LoadLevelReplacesTheSceneAndNamesIt) {
  engine::SceneManager::Register("UtilityTitle", [] { engine::Object::Create("InTitle"); });
  engine::SceneManager::Register("UtilityLobby", [] { engine::Object::Create("InLobby"); });
  // Takes effect at once: the new name and object are checked without running a frame, unlike the
  // async load below, which needs frames to finish.
  Utility::LoadLevel("UtilityTitle");
  EXPECT_EQ(Utility::loadedLevelName(), "UtilityTitle");
  EXPECT_NE(engine::Object::Find("InTitle"), nullptr);

  engine::AsyncOperation loading = Utility::LoadLevelAsync("UtilityLobby");
  // The limit of ten frames makes a load that never ends fail the check below instead of hanging
  // the test.
  for (int i = 0; i < 10 && !loading.isDone(); ++i) app->RunFrame();
  EXPECT_TRUE(loading.isDone());
  EXPECT_EQ(Utility::loadedLevelName(), "UtilityLobby");
  EXPECT_EQ(engine::Object::Find("InTitle"), nullptr);
}

TEST_F(UtilitySceneTest, ActionAllChildrenVisitsDepthFirstParentsFirst) {
  engine::Object* root = engine::Object::Create("r");
  engine::Object* a = engine::Object::Create("a", root);
  engine::Object::Create("a1", a);
  // Inactive on purpose: the walk must visit hidden objects too.
  engine::Object::Create("a2", a)->SetActive(false);
  engine::Object::Create("b", root);
  std::vector<std::string> visited;
  Utility::ActionAllChildren(*root, [&](engine::Object& o) { visited.push_back(o.name()); });
  EXPECT_EQ(visited, (std::vector<std::string>{"r", "a", "a1", "a2", "b"}));
}

TEST_F(UtilitySceneTest, SetCollisionSwitchesTheSubtreeExceptTheIgnoredPart) {
  engine::Object* root = engine::Object::Create("r");
  engine::Object* child = engine::Object::Create("c", root);
  engine::Object* skipped = engine::Object::Create("s", root);
  auto* rootBox = root->AddComponent<engine::ui::BoxCollider>();
  auto* childBox = child->AddComponent<engine::ui::BoxCollider>();
  auto* skippedBox = skipped->AddComponent<engine::ui::BoxCollider>();
  // The third argument is left out of the switch, so its box keeps its enabled state while the
  // root and the other child lose theirs.
  Utility::SetCollision(*root, false, skipped);
  EXPECT_FALSE(rootBox->enabled());
  EXPECT_FALSE(childBox->enabled());
  EXPECT_TRUE(skippedBox->enabled());
  Utility::SetCollision(*root, true);
  EXPECT_TRUE(childBox->enabled());
}

TEST_F(UtilitySceneTest, ComponentsInChildrenSortedByObjectName) {
  engine::Object* root = engine::Object::Create("root");
  for (const char* name : {"Row2", "row10", "Row1", "b", "C", "a"}) {
    engine::Object::Create(name, root)->AddComponent<Marker>();
  }
  std::vector<std::string> names;
  for (Marker* m : Utility::GetComponentsInChildrenSorted<Marker>(*root)) {
    names.push_back(m->object().name());
  }
  // Case is ignored and digits compare as characters: "b" comes before "C", and "row10" falls
  // between "Row1" and "Row2" because '1' sorts before '2'. An ordinal sort would put the capitals
  // first, a numeric one would put "row10" last.
  EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "C", "Row1", "row10", "Row2"}));
}

TEST_F(UtilitySceneTest, OpenMailHandsTheEscapedMailLinkToTheSystem) {
  std::vector<std::string> opened;
  engine::Device::SetUrlOpener([&](std::string_view url) {
    opened.emplace_back(url);
    return true;
  });
  Utility::OpenMail("support@example.com", "ID 12", "a&b");
  Utility::OpenURL("https://example.com/help.html#rule");
  // The opener holds a reference to the local vector, so it has to be removed before the test
  // returns.
  engine::Device::SetUrlOpener(nullptr);
  // Subject and body are escaped, the space as %20 and the ampersand as %26, which would otherwise
  // begin a new field. The web link passes through unchanged, fragment included.
  EXPECT_EQ(opened,
            (std::vector<std::string>{"mailto:support@example.com?subject=ID%2012&body=a%26b",
                                      "https://example.com/help.html#rule"}));
}

TEST_F(UtilitySceneTest, RefusedLinkIsLoggedNotOpened) {
  int calls = 0;
  // The opener would report success, so a count of zero shows that the file link was turned down
  // before reaching it, leaving one warning in the log.
  engine::Device::SetUrlOpener([&](std::string_view) { return ++calls, true; });
  Utility::OpenURL("file:///etc/passwd");
  engine::Device::SetUrlOpener(nullptr);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(log.Count(engine::LogType::Warning), 1);
}

}  // namespace
}  // namespace daifugo

namespace daifugo {
namespace {

// The overlays' design corner lands on the screen's corner; a bad size keeps the matrix.
TEST(UtilityGuiMatrixTest, ADesignSizeFillsTheScreen) {
  Utility::SetGUIMatrix(480, 720);
  const engine::Vec2f corner = Utility::GUIMatrix().Apply({480, 720});
  EXPECT_FLOAT_EQ(corner.x, static_cast<float>(engine::Screen::width()));
  EXPECT_FLOAT_EQ(corner.y, static_cast<float>(engine::Screen::height()));
  // Zero can't be scaled up to a width, so the call throws before touching the matrix; the check
  // after it still finds the one for 480 by 720.
  EXPECT_THROW(Utility::SetGUIMatrix(0, 720), std::invalid_argument);
  EXPECT_FLOAT_EQ(Utility::GUIMatrix().Apply({480, 720}).x,
                  static_cast<float>(engine::Screen::width()));
  // The matrix is static and outlives the test. A design size equal to the screen's makes the
  // scale 1 again for whatever runs next.
  Utility::SetGUIMatrix(engine::Screen::width(), engine::Screen::height());
}

}  // namespace
}  // namespace daifugo
