/*
 * Holds one seat's received decisions, turns and card choices in separate queues, until the local
 * engine asks for them by action id. Entries may arrive early or out of order, so the dequeue
 * methods first sort by id and discard what lies below the one asked for. An entry with a later id
 * at the front means the wanted decision is missing, which is raised as an error or, in the
 * DropLater methods, handed back as a value. The queues can be written to a resume string and
 * merged back from it.
 */
#include "table/GamePlayer.h"

#include <algorithm>
#include <stdexcept>

#include "rules/ArrayUtil.h"
#include "rules/DataError.h"
#include "services/OnlinePlay.h"
#include "services/RoomMember.h"

namespace daifugo::table {
namespace {

template <class Entry>
void SortByActionId(std::vector<Entry>& queue) {
  // Stability matters: entries with equal ids keep their queue order, so the one nearer the front
  // is used first.
  std::stable_sort(queue.begin(), queue.end(),
                   [](const Entry& a, const Entry& b) { return a.actionId < b.actionId; });
}

// Drops the entries at the front whose action id is below the asked one (decisions of turns
// the engine has already passed).
template <class Entry>
void DropStale(std::vector<Entry>& queue, int32_t actionId) {
  // Needs a sorted queue. With ids 5, 7, 9 and 7 asked, only 5 goes; if every id is lower, the
  // search gives the end and the queue is emptied.
  auto firstCurrent = std::find_if(queue.begin(), queue.end(),
                                   [actionId](const Entry& e) { return e.actionId >= actionId; });
  queue.erase(queue.begin(), firstCurrent);
}

// Tested on the raw byte before it is cast to the enum. THINKING is DequeueAction's answer for an
// empty queue and is not a storable entry.
bool IsQueuedAction(uint8_t action) {
  return action == static_cast<uint8_t>(DfGame::Action::PASS) ||
         action == static_cast<uint8_t>(DfGame::Action::MELD);
}

bool IsCardsType(uint8_t type) {
  // Only an upper bound, so it relies on SWAP_HINMIN having the highest value of the card types.
  return type <= static_cast<uint8_t>(DfGame::GetCardsType::SWAP_HINMIN);
}

[[noreturn]] void ThrowFormat(const std::string& what) {
  throw DataError(DataError::Kind::Format, what);
}

}  // namespace

// Keeps the member's id rather than its address, and info() looks it up in the roster on each
// call. A member who drops out of the roster therefore reads as null, but the roster itself must
// outlive the binding.
void GamePlayer::Bind(const services::RoomMember& member, const services::OnlinePlay& roster) {
  memberId_ = member.uniqueId();
  roster_ = &roster;
}

const services::RoomMember* GamePlayer::info() const {
  if (!memberId_ || roster_ == nullptr) return nullptr;
  for (const services::RoomMember* member : roster_->Players()) {
    if (member != nullptr && member->uniqueId() == *memberId_) return member;
  }
  return nullptr;
}

bool GamePlayer::isOnline() const {
  const services::RoomMember* member = info();
  return member != nullptr && member->isOnline();
}

// With no member found, both this and isOnline are false, so "not a computer player" does not
// imply that someone is there.
bool GamePlayer::isNpc() const {
  const services::RoomMember* member = info();
  return member != nullptr && member->isNpc();
}

void GamePlayer::EnqueueAction(int32_t actionId, const DfMeld& meld, bool doKakumei) {
  EnqueueAction(ActionData{actionId, Action::MELD, meld, doKakumei});
}

void GamePlayer::EnqueueActionPass(int32_t actionId) {
  EnqueueAction(ActionData{actionId, Action::PASS, std::nullopt, false});
}

// The first decision for an action id wins; a second is reported and dropped even if it is
// identical.
void GamePlayer::EnqueueAction(ActionData data) {
  const bool exists = std::any_of(actionQueue_.begin(), actionQueue_.end(),
                                  [&](const auto& e) { return e.actionId == data.actionId; });
  if (exists) {
    if (reporter_) reporter_(ExistsActionText(data));
    return;
  }
  // A new entry ends the current wait, so the next WaitingSince call starts its time afresh.
  waitActionId_.reset();
  actionQueue_.push_back(std::move(data));
}

void GamePlayer::DropAction(int32_t actionId) {
  std::erase_if(actionQueue_, [actionId](const ActionData& e) { return e.actionId == actionId; });
}

void GamePlayer::DropCards(int32_t actionId, GetCardsType type) {
  std::erase_if(getCardsQueue_, [actionId, type](const CardsData& e) {
    return e.actionId == actionId && e.type == type;
  });
}

// Skips the duplicate check on purpose of order: placed in front, the pass stays ahead of a queued
// entry with the same id through the stable sort and is dequeued first. The other entry goes as
// stale once a higher id is asked for.
void GamePlayer::InsertActionPass(int32_t actionId) {
  actionQueue_.insert(actionQueue_.begin(),
                      ActionData{actionId, Action::PASS, std::nullopt, false});
}

DfGame::Action GamePlayer::DequeueAction(int32_t actionId, DfMeld& meld, bool& doKakumei) {
  SortByActionId(actionQueue_);
  DropStale(actionQueue_, actionId);
  if (actionQueue_.empty()) {
    doKakumei = true;
    return Action::THINKING;
  }
  ActionData front = std::move(actionQueue_.front());
  actionQueue_.erase(actionQueue_.begin());
  // After the stale entries are gone, the front id is equal or higher. Higher, such as 9 when 8 is
  // asked, means the decision for 8 is not here. The entry has already been removed when this
  // throws.
  if (front.actionId > actionId) {
    throw std::runtime_error("actionData.actionId=" + std::to_string(front.actionId) +
                             " > actionId=" + std::to_string(actionId));
  }
  // A pass carries no meld, so the caller's meld keeps its earlier value.
  if (front.meld) meld = *front.meld;
  doKakumei = front.doKakumei;
  return front.action;
}

void GamePlayer::EnqueueCards(int32_t actionId, GetCardsType type, const CardList& cards) {
  EnqueueCards(CardsData{actionId, type, cards});
}

void GamePlayer::EnqueueCards(CardsData data) {
  // Unlike turns, choices with the same id and type but different cards are both kept; only an
  // exact repeat is dropped, and without a report.
  const bool duplicate =
      std::any_of(getCardsQueue_.begin(), getCardsQueue_.end(), [&](const CardsData& e) {
        return e.actionId == data.actionId && e.type == data.type && e.cards == data.cards;
      });
  if (duplicate) return;
  waitActionId_.reset();
  getCardsQueue_.push_back(std::move(data));
}

std::optional<DfGame::CardList> GamePlayer::DequeueCards(int32_t actionId, GetCardsType type) {
  SortByActionId(getCardsQueue_);
  DropStale(getCardsQueue_, actionId);
  auto match = std::find_if(getCardsQueue_.begin(), getCardsQueue_.end(), [&](const auto& e) {
    return e.actionId == actionId && e.type == type;
  });
  if (match != getCardsQueue_.end()) {
    CardList cards = std::move(match->cards);
    getCardsQueue_.erase(match);
    return cards;
  }
  // Answers to other questions of this turn wait for their own question.
  if (getCardsQueue_.empty() || getCardsQueue_.front().actionId == actionId) return std::nullopt;
  // The front now belongs to a later turn, so the answer asked for is missing. That entry is
  // removed before the throw.
  const int32_t later = getCardsQueue_.front().actionId;
  getCardsQueue_.erase(getCardsQueue_.begin());
  throw std::runtime_error("cardsData.actionId=" + std::to_string(later) +
                           " > actionId=" + std::to_string(actionId));
}

bool GamePlayer::HasCards(int32_t actionId, GetCardsType type) const {
  return std::any_of(getCardsQueue_.begin(), getCardsQueue_.end(),
                     [&](const CardsData& e) { return e.actionId == actionId && e.type == type; });
}

std::optional<int32_t> GamePlayer::DropLaterActions(int32_t actionId) {
  SortByActionId(actionQueue_);
  DropStale(actionQueue_, actionId);
  // Later entries are dropped only when the asked id is absent. With 8 asked, a queue of 8, 9
  // stays whole, while 9, 10 is cleared and 9 returned.
  if (actionQueue_.empty() || actionQueue_.front().actionId == actionId) return std::nullopt;
  const int32_t later = actionQueue_.front().actionId;
  actionQueue_.clear();
  return later;
}

std::optional<int32_t> GamePlayer::DropLaterCards(int32_t actionId) {
  SortByActionId(getCardsQueue_);
  DropStale(getCardsQueue_, actionId);
  // The type is not compared, so an answer to another question of the same turn also keeps the
  // queue.
  if (getCardsQueue_.empty() || getCardsQueue_.front().actionId == actionId) return std::nullopt;
  const int32_t later = getCardsQueue_.front().actionId;
  getCardsQueue_.clear();
  return later;
}

GamePlayer::WaitStart GamePlayer::WaitingSince(int32_t actionId, WaitStart now) {
  // The first call for an id stores its time and repeated calls return that one: asked for action
  // 12 at 3 and again at 8, the result is 3 both times. An unset id differs from any number and
  // starts a new wait.
  if (waitActionId_ != actionId) {
    waitActionId_ = actionId;
    waitSince_ = now;
    waitEnded_ = false;
  }
  return waitSince_;
}

// True once per wait, so the caller can act on its end a single time; WaitingSince rearms it.
bool GamePlayer::EndWait() {
  if (waitEnded_) return false;
  waitEnded_ = true;
  return true;
}

// The seat id and the reporter are kept, so the inbox can be bound again for another match.
void GamePlayer::Clear() {
  waitActionId_.reset();
  memberId_.reset();
  roster_ = nullptr;
  actionQueue_.clear();
  getCardsQueue_.clear();
}

void GamePlayer::WriteQueue(BinaryWriter& w) const {
  // ReadActionEntry must mirror this layout: a pass is just id and action byte, and only a meld
  // adds its cards and the flag.
  ArrayUtil::Write(w, actionQueue_, [](BinaryWriter& out, const ActionData& e) {
    out.WriteInt32(e.actionId);
    out.WriteByte(static_cast<uint8_t>(e.action));
    if (e.action != Action::MELD) return;
    // A missing meld is written as an empty one, because the reader expects those fields after
    // every MELD byte.
    const DfMeld empty;
    (e.meld ? *e.meld : empty).Write(out);
    out.WriteByte(e.doKakumei ? 1 : 0);
  });
  ArrayUtil::Write(w, getCardsQueue_, [](BinaryWriter& out, const CardsData& e) {
    out.WriteInt32(e.actionId);
    out.WriteByte(static_cast<uint8_t>(e.type));
    out.WriteInt32(static_cast<int32_t>(e.cards.size()));
    for (const DfCard* card : e.cards) DfCard::Write(out, card);
  });
}

void GamePlayer::ReadQueue(BinaryReader& r) {
  // Each entry is queued as soon as it is read, so a record cut short keeps what came before.
  ArrayUtil::ReadList(r, [this](BinaryReader& in) {
    // Going through EnqueueAction merges the record with what is already queued, and entries
    // present on both sides are not doubled. The returned 0 only satisfies ReadList.
    EnqueueAction(ReadActionEntry(in));
    return 0;
  });
  ArrayUtil::ReadList(r, [this](BinaryReader& in) {
    EnqueueCards(ReadCardsEntry(in));
    return 0;
  });
}

GamePlayer::ActionData GamePlayer::ReadActionEntry(BinaryReader& r) {
  ActionData e;
  e.actionId = r.ReadInt32();
  const uint8_t action = r.ReadByte();
  if (!IsQueuedAction(action)) ThrowFormat("action=" + std::to_string(action));
  e.action = static_cast<Action>(action);
  if (e.action == Action::MELD) {
    e.meld.emplace().Read(r);
    e.doKakumei = r.ReadByte() != 0;
  }
  return e;
}

GamePlayer::CardsData GamePlayer::ReadCardsEntry(BinaryReader& r) {
  CardsData e;
  e.actionId = r.ReadInt32();
  const uint8_t type = r.ReadByte();
  if (!IsCardsType(type)) ThrowFormat("cardsType=" + std::to_string(type));
  e.type = static_cast<GetCardsType>(type);
  e.cards = ArrayUtil::ReadList(r, [](BinaryReader& in) {
    const DfCard* card = DfCard::Read(in);
    // One null card rejects the whole entry by throwing, so queued choices read from a record hold
    // no null pointers.
    if (card == nullptr) ThrowFormat("no card in a card choice");
    return card;
  });
  return e;
}

std::string GamePlayer::ExistsActionText(const ActionData& data) {
  return "Exists Action actionId=" + std::to_string(data.actionId) +
         ",action=" + DfGame::ActionName(data.action) +
         ",meld=" + (data.meld ? data.meld->ToString() : std::string("null")) +
         ",doKakumei=" + (data.doKakumei ? "True" : "False");
}

}  // namespace daifugo::table
