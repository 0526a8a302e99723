/*
 * Loads the history screen headless and checks its placeholder text and its two ways back to the
 * title. The fixture installs a Screens service that only records the level names asked for, so
 * leaving the screen shows up as an entry in a list while the scene under test stays loaded. The
 * test drives it by button and by injected key, running frames in between so that the scene can
 * take the input in.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/SceneManager.h"
#include "engine/input/KeyboardState.h"
#include "engine/ui/UiTestDriver.h"
#include "foundation/ui/FoundationTemplates.h"
#include "screens/records/HistoryController.h"
#include "server/DataFolderScope.h"
#include "server/UiScene.h"
#include "services/AbsentScreens.h"
#include "services/Screens.h"
#include "services/Services.h"

namespace daifugo {
namespace {

struct RecordingScreens : services::AbsentScreens {
  void LoadLevel(const std::string& next, bool, bool) override { loaded.push_back(next); }
  std::vector<std::string> loaded;
};

class HistoryControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    services::Services::Install(&screens_);
    FoundationTemplates::EnsureRegistered();
    engine::SceneManager::Register(std::string(HistoryController::kSceneName),
                                   HistoryController::BuildScene);
    engine::SceneManager::LoadScene(std::string(HistoryController::kSceneName));
    scene_.Frames(2);
  }
  void TearDown() override { services::Services::UninstallAll(); }

  testing::DataFolderScope folder_;
  testing::UiScene scene_;
  RecordingScreens screens_;
};

TEST_F(HistoryControllerTest, ShowsThePlaceholderAndGoesBackToTitleByButtonOrKey) {
  EXPECT_EQ(engine::ui::UiTestDriver::ReadLabel("UIRoot/Gui/Label"), "対戦履歴：未実装");
  EXPECT_EQ(engine::ui::UiTestDriver::ReadLabel("UIRoot/Gui/ButtonBack"), "戻る");
  EXPECT_TRUE(scene_.Snapshot("history_placeholder.png"));

  ASSERT_TRUE(scene_.driver->PressButton("UIRoot/Gui/ButtonBack"));
  EXPECT_EQ(screens_.loaded, std::vector<std::string>{"Title"});

  // The key goes down for one frame and up in the next. The list still holds the entry from the
  // button, so this second way back makes it two.
  scene_.ui->input().InjectKeyDown(engine::keys::Escape);
  scene_.Frames(1);
  scene_.ui->input().InjectKeyUp(engine::keys::Escape);
  scene_.Frames(1);
  EXPECT_EQ(screens_.loaded, (std::vector<std::string>{"Title", "Title"}));
}

}  // namespace
}  // namespace daifugo
