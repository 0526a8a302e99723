// The time bank across a round's input phases, its persistence, and the inactivity watchdog,
// on the virtual clock.
#include <gtest/gtest.h>

#include "InputFixture.h"
#include "engine/Preferences.h"
#include "foundation/storage/PreferenceKeys.h"
#include "foundation/storage/PreferenceValueFloat.h"
#include "table/ActionTimer.h"
#include "table/ActionTimerView.h"
#include "table/ActionTimerViewInfinity.h"
#include "table/ActiveTimer.h"
#include "table/Timer.h"

namespace daifugo::testing {
namespace {

// Counts the bank's time-ups and the watchdog's time-outs separately, so a test can tell which of
// the two clocks ended a phase.
class ActionTimerTest : public InputFixture {
 protected:
  ActionTimerTest() {
    engine::Object* o = engine::Object::Create("UserInput", uiRootObject);
    bank = o->AddComponent<ActionTimer>();
    bank->view = &ActionTimerView::Build(*engine::Object::Create("ActionTimerView", uiRootObject));
    bank->viewInfinity = &ActionTimerViewInfinity::Build(
        *engine::Object::Create("ActionTimerViewInfinity", uiRootObject));
    bank->activeTimer->onTimeOut = [this] { ++timeOuts; };
    // Both views start hidden, so GaugeShown and CircleShown report only what the bank itself has
    // switched on.
    bank->view->object().SetActive(false);
    bank->viewInfinity->object().SetActive(false);
    Frames(2);  // the table never starts at engine time 0
  }

  // A round's set-up as the table does it: allotted seconds, or 0 for unlimited.
  void SetUpRound(float allotted, bool spectator = false) {
    // The order matters: the reset fills the bank up to its maximum, so the maximum has to be set
    // first. An allotted 20 s gives a bank of 25, because 5 s are added on top.
    bank->Init(!spectator, allotted == 0);
    bank->SetTimeAddMax(allotted);
    bank->ResetTimer(true);
  }
  void StartPhase() {
    bank->StartTimer([this] { ++timeUps; });
  }
  bool GaugeShown() const { return bank->view->object().activeSelf(); }
  bool CircleShown() const { return bank->viewInfinity->object().activeSelf(); }
  void Hold() { ui->input().InjectDown({320, 100}); }
  void Release() { ui->input().InjectUp({320, 100}); }

  ActionTimer* bank = nullptr;
  int timeUps = 0;
  int timeOuts = 0;
};

TEST_F(ActionTimerTest, TurnsShrinkTheBankAndItRecoversToTheFloor) {
  SetUpRound(20);
  EXPECT_FLOAT_EQ(bank->time, 25);
  StartPhase();
  EXPECT_TRUE(GaugeShown());
  EXPECT_FALSE(CircleShown());
  // 23 of 25 s leave 2, and stopping lifts the bank to its floor of 5. The spent time is still the
  // real 23 s and not the 20 s between 25 and 5.
  Seconds(23);
  EXPECT_NEAR(bank->time, 2, 0.1);
  bank->StopTimer();
  EXPECT_FLOAT_EQ(bank->time, 5);
  EXPECT_FALSE(GaugeShown());
  EXPECT_NEAR(bank->GetSpentTime(), 23, 0.1);

  StartPhase();
  // The second phase starts with only the floor of 5 s, so 4.5 s must not end it and 5.5 s must.
  // The bank is then back at 5 for the next phase.
  Seconds(4.5);
  EXPECT_EQ(timeUps, 0);
  Seconds(1);
  EXPECT_EQ(timeUps, 1);
  EXPECT_FLOAT_EQ(bank->time, 5);
  EXPECT_FALSE(GaugeShown());
  Seconds(10);
  EXPECT_EQ(timeUps, 1) << "a phase answers its time-up once";
}

TEST_F(ActionTimerTest, ALockedMaximumCutsTheBank) {
  SetUpRound(20);
  StartPhase();
  Seconds(7);
  bank->StopTimer();
  EXPECT_NEAR(bank->time, 18, 0.1);
  // The new maximum is 10 + 5 = 15. The 18 s left are more than that, so the bank is cut at once
  // and not only at the next reset.
  bank->SetTimeAddMax(10);
  EXPECT_FLOAT_EQ(bank->timeMax, 15);
  EXPECT_FLOAT_EQ(bank->time, 15);
}

TEST_F(ActionTimerTest, AnExchangeTheUserChoseRefillsTheBank) {
  SetUpRound(20);
  StartPhase();
  Seconds(12);
  // A plain stop would leave 25 - 12 = 13 s, which is above the floor. This one fills the bank
  // back to its maximum.
  bank->StopAndResetTimer();
  EXPECT_FLOAT_EQ(bank->time, 25);
  EXPECT_TRUE(GaugeShown()) << "the gauge stays up through its refill";
}

TEST_F(ActionTimerTest, AStoppedPhaseNeverCallsItsTimeUp) {
  SetUpRound(10);
  StartPhase();
  Seconds(3);
  bank->StopTimer();
  // 12 of 15 s were left at the stop, so 20 s more would have raised the time-up if the timer were
  // still running.
  Seconds(20);
  EXPECT_EQ(timeUps, 0);
  EXPECT_FALSE(bank->timer->enabled());
}

TEST_F(ActionTimerTest, UnlimitedTimeShowsTheCircleAndNeverRunsOut) {
  SetUpRound(0);
  StartPhase();
  EXPECT_FALSE(GaugeShown());
  EXPECT_TRUE(CircleShown());
  // Longer than a 20 s bank would last, but short of the watchdog's 60 s, so the watchdog must
  // still be running.
  Seconds(40);
  EXPECT_EQ(timeUps, 0);
  EXPECT_TRUE(bank->activeTimer->enabled()) << "the watchdog still runs";
  bank->StopTimer();
  EXPECT_FALSE(CircleShown());
}

TEST_F(ActionTimerTest, ASpectatorsBankIgnoresEverything) {
  SetUpRound(20, true);
  StartPhase();
  // Long enough for both the 25 s bank and the 60 s watchdog to have fired if either were running.
  Seconds(100);
  EXPECT_EQ(timeUps, 0);
  EXPECT_EQ(timeOuts, 0);
  EXPECT_FALSE(bank->activeTimer->enabled());
  EXPECT_FLOAT_EQ(bank->GetSpentTime(), 0);
}

TEST_F(ActionTimerTest, SpentTimeIsZeroUntilAPhaseHasEnded) {
  SetUpRound(20);
  EXPECT_FLOAT_EQ(bank->GetSpentTime(), 0);
  StartPhase();
  Seconds(2);
  EXPECT_FLOAT_EQ(bank->GetSpentTime(), 0);
}

TEST_F(ActionTimerTest, ARestartInTheSameRoundRestoresTheClampedBank) {
  struct Case {
    float stored, expected;
  };
  // With 20 s allotted the stored value is held between 5 and 25: 12 stays, 0, 2.5 and -3 rise to
  // 5, and 80 falls to 25.
  const Case cases[] = {{12, 12}, {0, 5}, {2.5f, 5}, {-3, 5}, {80, 25}};
  PreferenceValueFloat stored(std::string(PreferenceKeys::kTimeBankLeft), 0, true);
  for (const Case& c : cases) {
    bank->Init(true, false);
    // Has to come before ResumeTimer, which needs the maximum to cap the stored value.
    bank->SetTimeAddMax(20);
    stored.value(c.stored);
    bank->ResumeTimer();
    EXPECT_FLOAT_EQ(bank->time, c.expected) << "stored " << c.stored;
    EXPECT_FALSE(GaugeShown()) << "no refill animation";
  }
}

TEST_F(ActionTimerTest, TheBankIsStoredWhenTheTableGoes) {
  SetUpRound(20);
  StartPhase();
  Seconds(8);
  bank->StopTimer();
  // Copied now, because the bank must not be read once its object is destroyed. It is about 25 - 8
  // = 17 s.
  const float left = bank->time;
  engine::Object::Destroy(&bank->object());
  Frames(1);
  // Reads the preferences again, so the value checked below is the one that was saved.
  engine::Preferences::Reload();
  PreferenceValueFloat stored(std::string(PreferenceKeys::kTimeBankLeft), 0, true);
  EXPECT_NEAR(stored.value(), left, 0.001);
}

TEST_F(ActionTimerTest, TheWatchdogEndsAnUntouchedOnlineTurnBeforeTheBankRunsOut) {
  // The bank holds 65 s and the watchdog fires at 60, so at 60.5 s the time-out has come while the
  // bank still has 4.5 s left.
  SetUpRound(60);
  StartPhase();
  Seconds(59.5);
  EXPECT_EQ(timeOuts, 0);
  Seconds(1);
  EXPECT_EQ(timeOuts, 1);
  EXPECT_TRUE(bank->activeTimer->timeout);
  EXPECT_EQ(timeUps, 0);
  Seconds(10);
  EXPECT_EQ(timeOuts, 1) << "fires once per table";
}

TEST_F(ActionTimerTest, TheWatchdogSumsUntouchedPhases) {
  SetUpRound(60);
  StartPhase();
  Seconds(40);
  bank->StopTimer();
  Seconds(30);  // other players act: not counted
  StartPhase();
  // 40 + 19.5 = 59.5 s stays just under the limit and one second more passes it. If the 30 s
  // between the phases counted, the time-out would have come long before.
  Seconds(19.5);
  EXPECT_EQ(timeOuts, 0);
  Seconds(1);
  EXPECT_EQ(timeOuts, 1);
}

TEST_F(ActionTimerTest, ATouchOrANewRoundStartsTheCountAgain) {
  SetUpRound(60);
  StartPhase();
  Seconds(40);
  Hold();  // a held mouse button counts as a touch
  Frames(2);
  Release();
  Frames(1);
  // Without the restart at the touch, the count would reach 60 s after 20 more seconds, before the
  // bank's 65 s are used up.
  Seconds(50);
  EXPECT_EQ(timeOuts, 0);
  bank->StopTimer();

  SetUpRound(60);
  StartPhase();
  Seconds(40);
  bank->StopTimer();
  // The new round clears the 40 s gathered so far. Otherwise the next phase would reach the limit
  // after 20 s.
  SetUpRound(60);
  StartPhase();
  Seconds(40);
  EXPECT_EQ(timeOuts, 0);
}

TEST_F(ActionTimerTest, TheWatchdogNeverRunsOfflineOrOutsideAGame) {
  online.offline = true;
  // Unlimited time keeps the bank from ending the phase, so 90 s would surely reach the watchdog's
  // 60 s if it ran.
  SetUpRound(0);
  StartPhase();
  Seconds(90);
  EXPECT_FALSE(bank->activeTimer->enabled());
  EXPECT_EQ(timeOuts, 0);
  bank->StopTimer();

  online.offline = false;
  // Being online is not enough: outside a game the same 90 s must pass without a time-out too.
  online.inGame = false;
  StartPhase();
  Seconds(90);
  EXPECT_EQ(timeOuts, 0);
}

}  // namespace
}  // namespace daifugo::testing
