// Headless games with a computer player in every seat: the engine's listener answers every
// decision through one DfAI per seat id, counts the melds the engine's legality test refuses,
// counts ranks, and can write every event and decision as text. Used by the simulator, the
// self-play tests and the benchmarks.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "rules/DfAI.h"
#include "rules/DfGame.h"
#include "rules/DfRule.h"

namespace daifugo {

class DfAISelfPlay : public DfGame::DfEventListener {
 public:
  static constexpr int kMaxSeats = 5;
  // A round that has not ended after this many engine steps is a fault.
  static constexpr int kStepLimitPerRound = 100000;
  // At most this many texts of each kind of fault are kept (all are counted).
  static constexpr size_t kKeptTexts = 20;

  // `seed` starts the sequence of round seeds handed to the engine.
  explicit DfAISelfPlay(uint64_t seed);

  // Personality per seat id.
  std::array<DfAI::Type, kMaxSeats> types{};
  // When set, receives every event and decision as one line of text.
  std::function<void(const std::string&)> log;
  // Called after every round with the engine (before the next round is set up).
  std::function<void(const DfGame&)> afterRound;

  // One answer given to the engine, in the order the engine asked.
  struct Answer {
    enum class Kind { SEED, TURN, CARDS };
    Kind kind = Kind::SEED;
    int32_t seed = 0;
    DfGame::Action action = DfGame::Action::PASS;
    DfMeld meld;  // a copy of the meld laid (TURN with MELD)
    DfGame::CardList cards;
  };
  // When set, every answer is appended here, so the same answers can be fed to a new engine.
  std::vector<Answer>* record = nullptr;

  // Plays a new game of `rounds` rounds under the rule. Errors of the engine escape.
  void PlayGame(const DfRule& rule, int rounds);
  // A new game whose first round is ready to play.
  void StartGame(const DfRule& rule);
  // Steps the current round to its end and counts it; with `startNext` the next round is set
  // up as the table does it (init again with a new seed).
  void PlayRound(bool startNext);
  const DfGame* game() const { return game_.get(); }

  // Rebuilds the round that `played` has just finished (called at its END_ROUND) on a new
  // engine from its replay log alone, and compares the rebuilt round with it: the replay bytes
  // byte for byte, the seat order, the ranks and the cards that left play. Returns the first
  // difference, or "" when the round rebuilds exactly.
  static std::string CheckReplay(const DfGame& played);

  int64_t rounds = 0;
  int64_t decisions = 0;
  int64_t illegalCount = 0;
  int64_t failureCount = 0;
  // Melds the engine refused (not the seat's own, or not to be laid); the error escapes.
  std::vector<std::string> illegal;
  std::vector<std::string> failures;  // failures the computer players reported
  // rankCounts[seat id][rank]: rounds that seat finished with that rank.
  std::array<std::array<int64_t, kMaxSeats>, kMaxSeats> rankCounts{};

  // ---- DfGame::DfEventListener ----
  void onEvent(DfGame::EventId id) override;
  void onFinish(DfPlayer& player) override;
  DfGame::Action getAction(int actionId, DfPlayer& player, DfMeld& meld, bool& doKakumei) override;
  std::optional<DfGame::CardList> getCards(int actionId, DfPlayer& player, int num,
                                           DfGame::GetCardsType type) override;
  int32_t getRandomSeed() override;
  void OnSwap(DfPlayer& player1, DfPlayer& player2, const DfGame::CardList& cards1,
              const DfGame::CardList& cards2) override;
  void OnWatashi(DfPlayer& playerFrom, DfPlayer& playerTo, const DfGame::CardList& cards) override;
  void OnSute(DfPlayer& player, const DfGame::CardList& cards) override;
  void OnBomber(const std::vector<DfCard::Number>& numbers,
                const DfGame::BomberTable& dic) override;
  void OnSekigae() override;

 private:
  DfAI& Bind(DfPlayer& player);
  // One engine step; a meld the engine refuses is counted before the error escapes.
  DfGame::Phase Step();
  void CheckLegal(DfPlayer& player, const DfMeld& meld);
  void Keep(std::vector<std::string>& texts, std::string text);
  // Out of line, so the event callback stays a pair of tests.
  [[gnu::noinline]] void ResetSeats();
  void LogEvent(DfGame::EventId id) const;
  void Log(const std::string& line) const {
    if (log) log(line);
  }
  std::string SeatText(const DfPlayer& player) const;

  std::unique_ptr<DfGame> game_;
  DfRule rule_;
  std::array<DfAI, kMaxSeats> ai_;
  uint64_t seedState_;
  // The last meld named to the engine and the action id it answered. The engine checks a
  // meld before it counts the action, so a refusal leaves that id in place.
  const DfMeld* named_ = nullptr;
  int namedActionId_ = -1;
};

}  // namespace daifugo
