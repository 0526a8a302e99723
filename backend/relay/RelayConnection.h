// One client connection as the relay keeps it.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "RelayRoom.h"
#include "wire/Property.h"

namespace daifugo::relay {

using Clock = std::chrono::steady_clock;

struct RelayConnection {
  enum class Stage { AwaitingHello, OnMaster, InRoom };

  ConnId id = 0;
  std::size_t port = 0;  // the index of the relay port it came in on
  Stage stage = Stage::AwaitingHello;
  Clock::time_point helloDeadline{};
  std::string nickname;  // the user id proven by the ticket
  engine::net::wire::PropertyTable properties;
  std::string lobby;  // the lobby whose list it watches; empty when none
  bool inLobby = false;
  std::string room;
  std::int32_t actor = 0;

  // Token bucket of the per-connection message rate.
  double tokens = 0;
  Clock::time_point lastRefill{};
  // Token bucket of its voice frames.
  double voiceTokens = 0;
  Clock::time_point voiceRefill{};
};

}  // namespace daifugo::relay
