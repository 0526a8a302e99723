/*
 * Stores a round as a byte log and reads such a log back, with a writer and a reader that work
 * independently. WriteInit starts the log, and the other write methods append to it. Reading
 * begins with setResumeData and ReadInit, then takes the records in the order they were written,
 * because they carry no mark of their kind. Exchange choices are the exception: those that don't
 * fit the asking seat wait in a buffer. DisposeR ends the reading and leaves the written log
 * alone.
 */
#include "rules/DfGameResumeManager.h"

#include <algorithm>
#include <array>
#include <string>

#include "rules/DataError.h"
#include "rules/DfPlayer.h"

namespace daifugo {
namespace {

constexpr int kMinSeats = 2;
constexpr int kMaxSeats = 5;
constexpr int kActionPass = 1;
constexpr int kActionMeld = 2;

DataError OutOfRange(const std::string& message) {
  return DataError(DataError::Kind::OutOfRange, message);
}

bool HasRepeatedCard(const std::vector<const DfCard*>& cards) {
  std::array<bool, DfCard::kCount> seen{};
  for (const DfCard* card : cards) {
    bool& mark = seen[static_cast<size_t>(card->id)];
    if (mark) return true;
    mark = true;
  }
  return false;
}

// The exchange request this list answers: exactly `num` cards, all of them in the seat's hand.
bool CheckCards(const std::vector<const DfCard*>& cards, const DfPlayer& player, int num) {
  if (static_cast<int>(cards.size()) != num) return false;
  return std::all_of(cards.begin(), cards.end(),
                     [&](const DfCard* card) { return player.HasHand(card); });
}

}  // namespace

DfGameResumeManager::DfGameResumeManager() {
  CreateW();
}

DfGameResumeManager::~DfGameResumeManager() = default;

// ---- writing ----

std::vector<uint8_t> DfGameResumeManager::resumeData() const {
  return w->bytes();
}

// Takes over the log and the cached rule forms. A moved-from optional still counts as filled and a
// moved-from vector has no guaranteed content, so both are reset by hand. The earlier manager has
// no writer afterwards and must go through WriteInit or CreateW before it writes again.
void DfGameResumeManager::TakeWriterOf(DfGameResumeManager& earlier) {
  w = std::move(earlier.w);
  ruleAsWritten_ = earlier.ruleAsWritten_;
  ruleFormAsWritten_ = std::move(earlier.ruleFormAsWritten_);
  earlier.ruleFormAsWritten_.clear();
  formRule_ = std::move(earlier.formRule_);
  earlier.formRule_.reset();
  formOptions_ = earlier.formOptions_;
  formBytes_ = std::move(earlier.formBytes_);
  earlier.formBytes_.clear();
}

void DfGameResumeManager::CreateW() {
  w = std::make_unique<BinaryWriter>();
}

// The cached form is reused only for an equal rule and an equal bwChooseShuffle. An added option
// that changes the bytes must join this comparison, or an outdated form would be written.
void DfGameResumeManager::WriteInit(const DfRule& rule, int32_t seed, int32_t roundCount,
                                    int32_t actionId, const CardList& cardsRemoveHistory,
                                    RuleFormOptions options) {
  // A table writes the same rule every round: its form is made once and kept.
  if (!formRule_ || !(*formRule_ == rule) ||
      formOptions_.bwChooseShuffle != options.bwChooseShuffle) {
    BinaryWriter form;
    rule.Write(form, options);
    formRule_ = rule;
    formOptions_ = options;
    formBytes_ = form.TakeBytes();
  }
  WriteInit(formBytes_, seed, roundCount, actionId, cardsRemoveHistory);
}

void DfGameResumeManager::WriteInit(std::span<const uint8_t> ruleForm, int32_t seed,
                                    int32_t roundCount, int32_t actionId,
                                    const CardList& cardsRemoveHistory) {
  // Read back first: a form that does not read leaves the current log as it was. A table
  // writes the same form every round, and the same bytes read back to the same rule, so the
  // form is read only when it differs from the last one read.
  const bool known = !ruleFormAsWritten_.empty() &&
                     std::equal(ruleForm.begin(), ruleForm.end(), ruleFormAsWritten_.begin(),
                                ruleFormAsWritten_.end());
  if (!known) {
    BinaryReader reader(ruleForm);
    DfRule asWritten(reader);
    ruleAsWritten_ = asWritten;
    ruleFormAsWritten_.assign(ruleForm.begin(), ruleForm.end());
  }
  // A new log in the old buffer: the records of a round fit the storage of the last one.
  if (w == nullptr) CreateW();
  w->Clear();
  w->WriteBytes(ruleForm);
  WriteHeaderTail(seed, roundCount, actionId, cardsRemoveHistory);
}

// ReadInit reads these fields in the same order, so the two must change together.
void DfGameResumeManager::WriteHeaderTail(int32_t seed, int32_t roundCount, int32_t actionId,
                                          const CardList& cardsRemoveHistory) {
  w->WriteInt32(seed);
  w->WriteInt32(roundCount);
  w->WriteInt32(actionId);
  DfCard::WriteList(*w, cardsRemoveHistory);
}

// The rank pairs have no count of their own: ReadPlayers expects one for each seat, so the rank
// table must be complete. Four seats take 1 + 4 + 8 = 13 bytes.
void DfGameResumeManager::WritePlayers(const Seats& players, const RankTable& playersRank) {
  w->WriteByte(static_cast<uint8_t>(players.size()));
  for (const auto& player : players) w->WriteSByte(static_cast<int8_t>(player->id));
  for (const auto& [rank, player] : playersRank) {
    w->WriteSByte(static_cast<int8_t>(rank));
    w->WriteSByte(static_cast<int8_t>(player->id));
  }
}

// A null meld leaves the action byte alone, which is the form ReadGetAction expects for a pass.
// Any other action needs a meld and its flag.
void DfGameResumeManager::WriteGetAction(int action, const DfMeld* meld, bool doKakumei) {
  w->WriteSByte(static_cast<int8_t>(action));
  if (meld == nullptr) return;
  meld->Write(*w);
  w->WriteByte(doKakumei ? 1 : 0);
}

void DfGameResumeManager::WriteGetCards(const CardList& cards) {
  DfCard::WriteList(*w, cards);
}

// ---- reading ----

void DfGameResumeManager::setResumeData(std::span<const uint8_t> bytes) {
  msr.assign(bytes.begin(), bytes.end());
  // ReadInit cuts the rule form out of msr by this reader's positions, so the bytes and the reader
  // must be replaced together.
  r = std::make_unique<BinaryReader>(msr);
  cardsBuffer.clear();
  ruleFormRead_.clear();
}

bool DfGameResumeManager::isEnd() const {
  return r == nullptr || r->remaining() == 0;
}

BinaryReader& DfGameResumeManager::Reader() {
  // Past DisposeR there is nothing to read: the same error as bytes that ended.
  if (r == nullptr) throw DataError::EndOfData();
  return *r;
}

// Everything is read into locals and checked before the first output is set, so a bad header
// leaves the caller's values untouched.
void DfGameResumeManager::ReadInit(DfRule& rule, int32_t& seed, int32_t& roundCount,
                                   int32_t& actionId, CardList& cardsRemoveHistory) {
  BinaryReader& in = Reader();
  const size_t formStart = in.position();
  DfRule read(in);
  // The length of the form is known only from how far the rule's constructor moved the reader.
  ruleFormRead_.assign(msr.begin() + static_cast<std::ptrdiff_t>(formStart),
                       msr.begin() + static_cast<std::ptrdiff_t>(in.position()));
  const int32_t readSeed = in.ReadInt32();
  const int32_t readRound = in.ReadInt32();
  const int32_t readActionId = in.ReadInt32();
  if (readRound < 0) throw OutOfRange("roundCount=" + std::to_string(readRound));
  if (readActionId < 0) throw OutOfRange("actionId=" + std::to_string(readActionId));
  CardList history;
  DfCard::ReadList(in, history);
  if (HasRepeatedCard(history)) throw OutOfRange("removed-card history repeats a card");
  rule = read;
  _seed = readSeed;
  seed = readSeed;
  roundCount = readRound;
  actionId = readActionId;
  cardsRemoveHistory = std::move(history);
}

// Builds new seats and ranks on the side and hands them over only when all checks have passed.
void DfGameResumeManager::ReadPlayers(Seats& players, RankTable& playersRank) {
  BinaryReader& in = Reader();
  const int n = in.ReadByte();
  if (n < kMinSeats || n > kMaxSeats) throw OutOfRange("seat count=" + std::to_string(n));
  Seats seats;
  std::array<DfPlayer*, kMaxSeats> byId{};
  for (int i = 0; i < n; ++i) {
    const int id = in.ReadSByte();
    // With n ids, each in 0..n-1 and none repeated, every id occurs exactly once; the range test
    // also guards the array index.
    if (id < 0 || id >= n || byId[static_cast<size_t>(id)] != nullptr) {
      throw OutOfRange("seat id=" + std::to_string(id));
    }
    seats.push_back(std::make_unique<DfPlayer>(id));
    byId[static_cast<size_t>(id)] = seats.back().get();
  }
  const std::vector<DfGameRank> inUse = RanksInUse(n);
  RankTable ranks;
  for (int i = 0; i < n; ++i) {
    const auto rank = static_cast<DfGameRank>(in.ReadSByte());
    const int id = in.ReadSByte();
    const bool known = std::find(inUse.begin(), inUse.end(), rank) != inUse.end();
    const bool given = std::any_of(ranks.begin(), ranks.end(),
                                   [&](const auto& entry) { return entry.first == rank; });
    if (!known || given) throw OutOfRange("rank=" + RankName(rank));
    DfPlayer* seat = id >= 0 && id < n ? byId[static_cast<size_t>(id)] : nullptr;
    // A rank already set means that this seat appeared in an earlier pair. Together with the test
    // above, each seat gets one rank and each rank one seat.
    if (seat == nullptr || seat->rank != DfGameRank::NONE) {
      throw OutOfRange("rank seat id=" + std::to_string(id));
    }
    seat->rank = rank;
    ranks.emplace_back(rank, seat);
  }
  // The rank table points at the seat objects. Moving the vector of unique_ptr doesn't move those
  // objects, and replacing the table first keeps it from pointing at destroyed seats.
  playersRank = std::move(ranks);
  players = std::move(seats);
}

int DfGameResumeManager::ReadGetAction(DfMeld& meld, bool& doKakumei) {
  BinaryReader& in = Reader();
  meld.clear();
  // A pass returns with this value, since only a meld record carries the flag.
  doKakumei = true;
  const int action = in.ReadSByte();
  if (action == kActionPass) return action;
  if (action != kActionMeld) throw OutOfRange("action=" + std::to_string(action));
  meld.Read(in);
  const uint8_t flag = in.ReadByte();
  if (flag > 1) throw OutOfRange("kakumei flag=" + std::to_string(flag));
  doKakumei = flag == 1;
  return action;
}

DfGameResumeManager::CardList DfGameResumeManager::ReadGetCards(int num) {
  CardList cards;
  // The clamp matters for a negative count, which would turn into a huge size in the cast.
  cards.reserve(static_cast<size_t>(std::clamp(num, 0, DfCard::kCount)));
  DfCard::ReadList(Reader(), cards);
  return cards;
}

// An empty result means that the log holds no answer yet, which is different from a recorded empty
// list.
std::optional<DfGameResumeManager::CardList> DfGameResumeManager::ReplayGetCards(
    const DfPlayer& player, int num, bool exchange) {
  if (exchange) return TakeExchangeChoice(player, num);
  if (isEnd()) return std::nullopt;
  return ReadGetCards(num);
}

// Records don't name their seat, so a choice is recognised by its size and by the hand that holds
// it. If B's choice was recorded before A's and A is asked first, B's goes into the buffer, A's is
// returned, and B's later request is met from the buffer.
std::optional<DfGameResumeManager::CardList> DfGameResumeManager::TakeExchangeChoice(
    const DfPlayer& player, int num) {
  for (auto it = cardsBuffer.begin(); it != cardsBuffer.end(); ++it) {
    if (!CheckCards(*it, player, num)) continue;
    // Moved out before the erase, which destroys the element and invalidates the iterator.
    CardList cards = std::move(*it);
    cardsBuffer.erase(it);
    return cards;
  }
  // Read on past other seats' choices: a seat whose choice was recorded later must get it
  // now, or a client rebuilding a running exchange would wait for a choice already applied.
  while (!isEnd()) {
    CardList cards = ReadGetCards(num);
    if (CheckCards(cards, player, num)) return cards;
    cardsBuffer.push_back(std::move(cards));
  }
  return std::nullopt;
}

// Meant for the end of a replay: before that, a buffered choice may still be waiting for its seat.
void DfGameResumeManager::CheckNoChoiceLeft() const {
  if (cardsBuffer.empty()) return;
  throw DataError(DataError::Kind::Format,
                  "exchange choice fits no seat: cards=" + DfCard::ArrayToString(cardsBuffer[0]));
}

void DfGameResumeManager::DisposeR() {
  // The reader goes before the bytes it was built on. The rule form and the seed already read stay
  // available.
  r.reset();
  msr.clear();
  msr.shrink_to_fit();
  cardsBuffer.clear();
}

}  // namespace daifugo
