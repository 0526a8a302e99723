// A room on the relay: its options, its members in join order, who is master, and what it
// asks of joiners.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "wire/WireTypes.h"

namespace daifugo::relay {

using ConnId = std::uint64_t;

struct RelayMember {
  std::int32_t actor = 0;
  ConnId conn = 0;
};

struct RelayRoom {
  std::string name;
  std::string lobby;
  std::uint64_t createdSeq = 0;  // creation order; the oldest candidate wins a random join
  std::size_t port = 0;          // the relay port (index) its members are connected to
  engine::net::wire::RoomOptions options;
  std::string scene;
  std::int32_t masterActor = 0;
  std::int32_t nextActor = 1;
  std::vector<RelayMember> members;
  std::string joinProof;                            // empty: no proof asked of joiners
  std::set<std::string, std::less<>> enteredUsers;  // user ids that have been members

  bool IsFull() const {
    return options.maxPlayers > 0 && members.size() >= static_cast<std::size_t>(options.maxPlayers);
  }
  const RelayMember* FindMember(std::int32_t actor) const {
    for (const auto& m : members) {
      if (m.actor == actor) return &m;
    }
    return nullptr;
  }
};

}  // namespace daifugo::relay
