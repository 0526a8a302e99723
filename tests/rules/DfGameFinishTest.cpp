// Finishing and ranks (2 to 5 players, forbidden finishes, gekokujyou, miyako-ochi), the
// 7-pass finish, and the checks of answers that come from outside.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineScript.h"
#include "rules/DfGame.h"

namespace daifugo {
namespace {

using Rank = DfGame::Rank;
using test::EngineScript;
using V = std::vector<std::string>;

V Finishes(EngineScript& script) {
  V lines;
  for (const std::string& line : script.TakeLog()) {
    if (line.rfind("finish", 0) == 0 || line == "MIYAKOOTI" || line == "GEKOKUJYOU" ||
        line == "KINSHI_AGARI") {
      lines.push_back(line);
    }
  }
  return lines;
}

std::string Fin(EngineScript& script, size_t seat, const char* rank) {
  return "finish " + std::to_string(script.Seat(seat).id) + " " + rank;
}

TEST(DfGameFinishTest, RanksForEveryPlayerCount) {
  const std::vector<std::vector<const char*>> expected = {
      {"DAIFUGO", "DAIHINMIN"},
      {"DAIFUGO", "HEIMIN", "DAIHINMIN"},
      {"DAIFUGO", "FUGO", "HINMIN", "DAIHINMIN"},
      {"DAIFUGO", "FUGO", "HEIMIN", "HINMIN", "DAIHINMIN"}};
  // Row n-2 holds the ranks for n players. With n=3 the hands are D03 / S04 / S05,S08 and the
  // moves D03, S04: seats 0 and 1 go out, and seat 2 gets the last rank without playing.
  for (size_t n = 2; n <= 5; ++n) {
    const V singles = {"D03", "S04", "S05", "S06", "S07"};
    std::vector<std::string> hands(singles.begin(), singles.begin() + static_cast<long>(n));
    hands.back() += ",S08";
    EngineScript script;
    script.Start(DfRule(), hands);
    script.moves.assign(singles.begin(), singles.begin() + static_cast<long>(n - 1));
    script.Run();
    ASSERT_TRUE(script.game.isFinishRound()) << n;
    V want;
    for (size_t i = 0; i < n; ++i) want.push_back(Fin(script, i, expected[n - 2][i]));
    EXPECT_EQ(Finishes(script), want) << n << " players";
  }
}

// S02 as the last card is a forbidden finish, so seat 0 drops to DAIHINMIN although it is first
// out. The best rank stays free and goes to seat 1, the next to finish.
TEST(DfGameFinishTest, ForbiddenFinishTakesTheWorstFreeRank) {
  DfRule rule;
  rule.kinshi = true;
  EngineScript script;
  script.Start(rule, {"D03,S02", "S04", "H04,H05", "C04,C05"});
  // Three passes after D03 give the lead back to seat 0; three more after S02 let seat 1 lead with
  // S04, which could not beat a 2.
  script.moves = {"D03", "pass", "pass", "pass", "S02", "pass", "pass", "pass", "S04"};
  script.Run();
  EXPECT_EQ(Finishes(script),
            (V{"KINSHI_AGARI", Fin(script, 0, "DAIHINMIN"), Fin(script, 1, "DAIFUGO")}));
}

TEST(DfGameFinishTest, GekokujyouFinishesEveryoneInReverseOfTheirOldRanks) {
  DfRule rule;
  rule.gekokujyou = true;
  // An exchange would change the hands, and seat 3 must keep D03 as its one card to go out on the
  // first move.
  rule.swapType = DfRule::EnumSwapType::OFF;
  EngineScript script;
  // Previous ranks by seat index: A DAIFUGO, B FUGO, C HINMIN, D DAIHINMIN.
  script.Start(rule, {"S05,S06", "C05,C06", "H05,H06", "D03"}, {0, 1, 2, 3});
  script.TakeLog();
  script.moves = {"D03"};
  script.Run();
  EXPECT_TRUE(script.game.isFinishRound());
  // Seat 3's win ranks the others at once, while they still hold two cards each: the old HINMIN
  // becomes FUGO, the old FUGO HINMIN and the old DAIFUGO DAIHINMIN.
  EXPECT_EQ(Finishes(script), (V{Fin(script, 3, "DAIFUGO"), "GEKOKUJYOU", Fin(script, 2, "FUGO"),
                                 Fin(script, 1, "HINMIN"), Fin(script, 0, "DAIHINMIN")}));
}

TEST(DfGameFinishTest, MiyakoOchiDropsTheOldTopPlayer) {
  DfRule rule;
  rule.miyakoOti = true;
  rule.swapType = DfRule::EnumSwapType::OFF;
  EngineScript script;
  script.Start(rule, {"S05,S06", "D03", "H04", "C05,C06"}, {0, 1, 2, 3});
  script.TakeLog();
  script.moves = {"D03", "H04"};
  script.Run();
  // When seat 1 goes out first, the old DAIFUGO, seat 0, takes DAIHINMIN at once with both cards
  // in hand. Seat 2 then takes FUGO, and seat 3 is left with HINMIN, the one rank still free.
  EXPECT_EQ(Finishes(script),
            (V{Fin(script, 1, "DAIFUGO"), "MIYAKOOTI", Fin(script, 0, "DAIHINMIN"),
               Fin(script, 2, "FUGO"), Fin(script, 3, "HINMIN")}));
}

TEST(DfGameFinishTest, PassingTheLastCardsWithASevenPassFinishes) {
  DfRule rule;
  rule._7Watashi = true;
  rule.kinshi = true;
  rule.kinshi7watashi = true;
  EngineScript script;
  script.Start(rule, {"S07,D03", "S04,S05", "H04,H05"});
  script.moves = {"S07"};
  // Seat 0 goes out by giving D03 away, not by laying a meld, so the forbidden-finish check has to
  // cover the pass as well. D03 must end in seat 1's hand, and the turn must move there too.
  script.cardAnswers = {"D03"};
  script.TakeLog();
  script.Run();
  EXPECT_EQ(Finishes(script), (V{"KINSHI_AGARI", Fin(script, 0, "DAIHINMIN")}));
  EXPECT_TRUE(script.Seat(1).HasHand(DfCard::D03));
  EXPECT_EQ(script.CurrentIndex(), 1);
}

TEST(DfGameFinishTest, FinishedPlayersCardsLeaveFaceUp) {
  EngineScript script;
  script.Start(DfRule(), {"D03", "S04,S05,S06"});
  script.moves = {"D03"};
  script.Run();
  EXPECT_TRUE(script.game.isFinishRound());
  EXPECT_TRUE(script.Seat(1).hand.empty());
  // The loser's unplayed cards go from the hand to the visible pile, behind the D03 that was laid.
  EXPECT_EQ(DfCard::ArrayToString(script.game.cardsRemoveVisible), "[D03,S04,S05,S06,]");
}

TEST(DfGameFinishTest, AnswersFromOutsideAreCheckedBeforeTheyChangeState) {
  EngineScript script;
  script.Start(DfRule(), {"D03,S05", "S04,S06"});
  // Taken before the bad answers, so the comparisons at the end cover both refusals.
  const int actionId = script.game.actionId;
  const std::vector<uint8_t> log = script.game.CreateResumeData();
  // A meld the seat cannot form.
  script.listener.action = [](DfPlayer&, DfMeld& meld, bool&) {
    meld.addCard(DfCard::S13);
    return DfGame::Action::MELD;
  };
  EXPECT_THROW(script.game.process(), std::invalid_argument);
  // A meld the seat can form whose joker map or type was made up.
  script.game.phaseStack.push_back(DfGame::Phase::ACTION);
  script.listener.action = [](DfPlayer&, DfMeld& meld, bool&) {
    meld.addCard(DfCard::D03);
    meld.addCard(DfCard::S05);
    // Both cards are in the hand, so checking ownership is not enough; a 3 and a 5 under the type
    // PAIR is what must be caught.
    meld.type = DfMeld::Type::PAIR;
    return DfGame::Action::MELD;
  };
  EXPECT_THROW(script.game.process(), std::invalid_argument);
  EXPECT_EQ(script.game.actionId, actionId);
  EXPECT_EQ(script.game.CreateResumeData(), log);
  EXPECT_EQ(script.Seat(0).HandCount(), 2);
  EXPECT_TRUE(script.game.field.empty());
}

TEST(DfGameFinishTest, IllegalMeldOnTheFieldIsRefused) {
  EngineScript script;
  script.Start(DfRule(), {"D03,S05", "S04,S06"});
  script.moves = {"S05"};
  script.Run();
  // Puts the question for a move on top of the stack, so the next process() call asks seat 1
  // through the listener set below.
  script.game.phaseStack.push_back(DfGame::Phase::ACTION);
  script.listener.action = [](DfPlayer& player, DfMeld& meld, bool&) {
    // S04 is a meld the seat really holds; it is refused because a 4 does not beat the 5 on the
    // field.
    meld.AddFrom(*test::FindMeld(player, "S04"));
    return DfGame::Action::MELD;
  };
  try {
    script.game.process();
    FAIL() << "no error";
  } catch (const std::invalid_argument& e) {
    EXPECT_NE(std::string(e.what()).find("S04"), std::string::npos);
  }
}

TEST(DfGameFinishTest, CardAnswersMustComeFromTheHand) {
  DfRule rule;
  rule._10Sute = true;
  EngineScript script;
  script.Start(rule, {"D03,S10,S05,S06", "S04,S13"});
  script.moves = {"S10"};
  script.Run();
  script.cardAnswers = {"S13"};  // a card of the other seat
  EXPECT_THROW(script.Run(), std::invalid_argument);
  script.game.phaseStack.push_back(DfGame::Phase::_10SUTE);
  // Both cards are in the hand, so the count alone is wrong: one 10 allows one discard.
  script.cardAnswers = {"S05,S06"};  // more than asked
  EXPECT_THROW(script.Run(), std::invalid_argument);
  EXPECT_EQ(script.Seat(0).HandCount(), 3);
  EXPECT_EQ(script.Seat(1).HandCount(), 2);
}

}  // namespace
}  // namespace daifugo

namespace daifugo {
namespace {

// Answers legally, but every few questions tries a bad answer first: cards of other seats,
// repeated or null cards, wrong counts, melds with made-up types or joker maps. Each bad
// answer must be refused with an error before anything changes.
class MeddlingListener : public test::RandomListener {
 public:
  using RandomListener::RandomListener;
  bool meddleNext = false;

  // The base class picks a legal move first, and then one part of it is spoiled: an extra card, a
  // changed type or a repeated card. A pass has no meld to spoil and goes through as it is.
  DfGame::Action getAction(int id, DfPlayer& player, DfMeld& meld, bool& doKakumei) override {
    const DfGame::Action action = RandomListener::getAction(id, player, meld, doKakumei);
    if (!meddleNext || action != DfGame::Action::MELD) return action;
    switch (rnd.Next(3)) {
      case 0:
        meld.addCard(DfCard::cache[static_cast<size_t>(rnd.Next(52))]);
        break;
      case 1:
        meld.type = meld.type == DfMeld::Type::PAIR ? DfMeld::Type::SEQ : DfMeld::Type::PAIR;
        break;
      default:
        meld.cards.push_back(meld.cards.front());
        break;
    }
    return action;
  }
  std::optional<test::CardList> getCards(int id, DfPlayer& player, int num,
                                         DfGame::GetCardsType type) override {
    std::optional<test::CardList> cards = RandomListener::getCards(id, player, num, type);
    // An empty optional carries no cards, so there is nothing to spoil.
    if (!meddleNext || !cards) return cards;
    switch (rnd.Next(3)) {
      case 0:
        cards->push_back(nullptr);
        break;
      case 1:
        cards->insert(cards->end(), cards->begin(), cards->end());
        cards->push_back(DfCard::JK2);
        break;
      default:
        cards->push_back(DfCard::cache[static_cast<size_t>(rnd.Next(54))]);
        break;
    }
    return cards;
  }
};

TEST(DfGameFinishTest, BadAnswersAreRefusedWithoutChangingState) {
  int refused = 0;
  for (const test::RulePreset& preset : test::RuleMatrix(4)) {
    DfRule rule = preset.rule;
    DfGame game;
    MeddlingListener listener(static_cast<uint64_t>(refused) + 11);
    listener.game = &game;
    game.init(rule, &listener);
    for (int step = 0; step < 1500; ++step) {
      // Drawn from the listener's own generator, which also picks how a meld is spoiled, so
      // changing the draws here changes the rest of the run.
      listener.meddleNext = listener.rnd.Chance(10);
      // process() takes phases off the stack before the answer is refused, so the stack is saved
      // here to be able to ask the same question again.
      const std::vector<DfGame::Phase> stack = game.phaseStack;
      const std::vector<uint8_t> log = game.CreateResumeData();
      const int actionId = game.actionId;
      try {
        if (game.process() == DfGame::Phase::END_ROUND) game.init(rule, &listener);
      } catch (const std::invalid_argument&) {
        ++refused;
        // Nothing was recorded or moved: put the phase back and go on with good answers.
        ASSERT_EQ(game.CreateResumeData(), log) << preset.name;
        ASSERT_EQ(game.actionId, actionId) << preset.name;
        game.phaseStack = stack;
      }
      // Reached after refused and accepted steps alike: a spoiled answer that happens to go
      // through must not lose or double a card either.
      ASSERT_EQ(test::CheckCardsConserved(game), "") << preset.name;
    }
  }
  // The comparisons in the catch block run only on a refusal; this bound keeps the test from
  // passing when hardly any answer was refused.
  EXPECT_GT(refused, 100);
}

}  // namespace
}  // namespace daifugo
