// A lobby: the rooms created in it, the connections watching its list, and the rooms whose
// listing changed since the last flush.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "RelayRoom.h"

namespace daifugo::relay {

struct RelayLobby {
  std::string name;
  std::map<std::uint64_t, std::string> roomsByAge;  // createdSeq -> room name
  std::set<ConnId> watchers;
  std::set<std::string> dirtyRooms;
};

}  // namespace daifugo::relay
