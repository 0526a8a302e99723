// Headless self-play: computer players in every seat over the rule matrix with 2 to 5 players.
// Every meld must pass the engine's legality test, no error may escape, the round invariants
// hold, every round rebuilds from its replay log, and the same seed and rule give the same
// game twice.
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "EngineTestSupport.h"
#include "rules/DfAISelfPlay.h"

namespace daifugo {
namespace {

using Type = DfAI::Type;

constexpr int kRoundsPerGame = 2;  // round 2 runs the exchange
const std::vector<Type> kStrengths = {DfAI::TypeOfRule(DfRule::EnumAI::Weak),
                                      DfAI::TypeOfRule(DfRule::EnumAI::Normal),
                                      DfAI::TypeOfRule(DfRule::EnumAI::Strong)};

// Plays one game; returns the first fault found, else "".
std::string PlayChecked(const DfRule& baseRule, int players, uint64_t seed,
                        const std::vector<Type>& seats) {
  DfRule rule = baseRule;
  rule.playerNum = players;
  DfAISelfPlay play(seed);
  for (size_t i = 0; i < play.types.size(); ++i) play.types[i] = seats[i % seats.size()];
  std::string fault;
  play.afterRound = [&](const DfGame& game) {
    if (!fault.empty()) return;
    fault = test::CheckCardsConserved(game);
    if (fault.empty()) fault = test::CheckRanksComplete(game);
    // Every round rebuilds byte for byte from its replay log.
    if (fault.empty()) fault = DfAISelfPlay::CheckReplay(game);
  };
  try {
    play.PlayGame(rule, kRoundsPerGame);
  } catch (const std::exception& e) {
    return std::string("error: ") + e.what();
  }
  if (!fault.empty()) return fault;
  if (play.rounds != kRoundsPerGame) return "rounds " + std::to_string(play.rounds);
  if (play.illegalCount > 0) return "illegal meld: " + play.illegal.front();
  // The one failure the decision is built to meet: a weak seat that may not finish with
  // anything left passes on an empty field, and the fallback lays its first meld instead.
  for (const std::string& text : play.failures) {
    if (text.rfind("e.Message=invalid pass\n", 0) != 0) return "reported: " + text;
  }
  return "";
}

TEST(DfAISelfPlayTest, MixedStrengthsPlayTheRuleMatrixLegally) {
  uint64_t seed = 1;
  const std::vector<test::RulePreset> presets = test::RuleMatrix();
  for (size_t p = 0; p < presets.size(); ++p) {
    // Seats cycle through the three strengths, starting at a different one per preset.
    const std::vector<Type> seats = {kStrengths[p % 3], kStrengths[(p + 1) % 3],
                                     kStrengths[(p + 2) % 3]};
    for (int players = 2; players <= 5; ++players) {
      EXPECT_EQ(PlayChecked(presets[p].rule, players, seed, seats), "")
          << presets[p].name << ", " << players << " players, seed " << seed;
      ++seed;
    }
  }
}

TEST(DfAISelfPlayTest, EachStrengthAloneOverSelectedRules) {
  std::vector<test::RulePreset> presets = test::RuleMatrix(6);
  // The defaults, every option on, and the random rules.
  std::vector<test::RulePreset> chosen = {presets.front()};
  chosen.insert(chosen.end(), presets.end() - 7, presets.end());
  uint64_t seed = 1000;
  for (Type strength : kStrengths) {
    for (const test::RulePreset& preset : chosen) {
      for (int players = 2; players <= 5; ++players) {
        EXPECT_EQ(PlayChecked(preset.rule, players, seed, {strength}), "")
            << DfAI::TypeName(strength) << ", " << preset.name << ", " << players
            << " players, seed " << seed;
        ++seed;
      }
    }
  }
}

// Feeds a recorded sequence of answers to a new engine, failing loudly when the engine asks
// for something else than what was recorded next.
class AnswerReplay : public DfGame::DfEventListener {
 public:
  using Answer = DfAISelfPlay::Answer;
  explicit AnswerReplay(const std::vector<Answer>& answers) : answers_(answers) {}
  size_t used() const { return next_; }

  DfGame::Action getAction(int, DfPlayer&, DfMeld& meld, bool& doKakumei) override {
    const Answer& answer = Next(Answer::Kind::TURN);
    if (answer.action == DfGame::Action::MELD) {
      meld.clear();
      meld.AddFrom(answer.meld);
      meld.type = answer.meld.type;
    }
    doKakumei = true;
    return answer.action;
  }
  std::optional<test::CardList> getCards(int, DfPlayer&, int, DfGame::GetCardsType) override {
    return Next(Answer::Kind::CARDS).cards;
  }
  int32_t getRandomSeed() override { return Next(Answer::Kind::SEED).seed; }

 private:
  const Answer& Next(Answer::Kind kind) {
    if (next_ >= answers_.size() || answers_[next_].kind != kind) {
      throw std::runtime_error("replay out of step at answer " + std::to_string(next_));
    }
    return answers_[next_++];
  }
  const std::vector<Answer>& answers_;
  size_t next_ = 0;
};

// Plays a game of computer players, then a new engine fed the same answers; every round's
// replay bytes must come out the same. Returns the first difference, else "".
std::string RebuildFromAnswers(const DfRule& baseRule, int players, uint64_t seed) {
  DfRule rule = baseRule;
  rule.playerNum = players;
  constexpr int kRounds = 3;
  DfAISelfPlay play(seed);
  for (size_t i = 0; i < play.types.size(); ++i) play.types[i] = kStrengths[(i + seed) % 3];
  std::vector<DfAISelfPlay::Answer> answers;
  std::vector<std::vector<uint8_t>> replays;
  play.record = &answers;
  play.afterRound = [&](const DfGame& game) { replays.push_back(game.CreateResumeData()); };
  play.PlayGame(rule, kRounds);

  DfGame game;
  AnswerReplay replay(answers);
  try {
    game.init(rule, &replay);
    for (int round = 0; round < kRounds; ++round) {
      int steps = 0;
      while (game.process() != DfGame::Phase::END_ROUND) {
        if (++steps > DfAISelfPlay::kStepLimitPerRound) return "round does not end";
      }
      if (game.CreateResumeData() != replays[static_cast<size_t>(round)]) {
        return "round " + std::to_string(round + 1) + " replay bytes differ";
      }
      if (round + 1 < kRounds) game.init(rule, &replay);
    }
  } catch (const std::exception& e) {
    return std::string("error: ") + e.what();
  }
  if (replay.used() != answers.size()) return "answers left over";
  return "";
}

TEST(DfAISelfPlayTest, TheRecordedAnswersRebuildEveryRoundByteForByte) {
  std::vector<test::RulePreset> presets = test::RuleMatrix(6);
  std::vector<test::RulePreset> chosen = {presets.front()};
  chosen.insert(chosen.end(), presets.end() - 7, presets.end());
  uint64_t seed = 500;
  for (const test::RulePreset& preset : chosen) {
    for (int players = 2; players <= 5; ++players) {
      EXPECT_EQ(RebuildFromAnswers(preset.rule, players, seed), "")
          << preset.name << ", " << players << " players, seed " << seed;
      ++seed;
    }
  }
}

TEST(DfAISelfPlayTest, CheckReplayFindsARoundThatDiffersFromItsLog) {
  DfAISelfPlay play(3);
  play.PlayGame(DfRule(), 2);
  EXPECT_EQ(DfAISelfPlay::CheckReplay(*play.game()), "");
  // A played round whose state no longer matches its log (as a diverged client's would).
  auto& game = const_cast<DfGame&>(*play.game());
  std::swap(game.cardsRemoveHistory.front(), game.cardsRemoveHistory.back());
  EXPECT_EQ(DfAISelfPlay::CheckReplay(game).rfind("cards out of play", 0), 0u);
  std::swap(game.cardsRemoveHistory.front(), game.cardsRemoveHistory.back());
  std::swap(game.playersRank.front().second, game.playersRank.back().second);
  EXPECT_EQ(DfAISelfPlay::CheckReplay(game).rfind("ranks", 0), 0u);
}

struct Recorded {
  std::string log;
  std::vector<uint8_t> replay;
  std::array<std::array<int64_t, 5>, 5> ranks{};
  bool operator==(const Recorded&) const = default;
};

Recorded Record(const DfRule& rule, uint64_t seed) {
  DfAISelfPlay play(seed);
  play.types = {Type::None, Type::Yowai, DfAI::TypeOfRule(DfRule::EnumAI::Normal), Type::None,
                Type::Yowai};
  Recorded recorded;
  play.log = [&](const std::string& line) { recorded.log += line + "\n"; };
  play.PlayGame(rule, 3);
  recorded.replay = play.game()->CreateResumeData();
  recorded.ranks = play.rankCounts;
  return recorded;
}

TEST(DfAISelfPlayTest, SameSeedAndRuleGiveTheSameGame) {
  const test::RulePreset allOn = test::RuleMatrix(0).back();
  for (const DfRule& base : {DfRule(), allOn.rule}) {
    DfRule rule = base;
    rule.playerNum = 5;
    const Recorded first = Record(rule, 77);
    EXPECT_EQ(first, Record(rule, 77));
    EXPECT_NE(first.log, Record(rule, 78).log);
    EXPECT_NE(first.log.find(" MELD "), std::string::npos);
  }
}

}  // namespace
}  // namespace daifugo
