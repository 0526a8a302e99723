/*
 * Checks the picture picker from request to answer, using a simulated activity class. A test may
 * set a picked picture, then calls Pick and runs one frame, in which the answer reaches the
 * callback. A chosen picture is copied into the data folder as "userIcon" and the callback gets
 * that path; with no picture set the answer is a cancel.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <optional>

#include "PlatformFixture.h"
#include "engine/DataFolder.h"
#include "engine/Object.h"
#include "engine/SceneManager.h"
#include "foundation/platform/DialogPlugin.h"

namespace daifugo {
namespace {

using engine::sdk::ActivityClass;

class DialogPluginTest : public testing::PlatformTest {
 protected:
  struct Answer {
    std::string path;
    bool cancel;
  };
  // The callback stores into the fixture, so the fixture must still exist when the answer comes.
  void Pick() {
    DialogPlugin::instance()->ShowFileSelectDialog([this](const std::string& path, bool cancel) {
      answers.push_back({path, cancel});
    });
  }
  std::vector<Answer> answers;
};

// The scene change would destroy an ordinary scene object, so getting the same pointer afterwards
// shows that the plugin object is kept.
TEST_F(DialogPluginTest, InstanceLivesOnItsNamedObjectAcrossScenes) {
  DialogPlugin* plugin = DialogPlugin::instance();
  ASSERT_NE(plugin, nullptr);
  EXPECT_EQ(plugin->object().name(), "DialogPlugin");
  engine::SceneManager::Register("PickerScene", [] {});
  engine::SceneManager::LoadScene("PickerScene");
  EXPECT_EQ(DialogPlugin::instance(), plugin);
}

TEST_F(DialogPluginTest, PickedPictureIsWrittenToUserIconAndFinishes) {
  const auto source = folder.path() / "picked.png";
  std::ofstream(source, std::ios::binary) << "PNGDATA";
  ActivityClass::SetPickedPicture(source);
  Pick();
  app->RunFrame();
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_FALSE(answers[0].cancel);
  // The reported path is the copy in the data folder, not the file that was picked.
  EXPECT_EQ(answers[0].path, engine::DataFolder::PathOf("userIcon").string());
  EXPECT_EQ(folder.ReadText("userIcon"), "PNGDATA");
}

TEST_F(DialogPluginTest, CancelledPickerAndALaterAnswerWithoutRequest) {
  Pick();
  app->RunFrame();
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_TRUE(answers[0].cancel);
  DialogPlugin::instance()->Finish("/elsewhere");  // no pending callback: nothing happens
  EXPECT_EQ(answers.size(), 1u);
}

TEST_F(DialogPluginTest, PictureGivenToThePicker) {
  const auto source = folder.path() / "face.png";
  std::ofstream(source, std::ios::binary) << "FACE";
  ActivityClass::SetPickedPicture(source);
  Pick();
  app->RunFrame();
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_FALSE(answers[0].cancel);
  EXPECT_EQ(folder.ReadText("userIcon"), "FACE");
}

}  // namespace
}  // namespace daifugo
