// The start countdown between games: its label, its finish and its cancel.
#include <gtest/gtest.h>

#include "InputFixture.h"
#include "engine/ui/Label.h"
#include "table/CountDownStartGame.h"

namespace daifugo::testing {
namespace {

// Runs the countdown on simulated time and counts how often its finish callback is called.
// StartTimer shows the object and sets the label, and either the end of the time or CancelTimer
// hides it and calls back once.
class CountDownStartGameTest : public InputFixture {
 protected:
  CountDownStartGameTest() {
    engine::Object* o = engine::Object::Create("CountDown", uiRootObject);
    countDown = o->AddComponent<CountDownStartGame>();
    countDown->timerlabel = engine::Object::Create("Label", o)->AddComponent<engine::ui::Label>();
    o->SetActive(false);
  }
  std::string Label() const { return countDown->timerlabel->text(); }
  bool Shown() const { return countDown->object().activeSelf(); }

  CountDownStartGame* countDown = nullptr;
  int finished = 0;
};

TEST_F(CountDownStartGameTest, CountsTenSecondsDownThenFinishesOnce) {
  countDown->StartTimer([this] { ++finished; });
  EXPECT_TRUE(Shown());
  EXPECT_EQ(Label(), "10");
  Seconds(0.5);
  EXPECT_EQ(Label(), "9");
  Seconds(5);
  EXPECT_EQ(Label(), "4");
  Seconds(4.4);
  EXPECT_EQ(Label(), "0");
  EXPECT_EQ(finished, 0);
  Seconds(0.3);
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(Shown());
  Seconds(5);
  EXPECT_EQ(finished, 1);
}

// A cancel finishes early rather than dropping the callback. Before a start or after a finish it
// does nothing.
TEST_F(CountDownStartGameTest, CancellingStillRunsTheFinishButOnlyWhileCounting) {
  countDown->CancelTimer();
  EXPECT_EQ(finished, 0);
  countDown->StartTimer([this] { ++finished; });
  Seconds(3);
  countDown->CancelTimer();
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(Shown());
  countDown->CancelTimer();
  Seconds(12);
  EXPECT_EQ(finished, 1);
}

}  // namespace
}  // namespace daifugo::testing
