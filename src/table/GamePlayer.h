#pragma once
// The network inbox of one engine seat: the room member on the seat and two queues of
// decisions received for it, turn decisions (a meld or a pass) and card choices (exchange,
// 7-pass, 10-discard, queen bomber). Decisions arrive from other clients or from a resume
// string, in any order and possibly twice; the table's engine listener takes them out strictly
// by the engine's action id. Five exist per match, owned by GameManager and indexed by seat id.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "rules/BinaryReader.h"
#include "rules/BinaryWriter.h"
#include "rules/DfGame.h"
#include "rules/DfMeld.h"

namespace daifugo::services {
class OnlinePlay;
class RoomMember;
}  // namespace daifugo::services

namespace daifugo::table {

class GamePlayer {
 public:
  using CardList = DfGame::CardList;
  using Action = DfGame::Action;
  using GetCardsType = DfGame::GetCardsType;

  struct ActionData {
    int32_t actionId = 0;
    Action action = Action::PASS;
    std::optional<DfMeld> meld;  // only for MELD
    bool doKakumei = false;      // false for a pass
  };

  // One answer to one card question. A turn may ask its seat several questions under one
  // action id (7-pass, then 10-discard, then queen bomber), so the question's type is part of
  // the entry.
  struct CardsData {
    int32_t actionId = 0;
    GetCardsType type = GetCardsType::SWAP;
    CardList cards;
  };

  // Receives the text of a repeated turn decision for the bug report.
  using Reporter = std::function<void(const std::string& text)>;

  GamePlayer() = default;
  explicit GamePlayer(int seatId) : seatId_(seatId) {}

  int seatId() const { return seatId_; }
  void SetReporter(Reporter reporter) { reporter_ = std::move(reporter); }

  // ---- the member on the seat ----
  // Binds the member; the record is looked up in the roster each time it is read, so a
  // record the roster has dropped reads as none instead of dangling.
  void Bind(const services::RoomMember& member, const services::OnlinePlay& roster);
  bool isBound() const { return memberId_.has_value(); }
  std::optional<int32_t> memberId() const { return memberId_; }
  // The bound member as the roster has it now, or none.
  const services::RoomMember* info() const;
  // A member is bound and online (computer players are not).
  bool isOnline() const;
  // A member is bound and is a computer player.
  bool isNpc() const;

  // ---- turn decisions ----
  void EnqueueAction(int32_t actionId, const DfMeld& meld, bool doKakumei);
  void EnqueueActionPass(int32_t actionId);
  // The common enqueue: an entry whose action id is already queued is reported and dropped.
  void EnqueueAction(ActionData data);
  // Puts a pass back at the front with no duplicate test (a remote pass held for a moment).
  void InsertActionPass(int32_t actionId);
  // The decision for that action id: stale entries are dropped, THINKING (doKakumei true, no
  // meld) when none has arrived; a queued entry for a later id is an error.
  Action DequeueAction(int32_t actionId, DfMeld& meld, bool& doKakumei);

  // ---- card choices ----
  void EnqueueCards(int32_t actionId, GetCardsType type, const CardList& cards);
  // The common enqueue: an identical entry (id, type and cards in order) is dropped silently.
  void EnqueueCards(CardsData data);
  // The answer to that question: stale entries are dropped, none when it has not arrived; a
  // queued entry for a later id is an error.
  std::optional<CardList> DequeueCards(int32_t actionId, GetCardsType type);
  // The answer to that question is queued (nothing is taken or dropped).
  bool HasCards(int32_t actionId, GetCardsType type) const;

  // ---- decisions that cannot be the seat's next one ----
  // A seat sends its decision for an action id only after it has decided every earlier one,
  // so when the engine asks for `actionId` and the earliest current entry is for a later id,
  // no entry for this id can still come: every later entry is dropped, and the first dropped
  // id is returned (none when the queue holds nothing later without an entry for this id).
  std::optional<int32_t> DropLaterActions(int32_t actionId);
  // The same for the card choices: with no answer of this id queued, the later ones go.
  std::optional<int32_t> DropLaterCards(int32_t actionId);

  // ---- the wait for the seat's decision ----
  // When this client began waiting for the seat's decision of that action id, on the frame
  // clock and on the wall clock: the times of the first call for the id since the seat last
  // sent anything, the times given otherwise.
  struct WaitStart {
    double game = 0;
    double wall = 0;
  };
  WaitStart WaitingSince(int32_t actionId, WaitStart now);
  // Ends the current wait: true the first time only, until a new wait begins.
  bool EndWait();

  bool isActionEmpty() const { return actionQueue_.empty(); }
  bool isCardsEmpty() const { return getCardsQueue_.empty(); }
  const std::vector<ActionData>& actionQueue() const { return actionQueue_; }
  const std::vector<CardsData>& getCardsQueue() const { return getCardsQueue_; }

  // Drop the queued turn decision of that action id, or the answer of that id and type: the
  // master's own decision for a seat it decides takes the place of what its former holder
  // queued.
  void DropAction(int32_t actionId);
  void DropCards(int32_t actionId, GetCardsType type);
  // Unbinds the member and empties both queues.
  void Clear();

  // The inbox record: the action list, then the card-choice list.
  void WriteQueue(BinaryWriter& w) const;
  // Reads an inbox record and offers every entry, in the order read, to the common enqueue
  // operations. A malformed record raises DataError; entries read before it stay queued.
  void ReadQueue(BinaryReader& r);

  // The bug-report text of a turn decision that repeats a queued action id.
  static std::string ExistsActionText(const ActionData& data);

 private:
  static ActionData ReadActionEntry(BinaryReader& r);
  static CardsData ReadCardsEntry(BinaryReader& r);

  int seatId_ = 0;
  std::optional<int32_t> memberId_;
  const services::OnlinePlay* roster_ = nullptr;
  std::vector<ActionData> actionQueue_;
  std::vector<CardsData> getCardsQueue_;
  Reporter reporter_;
  // The action id waited for and since when; a decision queued starts a new wait.
  std::optional<int32_t> waitActionId_;
  WaitStart waitSince_;
  bool waitEnded_ = false;
};

}  // namespace daifugo::table
