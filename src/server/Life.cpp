/*
 * Keeps the stored heart count and moves it forward from the device clock. Update feeds Refill the
 * current ticks and the result of an existing TimeChecker; with no checker the clock counts as
 * unconfirmed and nothing is refilled.
 */
#include "server/Life.h"

#include <algorithm>
#include <chrono>

#include "engine/LocalClock.h"
#include "foundation/storage/PreferenceKeys.h"
#include "foundation/storage/PreferenceValueBool.h"
#include "server/DeviceClock.h"
#include "server/TimeChecker.h"

namespace daifugo {

std::int64_t Life::NowTicks() {
  const auto sinceEpoch = DeviceClock::UtcNow().time_since_epoch();
  // A millisecond holds 10,000 ticks of 100 ns.
  return engine::LocalClock::kUnixEpochTicks +
         std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch).count() * 10'000;
}

void Life::Update() {
  const TimeChecker* checker = TimeChecker::existing();
  if (Refill(NowTicks(), checker != nullptr && checker->result())) Save();
}

bool Life::Refill(std::int64_t nowTicks, bool clockOk) {
  if (!clockOk || num > max - 1) return false;
  const std::int32_t before = num;
  // With 3 hearts and timeNext 20 minutes past, two rounds give 5 hearts and leave timeNext 10
  // minutes ahead.
  while (timeNext <= nowTicks) {
    ++num;
    timeNext += TIME_PICH;
    if (num > max - 1) break;
  }
  return num != before;
}

std::int64_t Life::GetDateNokori() const {
  return GetDateNokori(NowTicks());
}

std::int64_t Life::GetDateNokori(std::int64_t nowTicks) const {
  return std::max<std::int64_t>(0, timeNext - nowTicks);
}

void Life::Add(std::int32_t hearts) {
  num += hearts;
  Save();
}

void Life::AdoptFirstStatus(bool hasLife, std::int32_t lifeNum, std::int64_t lifeTimeNext) {
  PreferenceValueBool firstStatus(std::string(PreferenceKeys::kFirstStatusPending), true, true);
  if (!firstStatus.value()) return;
  // Cleared before the hasLife test, so an answer without the block also uses up the one chance.
  firstStatus.value(false);
  if (!hasLife) return;
  Life& life = instance();
  life.num = lifeNum;
  life.timeNext = lifeTimeNext;
  Save();
  life.Update();
}

}  // namespace daifugo
