#pragma once
// The resume string: Base64 of the engine's replay bytes (int32 length, then the bytes) and
// the inbox records of the five seats in seat order. The master hands it to every other
// client at the start of a round and to a client that enters during one.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "table/GamePlayer.h"

namespace daifugo::table {

class ResumeString {
 public:
  static constexpr size_t kSeats = 5;
  using Inboxes = std::array<GamePlayer, kSeats>;

  static std::string Create(std::span<const uint8_t> replay, const Inboxes& inboxes);
  // Decodes the text: the replay bytes replace `replay` as soon as they are read, and every
  // entry is offered to its inbox (duplicates dropped, queued entries kept). A malformed
  // string raises DataError; what was read before the fault stays.
  static void Read(std::string_view text, std::optional<std::vector<uint8_t>>& replay,
                   Inboxes& inboxes);
};

}  // namespace daifugo::table
