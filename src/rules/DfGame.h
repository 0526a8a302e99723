#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "rules/DfCard.h"
#include "rules/DfGameRank.h"
#include "rules/DfGameResumeManager.h"
#include "rules/DfMeld.h"
#include "rules/DfPlayer.h"
#include "rules/DfRule.h"
#include "rules/OrderedFlags.h"
#include "rules/PushBack.h"
#include "rules/RandomRecycle.h"
#include "rules/RuleFormOptions.h"

namespace daifugo {

// The rules engine of one table: a state machine over a stack of phases, advanced one phase per
// call of process(). It never blocks: a phase that lacks a decision pushes itself again. All
// outside contact goes through DfEventListener; given the rule, the seed and the same answers,
// two engines play the same game step for step.
class DfGame {
 public:
  enum class Phase {
    START_GAME = 0,
    INIT_ROUND = 1,
    START_SWAP = 2,
    SWAP_DOUJI = 3,
    SWAP_MORAU = 4,
    SWAP_WATASU = 5,
    START_ROUND = 6,
    START_TURN = 7,
    ACTION = 8,
    CLEAR_FIELD = 9,
    END_TURN = 10,
    END_ROUND = 11,
    END_GAME = 12,
    _7WATASHI = 13,
    _10SUTE = 14,
    _12BOMBER = 15,
    TENPEN = 16,
  };

  enum class EventId {
    NONE = 0,
    INIT_ROUND = 1,
    START_ROUND = 2,
    START_SWAP = 3,
    START_TURN = 4,
    MELD = 5,
    PASS = 6,
    SKIP = 7,
    END_TURN = 8,
    CLEAR_FIELD = 9,
    END_ROUND = 10,
    SPADE3 = 11,
    HATIGIRI = 12,
    KAKUMEI = 13,
    KAKUMEI_GAESHI = 14,
    JBACK = 15,
    SHIBARI_SUIT = 16,
    SHIBARI_NUMBER = 17,
    SHIBARI_GEKI = 18,
    KINSHI_AGARI = 19,
    MIYAKOOTI = 20,
    _4TOME = 21,
    JRETURN = 22,
    SUNA_ARASHI = 23,
    _7WATASHI = 24,
    _9REVERSE = 25,
    _12REVERSE = 26,
    _10SUTE = 27,
    GEKOKUJYOU = 28,
    _5SKIP = 29,
    _13SKIP = 30,
    _99SYA = 31,
    _999 = 32,
    _666 = 33,
    _777 = 34,
    DOWN_NUMBER = 35,
    EMPEROR = 36,
    TENPEN = 37,
    _66 = 38,
    _12BOMBER = 39,
    KAIDAN_KAKUMEI = 40,
  };

  enum class Action { THINKING = 0, PASS = 1, MELD = 2 };

  enum class GetCardsType { SWAP = 0, _7WATASHI = 1, _10SUTE = 2, _12BOMBER = 3, SWAP_HINMIN = 4 };

  using Rank = DfGameRank;

  enum class FieldStatus {
    KAKUMEI = 0,
    JBACK = 1,
    SHIBARI_SUIT = 2,
    SHIBARI_NUMBER = 3,
    KAKUMEI_GAESHI = 4,
    _4TOME = 5,
    JRETURN = 6,
    REVERSE = 7,
    SKIP_ = 8,
    _999_GAESHI = 9,
    _666 = 10,
    ONLY_333 = 11,
  };

  using CardList = std::vector<const DfCard*>;
  // Keyed tables that the engine iterates keep insertion order, so they are small vectors.
  using RankTable = std::vector<std::pair<Rank, DfPlayer*>>;
  using BomberTable = std::vector<std::pair<DfPlayer*, CardList>>;

  // The engine's only contact with its table, tutorial or replay. Decisions not yet made are
  // answered THINKING (getAction) or std::nullopt (getCards); the engine asks again later.
  // The notifications a listener may ignore do nothing unless overridden.
  class DfEventListener {
   public:
    virtual ~DfEventListener() = default;
    // Every event, synchronously inside process(); the listener may read the engine's state.
    virtual void onEvent(EventId /*id*/) {}
    // A seat has been ranked and its remaining cards taken out of play.
    virtual void onFinish(DfPlayer& /*player*/) {}
    // The turn decision of a seat; MELD fills meld (and doKakumei when the rule lets it choose).
    virtual Action getAction(int actionId, DfPlayer& player, DfMeld& meld, bool& doKakumei) = 0;
    // Cards for an exchange, 7-pass, 10-discard or Q-bomber; an empty list is a real answer.
    virtual std::optional<CardList> getCards(int actionId, DfPlayer& player, int num,
                                             GetCardsType type) = 0;
    // The seed of a new game or round, asked once by init(rule, listener).
    virtual int32_t getRandomSeed() = 0;
    // A simultaneous exchange between an upper and a lower rank.
    virtual void OnSwap(DfPlayer& /*player1*/, DfPlayer& /*player2*/, const CardList& /*cards1*/,
                        const CardList& /*cards2*/) {}
    // Cards moved from one hand to another (two-step exchange or 7-pass).
    virtual void OnWatashi(DfPlayer& /*playerFrom*/, DfPlayer& /*playerTo*/,
                           const CardList& /*cards*/) {}
    // A 10-discard.
    virtual void OnSute(DfPlayer& /*player*/, const CardList& /*cards*/) {}
    // A Q-bomber: the numbers named and, per seat that lost cards, the cards removed.
    virtual void OnBomber(const std::vector<DfCard::Number>& /*numbers*/,
                          const BomberTable& /*dic*/) {}
    // Every hand has been dealt and sorted; the listener may replace hands here.
    virtual void OnDeal() {}
    // The seats have been reordered at round set-up.
    virtual void OnSekigae() {}
  };

  DfGame();
  DfGame(const DfGame&) = delete;
  DfGame& operator=(const DfGame&) = delete;

  // ---- state (public: the table, the computer player and the tests read it) ----
  std::vector<std::unique_ptr<DfPlayer>> players;
  // Set when a round starts (init, initOnResume); the engine sums up what the rule allows
  // there, so the rule is changed through a new round, not in place during one.
  DfRule rule;
  std::vector<Rank> ranks;
  std::vector<Rank> ranksReverse;
  RankTable playersRank;
  RankTable playersRankZenkai;
  int roundCount = 0;
  DfPlayer* playerCurrent = nullptr;
  DfPlayer* playerLastMeld = nullptr;
  DfPlayer* playerNext = nullptr;
  bool preKakumei = false;
  CardList cardsAll;
  CardList cardsBlind;
  CardList cardsRemoveVisible;
  CardList cardsRemoveHistory;
  std::vector<DfMeld> field;
  OrderedFlags<FieldStatus> fieldStatus;
  std::vector<DfCard::Suit> shibariSuit;
  std::array<int, 4> shibariCount{};  // indexed by suit, spade to diamond
  int shibariCountNumber = 0;
  DfEventListener* listener = nullptr;
  std::optional<RandomRecycle> random;
  std::vector<Phase> phaseStack;
  bool _7WatashiInit = false;
  int _7WatashiNum = 0;
  DfPlayer* _7WatashiPlayer = nullptr;
  bool _7WatashiKinshi = false;
  bool _10SuteInit = false;
  int _10SuteNum = 0;
  bool _10SuteKinshi = false;
  bool _12BomberInit = false;
  int _12BomberNum = 0;
  bool _12BomberKinshi = false;
  int skipNum = 0;
  std::vector<DfPlayer*> playersPass;
  DfGameResumeManager resumeManager;
  int actionId = 0;
  std::array<std::optional<CardList>, 5> swapCards;  // indexed by rank
  // The game server's switches as this client knows them when a round starts: they pick the
  // version of the rule form in the replay header, and the engine plays the rule read back
  // from that header, so the deal depends only on what every client receives.
  RuleFormOptions ruleFormOptions;

  // ---- driving ----
  void init(const DfRule& gameRule, DfEventListener* eventListener);
  void init(const DfRule& gameRule, int32_t seed);
  // Rebuilds a round from replay bytes (CreateResumeData of another engine) on a new engine,
  // then hands it to eventListener. isResume tells whether the bytes held decisions beyond
  // the header. Bad or cut-short bytes raise DfGameResumeError ("resumeDataStr=...") with
  // the failure attached; the engine is then not to be used.
  void initOnResume(DfEventListener* eventListener, std::span<const uint8_t> resumeData,
                    bool& isResume);
  Phase process();
  std::vector<uint8_t> CreateResumeData() const;
  // Before init of a new game: an earlier engine lends this one its seats (the storage of
  // their hands and meld lists), its log with the kept rule form and the storage of the lists
  // a round fills (emptied). The earlier engine is left without them, only to be destroyed.
  void TakeStorageOf(DfGame& earlier);
  void ClearReference() { listener = nullptr; }
  // Inside getAction, a listener that answers MELD with one of the seat's own melds (an
  // element of its GetMelds()) may name it here instead of copying it into the answer: the
  // engine then lays that meld without a copy or a search of the seat's list by cards. Any
  // other meld object named is refused as not in hand. `position`, when the listener knows
  // it, is where the meld stands in that list: the engine looks there first and searches the
  // list only when it does not find the meld there.
  static constexpr size_t kNoPosition = ~size_t{0};
  void AnswerOwnMeld(const DfMeld* own, size_t position = kNoPosition) {
    ownAnswer_ = own;
    ownPosition_ = position;
  }
  int GetActionId() const { return actionId; }

  // ---- queries ----
  bool isKakumei() const { return HasStatus(FieldStatus::KAKUMEI); }
  bool is11Back() const { return HasStatus(FieldStatus::JBACK); }
  bool IsStateSkip() const { return HasStatus(FieldStatus::SKIP_); }
  const DfMeld* MeldLast() const { return field.empty() ? nullptr : &field.back(); }
  bool isFinishRound() const { return playersRank.size() == players.size(); }
  Rank getRankZenkai(const DfPlayer* player) const;
  bool IsPassd(const DfPlayer* player) const;
  // Inline: the legality test and the computer player ask this many times per decision.
  bool HasStatus(FieldStatus status) const { return fieldStatus.Has(status); }
  DfPlayer* PlayerOfRank(const RankTable& table, Rank rank) const;

  // ---- legality (no allocation) ----
  // Inline: every best-meld choice of the computer player asks it.
  bool isReverse() const {
    bool r = isKakumei();
    if (HasStatus(FieldStatus::KAKUMEI_GAESHI) &&
        rule.kakumeiGaeshi == DfRule::EnumKakumeiGaeshi::DELAY_KAKUMEI) {
      r = preKakumei;
    }
    return r != is11Back();
  }
  void filterMeld(std::vector<const DfMeld*>& melds) const;
  // The melds of `from` that may be laid, in their order, into `legal` (replacing its
  // contents): the same answer as copying and filtering, without copying the refused melds.
  void filterMeld(std::span<const DfMeld* const> from, std::vector<const DfMeld*>& legal) const;
  bool canLay(const DfMeld& meld) const;
  // What decides a lay on the field as it stands, when only a meld's type, card count and
  // number do (no lock, return or special meld applies): filterMeld then keeps exactly the
  // melds of the last meld's type and card count whose getNumber(reverse) has its bit in
  // `beating`.
  struct NumberOnlyLay {
    DfMeld::Type type = DfMeld::Type::SINGLE;
    size_t size = 0;
    bool reverse = false;
    uint32_t beating = 0;  // bit = Number
  };
  // False on an empty field or when more than the type, count and number decide. Inline: the
  // computer player asks before every answer on a field, and the context is mostly made.
  bool NumberOnlyLayNow(NumberOnlyLay& lay) const;
  bool checkKinshiAgari(const DfMeld& meld, bool kakumei, const DfMeld* meldLast) const;
  static bool checkNumber(int numberLast, int numberNext, bool reverse);
  // The numbers n (0..31) for which checkNumber(numberLast, n, reverse) holds, as bit n.
  static uint32_t BeatingNumbers(int numberLast, bool reverse);
  bool checkSpadeThree(const DfMeld& meld, const DfMeld* meldLast) const;
  bool checkSunaArashi(const DfMeld& meld) const;
  bool checkKakumeiGaeshi(const DfMeld& meld, const DfMeld* meldLast) const;
  bool check999Gaeshi(const DfMeld& meld) const;
  bool check4Tome(const DfMeld& meld, const DfMeld* meldLast) const;
  bool checkMeldShibari(const DfMeld& meld, const std::vector<DfCard::Suit>& suitList) const;
  bool checkMeldKazuShibari(const DfMeld& meld, int numberLast, bool rankReverse) const;
  bool checkDownNumber(const DfMeld* meldLast, const DfMeld& meld, bool reverse) const;

  // ---- effect tests ----
  bool disableKaidanKouka(const DfMeld& meld) const;
  bool check8giri(const DfMeld& meld) const;
  bool checkJback(const DfMeld& meld) const;
  bool checkJback(const DfMeld& meld, bool& jReturn) const;
  void checkSkip(const DfMeld& meld, bool& _5Skip, bool& _13Skip) const;
  void checkReverse(const DfMeld& meld, bool& _9Reverse, bool& _12Reverse) const;
  bool check12Bomber(const DfMeld& meld) const;
  bool check10Sute(const DfMeld& meld) const;
  bool check7Watashi(const DfMeld& meld) const;
  bool check99Sya(const DfMeld& meld) const;
  bool check66(const DfMeld& meld) const;
  bool check777(const DfMeld& meld) const;
  bool check666(const DfMeld& meld) const;
  bool check999(const DfMeld& meld) const;
  bool checkKakumei(const DfMeld& meld) const;
  bool IsEmperor(const DfMeld& meld) const;
  bool checkShibariSuit(const DfMeld& meld, const DfMeld* meldLast, bool reverse,
                        std::vector<DfCard::Suit>* suitsResult, bool shibariKazu) const;
  bool checkShibariNumber(const DfMeld& meld, const DfMeld* meldLast, bool reverse) const;
  int GetNumEffect(const DfMeld& meld, DfCard::Number numberTarget) const;
  int GetShibariCountMax() const;

  // ---- exchange ----
  CardList getCardsHinmin(const DfPlayer& hinmin, int num) const;

  // ---- turn order and ranks ----
  DfPlayer* getPlayerNext(const DfPlayer* playerNow, const DfPlayer* lastMeld, bool& nagare) const;
  DfPlayer* getPlayerNext(const DfPlayer* playerNow) const;
  void SetRank(DfPlayer* player, bool kinshiAgari);

  // ---- set-up helpers ----
  void CreateRanks();
  void ShuffleCardsAll();
  bool CheckTenpen() const;
  void SetStartPlayer();

  std::string ToStringFieldStatus(const std::string& prefix) const;

  static std::string PhaseName(Phase phase);
  // THINKING, PASS or MELD; another value as its number.
  static std::string ActionName(Action action);
  static std::string EventName(EventId id);

 private:
  void Push(Phase phase) { PushBack(phaseStack, phase); }
  // The part of init after the header is written: the engine takes the rule as written.
  void StartFromHeader(int32_t seed);
  // A game set to start at a later round (roundCount set after init) logs that round's header
  // and seats, so that its replay rebuilds this round rather than a first one.
  void RestartLogAtRound();
  void ClearPendingEffects();
  void ReplayLog(DfEventListener* eventListener, std::span<const uint8_t> resumeData,
                 bool& isResume);
  void Raise(EventId id);
  void AddStatus(FieldStatus status) { fieldStatus.push_back(status); }
  void RemoveStatusOnce(FieldStatus status);
  void ToggleStatus(FieldStatus status);
  // Inline, with the error out of line: the next seat is found from this on every turn, and
  // a call here would make that search save and restore registers.
  int PlayerIndex(const DfPlayer* player) const {
    for (size_t i = 0; i < players.size(); ++i) {
      if (players[i].get() == player) return static_cast<int>(i);
    }
    ThrowNotSeated(player);
  }
  [[noreturn]] static void ThrowNotSeated(const DfPlayer* player);
  bool JkAll() const;

  // phases
  void initRound();
  void startSwap();
  void Swap(Phase phase);
  bool GetCardsSwap(DfPlayer& player, Rank rank, CardList& cards);
  void ChangeHand(Rank rankFugo, Rank rankHinmin, Phase phase);
  void action();
  bool actionMeld(const DfMeld& meld, bool doKakumei);
  void applyLocks(const DfMeld& meld, const DfMeld* meldLast, bool reverse);
  bool checkNagare333();
  void actionPass();
  void clearField();
  void endTurn();
  void endRound();
  void process7Watashi();
  void process10Sute();
  void process12Bomber();
  void process7WatashiFinish(bool kinshiAgari);
  void ProcessTenpen();

  // set-up
  void ReorderSeats(const std::vector<Rank>& order);
  void ShuffleSeats();
  void DrawBlindCards();
  void RandomShuffle(CardList& cards);
  void RealityShuffle();
  void SortNewPack();
  void OverhandPass();
  void Deal();
  // A seat of a new game: a kept one made new, or else a new one.
  std::unique_ptr<DfPlayer> TakeSeat(int seatId);
  std::vector<std::unique_ptr<DfPlayer>> spareSeats_;

  // finishing
  void RemoveCards(std::span<const DfCard* const> cards, bool visible);
  void actionFinish(DfPlayer* player, bool kinshiAgari);
  void finishPlayer(DfPlayer* player, bool kinshiAgari);

  // outside decisions: checked here before they change any state
  std::optional<CardList> getCards(DfPlayer& player, int num, GetCardsType type);
  void CheckCardsAnswer(const DfPlayer& player, int num, GetCardsType type,
                        const CardList& cards) const;
  const DfMeld& CheckMeldAnswer(DfPlayer& player, const DfMeld& meld) const;
  // The meld named by AnswerOwnMeld: it must be in the seat's list and may be laid.
  const DfMeld& CheckOwnMeldAnswer(DfPlayer& player, const DfMeld& own, size_t position) const;

  // What filterMeld needs of the field, worked out once per call instead of once per meld.
  struct LayContext {
    const DfMeld* meldLast = nullptr;
    bool rankReverse = false;
    int numberLast = 0;
    bool only333 = false;
    bool gaeshi999 = false;
    bool tome4 = false;
    bool suitLock = false;
    bool numberLock = false;
    bool anythingReturn = false;  // a revolution return of any type may be laid
    bool sand = false;            // sand storms may be laid
    // None of the rules before the type and size test applies, so a meld of another type or
    // size is refused at once.
    bool plain = false;
    DfMeld::Type lastType = DfMeld::Type::SINGLE;
    size_t lastSize = 0;
    bool spade3 = false;  // a lone spade three beats the last meld (a lone joker)
    // The down-number rule can apply: the number it needs and the suits of the last meld.
    bool downNumber = false;
    int downNumberTarget = 0;
    uint32_t lastSuits = 0;
    // Only type, size and number decide: canLay reduced to those three tests.
    bool numberOnly = false;
    // Bit n is set when checkNumber(numberLast, n, rankReverse) holds, so the number test of
    // every meld is one bit test.
    uint32_t beatingNumbers = 0;
  };
  // The three tests of a numberOnly context, held in locals while a filter loop writes.
  struct LayShape {
    explicit LayShape(const LayContext& context)
        : type(context.lastType),
          size(context.lastSize),
          beating(context.beatingNumbers),
          reverse(context.rankReverse) {}
    bool Fits(const DfMeld& meld) const { return meld.type == type && meld.cards.size() == size; }
    bool NumberBeats(DfCard::Number number) const {
      return ((beating >> static_cast<unsigned>(number)) & 1u) != 0;
    }
    bool Beats(const DfMeld& meld) const {
      return Fits(meld) && NumberBeats(meld.getNumber(reverse));
    }
    DfMeld::Type type;
    size_t size;
    uint32_t beating;
    bool reverse;
  };
  LayContext MakeLayContext() const;

  // Which meld effects the round's rule lets happen at all, worked out when the rule is set:
  // a meld skips the tests of effects that are off, and the number effects (8-cut, J-back,
  // skips, reverses, Q-bomber, 10-discard, 7-pass) are passed over together when it holds
  // none of their numbers.
  struct MeldEffectRules {
    uint64_t numberCards = 0;  // the cards of the numbers whose effects are on
    bool sand = false;
    bool spade3 = false;
    bool tome4 = false;
    bool emperor = false;
    bool downNumber = false;
    bool kakumei = false;
    bool sya99 = false;
    bool six6 = false;
    bool kinshi = false;
  };
  void SummarizeMeldEffects();
  bool NumberEffectsMayApply(const DfMeld& meld) const {
    const uint64_t mask = meld.cards.mask();
    if ((mask & meldEffects_.numberCards) != 0) return true;
    // A mapped joker of a sequence may stand for one of the numbers.
    return meldEffects_.numberCards != 0 && meld.type == DfMeld::Type::SEQ && meld.jkMap &&
           (mask & DfMeldCards::kJokerMask) != 0;
  }
  // What the lay context was made from. The engine bumps fieldVersion_ whenever it lays,
  // clears, changes the rule or the revolution before a return; the end of the field and the
  // states are read off the state, so melds added and states set from outside are seen as
  // well; a meld of the field changed in place from outside is not.
  struct LayContextKey {
    uint64_t fieldVersion = UINT64_MAX;
    const DfMeld* fieldEnd = nullptr;
    uint32_t states = 0;
    bool operator==(const LayContextKey&) const = default;
  };
  LayContextKey LayKeyNow() const {
    return {fieldVersion_, field.data() + field.size(), fieldStatus.bits()};
  }
  // The context of the field as it stands: made again only after the field has changed, so
  // every legality question between two changes costs a few compares before the meld tests.
  const LayContext& CurrentLayContext() const {
    const LayContextKey now = LayKeyNow();
    if (!(now == layKey_)) RemakeLayContext(now);
    return layContext_;
  }
  void RemakeLayContext(const LayContextKey& now) const;
  void FieldChanged() { ++fieldVersion_; }
  bool canLay(const DfMeld& meld, const LayContext& context) const;
  static bool DownNumberFits(const DfMeld& meld, const LayContext& context);

  MeldEffectRules meldEffects_;
  uint64_t fieldVersion_ = 0;
  mutable LayContextKey layKey_;
  mutable LayContext layContext_;
  DfMeld answerMeld_;                  // reused for every getAction so a turn allocates nothing new
  const DfMeld* ownAnswer_ = nullptr;  // set through AnswerOwnMeld during one getAction
  size_t ownPosition_ = kNoPosition;   // where AnswerOwnMeld said it stands in the list
  CardList shuffleWork_;               // the new pile of an overhand pass, kept from round to round
};

inline bool DfGame::NumberOnlyLayNow(NumberOnlyLay& lay) const {
  if (field.empty()) return false;
  const LayContext& context = CurrentLayContext();
  if (!context.numberOnly) return false;
  lay.type = context.lastType;
  lay.size = context.lastSize;
  lay.reverse = context.rankReverse;
  lay.beating = context.beatingNumbers;
  return true;
}

}  // namespace daifugo
