#pragma once
// Game-server answers for client tests: the "system" block on the device clock, a result
// block and any further blocks.

#include <functional>
#include <initializer_list>
#include <string>
#include <utility>

#include "wire/GameServerDate.h"
#include "server/DeviceClock.h"
#include "server/MessagePackData.h"

namespace daifugo::testing {

inline MessagePackData TextBlock(
    std::initializer_list<std::pair<const char*, std::string>> entries) {
  MessagePackData block;
  for (const auto& [key, value] : entries) block.Set(key, value);
  return block;
}

// A packed answer with result status 1 unless `blocks` sets another.
inline std::string OkAnswer(const std::function<void(MessagePackData&)>& blocks = {}) {
  MessagePackData system;
  system.Set("vup_app", "0");
  system.Set("utc_date", engine::net::wire::GameServerDate::Format(DeviceClock::UtcNow(), true));
  MessagePackData answer;
  answer.Set("system", system);
  answer.Set("result", TextBlock({{"status", "1"}, {"text", ""}}));
  if (blocks) blocks(answer);
  return answer.Pack();
}

}  // namespace daifugo::testing
