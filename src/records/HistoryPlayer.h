#pragma once
// A player the user met recently: the decimal user id, the name first stored and when he was
// last met.

#include <cstdint>
#include <string>

namespace daifugo {

struct HistoryPlayer {
  // Combined with the user id in the stored bytes.
  static constexpr std::int32_t KEY = 0x5A3C96E1;

  std::string uniqueId;
  std::string name;
  std::int64_t updateTime = 0;  // local date-time ticks

  bool operator==(const HistoryPlayer&) const = default;
};

}  // namespace daifugo
