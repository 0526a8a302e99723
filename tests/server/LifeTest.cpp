/*
 * Checks how hearts refill with time, first as plain arithmetic on local records and then through
 * the process-wide record with its save file. The arithmetic tests pass the time in as ticks. The
 * record tests replace the device clock with now_ and first report the same time as the server's,
 * because a refill depends on the two agreeing. They then move the clock or change the record,
 * call Update or AdoptFirstStatus, and compare memory with what was stored.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "DataFolderScope.h"
#include "FrameDriver.h"
#include "engine/Preferences.h"
#include "foundation/storage/PreferenceKeys.h"
#include "foundation/storage/SaveManager.h"
#include "server/DeviceClock.h"
#include "server/Life.h"
#include "server/TimeChecker.h"

namespace daifugo {
namespace {

// A heart takes TIME_PICH ticks, a quarter of an hour, so a fifteenth of it is one minute.
constexpr std::int64_t kMinute = Life::TIME_PICH / 15;
constexpr std::int64_t kNow = 639'000'000'000'000'000;  // a day in 2025

// Due times are relative to kNow, negative when already past, so the table can be read in minutes.
struct RefillCase {
  const char* name;
  std::int32_t num;
  std::int64_t timeNextFromNow;  // ticks relative to now
  bool clockOk;
  std::int32_t wantNum;
  std::int64_t wantTimeNextFromNow;
};

// From 3 hearts and 40 minutes late, the first gain moves the due time to -25 and the second to
// -10. The count is then 5 and refilling stops, leaving the due time in the past. From 0 and 600
// minutes late, five gains of 15 minutes give -525.
TEST(LifeRefill, GainsOneHeartPerQuarterHourUpToFive) {
  const RefillCase cases[] = {
      {"40 minutes late from 3: two hearts, then full", 3, -40 * kMinute, true, 5, -10 * kMinute},
      {"due exactly now", 4, 0, true, 5, 15 * kMinute},
      {"not yet due", 2, 1, true, 2, 1},
      {"hours off from 0: at most to five", 0, -600 * kMinute, true, 5, -525 * kMinute},
      {"rewards above five: untouched", 7, -60 * kMinute, true, 7, -60 * kMinute},
      {"full: untouched", 5, -60 * kMinute, true, 5, -60 * kMinute},
      {"clock check failed: untouched", 1, -60 * kMinute, false, 1, -60 * kMinute},
  };
  for (const RefillCase& c : cases) {
    Life life;
    life.num = c.num;
    life.timeNext = kNow + c.timeNextFromNow;
    const bool changed = life.Refill(kNow, c.clockOk);
    EXPECT_EQ(life.num, c.wantNum) << c.name;
    EXPECT_EQ(life.timeNext - kNow, c.wantTimeNextFromNow) << c.name;
    // Refill must report true exactly when the count changed, whatever the reason for leaving it
    // alone.
    EXPECT_EQ(changed, c.num != c.wantNum) << c.name;
  }
}

TEST(LifeRefill, TimeLeftAndFullness) {
  Life life;
  life.timeNext = kNow + 5 * kMinute;
  EXPECT_EQ(life.GetDateNokori(kNow), 5 * kMinute);
  // One minute past the due time the remainder is 0, not negative.
  EXPECT_EQ(life.GetDateNokori(kNow + 6 * kMinute), 0);
  life.num = 4;
  EXPECT_FALSE(life.isFull());
  life.num = 5;
  EXPECT_TRUE(life.isFull());
  EXPECT_TRUE(Life::CheckUseable());
  Life::Use();
  EXPECT_EQ(life.num, 5);
}

// The process's record against a data folder and the device clock.
class LifeRecordTest : public ::testing::Test {
 protected:
  void SetUp() override {
    now_ = DateTime(std::chrono::milliseconds(1'760'000'000'000));
    DeviceClock::SetForTesting([this] { return now_; });
    TimeChecker::instance()->CheckTime(now_);
    // This record is shared by the whole process, so values left by an earlier test are
    // overwritten here.
    Life& life = Life::instance();
    life.num = 5;
    life.timeNext = 0;
  }
  void TearDown() override { DeviceClock::SetForTesting({}); }

  std::unique_ptr<Life> Stored() const { return SaveManager::LoadXml<Life>(); }

  testing::DataFolderScope folder_;
  testing::FrameDriver frames_;
  DateTime now_;
};

TEST_F(LifeRecordTest, UpdateSavesTheRefilledRecordOnce) {
  Life& life = Life::instance();
  life.num = 3;
  life.timeNext = Life::NowTicks() - 40 * kMinute;
  life.Update();
  EXPECT_EQ(life.num, 5);
  EXPECT_EQ(Stored()->num, 5);
  EXPECT_EQ(Stored()->timeNext, Life::NowTicks() - 10 * kMinute);

  // Nothing due: no write at all (the file is removed to show it stays away).
  std::filesystem::remove(folder_.path() / "Life");
  life.Update();
  EXPECT_FALSE(folder_.Exists("Life"));
}

TEST_F(LifeRecordTest, NoRefillWhileTheClockDisagreesWithTheServer) {
  Life& life = Life::instance();
  life.num = 1;
  life.timeNext = Life::NowTicks() - 60 * kMinute;
  // The server's time is now an hour ahead of the device, so the hearts that are due are withheld.
  TimeChecker::instance()->CheckTime(now_ + std::chrono::hours(1));
  life.Update();
  EXPECT_EQ(life.num, 1);
}

TEST_F(LifeRecordTest, FirstStatusAdoptsTheServersHeartsOnce) {
  const std::string key(PreferenceKeys::kFirstStatusPending);
  Life::AdoptFirstStatus(true, 2, Life::NowTicks() + 5 * kMinute);
  Life& life = Life::instance();
  EXPECT_EQ(life.num, 2);
  // The fallback of 1 would come back if the flag had not been written, so a 0 proves that it was
  // stored.
  EXPECT_EQ(engine::Preferences::GetInt(key, 1), 0);
  EXPECT_EQ(Stored()->num, 2);

  // The adopted due time lay five minutes ahead, so it is reached exactly now and brings the third
  // heart.
  now_ += std::chrono::minutes(5);
  life.Update();
  EXPECT_EQ(life.num, 3);

  // A later status answer never replaces the record again.
  Life::AdoptFirstStatus(true, 0, 0);
  EXPECT_EQ(life.num, 3);
}

TEST_F(LifeRecordTest, FirstStatusWithoutLifeBlockOnlyClearsTheFlag) {
  Life::AdoptFirstStatus(false, 0, 0);
  EXPECT_EQ(Life::instance().num, 5);
  EXPECT_EQ(engine::Preferences::GetInt(std::string(PreferenceKeys::kFirstStatusPending), 1), 0);
}

TEST_F(LifeRecordTest, RewardsAddAndSave) {
  Life::instance().Add(5);
  // Rewards may pass the limit of five that applies to refilling: 5 + 5 gives 10.
  EXPECT_EQ(Life::instance().num, 10);
  EXPECT_EQ(Stored()->num, 10);
}

}  // namespace
}  // namespace daifugo
