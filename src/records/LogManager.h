#pragma once
// The plain-text log of what happens at the table during one game: members, round and
// exchange starts and ends with each player's rank, every meld and pass with the time the
// local user took, the exchanged cards and the chat. Sent with the game report and cleared
// once the server has taken it; it lives in memory only.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/storage/Singleton.h"
#include "rules/DfGame.h"

namespace daifugo::services {
class RoomMember;
}

namespace daifugo {

// One game's log: when it began, its text and the rounds ended in it.
struct ActionLog {
  std::int64_t createDate = 0;  // local date-time ticks
  std::string log;
  std::int32_t roundCount = 0;
  std::string reportId;  // the id its game report is uploaded under
};

class LogManager : public Singleton<LogManager> {
 public:
  using Members = std::vector<services::RoomMember*>;

  using LogData = ActionLog;

  static constexpr std::string_view VERSION = "ver1.1";
  static constexpr std::string_view PREFIX_CHAT = "CHT";
  static constexpr std::string_view PREFIX_MELD = "MLD";
  static constexpr std::string_view PREFIX_PASS = "PAS";
  static constexpr std::string_view PREFIX_CARD = "CRD";
  static constexpr std::string_view PREFIX_UPDATE_PLAYERS = "UPP";
  static constexpr std::string_view PREFIX_START_ROUND = "STRT";
  static constexpr std::string_view PREFIX_START_SWAP = "SWP";
  static constexpr std::string_view PREFIX_END_ROUND = "END";

  // One line "HH:mm:ss,prefix,message"; the first line of a new log is the version.
  void AddLog(std::string_view prefix, std::string_view message);

  // The adders below never throw: a failure goes to the bug report and the line is skipped.
  // The members' networking nicknames (user ids); written only when the list changed.
  void AddUpdatePlayers(const std::vector<std::string>& memberList);
  void AddStartRound(const DfGame& game, const Members& players);
  void AddStartSwap(const DfGame& game, const Members& players);
  // Also counts the round.
  void AddEndRound(const DfGame& game, const Members& players);
  // A meld or a pass of that member; other actions and no member write nothing.
  void AddAction(DfGame::Action action, const DfMeld* meld, const services::RoomMember* member,
                 float spentTime);
  void AddCards(DfGame::GetCardsType type, int num, const DfGame::CardList& cards,
                const services::RoomMember* member, float spentTime);
  // A chat message that is not a system line.
  void AddChat(std::int32_t senderId, std::string_view text);

  const std::optional<LogData>& GetLog() const { return logData_; }
  void ClearLog();

  // Outside text made safe for one log field: line breaks and other control characters
  // become a space, so a text cannot start a line of its own.
  static std::string CleanText(std::string_view text);

 private:
  template <class Fn>
  void Guarded(Fn&& add);
  std::string RankList(const DfGame& game, const Members& players, bool thisRound) const;

  std::optional<LogData> logData_;
  std::string playersLast_;
};

}  // namespace daifugo
