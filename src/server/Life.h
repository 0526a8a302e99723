#pragma once
// The heart record of the device, kept as the XML record "Life": the hearts held and the time
// of the next refill. Hearts refill by one every 15 minutes up to five while the device clock
// agrees with the server's; rewards may raise the count above five. No game consumes a heart.

#include <cstdint>

#include "foundation/storage/SingletonXml.h"

namespace daifugo {

class Life : public SingletonXml<Life> {
 public:
  static constexpr std::int32_t max = 5;
  // 15 minutes in ticks (100-ns units).
  static constexpr std::int64_t TIME_PICH = 9'000'000'000;

  std::int32_t num = 5;
  // UTC ticks since 0001-01-01 at which the next heart arrives.
  std::int64_t timeNext = 0;

  template <class Self, class Fields>
  static void XmlFields(Self& self, Fields& f) {
    f.Field("num", self.num);
    f.Field("timeNext", self.timeNext);
  }

  // Refills the hearts that are due; saves when the count changed. Does nothing while the
  // last clock check failed or the count is full.
  void Update();
  // Refills against `nowTicks` when `clockOk`; true when the count changed.
  bool Refill(std::int64_t nowTicks, bool clockOk);

  bool isFull() const { return num > 4; }
  // Ticks left until the next heart (0 once it is due).
  std::int64_t GetDateNokori() const;
  std::int64_t GetDateNokori(std::int64_t nowTicks) const;
  // No game is refused for want of hearts.
  static bool CheckUseable() { return true; }
  // No game consumes a heart: the record stays as it is.
  static void Use() {}
  // A reward (a rewarded video, a review): adds the hearts and saves.
  void Add(std::int32_t hearts);

  // The first successful status request after installation takes the server's hearts once:
  // while the preference "v13iycw92lnx8str" is still set it is cleared, and an answer with a
  // "life" block sets the count and the next refill time, then refills.
  static void AdoptFirstStatus(bool hasLife, std::int32_t lifeNum, std::int64_t lifeTimeNext);

  // The device's UTC clock in ticks.
  static std::int64_t NowTicks();
};

}  // namespace daifugo
