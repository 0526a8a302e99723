// The end of a headless run: a stop request halts every kind of run before its next frame, and
// finishing the run tells the components and saves the preference store, once.
#include <gtest/gtest.h>

#include "TempFolder.h"
#include "engine/Component.h"
#include "engine/DataFolder.h"
#include "engine/HeadlessRunner.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Preferences.h"
#include "engine/Time.h"

namespace enginetest {
namespace {

// Counts its frames and the quit messages it gets.
class QuitCounter : public engine::Component {
 public:
  explicit QuitCounter(int* quits) : quits_(quits) {}

 protected:
  void OnApplicationQuit() override { ++*quits_; }

 private:
  int* quits_;
};

TEST(HeadlessRunnerStopTest, AStopRequestHaltsEveryRunBeforeItsNextFrame) {
  engine::HeadlessRunner runner;
  bool stop = false;
  runner.StopWhen([&] { return stop; });
  runner.RunFrames(3);
  EXPECT_EQ(engine::Time::frameCount(), 3u);

  // Raised during a frame (as a signal would be): the frame ends, no other starts.
  EXPECT_FALSE(runner.RunUntil(
      [&] {
        if (engine::Time::frameCount() == 5) stop = true;
        return false;
      },
      1000));
  EXPECT_EQ(engine::Time::frameCount(), 5u);
  EXPECT_TRUE(runner.stopRequested());
  runner.RunFrames(100000);
  runner.RunSeconds(60);
  EXPECT_EQ(engine::Time::frameCount(), 5u);

  stop = false;
  runner.RunFrames(1);
  EXPECT_EQ(engine::Time::frameCount(), 6u);
}

TEST(HeadlessRunnerStopTest, FinishTellsTheComponentsAndSavesPreferencesOnce) {
  engine::Logger::SetEcho(false);
  const std::filesystem::path before = engine::DataFolder::path();
  TempFolder folder("headless-finish");
  engine::DataFolder::SetPath(folder.path());
  engine::Preferences::Reload();
  int quits = 0;
  {
    engine::HeadlessRunner runner;
    engine::Object::Create("o")->AddComponent<QuitCounter>(&quits);
    runner.RunFrames(2);
    engine::Preferences::SetInt("stoppedAt", 2);  // changed, not saved
    EXPECT_FALSE(engine::DataFolder::Exists(engine::Preferences::kFileName));
    runner.Finish();
    runner.Finish();
    EXPECT_EQ(quits, 1);
  }
  engine::Preferences::Reload();
  EXPECT_TRUE(engine::DataFolder::Exists(engine::Preferences::kFileName));
  EXPECT_EQ(engine::Preferences::GetInt("stoppedAt"), 2);
  engine::DataFolder::SetPath(before);
  engine::Preferences::Reload();
  engine::Logger::SetEcho(true);
}

}  // namespace
}  // namespace enginetest
