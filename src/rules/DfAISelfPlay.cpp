#include "rules/DfAISelfPlay.h"

#include <algorithm>
#include <stdexcept>

#include "rules/DfGameResumeError.h"

namespace daifugo {
namespace {

// SplitMix64: the round seeds, independent of the engine's own source.
uint64_t NextSeed(uint64_t& state) {
  uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

const char* CardsTypeName(DfGame::GetCardsType type) {
  switch (type) {
    case DfGame::GetCardsType::SWAP:
      return "SWAP";
    case DfGame::GetCardsType::_7WATASHI:
      return "_7WATASHI";
    case DfGame::GetCardsType::_10SUTE:
      return "_10SUTE";
    case DfGame::GetCardsType::_12BOMBER:
      return "_12BOMBER";
    case DfGame::GetCardsType::SWAP_HINMIN:
      return "SWAP_HINMIN";
  }
  return "?";
}

// Steps a rebuilt round past the end of its log: every question is a difference, since the
// recorded round needed no decision after its last recorded one.
class EndOfLogListener : public DfGame::DfEventListener {
 public:
  DfGame::Action getAction(int, DfPlayer& player, DfMeld&, bool&) override {
    throw std::runtime_error("asked seat " + std::to_string(player.id) +
                             " for a turn past the log");
  }
  std::optional<DfGame::CardList> getCards(int, DfPlayer& player, int,
                                           DfGame::GetCardsType) override {
    throw std::runtime_error("asked seat " + std::to_string(player.id) + " for cards past the log");
  }
  int32_t getRandomSeed() override { throw std::runtime_error("asked for a seed past the log"); }
};

std::string SeatIds(const DfGame& game) {
  std::string text;
  for (const auto& player : game.players) {
    text += std::to_string(player->id);
    text += ' ';
  }
  return text;
}

std::string RankText(const DfGame& game) {
  std::string text;
  for (const auto& [rank, player] : game.playersRank) {
    text += RankName(rank);
    text += '=';
    text += std::to_string(player->id);
    text += ' ';
  }
  return text;
}

}  // namespace

std::string DfAISelfPlay::CheckReplay(const DfGame& played) {
  const std::vector<uint8_t> bytes = played.CreateResumeData();
  DfGame rebuilt;
  EndOfLogListener end;
  try {
    bool isResume = false;
    rebuilt.initOnResume(&end, bytes, isResume);
    int steps = 0;
    while (rebuilt.process() != DfGame::Phase::END_ROUND) {
      if (++steps > kStepLimitPerRound) return "the rebuilt round does not end";
    }
  } catch (const DfGameResumeError& e) {
    return "the replay log does not rebuild: " + e.causeMessage();
  } catch (const std::exception& e) {
    return std::string("the rebuilt round differs: ") + e.what();
  }
  if (rebuilt.CreateResumeData() != bytes) return "the rebuilt replay bytes differ";
  if (SeatIds(rebuilt) != SeatIds(played)) {
    return "seats " + SeatIds(rebuilt) + "instead of " + SeatIds(played);
  }
  if (RankText(rebuilt) != RankText(played)) {
    return "ranks " + RankText(rebuilt) + "instead of " + RankText(played);
  }
  if (rebuilt.cardsRemoveHistory != played.cardsRemoveHistory) {
    return "cards out of play " + DfCard::ArrayToString(rebuilt.cardsRemoveHistory) +
           " instead of " + DfCard::ArrayToString(played.cardsRemoveHistory);
  }
  return "";
}

DfAISelfPlay::DfAISelfPlay(uint64_t seed) : seedState_(seed) {
  for (auto& personality : types) personality = DfAI::Type::None;
  for (DfAI& ai : ai_) {
    DfAIReporter reporter;
    reporter.addLog = [this](const std::string& text) {
      ++failureCount;
      Keep(failures, text);
      Log("report " + text);
    };
    reporter.addException = [this](const std::string& message, const std::string& stack) {
      ++failureCount;
      Keep(failures, message);
      Log("report exception " + message + " " + stack);
    };
    ai.SetReporter(std::move(reporter));
  }
}

void DfAISelfPlay::PlayGame(const DfRule& rule, int roundsToPlay) {
  StartGame(rule);
  for (int round = 0; round < roundsToPlay; ++round) PlayRound(round + 1 < roundsToPlay);
}

void DfAISelfPlay::StartGame(const DfRule& rule) {
  rule_ = rule;
  auto game = std::make_unique<DfGame>();
  // The last game lends the new one its seats and log, so a game starts without allocating
  // meld pools or writing its rule form again.
  if (game_) game->TakeStorageOf(*game_);
  game_ = std::move(game);
  // A new engine may sit at the address of an old one, so every seat's computer player is
  // bound again (its effect numbers follow the rule).
  for (DfAI& ai : ai_) ai.daifugo = nullptr;
  // The action ids of a new engine start again: no meld of the last game may be taken for one.
  named_ = nullptr;
  game_->init(rule_, this);
}

void DfAISelfPlay::PlayRound(bool startNext) {
  int steps = 0;
  while (Step() != DfGame::Phase::END_ROUND) {
    if (++steps > kStepLimitPerRound) throw std::runtime_error("round does not end");
  }
  // END_ROUND has run; the round's ranks are still in place.
  ++rounds;
  for (const auto& [rank, player] : game_->playersRank) {
    ++rankCounts[static_cast<size_t>(player->id)][static_cast<size_t>(rank)];
  }
  if (afterRound) afterRound(*game_);
  if (startNext) game_->init(rule_, this);
}

DfGame::Phase DfAISelfPlay::Step() {
  try {
    return game_->process();
  } catch (const std::invalid_argument&) {
    // The engine's own check of the meld is the legality test: only a refusal is looked at
    // again, to tell why. The engine has not changed its state for a refused meld, so the
    // seat that named it is still the current one.
    if (named_ != nullptr && game_->GetActionId() == namedActionId_) {
      CheckLegal(*game_->playerCurrent, *named_);
    }
    throw;
  }
}

DfAI& DfAISelfPlay::Bind(DfPlayer& player) {
  DfAI& ai = ai_[static_cast<size_t>(player.id)];
  const DfAI::Type personality = types[static_cast<size_t>(player.id)];
  if (ai.daifugo != game_.get() || ai.player != &player || ai.type != personality) {
    ai.Reset(game_.get(), &player, personality);
  }
  return ai;
}

std::string DfAISelfPlay::SeatText(const DfPlayer& player) const {
  return "seat " + std::to_string(player.id) + " (" +
         DfAI::TypeName(types[static_cast<size_t>(player.id)]) + ")";
}

void DfAISelfPlay::Keep(std::vector<std::string>& texts, std::string text) {
  if (texts.size() < kKeptTexts) texts.push_back(std::move(text));
}

void DfAISelfPlay::onEvent(DfGame::EventId id) {
  // The engine raises several events a turn, so the rare work is out of line.
  if (id == DfGame::EventId::INIT_ROUND) ResetSeats();
  if (log) LogEvent(id);
}

void DfAISelfPlay::ResetSeats() {
  // The rule of the round is known now: rebind every seat so its effect numbers follow it.
  for (const auto& player : game_->players) {
    ai_[static_cast<size_t>(player->id)].Reset(game_.get(), player.get(),
                                               types[static_cast<size_t>(player->id)]);
  }
}

void DfAISelfPlay::LogEvent(DfGame::EventId id) const {
  std::string line = "event " + DfGame::EventName(id);
  if (id == DfGame::EventId::INIT_ROUND) {
    line += " round " + std::to_string(game_->roundCount);
    Log(line);
    for (const auto& player : game_->players) {
      Log("  " + SeatText(*player) + " hand " + DfCard::ArrayToString(player->hand));
    }
    return;
  }
  if (id == DfGame::EventId::START_TURN && game_->playerCurrent != nullptr) {
    line += " seat " + std::to_string(game_->playerCurrent->id);
  }
  Log(line);
}

void DfAISelfPlay::onFinish(DfPlayer& player) {
  if (log) Log("finish seat " + std::to_string(player.id) + " " + RankName(player.rank));
}

DfGame::Action DfAISelfPlay::getAction(int actionId, DfPlayer& player, DfMeld&, bool& doKakumei) {
  DfAI& ai = Bind(player);
  named_ = nullptr;
  const DfMeld* chosen = nullptr;
  const DfGame::Action action = ai.getAction(chosen);
  ++decisions;
  // A computer meld always revolts when it can.
  doKakumei = true;
  if (action == DfGame::Action::MELD && chosen != nullptr) {
    // The seat's own meld is laid as it is (cards, type and joker map), with no copy; the
    // engine checks that it is the seat's own and may be laid.
    game_->AnswerOwnMeld(chosen, ai.AnswerPosition());
    named_ = chosen;
    namedActionId_ = actionId;
    if (record != nullptr) {
      Answer& answer = record->emplace_back();
      answer.kind = Answer::Kind::TURN;
      answer.action = action;
      answer.meld = *chosen;
    }
    if (log) {
      Log(SeatText(player) + " MELD " + chosen->ToString() + " by " + ai.DecidedBy());
    }
    return action;
  }
  if (log) Log(SeatText(player) + " PASS by " + ai.DecidedBy());
  if (record != nullptr) record->emplace_back().kind = Answer::Kind::TURN;
  return DfGame::Action::PASS;
}

void DfAISelfPlay::CheckLegal(DfPlayer& player, const DfMeld& meld) {
  // The engine's answer check, repeated to name the reason.
  const auto& melds = player.GetMelds();
  const bool own = std::find(melds.begin(), melds.end(), &meld) != melds.end();
  const bool legal = own && game_->canLay(meld);
  if (legal) return;
  ++illegalCount;
  Keep(illegal, "seat " + std::to_string(player.id) + (own ? " illegal " : " not own ") +
                    meld.ToString() + " on " +
                    (game_->MeldLast() != nullptr ? game_->MeldLast()->ToString() : "empty"));
}

std::optional<DfGame::CardList> DfAISelfPlay::getCards(int, DfPlayer& player, int num,
                                                       DfGame::GetCardsType type) {
  DfAI& ai = Bind(player);
  DfGame::CardList cards = ai.getCards(num, type);
  ++decisions;
  if (record != nullptr) {
    Answer& answer = record->emplace_back();
    answer.kind = Answer::Kind::CARDS;
    answer.cards = cards;
  }
  if (log) {
    Log(SeatText(player) + " cards " + CardsTypeName(type) + " num=" + std::to_string(num) + " " +
        DfCard::ArrayToString(cards) + " by " + ai.DecidedBy());
  }
  return cards;
}

int32_t DfAISelfPlay::getRandomSeed() {
  const auto seed = static_cast<int32_t>(NextSeed(seedState_));
  if (record != nullptr) {
    Answer& answer = record->emplace_back();
    answer.kind = Answer::Kind::SEED;
    answer.seed = seed;
  }
  return seed;
}

void DfAISelfPlay::OnSwap(DfPlayer& player1, DfPlayer& player2, const DfGame::CardList& cards1,
                          const DfGame::CardList& cards2) {
  if (!log) return;
  Log("swap seat " + std::to_string(player1.id) + " " + DfCard::ArrayToString(cards1) +
      " <-> seat " + std::to_string(player2.id) + " " + DfCard::ArrayToString(cards2));
}

void DfAISelfPlay::OnWatashi(DfPlayer& playerFrom, DfPlayer& playerTo,
                             const DfGame::CardList& cards) {
  if (!log) return;
  Log("give seat " + std::to_string(playerFrom.id) + " -> seat " + std::to_string(playerTo.id) +
      " " + DfCard::ArrayToString(cards));
}

void DfAISelfPlay::OnSute(DfPlayer& player, const DfGame::CardList& cards) {
  if (!log) return;
  Log("discard seat " + std::to_string(player.id) + " " + DfCard::ArrayToString(cards));
}

void DfAISelfPlay::OnBomber(const std::vector<DfCard::Number>& numbers,
                            const DfGame::BomberTable& dic) {
  if (!log) return;
  std::string line = "bomber numbers";
  for (DfCard::Number number : numbers) {
    line += ' ';
    line += std::to_string(static_cast<int>(number));
  }
  for (const auto& [player, removed] : dic) {
    line += " seat " + std::to_string(player->id) + " " + DfCard::ArrayToString(removed);
  }
  Log(line);
}

void DfAISelfPlay::OnSekigae() {
  if (!log) return;
  std::string line = "seats";
  for (const auto& player : game_->players) {
    line += ' ';
    line += std::to_string(player->id);
  }
  Log(line);
}

}  // namespace daifugo
