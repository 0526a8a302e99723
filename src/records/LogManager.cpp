/*
 * Builds the text log of one game, one comma-separated line per event. Each adder formats its
 * fields and passes them to AddLog inside Guarded, which turns an exception into a bug report. The
 * first AddLog creates logData_, and later lines extend it until ClearLog. Ids, seconds and cards
 * go in as plain numbers and text, while names and chat pass through CleanText first.
 */
#include "records/LogManager.h"

#include <cmath>
#include <exception>

#include "engine/LocalClock.h"
#include "records/PendingUpload.h"
#include "records/RecordTime.h"
#include "services/GameServer.h"
#include "services/RoomMember.h"
#include "services/Services.h"

namespace daifugo {
namespace {

// Whole seconds of a decision; anything that is not a positive finite number is 0.
int WholeSeconds(float spentTime) {
  // The negated test also catches NaN, which fails every ordered comparison; infinity passes it
  // and needs isfinite.
  if (!(spentTime > 0.0f) || !std::isfinite(spentTime)) return 0;
  constexpr float kMax = 2147483520.0f;  // the largest float below 2^31
  // Converting a float outside int's range is undefined, so the clamp comes first: 12.9 gives 12,
  // 3e9 gives 2147483520.
  return static_cast<int>(std::trunc(std::fmin(spentTime, kMax)));
}

const DfPlayer* SeatOf(const DfGame& game, std::int32_t dfId) {
  for (const auto& seat : game.players) {
    if (seat->id == dfId) return seat.get();
  }
  return nullptr;
}

// Each card brings its own leading comma, so the result is appended straight to Decision's text.
// An empty list still fills the field.
std::string CardsText(const std::vector<const DfCard*>& cards) {
  if (cards.empty()) return ",null";
  std::string text;
  for (const DfCard* card : cards) {
    text += ',';
    text += card->ToString();
  }
  return text;
}

// Gives "id,seconds": member 7 after 3.8 seconds becomes "7,3".
std::string Decision(const services::RoomMember& member, float spentTime) {
  std::string text = std::to_string(member.uniqueId());
  text += ',';
  text += std::to_string(WholeSeconds(spentTime));
  return text;
}

// A byte that starts no character of its own in a line: C0 controls and DEL.
bool IsControlByte(unsigned char c) {
  // Bytes of multi-byte UTF-8 characters are 0x80 or above, so this test never hits part of one.
  return c < 0x20 || c == 0x7F;
}

// The length of a UTF-8 control or line-separator character at text[i] (C1 controls,
// U+2028, U+2029), or 0.
std::size_t WideControlLength(std::string_view text, std::size_t i) {
  // char may be signed, and then a byte such as 0xC2 would compare as negative.
  const auto at = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  // Only C2 80 to C2 9F are controls; C2 A0 and above stay. The size test comes first so that a
  // character cut off at the end is not read past.
  if (i + 1 < text.size() && at(i) == 0xC2 && at(i + 1) >= 0x80 && at(i + 1) <= 0x9F) return 2;
  if (i + 2 < text.size() && at(i) == 0xE2 && at(i + 1) == 0x80 &&
      (at(i + 2) == 0xA8 || at(i + 2) == 0xA9)) {
    return 3;
  }
  return 0;
}

}  // namespace

// Runs the callable before returning, so the adders' lambdas may capture their parameters by
// reference.
template <class Fn>
void LogManager::Guarded(Fn&& add) {
  try {
    add();
  } catch (const std::exception& e) {
    services::Services::Server().AddBugException(e.what(), "");
  }
}

void LogManager::AddLog(std::string_view prefix, std::string_view message) {
  if (!logData_) {
    logData_.emplace();
    logData_->createDate = engine::LocalClock::NowTicks();
    logData_->reportId = PendingUpload::NewId();
    logData_->log = std::string(VERSION) + "\n";
  }
  std::string& log = logData_->log;
  log += RecordTime::Clock(engine::LocalClock::NowTicks());
  log += ',';
  log += prefix;
  log += ',';
  // The message is appended as it is, so a caller with outside text must clean it first.
  log += message;
  log += '\n';
}

void LogManager::AddUpdatePlayers(const std::vector<std::string>& memberList) {
  Guarded([&] {
    std::string joined;
    for (const std::string& name : memberList) {
      if (!joined.empty()) joined += ',';
      joined += CleanText(name);
    }
    // An empty list also equals the initial playersLast_, so it writes nothing at the start of a
    // log.
    if (joined == playersLast_) return;
    playersLast_ = joined;
    AddLog(PREFIX_UPDATE_PLAYERS, joined);
  });
}

// Gives "id,rank" pairs in the order of players, not of rank. A member without a seat is listed
// with NONE, and a null member is left out.
std::string LogManager::RankList(const DfGame& game, const Members& players, bool thisRound) const {
  std::string text;
  for (const services::RoomMember* member : players) {
    if (member == nullptr) continue;
    const DfPlayer* seat = SeatOf(game, member->dfId());
    DfGameRank rank = DfGameRank::NONE;
    if (seat != nullptr) rank = thisRound ? seat->rank : game.getRankZenkai(seat);
    if (!text.empty()) text += ',';
    text += std::to_string(member->uniqueId());
    text += ',';
    text += std::to_string(static_cast<int>(rank));
  }
  return text;
}

void LogManager::AddStartRound(const DfGame& game, const Members& players) {
  Guarded([&] { AddLog(PREFIX_START_ROUND, RankList(game, players, false)); });
}

void LogManager::AddStartSwap(const DfGame& game, const Members& players) {
  Guarded([&] { AddLog(PREFIX_START_SWAP, RankList(game, players, false)); });
}

void LogManager::AddEndRound(const DfGame& game, const Members& players) {
  Guarded([&] {
    AddLog(PREFIX_END_ROUND, RankList(game, players, true));
    // AddLog must come first: it creates logData_ when this is the log's first line.
    logData_->roundCount += 1;
  });
}

void LogManager::AddAction(DfGame::Action action, const DfMeld* meld,
                           const services::RoomMember* member, float spentTime) {
  if (member == nullptr) return;
  Guarded([&] {
    if (action == DfGame::Action::MELD) {
      // A null meld is logged as an empty card list, for example "7,3,null".
      const std::vector<const DfCard*> cards =
          meld ? meld->cards.ToVector() : std::vector<const DfCard*>{};
      std::string text = Decision(*member, spentTime);
      text += CardsText(cards);
      AddLog(PREFIX_MELD, text);
    } else if (action == DfGame::Action::PASS) {
      AddLog(PREFIX_PASS, Decision(*member, spentTime));
    }
  });
}

void LogManager::AddCards(DfGame::GetCardsType, int, const DfGame::CardList& cards,
                          const services::RoomMember* member, float spentTime) {
  if (member == nullptr) return;
  Guarded([&] {
    std::string text = Decision(*member, spentTime);
    text += CardsText(cards);
    AddLog(PREFIX_CARD, text);
  });
}

void LogManager::AddChat(std::int32_t senderId, std::string_view text) {
  Guarded([&] {
    std::string line = std::to_string(senderId);
    line += ',';
    // Commas in the text are kept, so everything after the sender id is the message.
    line += CleanText(text);
    AddLog(PREFIX_CHAT, line);
  });
}

void LogManager::ClearLog() {
  logData_.reset();
  // Forgetting the last list makes the next log record its members even if they are the same.
  playersLast_.clear();
}

// Each control character becomes one space, however many bytes it has, so the result is never
// longer than the input. "a\r\nb" keeps its length, with two spaces in the middle.
std::string LogManager::CleanText(std::string_view text) {
  std::string clean;
  clean.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    if (IsControlByte(static_cast<unsigned char>(text[i]))) {
      clean += ' ';
      ++i;
    } else if (const std::size_t wide = WideControlLength(text, i); wide > 0) {
      clean += ' ';
      i += wide;
    } else {
      clean += text[i++];
    }
  }
  return clean;
}

}  // namespace daifugo
