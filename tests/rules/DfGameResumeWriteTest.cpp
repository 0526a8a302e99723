// The replay log the engine writes as it plays: header, seat block and decision records.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "EngineScript.h"
#include "rules/BinaryWriter.h"
#include "rules/DfGame.h"

namespace daifugo {
namespace {

using Bytes = std::vector<uint8_t>;
using test::EngineScript;

Bytes RuleForm(const DfRule& rule, RuleFormOptions options = {}) {
  BinaryWriter w;
  rule.Write(w, options);
  return w.bytes();
}

Bytes Int32(int32_t value) {
  BinaryWriter w;
  w.WriteInt32(value);
  return w.bytes();
}

Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

TEST(DfGameResumeWriteTest, FirstRoundHeaderHasNoSeatBlock) {
  DfGame game;
  game.init(DfRule(), -5);
  const Bytes expected = Concat({RuleForm(DfRule()), Int32(-5), Int32(0), Int32(0), {0x00}});
  EXPECT_EQ(game.CreateResumeData(), expected);
  EXPECT_EQ(RuleForm(DfRule()).size(), 15u);
}

TEST(DfGameResumeWriteTest, DecisionsAreAppendedInTheOrderObtained) {
  EngineScript script;
  script.Start(DfRule(), {"D03,S05", "S04,S06"});
  const Bytes header = script.game.CreateResumeData();
  script.moves = {"D03", "pass"};
  script.Run();
  BinaryWriter meld;
  test::MakeMeld("D03", DfMeld::Type::SINGLE).Write(meld);
  Bytes expected = header;
  expected.push_back(2);  // MELD, its form, the revolution flag (1 when the rule does not ask)
  expected.insert(expected.end(), meld.bytes().begin(), meld.bytes().end());
  expected.push_back(1);
  expected.push_back(1);  // PASS is one byte
  EXPECT_EQ(script.game.CreateResumeData(), expected);
  EXPECT_EQ(script.game.actionId, 2);
}

TEST(DfGameResumeWriteTest, EmptyCardAnswerIsRecordedAndThinkingIsNot) {
  DfRule rule;
  rule._12Bomber = true;
  EngineScript script;
  script.Start(rule, {"D03,S12,S09", "S05,H05,S10", "C05"});
  script.moves = {"S12"};
  script.Run();  // waits for the bomber's numbers: nothing is recorded for "not yet"
  const Bytes before = script.game.CreateResumeData();
  script.Run();
  EXPECT_EQ(script.game.CreateResumeData(), before);
  script.cardAnswers = {""};
  script.Run();
  Bytes expected = before;
  expected.push_back(0);  // an empty card list
  const Bytes after = script.game.CreateResumeData();
  ASSERT_GE(after.size(), expected.size());
  EXPECT_EQ(Bytes(after.begin(), after.begin() + static_cast<long>(expected.size())), expected);
}

TEST(DfGameResumeWriteTest, LaterRoundsCarryTheSeatsAndPreviousRanks) {
  EngineScript script;
  script.Start(DfRule(), {"D03", "S04,S05"});
  script.moves = {"D03"};
  script.Run();
  ASSERT_TRUE(script.game.isFinishRound());
  DfGame& game = script.game;
  game.init(game.rule, 77);
  const Bytes bytes = game.CreateResumeData();
  BinaryWriter history;
  DfCard::WriteList(history, game.cardsRemoveHistory);
  Bytes expected =
      Concat({RuleForm(game.rule), Int32(77), Int32(1), Int32(game.actionId), history.bytes()});
  expected.push_back(2);
  for (const auto& seat : game.players) expected.push_back(static_cast<uint8_t>(seat->id));
  for (const auto& [rank, seat] : game.playersRank) {
    expected.push_back(static_cast<uint8_t>(rank));
    expected.push_back(static_cast<uint8_t>(seat->id));
  }
  EXPECT_EQ(bytes, expected);
}

TEST(DfGameResumeWriteTest, TheEngineDealsFromTheRuleAsWritten) {
  // While the server asks for the old form, the header has no shuffle field: every client
  // reads the realistic shuffle from it, so the engine deals with that one too.
  DfRule rule;
  rule.shuffle = DfRule::EnumShuffle::Random;
  DfGame oldForm;
  oldForm.ruleFormOptions.bwChooseShuffle = true;
  oldForm.init(rule, 3);
  EXPECT_EQ(oldForm.rule.shuffle, DfRule::EnumShuffle::Reality);
  DfGame reality;
  reality.init(DfRule(), 3);
  oldForm.process();
  oldForm.process();
  reality.process();
  reality.process();
  for (size_t i = 0; i < reality.players.size(); ++i) {
    EXPECT_EQ(oldForm.players[i]->hand, reality.players[i]->hand);
  }
  DfGame current;
  current.init(rule, 3);
  EXPECT_EQ(current.rule.shuffle, DfRule::EnumShuffle::Random);
}

}  // namespace
}  // namespace daifugo
