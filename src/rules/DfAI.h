// The computer player of one seat. It reads the engine's public state and the seat's generated
// melds, and answers a turn (getAction) or a card request (getCards). It draws no random
// numbers: the same engine state, seat and personality always give the same answer.
//
// Every decision builds per-meld and per-card records first. Melds are handled as positions in
// the seat's meld list (meldsHand), so the per-meld table is a plain vector indexed by them and
// "shares a card" is one AND of two 64-bit card masks. All lists are members that keep their
// capacity, so a decision allocates nothing once the lists have grown to the hand's size.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "rules/DefaultInitAllocator.h"
#include "rules/DfAIReporter.h"
#include "rules/DfCard.h"
#include "rules/DfGame.h"
#include "rules/DfMeld.h"
#include "rules/DfPlayer.h"
#include "rules/DfRule.h"

namespace daifugo {

class alignas(64) DfAI {
 public:
  // Personality flags, combined as bits.
  enum class Type : int32_t {
    None = 0,
    Yowai = 1,         // weak: the turn takes the simplest legal meld
    NotKakumei = 2,    // no revolution search
    NoCounting = 4,    // strength judged without what is known of the other seats
    NoTumi = 8,        // no check-mate search
    StrongFirst = 16,  // strong melds are not held back
  };

  // One record per meld of the hand; eight bytes, so a record's place is a shift away.
  struct alignas(8) MeldFlag {
    bool kakumei = false;             // laying it makes a revolution
    bool kinshi = false;              // finishing with it is forbidden now
    bool kinshiAfterKakumei = false;  // ... with the revolution state flipped
    bool strong = false;              // unlikely to be beaten now
    bool strongAfterKakumei = false;  // ... with the revolution state flipped
    bool jk = false;                  // holds a joker
    bool single = false;              // one card
    void Clear() { *this = MeldFlag{}; }
  };

  // One record per card of the hand.
  struct CardFlag {
    bool kinshi = false;
    bool kinshiAfterKakumei = false;
    bool strong = false;
    bool strongAfterKakumei = false;
    int maxNumByMeld = 0;  // most real cards of any pair or sequence holding this card
    void Clear() { *this = CardFlag{}; }
    void SetMax(int num) {
      if (num > maxNumByMeld) maxNumByMeld = num;
    }
  };

  using Number = DfCard::Number;

  // What the comparisons read of a meld, worked out once per decision for each meld of the
  // hand so that preferring one meld to another compares integers only.
  struct MeldKey {
    // The preference order as numbers, normal and reversed strength: the hot best-meld
    // loops compare these instead of the fields.
    std::array<uint64_t, 2> score{};
    Number number = Number::BOTTOM;         // getNumber(false)
    Number numberReverse = Number::BOTTOM;  // getNumber(true)
    uint16_t numbers = 0;  // bit per number held, a joker counted as the card it stands for
    // Card counts and effect numbers stay far below 128 (a meld holds at most every card).
    int8_t count = 0;
    int8_t priority = 0;  // SINGLE 0, SEQ 1, PAIR 2
    int8_t jokers = 0;
    int8_t effect = 0;  // GetEffectNum
    // Strong whatever the other seats hold, in the normal and the revolution order: a joker
    // number or the top card of that order.
    std::array<bool, 2> strongAlways{};
    bool Holds(Number n) const { return (numbers >> static_cast<int>(n) & 1u) != 0; }
  };

  // What the engine's effect tests answer for a meld. They read only the rule, the meld and
  // the field states kept in `status`, so the answers hold until one of those states changes.
  struct MeldEffects {
    bool kakumei = false;  // checkKakumei
    bool cut = false;      // check8giri or checkSunaArashi
    int8_t skipped = -1;   // seats skipped by a 5 or K skip; -1 when it skips none
  };

  // Everything the decisions read of one meld of the records (a slot), side by side in one
  // cache line: a loop that reads several of a meld's values touches one line for it, and a
  // seat's records are one block of memory instead of a list per value.
  struct alignas(64) MeldRecord {
    MeldKey key;
    uint64_t mask = 0;  // the meld's cards
    // Keeps its value from one decision to the next while what it was worked out from stands.
    MeldFlag flag;
    MeldEffects effects;
  };
  // Where the number and the reversed-order number of a packed lay start (a bit per Number).
  static constexpr unsigned kLayNumber = 16;
  static constexpr unsigned kLayNumberReverse = 32;

  using CardList = DfGame::CardList;
  using Action = DfGame::Action;
  using GetCardsType = DfGame::GetCardsType;
  // Lists by position in meldsHand (or by slot of the records) are written in full whenever
  // they grow, so growing them leaves the new entries unset.
  template <class T>
  using PositionList = std::vector<T, DefaultInitAllocator<T>>;
  // Positions in meldsHand, or slots of the records.
  using MeldList = PositionList<int>;
  // A record filter for GetMeldBetter: passes the melds whose flag is set; null passes all.
  using MeldFilter = bool MeldFlag::*;

  static constexpr int kNoMeld = -1;
  // Above this many joker melds the strong rating skips most of them (two-joker hands).
  static constexpr int kStrongRatingJokerMelds = 100;

  DfAI();

  // The personality the table gives computer seats for the rule option `ai`.
  static Type TypeOfRule(DfRule::EnumAI ai);
  static const char* TypeName(Type type);

  // Binds the object to an engine, a seat and a personality; rebuilds the effect numbers.
  void Reset(DfGame* game, DfPlayer* seat, Type personality);
  void SetReporter(DfAIReporter sink) { reporter = std::move(sink); }
  bool HasFlag(Type flag) const {
    const auto bits = static_cast<int32_t>(flag);
    return (static_cast<int32_t>(type) & bits) == bits;
  }

  // ---- decisions: validated, never throwing; a failure is reported and answered by the
  // fallback ----
  // MELD with one of the seat's generated melds, or PASS; never THINKING.
  Action getAction(const DfMeld*& meld);
  // The chosen cards, sorted by card id.
  CardList getCards(int swapNum, GetCardsType cardsType);
  // The step that settled the last decision (a short name for traces and tests).
  const char* DecidedBy() const { return decidedBy; }
  // Where the meld of the last MELD answer stands in the seat's list, as far as the decision
  // knows (a hint for DfGame::AnswerOwnMeld, which checks it); kNoPosition when it does not.
  size_t AnswerPosition() const {
    return answerIndex_ >= 0 ? static_cast<size_t>(answerIndex_) : DfGame::kNoPosition;
  }

  // ---- fields ----
  // The fields every turn reads and writes, the ones that answer "no legal meld" too, come
  // first and side by side: the seats take turns with the engine between them, so each
  // decision starts with the object's lines out of the cache, and these few lines are all a
  // pass loads.
  DfPlayer* player = nullptr;
  DfGame* daifugo = nullptr;
  const std::vector<const DfMeld*>* meldsHand = nullptr;  // borrowed for one decision
  MeldList meldsResult;                                   // candidates of the turn decision

 private:
  const char* decidedBy = "";
  // The seat and list version meldMasks and records_ were made for (null: none).
  const DfPlayer* recordsPlayer_ = nullptr;
  uint64_t recordsVersion_ = 0;
  PositionList<int> slotOf_;  // position in meldsHand -> slot
  // meldsFilter_ holds what the engine's legality filter kept of meldsHand in this decision,
  // or, with legalByNumber_, the melds whose packed lay passes FitsLay with legalShape_ and
  // legalBeating_ are the ones it keeps.
  uint64_t legalShape_ = 0;
  uint64_t legalBeating_ = 0;
  bool legalKnown_ = false;
  bool legalByNumber_ = false;
  bool flagsReady_ = false;  // CreateFlags has run for this decision
  bool seatsKnown_ = false;  // CreateSeatsEnemy has run for this decision
  // Plan B is GetPlanB of meldsResult as it stands, found only if a failure needs it.
  bool planBPending_ = false;
  // The work lists below may hold entries: a decision that found nothing to lay filled none,
  // so EndDecision leaves them alone.
  bool workUsed_ = true;

 public:
  int planB = kNoMeld;
  Type type = Type::None;
  // What a lay of only type, count and number reads of each meld of meldsHand, packed: its
  // shape (low 16 bits), then its number and its reversed-order number as bits of a Number
  // set (16 bits each).
  PositionList<uint64_t> meldLays;
  // ---- work lists of the decisions that look at their candidates ----
  MeldList meldsBetter;  // a preferred split (check-mate chain or greedy split)
  MeldList meldsWork;
  bool hasJkEnemy = false;
  int maxTefudaNumEnemy = 0;
  int aliveNumEnemy = 0;
  CardList cardsResult;
  CardList cardsWork;
  CardList cardsNotKinshi;
  uint64_t cardSetWork = 0;    // a set of cards as a mask of card ids
  uint32_t numberSetWork = 0;  // a set of numbers as a mask of Number values
  std::vector<Number> suteWatashiNumbers;
  std::vector<Number> suteWatashiKinshiAgariNumbers;
  std::vector<Number> suteWatashiNotKinshiAgariNumbers;
  PositionList<uint64_t> meldMasks;                  // card mask of each meld of meldsHand
  std::array<CardFlag, DfCard::kCount> cardFlags{};  // indexed by card id
  DfAIReporter reporter;

  // ---- per-decision set-up and records shared by every decision ----
  void ClearCache();
  // ClearCache but for the card records, which the next decision clears for its hand; the
  // work lists only when a step may have filled them.
  void EndDecision();
  void ClearWork();
  void CreateFlags();
  // CreateFlags but for the card records.
  void CreateMeldFlags();
  void CreateHandsEnemy();
  // The two halves of CreateHandsEnemy: whether another seat may hold a joker, and the other
  // seats left and their largest hand.
  void CreateJokerEnemy();
  void CreateSeatsEnemy();
  // Inline, as most decisions find nothing to do in them.
  void CreateMeldsKinshi() {
    if (daifugo->rule.kinshi) MarkMeldsKinshi();
  }
  void CreateMeldsKakumei() {
    CreateMeldEffects();
    if (!kakumeiMade_ || kakumeiEffects_ != effectsMade_) MarkMeldsKakumei();
  }
  void CreateMeldsStrong();
  bool CheckStrong(const DfMeld& meld, bool kakumei) const;
  // The strength of a meld that depends only on its card count: CheckStrongKey past the
  // always-strong test.
  bool StrongByCount(int count) const;
  // StrongByCount of the counts 0 to 15, bit per count.
  uint32_t StrongCountBits() const;
  MeldKey MakeKey(const DfMeld& meld) const;
  // The effect number a meld's key holds.
  int EffectOfKey(const DfMeld& meld) const {
    return suteWatashiNumbers.empty() ? 0 : GetMeldEffectNum(meld, suteWatashiNumbers);
  }
  // meldMasks and records_ were made for the seat's current list.
  // Inline: every decision asks, and a seat passing keeps its hand, so most decisions see the
  // list of the last one again.
  bool MeldRecordsCurrent() const {
    return recordsPlayer_ == player && player != nullptr && meldsHand == &player->meldsHand &&
           recordsVersion_ == player->meldsVersion && slotOf_.size() == meldsHand->size();
  }
  // Makes the records current for the seat's list: kept, shortened or made anew.
  void UpdateMeldRecords() {
    if (!MeldRecordsCurrent() && !KeepMeldRecords()) CreateMeldRecords();
  }
  // The seat's list only lost melds since the records were made: keeps those of the rest.
  bool KeepMeldRecords();
  void CreateMeldRecords();
  void SetSuteWatashiNumbers();

  // ---- effect counts ----
  int GetMeldEffectNum(const DfMeld& meld, const std::vector<Number>& numbers) const;
  int GetEffectNum(const DfMeld* meld) const;
  // The largest effect among the melds for the numbers, and the first meld reaching it.
  int GetMeldEffectMax(const MeldList& melds, const std::vector<Number>& numbers, int& meld) const;
  int GetEffectNum(const MeldList& melds);

  // ---- preference and splits ----
  const DfMeld* GetMeldBetterSub(const DfMeld* m1, const DfMeld* m2, bool reverse) const;
  int GetMeldBetter(const MeldList& melds, MeldFilter filter, bool nextKakumei) const;
  void AddMeldsBetter(MeldList& melds);
  // The first meld of the split of the melds that makes no revolution; without one, the
  // split's first meld.
  int GetMeldBetterNotKakumei(const MeldList& melds);
  void RemoveMeldsContains(MeldList& melds, int meld) const;
  void RemoveMeldsContains(MeldList& melds, const MeldList& meldsRemove) const;

  // ---- turn decision ----
  Action GetActionSub(const DfMeld*& meld);
  void CheckAction(Action action, const DfMeld* meld);
  // The engine's legality filter keeps the meld now.
  bool IsLegal(const DfMeld* meld);
  // meldsResult: the positions of the melds the engine's legality filter keeps on the field,
  // in list order (meldsFilter_: the melds).
  void FilterLegal();
  // No special rule lets a meld of another type or card count than the last one be laid.
  bool PlainLayField() const;
  // FilterLegal when only the type, card count and number decide, from the records alone.
  void FilterByNumber(const DfGame::NumberOnlyLay& lay);
  Action GetActionSubPlanB(const DfMeld*& meld) const;
  int GetMeldFinish(const MeldList& melds, const CardList& cards, int effectNum,
                    bool isAfterKakumei);
  void FilterMeldsFixKinshi();
  void FilterMeldsKinshiSuteWatashi(Number number, bool forbidden);
  int GetMeldYowai() const;
  // GetMeldBetter of the candidates, the fallback of the turn.
  int GetPlanB();
  int GetMeldTumi();
  // Two singles outside every strong meld: no chain can finish the hand, nothing to search.
  bool TumiOutOfReach();
  // TumiOutOfReach past its check that the last answer stands.
  bool TumiLeftOver();
  void CreateMeldsBetterStrong();
  int GetMeldKakumei();
  bool CheckKakumei(const DfMeld& meld) const;
  int GetMeldKakumeiSub(int kakumeiMeld);
  void RemoveMeldsKakumei();
  // A candidate makes a revolution.
  bool HasKakumeiCandidate() const;
  void RemoveMeldsNotBetter();
  void RemoveMeldsIfStrong();
  void RemoveMeldsIfShibari();
  void RemoveMeldsIfStrongAfterKakumei();

  // ---- card choice ----
  void GetCardsSub(CardList& result, int swapNum, GetCardsType cardsType);
  void CheckCards(const CardList& cards, int swapNum, GetCardsType cardsType) const;
  void GetCardsSubPlanB(CardList& result, int swapNum, GetCardsType cardsType) const;
  void AllHand(CardList& result, GetCardsType cardsType) const;
  void SortCardsDesc(CardList& cards) const;
  void CreateCardsMax();
  void CreateCardsStrong();
  void CreateCardsKinshi();
  // CreateCardsMax and CreateCardsStrong of the exchange worked out from the hand's cards
  // alone, without the meld list: false (and nothing done) for a hand or rule the shortcut
  // does not cover (jokers, emperor sequences, skips, sand storm, forbidden finishes).
  bool CreateCardsFromHand();
  const DfCard* GetCardOfPriority(const CardList& cards, bool bomber) const;
  // GetCardOfPriority without the bomber, where each card stands only for itself.
  const DfCard* GetCardOfPriorityOwn(const CardList& cards) const;
  // Takes GetCardOfPriorityOwn's answer out of the cards until n are left, in one pass;
  // false (and nothing done) for a list too long for it.
  bool KeepCardsOfPriority(CardList& result, size_t n) const;
  static constexpr size_t kMaxKeepCards = 64;
  void RemoveCardFixKinshiAgari(CardList& result, int swapNum, bool bomber);
  bool CheckCardsKinshiAgari(GetCardsType cardsType) const;
  bool CheckCardsNumManual(GetCardsType cardsType) const;

  const DfMeld& MeldAt(int index) const { return *(*meldsHand)[static_cast<size_t>(index)]; }
  const MeldFlag& FlagOf(int index) const { return RecordOf(index).flag; }
  uint64_t MaskOf(int index) const { return meldMasks[static_cast<size_t>(index)]; }
  const MeldKey& KeyOf(int index) const { return RecordOf(index).key; }

 private:
  // The list position of the meld the last Answer gave (a hint only: checked before use).
  int answerIndex_ = kNoMeld;
  // Answer helpers of the pipeline: each names the step that settled the decision.
  Action Answer(const DfMeld*& meld, int index, const char* step);
  Action AnswerPass(const DfMeld*& meld, const char* step);
  // CheckMeldsResult: true when the candidate count settles the answer (written to `action`).
  bool CheckMeldsResult(Action& action, const DfMeld*& meld);
  template <class Pred>
  void RemoveMeldsNotEmpty(Pred remove);
  template <class Pred>
  void FilterMeldsSub(Pred remove);
  // FilterMeldsSub when the caller knows already whether `remove` takes every candidate.
  template <class Pred>
  void FilterMeldsKnown(bool removesAll, Pred remove);
  template <class Pred>
  void SetMeldsWork(Pred pass);
  template <class Pred>
  void SetCardsWork(Pred pass);
  bool CardPasses(const DfCard* card, bool bomber, bool CardFlag::*flag) const;
  int CardMaxNum(const DfCard* card, bool bomber) const;
  MeldRecord& RecordAt(int index) {
    return records_[static_cast<size_t>(slotOf_[static_cast<size_t>(index)])];
  }
  const MeldRecord& RecordOf(int index) const {
    return records_[static_cast<size_t>(slotOf_[static_cast<size_t>(index)])];
  }
  MeldFlag& FlagAt(int index) { return RecordAt(index).flag; }
  // The preference score of the meld at `index` in the order `r`.
  uint64_t ScoreOf(int index, size_t r) const { return KeyOf(index).score[r]; }
  const MeldEffects& EffectsOf(int index) const { return RecordOf(index).effects; }
  bool CheckStrongKey(const MeldKey& key, bool kakumei) const;
  // The field states the effect tests read, as bits.
  uint32_t EffectStatus() const;
  // The records' effect answers hold for the current list and field states; the field does not
  // change within a decision, so only its first call looks.
  void CreateMeldEffects() {
    if (!effectsChecked_ || !effectsCurrent_) UpdateMeldEffects();
  }
  void UpdateMeldEffects();
  // The effect answers of every listed meld, and their upkeep once made (also by the records
  // pass, which makes them on its way).
  void MakeMeldEffects();
  void EndMeldEffects(bool skips);
  // What a meld must hold for an effect test to answer for it under the rule and field state:
  // a number of `numbers`, or at least `count` cards.
  struct EffectAsk {
    uint16_t numbers = 0;
    int8_t count = 0;
  };
  EffectAsk EffectAskNow() const;
  // MakeEffects, or none for a meld no effect test can answer for.
  MeldEffects EffectsOfKey(const DfMeld& meld, const MeldKey& key, const EffectAsk& ask) const;
  struct StrongContext;
  // CreateMeldsStrong past its check that the kept ratings stand.
  void RateMeldsStrong(const StrongContext& context);
  // The bodies of CreateMeldsKinshi and CreateMeldsKakumei.
  void MarkMeldsKinshi();
  void MarkMeldsKakumei();
  MeldEffects MakeEffects(const DfMeld& meld, const MeldKey& key) const;
  // Keeps the records of the melds still listed, in order; `keep` says which are.
  void CreateMeldOrder(size_t r);
  // meldOrder_[r] for the listed melds, made when a split first needs it.
  const MeldList& MeldOrder(size_t r);
  // The greedy split of the melds (kept in list order): visits them best first, each meld
  // taken when it shares no card with one taken before; `visit(index, taken)` answers
  // whether to go on.
  template <class Visit>
  void WalkMeldsBetter(const MeldList& melds, Visit visit);
  // The same for the melds of meldsHand that `pass(flag, cardMask)` lets through, in list
  // order.
  template <class Pass, class Visit>
  void WalkMeldsBetterIf(Pass pass, Visit visit);
  // The meld at `index` holds every card of the mask.
  bool HoldsAll(int index, uint64_t mask) const { return (MaskOf(index) & mask) == mask; }
  static uint64_t CardsMask(const CardList& cards) {
    uint64_t mask = 0;
    for (const DfCard* card : cards) mask |= card->Bit();
    return mask;
  }
  void ReportActionFailure(const std::string& message, const char* where);
  // The fallback answer after a failure, with plan B found first if it was left for later.
  Action AnswerPlanB(const DfMeld*& meld);
  // Finds plan B now if it was left for later.
  void ResolvePlanB();
  void ReportCardsFailure(const std::string& message, const char* where);
  void AnswerCardsPlanB(int swapNum, GetCardsType cardsType);

  uint64_t recordsWalk_ = 0;
  // Counts the times the records were made anew: slots of one count name the same melds.
  uint64_t recordsMade_ = 0;
  // The hand's cards when the records were last made or kept for a shorter list.
  uint64_t heldCards_ = 0;
  // The length of the list the records were made for: its melds are the slots, in order.
  // Within one walk melds only leave the seat's list, so the slots of the rest stay valid.
  size_t recordSlots_ = 0;
  // One per meld of the list the records were made for (a slot); KeyOf, FlagOf and
  // EffectsOf read them by the position in meldsHand.
  std::vector<MeldRecord> records_;
  // Which of the effect numbers 7, 10 and 12 the rule has (bits 0, 1 and 2): it picks the
  // records of the shared singles a new record block copies.
  size_t effectNumberSet_ = 0;
  // Slot -> position in meldsHand, kNoMeld when gone: apart from the records, so that the
  // upkeep after a lay writes a few dense lines instead of one line per record.
  PositionList<int> slotPos_;
  int PosOf(int slot) const { return slotPos_[static_cast<size_t>(slot)]; }
  static constexpr uint16_t ShapeOf(DfMeld::Type type, size_t cards) {
    return static_cast<uint16_t>(static_cast<unsigned>(type) << 8 | std::min<size_t>(cards, 255));
  }
  // The packed lays of the melds of each shape of up to 15 cards ORed together, for the list
  // the records were made for: within one walk the list only loses melds, so no meld listed
  // now fits a lay none of them fits.
  std::array<uint64_t, 64> shapeLays_{};
  uint64_t shapeKinds_ = 0;  // bit per entry of shapeLays_ that is not zero
  // The place of a shape in shapeLays_; past its end for more cards.
  static constexpr size_t ShapeLaysIndex(uint64_t shape) {
    const uint64_t cards = shape & 0xFFu;
    return cards < 16 ? static_cast<size_t>((shape >> 8) << 4 | cards) : 64;
  }
  // Slots from the meld laid first to the one laid last by GetMeldBetter's order, for the
  // normal and the reversed strength; equal scores keep list order.
  std::array<MeldList, 2> meldOrder_;
  std::array<bool, 2> orderMade_{};
  // Changes whenever the listed slots do; an order made for another value holds gone slots.
  uint64_t slotsLive_ = 0;
  std::array<uint64_t, 2> orderSlots_{};
  std::vector<uint64_t> orderWork_;
  uint32_t effectsStatus_ = 0;
  bool effectsCurrent_ = false;
  uint64_t effectsMade_ = 0;  // counts the times the records' effect answers were made
  bool effectsSkip_ = false;  // some effect answer of the records skips seats
  // What the kept flags were worked out from.
  struct StrongContext {
    uint64_t effects = 0;
    int aliveEnemies = 0;
    bool kakumei = false;
    uint32_t byCount = 0;
    bool operator==(const StrongContext&) const = default;
  };
  bool effectsChecked_ = false;  // CreateMeldEffects has looked at the field in this decision
  int jokerMelds_ = 0;           // joker melds among the slots
  // The most cards of any slot's meld (no records: no bound).
  int mostCards_ = std::numeric_limits<int>::max();
  bool kakumeiMade_ = false;
  // Revolution melds among the listed ones when the flags were made: an upper bound now.
  int kakumeiMelds_ = 0;
  uint64_t kakumeiEffects_ = 0;
  bool strongMade_ = false;
  StrongContext strongContext_;
  // Counts the times the strong ratings or the single marks were written; between two
  // changes the listed melds only lose members.
  uint64_t ratingsMade_ = 0;
  // TumiOutOfReach's last left-over cards, and the ratings they were found with.
  uint64_t tumiLeft_ = 0;
  uint64_t tumiRatings_ = ~uint64_t{0};
  // TumiOutOfReach's last answer, for the listed slots tumiLive_ and the ratings
  // tumiRatings_.
  uint64_t tumiLive_ = ~uint64_t{0};
  bool tumiOut_ = false;
  // One byte per meld of meldsHand, all zero between uses: list membership for the split.
  std::vector<uint8_t> marks_;
  std::vector<uint8_t> resultMarks_;  // the same for meldsResult
  // Jokers counted among the visible removed cards: the list only grows during a round.
  const DfGame* visibleGame_ = nullptr;
  uint64_t visibleWalk_ = 0;
  size_t visibleCounted_ = 0;
  int visibleJokers_ = 0;
  // Scratch lists private to single steps.
  MeldList meldsRate_;
  MeldList meldsRest_;
  MeldList meldsFinish_;
  MeldList meldsEffect_;
  std::vector<const DfMeld*> meldsFilter_;
  // FilterLegal's melds of the last meld's shape and their list positions.
  std::vector<const DfMeld*> shapeMelds_;
  std::vector<int> shapePositions_;
  // A preference score and a slot as one number that sorts highest score first and, among
  // equal scores, the earlier slot first; it holds both while the score stays below 2^47 and
  // the slot below 2^16 (OrderKeyHolds).
  static bool OrderKeyHolds(uint64_t score, size_t slot) {
    return (score >> 47 == 0) & (slot < 0x10000);
  }
  static uint64_t OrderKey(uint64_t score, size_t slot) { return score << 16 | (0xFFFFu - slot); }
  static int SlotOfOrderKey(uint64_t key) { return static_cast<int>(0xFFFFu - (key & 0xFFFFu)); }
  // A meld's packed lay fits the shape and holds a number of the beating set.
  static bool FitsLay(uint64_t packed, uint64_t shape, uint64_t beating) {
    return ((packed & 0xFFFFu) == shape) & ((packed & beating) != 0);
  }
  std::vector<Number> bomberNumbers_;

  // ---- turn pipeline: shortcuts that answer as the full filter chain does ----
  // The not-better filter and the best-meld pick as one walk down the preference order,
  // when no later filter reads the survivors; false when the full chain must run.
  bool SettleNotBetter(Action& action, const DfMeld*& meld);
  static constexpr size_t kSplitSortedMelds = 24;
  // What the split of the listed joker-free melds takes of the melds of two cards or more.
  struct MultiSplit {
    // Record slots, in the preference order (one entry more than a split holds).
    std::array<int, kSplitSortedMelds + 1> taken;
    size_t size = 0;
    uint64_t covered = 0;  // the cards they hold
    // Bit per list position of `taken` (a split is made only for lists of at most 64).
    uint64_t takenPositions = 0;
  };
  // False when there are too many such melds to order here.
  bool SplitOfMultiCardMelds(size_t r, MultiSplit& split);
  // The split of the same records after melds left the list, when it is the last split less
  // the melds gone: true when every meld it took that is gone lost all of its cards, as a lay
  // of it does. A meld it skipped shares a card with one it took before, so it is gone too
  // then, and no meld it skipped can be taken now. False otherwise, the split left to be
  // made anew.
  bool SplitAfterLoss(MultiSplit& split) const;
  // SettleNotBetter's last split and what SplitOfMultiCardMelds answered for it, made while
  // slotsLive_ was splitLive_, in the order splitOrder_, for the records recordsMade_ counted.
  MultiSplit split_;
  uint64_t splitLive_ = ~uint64_t{0};
  size_t splitOrder_ = 0;
  uint64_t splitRecords_ = ~uint64_t{0};
  bool splitMade_ = false;
  // Some listed joker-free single holds a card outside `covered`.
  bool SingleOutside(uint64_t covered) const;
  // Sorts the slots of the listed joker-free melds of two cards or more in the preference
  // order `r` (equal scores in slot order) when a split first needs them, so the split walks
  // them instead of ordering the listed ones each time; false, with them left unsorted, when
  // more are listed than a split holds.
  bool MultiOrder(size_t r);
  std::array<MeldList, 2> multiOrder_;  // listed by the records pass in slot order
  std::array<bool, 2> multiSorted_{};
  // Puts a few list positions in the preference order `r`: highest score first, equal
  // scores in list order, as the full order has them (slots keep list order).
  void SortByPreference(int* melds, size_t count, size_t r) const;
  // The greedy split of a few positions already in the preference order.
  template <class Visit>
  void WalkSorted(const int* melds, size_t count, Visit visit) const;
  // The best candidate of the split in the order `pick`; `more` when it is not the only one.
  int BestSurvivor(const MultiSplit& split, size_t pick, bool& more) const;
  // RemoveMeldsIfShibari would look at the candidates now.
  bool ShibariFilterApplies() const;
};

template <class Pred>
inline void DfAI::RemoveMeldsNotEmpty(Pred remove) {
  if (std::all_of(meldsResult.begin(), meldsResult.end(), remove)) return;
  std::erase_if(meldsResult, remove);
}

template <class Pred>
inline void DfAI::FilterMeldsSub(Pred remove) {
  if (meldsResult.empty()) return;
  FilterMeldsKnown(std::all_of(meldsResult.begin(), meldsResult.end(), remove), remove);
}

template <class Pred>
inline void DfAI::FilterMeldsKnown(bool removesAll, Pred remove) {
  if (meldsResult.empty()) return;
  if (removesAll) {
    // Nothing would be left: the best of them stays the fallback and the list is emptied.
    planB = GetMeldBetter(meldsResult, nullptr, false);
    planBPending_ = false;
    meldsResult.clear();
    return;
  }
  std::erase_if(meldsResult, remove);
}

template <class Pred>
inline void DfAI::SetMeldsWork(Pred pass) {
  meldsWork.clear();
  for (size_t i = 0; i < meldsHand->size(); ++i) {
    if (pass(FlagOf(static_cast<int>(i)))) meldsWork.push_back(static_cast<int>(i));
  }
}

template <class Pred>
inline void DfAI::SetCardsWork(Pred pass) {
  cardsWork.clear();
  for (const DfCard* card : player->hand) {
    if (pass(cardFlags[static_cast<size_t>(card->id)])) cardsWork.push_back(card);
  }
}

template <class Visit>
inline void DfAI::WalkSorted(const int* melds, size_t count, Visit visit) const {
  const uint64_t* masks = meldMasks.data();
  uint64_t taken = 0;
  int last = kNoMeld;
  for (size_t i = 0; i < count; ++i) {
    const int index = melds[i];
    if (index == last) continue;  // listed twice
    last = index;
    const uint64_t mask = masks[index];
    const bool free = (mask & taken) == 0;
    if (free) taken |= mask;
    if (!visit(index, free)) return;
  }
}

template <class Visit>
inline void DfAI::WalkMeldsBetter(const MeldList& melds, Visit visit) {
  // Taking the best meld and dropping every meld that shares a card with it, again and
  // again, is one walk down the preference order that takes each listed meld touching no
  // card taken so far: a meld skipped once stays touched. The lists are in list order, so
  // equal scores resolve as the order has them.
  const size_t r = daifugo->isReverse() ? 1 : 0;
  if (melds.size() <= kSplitSortedMelds) {
    // A few melds are ordered on the spot, which spares making the order of the whole list.
    std::array<int, kSplitSortedMelds> sorted;
    std::copy(melds.begin(), melds.end(), sorted.begin());
    SortByPreference(sorted.data(), melds.size(), r);
    WalkSorted(sorted.data(), melds.size(), visit);
    return;
  }
  const MeldList& order = MeldOrder(r);
  size_t left = 0;
  for (int index : melds) {
    uint8_t& mark = marks_[static_cast<size_t>(index)];
    if (mark == 0) ++left;
    mark = 1;
  }
  const MeldRecord* records = records_.data();
  const uint8_t* marks = marks_.data();
  uint64_t taken = 0;
  for (size_t i = 0; i < order.size() && left > 0; ++i) {
    const MeldRecord& record = records[order[i]];
    const int index = PosOf(order[i]);
    if (index == kNoMeld || marks[index] == 0) continue;
    --left;
    const uint64_t mask = record.mask;
    const bool free = (mask & taken) == 0;
    if (free) taken |= mask;
    if (!visit(index, free)) break;
  }
  for (int index : melds) marks_[static_cast<size_t>(index)] = 0;
}

template <class Pass, class Visit>
inline void DfAI::WalkMeldsBetterIf(Pass pass, Visit visit) {
  const size_t r = daifugo->isReverse() ? 1 : 0;
  {
    // Few melds passing are ordered on the spot, as in WalkMeldsBetter. Which melds pass
    // follows no pattern, so each position is written and kept by the count; one place more
    // than are sorted tells that too many passed.
    std::array<int, kSplitSortedMelds + 1> picked;
    size_t count = 0;
    const size_t n = meldsHand->size();
    const int* slotOf = slotOf_.data();
    const MeldRecord* records = records_.data();
    const uint64_t* masks = meldMasks.data();
    size_t i = 0;
    for (; i < n; ++i) {
      picked[count] = static_cast<int>(i);
      count += pass(records[slotOf[i]].flag, masks[i]) ? 1 : 0;
      if (count > kSplitSortedMelds) break;
    }
    if (i == n) {
      SortByPreference(picked.data(), count, r);
      WalkSorted(picked.data(), count, visit);
      return;
    }
  }
  const MeldList& order = MeldOrder(r);
  const MeldRecord* records = records_.data();
  uint64_t taken = 0;
  for (const int slot : order) {
    const MeldRecord& record = records[slot];
    const int index = PosOf(slot);
    if (index == kNoMeld) continue;
    const uint64_t mask = record.mask;
    if (!pass(record.flag, mask)) continue;
    const bool free = (mask & taken) == 0;
    if (free) taken |= mask;
    if (!visit(index, free)) break;
  }
}

constexpr DfAI::Type operator|(DfAI::Type a, DfAI::Type b) {
  return static_cast<DfAI::Type>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}

}  // namespace daifugo
