// Core of the engine: construction, init, the phase dispatch and the small queries.
#include "rules/DfGame.h"

#include <algorithm>
#include <stdexcept>

namespace daifugo {

DfGame::DfGame() = default;

// The listener is stored before it is asked for the seed, and it stays in place for later events.
// Without a listener the seed is 0, so such games with the same rule start from the same seed.
void DfGame::init(const DfRule& gameRule, DfEventListener* eventListener) {
  listener = eventListener;
  const int32_t seed = listener != nullptr ? listener->getRandomSeed() : 0;
  init(gameRule, seed);
}

// The header is written first because StartFromHeader takes the rule from what was written, not
// from gameRule. This overload leaves the listener as it was.
void DfGame::init(const DfRule& gameRule, int32_t seed) {
  resumeManager.WriteInit(gameRule, seed, roundCount, actionId, cardsRemoveHistory,
                          ruleFormOptions);
  StartFromHeader(seed);
}

void DfGame::StartFromHeader(int32_t seed) {
  // The engine plays the rule exactly as every client reads it back from the header, so the
  // deal never depends on a local switch of this client.
  rule = resumeManager.RuleAsWritten();
  // Derived from rule, so it has to follow the assignment above.
  SummarizeMeldEffects();
  random.emplace(seed);
  playerLastMeld = nullptr;
  playerNext = nullptr;
  playerCurrent = nullptr;
  field.clear();
  FieldChanged();  // the rule may be another one
  shibariSuit.clear();
  playersPass.clear();
  fieldStatus.clear();
  shibariCount.fill(0);
  shibariCountNumber = 0;
  ClearPendingEffects();
  CreateRanks();
  // Seats and earlier ranks survive in a later round, which goes straight to INIT_ROUND. Only
  // round 0 creates and shuffles seats and begins with START_GAME.
  if (roundCount != 0) {
    // The seats carry over between rounds; a rule for another table size cannot continue them.
    if (players.size() != static_cast<size_t>(rule.playerNum)) {
      throw std::invalid_argument("playerNum=" + std::to_string(rule.playerNum) +
                                  ",players=" + std::to_string(players.size()));
    }
    // The log needs the seats and ranks here because a later round cannot derive them from the
    // seed.
    resumeManager.WritePlayers(players, playersRank);
    phaseStack.clear();
    Push(Phase::INIT_ROUND);
    return;
  }
  players.clear();
  playersRank.clear();
  playersRankZenkai.clear();
  for (int i = 0; i < rule.playerNum; ++i) players.push_back(TakeSeat(i));
  ShuffleSeats();
  phaseStack.clear();
  Push(Phase::START_GAME);
}

// Writes a new header for the current round with the same seed and rule form, followed by the
// seats and ranks, and then restarts the random source from that seed.
void DfGame::RestartLogAtRound() {
  const int32_t seed = random->seed();
  // Copied out first, since the form belongs to resumeManager and WriteInit is about to write
  // there.
  const std::vector<uint8_t> form(resumeManager.RuleFormAsWritten().begin(),
                                  resumeManager.RuleFormAsWritten().end());
  resumeManager.WriteInit(form, seed, roundCount, actionId, cardsRemoveHistory);
  resumeManager.WritePlayers(players, playersRank);
  // A replay of a later round's header draws from a fresh source, with no seat shuffle.
  random.emplace(seed);
}

// Condenses the rule switches into one record, with the effects tied to a card number gathered as
// bits of a single mask. With only hatigiri and jBack on, numberCards covers the eights and the
// jacks.
void DfGame::SummarizeMeldEffects() {
  using Number = DfCard::Number;
  // Built from a fresh value and assigned whole, so no flag of the previous rule can remain.
  MeldEffectRules on;
  const auto add = [&on](bool active, Number number) {
    if (active) on.numberCards |= DfMeldCards::NumberMask(number);
  };
  add(rule.hatigiri, Number::_08);
  add(rule.jBack, Number::_11);
  // The general switch and the one for the number must both be on; skip alone adds nothing to the
  // mask. The reverse pairs below work the same way.
  add(rule.skip && rule._5Skip, Number::_05);
  add(rule.skip && rule._13Skip, Number::_13);
  add(rule.reverse && rule._9Reverse, Number::_09);
  add(rule.reverse && rule._12Reverse, Number::_12);
  add(rule._12Bomber, Number::_12);
  add(rule._10Sute, Number::_10);
  add(rule._7Watashi, Number::_07);
  on.sand = rule.sunaArashi;
  on.spade3 = rule.spade3;
  on.tome4 = rule._4tome;
  on.emperor = rule.kaidan && rule.emperor;
  on.downNumber = rule.downNumber;
  on.kakumei = rule.kakumei;
  on.sya99 = rule._99Sya;
  on.six6 = rule._66;
  on.kinshi = rule.kinshi;
  meldEffects_ = on;
}

void DfGame::ClearPendingEffects() {
  // Left over from the last round they are never read again, but a round rebuilt from its
  // log starts without them, and the two engines must be alike field for field.
  preKakumei = false;
  _7WatashiInit = false;
  _7WatashiNum = 0;
  _7WatashiPlayer = nullptr;
  _7WatashiKinshi = false;
  _10SuteInit = false;
  _10SuteNum = 0;
  _10SuteKinshi = false;
  _12BomberInit = false;
  _12BomberNum = 0;
  _12BomberKinshi = false;
  skipNum = 0;
  for (auto& cards : swapCards) cards.reset();
}

// Runs one phase and returns the phase just run, not the one to come. The phase is popped before
// its handler is called, so whatever the handler pushes lies on top and runs next: START_ROUND
// pushes START_TURN, which in turn pushes ACTION.
DfGame::Phase DfGame::process() {
  if (phaseStack.empty()) throw std::logic_error("phase stack is empty");
  const Phase phase = phaseStack.back();
  phaseStack.pop_back();
  switch (phase) {
    case Phase::START_GAME:
      if (roundCount != 0) RestartLogAtRound();
      Push(Phase::INIT_ROUND);
      break;
    case Phase::INIT_ROUND:
      initRound();
      break;
    case Phase::START_SWAP:
      startSwap();
      break;
    // The three swap phases share a handler, which is given the phase to tell them apart.
    case Phase::SWAP_DOUJI:
    case Phase::SWAP_MORAU:
    case Phase::SWAP_WATASU:
      Swap(phase);
      break;
    case Phase::START_ROUND:
      // Done before the event, so the listener is called with the start player already chosen.
      SetStartPlayer();
      Raise(EventId::START_ROUND);
      Push(Phase::START_TURN);
      break;
    case Phase::START_TURN:
      Raise(EventId::START_TURN);
      Push(Phase::ACTION);
      break;
    case Phase::ACTION:
      action();
      break;
    case Phase::CLEAR_FIELD:
      clearField();
      break;
    case Phase::END_TURN:
      endTurn();
      break;
    case Phase::END_ROUND:
      endRound();
      break;
    // Pushes nothing, so a further call fails on the empty stack unless an older phase still lies
    // beneath.
    case Phase::END_GAME:
      break;
    case Phase::_7WATASHI:
      process7Watashi();
      break;
    case Phase::_10SUTE:
      process10Sute();
      break;
    case Phase::_12BOMBER:
      process12Bomber();
      break;
    case Phase::TENPEN:
      ProcessTenpen();
      break;
    default:
      throw std::invalid_argument("phase=" + std::to_string(static_cast<int>(phase)));
  }
  return phase;
}

std::vector<uint8_t> DfGame::CreateResumeData() const {
  return resumeManager.resumeData();
}

// The field and its statuses are cleared before the event, so a listener handling END_ROUND finds
// fieldStatus empty. INIT_ROUND is pushed only once the listener has returned.
void DfGame::endRound() {
  clearField();
  fieldStatus.clear();
  Raise(EventId::END_ROUND);
  Push(Phase::INIT_ROUND);
}

// The table maps rank to player, so this searches it backwards by address. NONE also results while
// the table is empty, as it is after the start of round 0.
DfGame::Rank DfGame::getRankZenkai(const DfPlayer* player) const {
  for (const auto& [rank, holder] : playersRankZenkai) {
    if (holder == player) return rank;
  }
  return Rank::NONE;
}

bool DfGame::IsPassd(const DfPlayer* player) const {
  return std::find(playersPass.begin(), playersPass.end(), player) != playersPass.end();
}

// Returns null when no entry has the rank, so callers must test the result before using it.
DfPlayer* DfGame::PlayerOfRank(const RankTable& table, Rank rank) const {
  for (const auto& [key, holder] : table) {
    if (key == rank) return holder;
  }
  return nullptr;
}

// The test lets the engine raise events when it runs without a listener.
void DfGame::Raise(EventId id) {
  if (listener != nullptr) listener->onEvent(id);
}

// Takes away a single occurrence, whereas ToggleStatus removes them all; a status can be present
// more than once.
void DfGame::RemoveStatusOnce(FieldStatus status) {
  fieldStatus.EraseOnce(status);
}

// With two copies present one call leaves none, and the next call adds one.
void DfGame::ToggleStatus(FieldStatus status) {
  if (HasStatus(status)) {
    fieldStatus.EraseAll(status);
  } else {
    AddStatus(status);
  }
}

void DfGame::ThrowNotSeated(const DfPlayer* player) {
  // A null player is reported as id -1, so building the message never reads through the pointer.
  throw std::invalid_argument("player is not seated: id=" +
                              std::to_string(player == nullptr ? -1 : player->id));
}

// Statuses appear as numbers in stored order, each followed by a comma: prefix "f=" with values 3
// and 5 gives "f=3,5,".
std::string DfGame::ToStringFieldStatus(const std::string& prefix) const {
  std::string text = prefix;
  for (FieldStatus status : fieldStatus) {
    text += std::to_string(static_cast<int>(status));
    text += ",";
  }
  return text;
}

std::string DfGame::ActionName(Action action) {
  switch (action) {
    case Action::THINKING:
      return "THINKING";
    case Action::PASS:
      return "PASS";
    case Action::MELD:
      return "MELD";
  }
  // Reached for a value outside the named actions, which is shown as its number.
  return std::to_string(static_cast<int>(action));
}

std::string DfGame::PhaseName(Phase phase) {
  // Indexed by the numeric value of Phase, so a change to the enum's order has to be made here
  // too. There are 17 names; value 17 or a negative one is returned as digits.
  static constexpr const char* kNames[] = {
      "START_GAME",  "INIT_ROUND", "START_SWAP", "SWAP_DOUJI",  "SWAP_MORAU", "SWAP_WATASU",
      "START_ROUND", "START_TURN", "ACTION",     "CLEAR_FIELD", "END_TURN",   "END_ROUND",
      "END_GAME",    "_7WATASHI",  "_10SUTE",    "_12BOMBER",   "TENPEN"};
  const int index = static_cast<int>(phase);
  if (index < 0 || index >= static_cast<int>(std::size(kNames))) return std::to_string(index);
  return kNames[index];
}

std::string DfGame::EventName(EventId id) {
  // Position must equal the EventId value, as in PhaseName. The 41 names cover 0 to 40, and the
  // bounds test turns other values into digits instead of reading past the table.
  static constexpr const char* kNames[] = {
      "NONE",          "INIT_ROUND",   "START_ROUND",    "START_SWAP",   "START_TURN",
      "MELD",          "PASS",         "SKIP",           "END_TURN",     "CLEAR_FIELD",
      "END_ROUND",     "SPADE3",       "HATIGIRI",       "KAKUMEI",      "KAKUMEI_GAESHI",
      "JBACK",         "SHIBARI_SUIT", "SHIBARI_NUMBER", "SHIBARI_GEKI", "KINSHI_AGARI",
      "MIYAKOOTI",     "_4TOME",       "JRETURN",        "SUNA_ARASHI",  "_7WATASHI",
      "_9REVERSE",     "_12REVERSE",   "_10SUTE",        "GEKOKUJYOU",   "_5SKIP",
      "_13SKIP",       "_99SYA",       "_999",           "_666",         "_777",
      "DOWN_NUMBER",   "EMPEROR",      "TENPEN",         "_66",          "_12BOMBER",
      "KAIDAN_KAKUMEI"};
  const int index = static_cast<int>(id);
  if (index < 0 || index >= static_cast<int>(std::size(kNames))) return std::to_string(index);
  return kNames[index];
}

}  // namespace daifugo
