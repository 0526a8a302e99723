// Who may enter a room besides its creator. The relay decides what it can know itself: a
// room made with a join proof takes only joiners presenting it, and a room that lists the
// user ids allowed in takes only those and its host (the ids come from the signed tickets).
// A user who was once a member may come back without the proof, as a resume does. Rooms made
// for chosen users (friends and password rooms, which name their host) take no random joiner.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "RelayRoom.h"

namespace daifugo::relay {

class RoomAdmission {
 public:
  RoomAdmission() = delete;

  // The room keys of the client's room description that the relay reads: the host's user id
  // (int32) and the allowed user ids (Base64 of a little-endian int32 count and the ids).
  static constexpr const char* kHostKey = "1";
  static constexpr const char* kAllowedIdsKey = "3";
  // A room remembers at most this many users that entered it.
  static constexpr std::size_t kMaxRememberedUsers = 1024;

  static bool Admits(const RelayRoom& room, std::string_view userId, std::string_view proof);
  // Whether a random join may land in the room: not in one made for chosen users (a room with
  // a host or a join proof), whose other checks the relay cannot make.
  static bool TakesRandomJoiners(const RelayRoom& room);
  // Called for every user that enters the room, its creator included.
  static void Remember(RelayRoom& room, const std::string& userId);

 private:
  static bool HoldsProof(const RelayRoom& room, std::string_view userId, std::string_view proof);
  static bool IsAllowedUser(const RelayRoom& room, std::string_view userId);
};

}  // namespace daifugo::relay
