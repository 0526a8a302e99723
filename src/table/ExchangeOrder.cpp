#include "table/ExchangeOrder.h"

namespace daifugo::table {

bool ExchangeOrder::Admit(int seatId, bool ready) {
  const uint32_t bit = uint32_t{1} << static_cast<unsigned>(seatId & 31);
  // The engine asks each seat at most once a pass: a seat asked again starts the next pass.
  if ((askedThisPass_ & bit) != 0) Reset();
  askedThisPass_ |= bit;
  if (!ready) {
    blocked_ = true;
    return false;
  }
  return !blocked_;
}

void ExchangeOrder::Reset() {
  askedThisPass_ = 0;
  blocked_ = false;
}

}  // namespace daifugo::table
