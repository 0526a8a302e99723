/*
 * Turns the string members of a push message into an invitation, a missing member becoming an
 * empty string, and gives the current local time in the same form for comparison.
 */
#include "screens/push/PushRecieveData.h"

#include "engine/LocalClock.h"

namespace daifugo {
namespace {

std::string Member(const std::map<std::string, std::string>& data, const std::string& key) {
  const auto it = data.find(key);
  return it == data.end() ? std::string() : it->second;
}

}  // namespace

PushRecieveData PushRecieveData::FromData(const std::map<std::string, std::string>& data) {
  PushRecieveData r;
  r.gameId = Member(data, "game_id");
  r.playerId = Member(data, "player_id");
  r.password = Member(data, "password");
  r.text = Member(data, "text");
  r.sendDate =
      engine::net::wire::GameServerDate::Parse(Member(data, "send_date")).value_or(DateTime{});
  return r;
}

PushRecieveData::DateTime PushRecieveData::LocalNow() {
  const std::int64_t ticks = engine::LocalClock::NowTicks() - engine::LocalClock::kUnixEpochTicks;
  // 10,000 ticks make one millisecond: 25,000,000 ticks past the Unix epoch become 2,500 ms.
  return DateTime(std::chrono::milliseconds(ticks / 10'000));
}

}  // namespace daifugo
