/*
 * Checks how server dates are read and written, how far the device clock may differ from the
 * server's, and how the switch blocks of an answer take effect. The fixture hands DeviceClock two
 * functions that read its own members, one for UTC and one for elapsed real time, so a test moves
 * time just by changing those members. Moving both by the same amount is time passing; moving them
 * apart is a user changing the clock.
 */
#include <gtest/gtest.h>

#include "ClientReset.h"
#include "FrameDriver.h"
#include "foundation/storage/BackwardSwitches.h"
#include "server/ServerSwitch.h"
#include "server/TimeChecker.h"
#include "services/AbsentSocial.h"
#include "services/ScopedService.h"
#include "services/Social.h"
#include "wire/GameServerDate.h"

namespace daifugo {
namespace {

using engine::net::wire::GameServerDate;
using namespace std::chrono;

DateTime At(const char* text) {
  return *GameServerDate::Parse(text);
}

// The friend lists reduced to their reload, counted.
struct ReloadCounter : services::AbsentSocial {
  engine::Task ReloadFriendsList() override {
    ++reloads;
    return {};
  }
  int reloads = 0;
};

class ClockTest : public ::testing::Test {
 protected:
  void SetUp() override { testing::ResetClientState("http://127.0.0.1:1", "device-under-test"); }
  // The installed clock functions capture the fixture, so they must be gone before it is
  // destroyed.
  void TearDown() override { DeviceClock::SetForTesting({}); }
  // Needed once per test to install the clock functions; later changes to device_ or realtime_ are
  // seen without calling it again.
  void SetDeviceUtc(DateTime now) {
    device_ = now;
    DeviceClock::SetForTesting([this] { return device_; }, [this] { return realtime_; });
  }
  DateTime device_{};
  double realtime_ = 0.0;
  testing::FrameDriver driver_;
  TimeChecker& checker_ = *TimeChecker::instance();
};

TEST(GameServerDateTest, ReadsCommonFormsAndRejectsOthers) {
  const DateTime expected = At("2026-12-18 01:02:03");
  for (const char* text : {"2026-12-18 01:02:03", "2026/12/18 01:02:03", "2026-12-18T01:02:03",
                           "2026-12-18T01:02:03Z", "2026-12-18 1:02:03"}) {
    EXPECT_EQ(GameServerDate::Parse(text), expected) << text;
  }
  // Digits past the milliseconds are cut, not rounded: .456789 reads as 456 ms.
  EXPECT_EQ(GameServerDate::Parse("2026-12-18 01:02:03.456789"), expected + milliseconds(456));
  EXPECT_EQ(GameServerDate::Parse("2026-12-18"), At("2026-12-18 00:00:00"));
  for (const char* text : {"", "2026-13-01", "2026-02-30 00:00:00", "2026-12-18 24:00:00",
                           "2026-12-18 01:02:03 junk", "yesterday", "2026-12-18 01:2"}) {
    EXPECT_FALSE(GameServerDate::Parse(text)) << text;
  }
  EXPECT_EQ(GameServerDate::Format(expected + milliseconds(7), true), "2026-12-18 01:02:03.007");
}

// The limit is 15 whole minutes either way. A difference of 15:59 counts as 15 and passes, 16:00
// fails. Because the cut is toward zero, -15:59 counts as -15 and passes as well; rounding down
// would make it -16.
TEST_F(ClockTest, WholeMinutesCutTowardZeroDecide) {
  const DateTime server = At("2026-12-18 12:00:00");
  struct Case {
    seconds deviceAhead;
    bool passes;
  };
  for (const Case& c : {Case{seconds(0), true}, Case{minutes(15) + seconds(59), true},
                        Case{-(minutes(15) + seconds(59)), true}, Case{minutes(16), false},
                        Case{-minutes(16), false}, Case{hours(3), false}}) {
    SetDeviceUtc(server + c.deviceAhead);
    EXPECT_EQ(checker_.CheckTime(server), c.passes) << c.deviceAhead.count();
    EXPECT_EQ(checker_.result(), c.passes);
  }
}

TEST_F(ClockTest, ClockMovedWhilePausedIsNoticedOnResume) {
  ReloadCounter friends;
  // Declared after the counter, so the service is uninstalled before the object it points to goes
  // away.
  const services::ScopedService<services::Social> installed(friends);
  int& reloads = friends.reloads;
  SetDeviceUtc(At("2026-12-18 12:00:00"));
  ASSERT_TRUE(checker_.CheckTime(device_));

  driver_.app().Pause(true);
  realtime_ += 60.0;
  device_ += seconds(60);  // an honest minute in the background
  driver_.app().Pause(false);
  EXPECT_TRUE(checker_.result());
  EXPECT_EQ(reloads, 0);

  driver_.app().Pause(true);
  EXPECT_TRUE(checker_.pauseFlag());
  realtime_ += 10.0;
  // Real time advances 10 s while the device clock moves by -1190 s, so the two are 20 minutes
  // apart, past the limit. The failed check also reloads the friend list, which the honest pause
  // above did not.
  device_ += seconds(10) - minutes(20);  // the user set the clock back
  driver_.app().Pause(false);
  EXPECT_FALSE(checker_.result());
  EXPECT_EQ(reloads, 1);
  EXPECT_FALSE(checker_.pauseFlag());
}

TEST_F(ClockTest, SwitchesAreReplacedByEveryAnswer) {
  ServerSwitch& switches = ServerSwitch::instance();
  MessagePackData system;
  MessagePackData block;
  block.Set("movie_cap_heart", "3");
  system.Set("switch", block);
  switches.ParseResponseSwitch(system);
  std::int32_t cap = -1;
  EXPECT_TRUE(switches.TryGetMovieCap(&cap));
  EXPECT_EQ(cap, 3);

  // An answer without the block drops the earlier value of 3. The output is written even when the
  // call returns false: it becomes 0, not the previous cap.
  switches.ParseResponseSwitch(MessagePackData());
  EXPECT_FALSE(switches.TryGetMovieCap(&cap));
  EXPECT_EQ(cap, 0);

  block.Set("movie_cap_heart", "many");
  system.Set("switch", block);
  switches.ParseResponseSwitch(system);
  EXPECT_FALSE(switches.TryGetMovieCap(&cap));
  EXPECT_EQ(cap, 0);
}

// The date is in device local time and is itself excluded: set one minute ahead, the switch holds
// now and is off once the clock reaches exactly that minute.
TEST_F(ClockTest, BackwardSwitchHoldsUntilItsDate) {
  SetDeviceUtc(At("2026-12-18 12:00:00"));
  const DateTime local = DeviceClock::LocalNow();
  MessagePackData system;
  MessagePackData backward;
  backward.Set("choose_shuffle", GameServerDate::Format(local + minutes(1), false));
  system.Set("backward", backward);
  ServerSwitch::instance().ParseResponseBackward(system);
  EXPECT_TRUE(ServerSwitch::BwChooseShuffle());
  device_ += minutes(1);
  EXPECT_FALSE(ServerSwitch::BwChooseShuffle());

  // Dates beyond the reach of the system clock's time points keep their side of now.
  for (const auto& [date, holds] :
       {std::pair{"9999-12-31 23:59:59", true}, std::pair{"1013-02-01 00:00:00", false}}) {
    backward.Set("choose_shuffle", date);
    system.Set("backward", backward);
    ServerSwitch::instance().ParseResponseBackward(system);
    EXPECT_EQ(ServerSwitch::BwChooseShuffle(), holds) << date;
    // BackwardSwitches has to agree with ServerSwitch after the same parse.
    EXPECT_EQ(BackwardSwitches::BwChooseShuffle(), holds) << date;
  }

  backward.Set("choose_shuffle", "not a date");
  system.Set("backward", backward);
  // Unlike the unreadable movie cap, which counts as absent, an unreadable date makes the parse
  // throw.
  EXPECT_THROW(ServerSwitch::instance().ParseResponseBackward(system), MessagePackError);
}

}  // namespace
}  // namespace daifugo
