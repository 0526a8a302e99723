// The whole client in this process against a real game server on loopback: a fresh device
// boots to the title, and a robot plays the lesson with real taps until it returns. The lesson
// is entered by the first pull of the title's lever (the offer answered Yes, back to the
// title) and by the options' tutorial button (back to the options).
#include <gtest/gtest.h>

#include <string_view>

#include "engine/Preferences.h"
#include "engine/SceneManager.h"
#include "screens/TutorialRobot.h"
#include "screens/config/ConfigController.h"
#include "screens/title/StartButtonTitle.h"
#include "screens/tutorial/TutorialController.h"
#include "support/TitleClientFixture.h"

namespace daifugo {
namespace {

class TutorialFromTitleTest : public testing::TitleClientFixture {
 protected:
  static constexpr int kLessonFrames = 30 * 60 * 30;

  ~TutorialFromTitleTest() override { TutorialController::fromSceneConfig = false; }

  void PlayLessonBackTo(std::string_view back) {
    ASSERT_TRUE(RunUntilScene(TutorialController::kSceneName, 20))
        << engine::SceneManager::activeSceneName();
    testing::TutorialRobot robot(*driver, [this](int n) { Frames(n); });
    const bool ended = robot.Run(kLessonFrames);
    ASSERT_TRUE(ended) << "the lesson did not end in " << engine::SceneManager::activeSceneName()
                       << ": " << (robot.journal.empty() ? "" : robot.journal.back());
    ASSERT_TRUE(RunUntilScene(back, 10));
    testing::ExpectScriptedLesson(robot);
    EXPECT_EQ(engine::Preferences::GetInt(TutorialController::KEY_WITCHED), 1);
  }
};

TEST_F(TutorialFromTitleTest, TheFirstLeverPullOffersTheLessonAndYesPlaysItBackToTheTitle) {
  ASSERT_NO_FATAL_FAILURE(ReachTitle());
  ASSERT_FALSE(StartButtonTitle::tutorialOffered());
  ASSERT_NO_FATAL_FAILURE(PullLever());
  ASSERT_NO_FATAL_FAILURE(AnswerDialog(StartButtonTitle::kTutorialOffer, "ButtonYes"));
  EXPECT_FALSE(TutorialController::fromSceneConfig);
  PlayLessonBackTo("Title");
  EXPECT_TRUE(StartButtonTitle::tutorialOffered());
}

TEST_F(TutorialFromTitleTest, TheOptionsTutorialButtonPlaysTheLessonBackToTheOptions) {
  ASSERT_NO_FATAL_FAILURE(ReachTitle());
  ASSERT_TRUE(PressOnceReachable("UIRoot/Gui/ButtonOption"));
  ASSERT_TRUE(RunUntilScene("Config", 20));
  ASSERT_TRUE(PressOnceReachable("UIRoot/Gui/ButtonTutorial"));
  ASSERT_NO_FATAL_FAILURE(AnswerDialog(ConfigController::kTutorialQuestion, "ButtonYes"));
  EXPECT_TRUE(TutorialController::fromSceneConfig);
  PlayLessonBackTo("Config");
}

}  // namespace
}  // namespace daifugo
