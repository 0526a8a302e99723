// The order of effects of one meld, turn order, passing and field clearing, played through a
// scripted table with fixed hands.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "EngineScript.h"
#include "rules/DfGame.h"

namespace daifugo {
namespace {

using Status = DfGame::FieldStatus;
using test::EngineScript;
using V = std::vector<std::string>;

// Plays the moves and returns the effect events they raised.
V Play(EngineScript& script, const V& moves) {
  // Events left over from Start or an earlier call are dropped, so the result covers these moves
  // alone.
  script.TakeEvents();
  script.moves.assign(moves.begin(), moves.end());
  // Runs until the script has no answer left for the engine's next question. A meld whose effect
  // asks for cards therefore stops half way, and the test supplies cardAnswers and runs again.
  script.Run();
  return test::Effects(script.TakeEvents());
}

TEST(DfGameTurnTest, RevolutionWithoutReturnClearsTheField) {
  DfRule rule;
  rule.kakumeiGaeshi = DfRule::EnumKakumeiGaeshi::NONE;
  EngineScript script;
  // The diamond 3 in the first hand gives seat 0 the lead. The spare S09 keeps the seat from
  // finishing with its revolution, which would change who leads next.
  script.Start(rule, {"D03,S05,H05,C05,D05,S09", "S04,S10"});
  EXPECT_EQ(Play(script, {"S05,H05,C05,D05"}), (V{"MELD", "KAKUMEI", "CLEAR_FIELD"}));
  EXPECT_TRUE(script.game.isKakumei());
  EXPECT_EQ(script.CurrentIndex(), 0);  // the field cleared: the player leads again
}

TEST(DfGameTurnTest, RevolutionReturnKeepsTheFieldAndTurnsBack) {
  EngineScript script;
  script.Start(DfRule(), {"D03,S05,H05,C05,D05,S09", "S04,H04,C04,D04,S10,S11"});
  EXPECT_EQ(Play(script, {"S05,H05,C05,D05"}), (V{"MELD", "KAKUMEI"}));
  EXPECT_TRUE(script.game.HasStatus(Status::KAKUMEI_GAESHI));
  EXPECT_EQ(script.CurrentIndex(), 1);
  // Fours beat fives here because the first revolution has turned the order. The second one is
  // announced as KAKUMEI_GAESHI instead of KAKUMEI and restores the normal order.
  EXPECT_EQ(Play(script, {"S04,H04,C04,D04"}), (V{"MELD", "KAKUMEI_GAESHI"}));
  EXPECT_FALSE(script.game.isKakumei());
}

TEST(DfGameTurnTest, SequenceEffectsFollowKaidanKouka) {
  DfRule rule;
  rule.reverse = true;
  rule._7Watashi = true;
  rule.kaidanKouka = false;
  {
    EngineScript script;
    script.Start(rule, {"D03,H07,H08,H09,S10,S11", "S04,S05"});
    // With kaidanKouka off, the 7, 8 and 9 in a run trigger nothing, and the turn simply moves on.
    EXPECT_EQ(Play(script, {"H07,H08,H09"}), (V{"MELD"}));
    EXPECT_EQ(script.CurrentIndex(), 1);
  }
  rule.kaidanKouka = true;
  EngineScript script;
  script.Start(rule, {"D03,H07,H08,H09,S10,S11", "S04,S05"});
  // The effects follow a fixed order and not the card numbers: the 9 first, then the 8, then the
  // 7. The field is not cleared yet, because the engine first waits for the card to hand over.
  EXPECT_EQ(Play(script, {"H07,H08,H09"}), (V{"MELD", "_9REVERSE", "HATIGIRI", "_7WATASHI"}));
  // Empties the log so that the question for the card becomes entry 0 below.
  script.TakeLog();
  script.cardAnswers = {"S10"};
  script.Run();
  EXPECT_EQ(test::Effects(script.TakeEvents()), (V{"CLEAR_FIELD"}));
  const V log = script.TakeLog();
  ASSERT_GE(log.size(), 2u);
  // One seven in the meld asks for one card. Type 1 is the request for a card to hand on; the
  // discard after a ten asks with type 2.
  EXPECT_EQ(log[0], "getCards " + std::to_string(script.Seat(0).id) + " num=1 type=1");
  EXPECT_EQ(log[1], "OnWatashi " + std::to_string(script.Seat(0).id) + ">" +
                        std::to_string(script.Seat(1).id) + "[S10,]");
  EXPECT_TRUE(script.Seat(1).HasHand(DfCard::S10));
  EXPECT_EQ(script.CurrentIndex(), 0);
}

TEST(DfGameTurnTest, SandStormRule) {
  DfRule rule;
  rule.sunaArashi = true;
  EngineScript script;
  script.Start(rule, {"D03,S08,S04", "S03,H03,C03,S05"});
  EXPECT_EQ(Play(script, {"S08"}), (V{"MELD", "HATIGIRI"}));
  // The cut does not clear the field at once. It stays open so that three 3s can still answer,
  // even though a single card lies there.
  EXPECT_TRUE(script.game.HasStatus(Status::ONLY_333));
  EXPECT_EQ(Play(script, {"S03,H03,C03"}), (V{"MELD", "SUNA_ARASHI", "CLEAR_FIELD"}));
  // The cut by seat 0 was overruled, so the lead goes to seat 1, which laid the threes.
  EXPECT_EQ(script.CurrentIndex(), 1);
}

TEST(DfGameTurnTest, FourStopAnswersAnEightCut) {
  DfRule rule;
  rule._4tome = true;
  EngineScript script;
  script.Start(rule, {"D03,S08,H08,S09", "S04,H04,C04,D04,S05"});
  EXPECT_EQ(Play(script, {"S08,H08"}), (V{"MELD", "HATIGIRI"}));
  EXPECT_TRUE(script.game.HasStatus(Status::_4TOME));
  // The four fours both stop the cut and make a revolution. The stop is announced first, and the
  // field clears only after both effects.
  EXPECT_EQ(Play(script, {"S04,H04,C04,D04"}), (V{"MELD", "_4TOME", "KAKUMEI", "CLEAR_FIELD"}));
}

TEST(DfGameTurnTest, FiveSkipAndSevenPassInOneSequence) {
  DfRule rule;
  rule.skip = true;
  rule._7Watashi = true;
  EngineScript script;
  script.Start(rule, {"D03,S05,S06,S07,S10", "C04,C09", "H04,H09"});
  EXPECT_EQ(Play(script, {"S05,S06,S07"}), (V{"MELD", "_5SKIP", "_7WATASHI"}));
  // One five in the run gives one skip. It is only counted at this point and is carried out after
  // the seven's card has changed hands.
  EXPECT_EQ(script.game.skipNum, 1);
  script.cardAnswers = {"S10"};
  script.Run();
  EXPECT_EQ(test::Effects(script.TakeEvents()), (V{"SKIP"}));
  // The card goes to the direct neighbour, although that is the very seat about to be skipped. The
  // turn then goes from 0 past 1 to 2, which uses up the skip.
  EXPECT_TRUE(script.Seat(1).HasHand(DfCard::S10));
  EXPECT_EQ(script.CurrentIndex(), 2);
  EXPECT_FALSE(script.game.IsStateSkip());
}

TEST(DfGameTurnTest, SuitLockCountsConsecutiveMatches) {
  DfRule rule;
  rule.shibari = true;
  rule.shibariMai = DfRule::EnumShibariMai::_2;
  EngineScript script;
  script.Start(rule, {"D03,S05,S09", "S06,S10", "S07,S11"});
  EXPECT_EQ(Play(script, {"S05", "S06"}), (V{"MELD", "MELD"}));
  // S06 on S05 is the first match and S07 on S06 the second. The lock needs two in a row, so the
  // count stands at 1 and no suit is locked until the third spade.
  EXPECT_EQ(script.game.shibariCount[0], 1);
  EXPECT_TRUE(script.game.shibariSuit.empty());
  EXPECT_EQ(Play(script, {"S07"}), (V{"MELD", "SHIBARI_SUIT"}));
  EXPECT_EQ(script.game.shibariSuit, std::vector<DfCard::Suit>{DfCard::Suit::SPADE});
  EXPECT_EQ(script.game.GetShibariCountMax(), 2);
}

TEST(DfGameTurnTest, SuitAndNumberLockTogether) {
  DfRule rule;
  rule.shibari = true;
  rule.shibariKazu = true;
  EngineScript script;
  script.Start(rule, {"D03,S05,S09", "S06,S10", "S07,S11"});
  // One step is enough to lock both: S06 matches S05 in suit and is the next number up, which is
  // announced as a single combined event.
  EXPECT_EQ(Play(script, {"S05", "S06"}), (V{"MELD", "MELD", "SHIBARI_GEKI"}));
  EXPECT_TRUE(script.game.HasStatus(Status::SHIBARI_NUMBER));
  std::vector<const DfMeld*> melds = script.Seat(2).GetMelds();
  // filterMeld removes from the local vector whatever may not be laid. S11 is a higher spade but
  // not the next number, so only S07 remains.
  script.game.filterMeld(melds);
  ASSERT_EQ(melds.size(), 1u);
  EXPECT_EQ(melds[0]->cards[0], DfCard::S07);
}

TEST(DfGameTurnTest, ThreeSixesSwitchEffectsOffForTheRound) {
  DfRule rule;
  rule._666 = true;
  EngineScript script;
  script.Start(rule, {"D03,S06,H06,C06,S08,S09", "S04,S05"});
  EXPECT_EQ(Play(script, {"S06,H06,C06"}), (V{"MELD", "_666"}));
  EXPECT_EQ(Play(script, {"pass"}), (V{"PASS", "CLEAR_FIELD"}));
  // Seat 0 leads again after the sweep, and its 8 no longer cuts. The status and the revolution
  // made by the sixes both outlive the cleared field.
  EXPECT_EQ(Play(script, {"S08"}), (V{"MELD"}));
  EXPECT_TRUE(script.game.HasStatus(Status::_666));
  EXPECT_TRUE(script.game.isKakumei());
}

TEST(DfGameTurnTest, ThreeNinesOnlyAnsweredByThreeSixes) {
  DfRule rule;
  rule._999 = true;
  EngineScript script;
  script.Start(rule, {"D03,S09,H09,C09,S05", "S06,H06,C06,S10", "S04,S11"});
  EXPECT_EQ(Play(script, {"S09,H09,C09"}), (V{"MELD", "_999"}));
  EXPECT_TRUE(script.game.HasStatus(Status::_999_GAESHI));
  // The sixes act here as the answer to the nines, since the rule for three sixes is off. They end
  // the waiting status and take the revolution back together.
  EXPECT_EQ(Play(script, {"S06,H06,C06"}), (V{"MELD", "KAKUMEI_GAESHI"}));
  EXPECT_FALSE(script.game.HasStatus(Status::_999_GAESHI));
  EXPECT_FALSE(script.game.isKakumei());
}

TEST(DfGameTurnTest, ThreeSevensRevolve) {
  DfRule rule;
  rule._777 = true;
  rule.kakumeiGaeshi = DfRule::EnumKakumeiGaeshi::NONE;
  EngineScript script;
  script.Start(rule, {"D03,S07,H07,C07,S05", "S04,S11"});
  // Three sevens revolve although they are only three cards. The event is _777 without a KAKUMEI,
  // yet the setting without a return still clears the field as after any other revolution.
  EXPECT_EQ(Play(script, {"S07,H07,C07"}), (V{"MELD", "_777", "CLEAR_FIELD"}));
  EXPECT_TRUE(script.game.isKakumei());
}

TEST(DfGameTurnTest, JBackAndItsReturn) {
  DfRule rule;
  rule.jReturn = true;
  EngineScript script;
  script.Start(rule, {"D03,S11,H11,C11,S05", "S04,S13"});
  EXPECT_EQ(Play(script, {"S11,H11,C11"}), (V{"MELD", "JRETURN"}));
  EXPECT_EQ(Play(script, {"pass"}), (V{"PASS", "CLEAR_FIELD"}));
  // The J-back carries into the next field.
  EXPECT_TRUE(script.game.is11Back());
  // The status that marks the return belongs to the field and ends with it, unlike the J-back
  // itself.
  EXPECT_FALSE(script.game.HasStatus(Status::JRETURN));
}

TEST(DfGameTurnTest, PassesSweepTheFieldBackToItsOwner) {
  EngineScript script;
  script.Start(DfRule(), {"D03,S05", "S04,S06", "H04,H06", "C04,C06"});
  // Four seats need three passes for a sweep. Both halves of this test raise the same events, so
  // only the current index shows who leads afterwards.
  EXPECT_EQ(Play(script, {"D03", "pass", "pass", "pass"}),
            (V{"MELD", "PASS", "PASS", "PASS", "CLEAR_FIELD"}));
  EXPECT_EQ(script.CurrentIndex(), 0);
  // The owner finishes with its meld: the sweep comes when the last one passes, and the next
  // player after the owner leads.
  EXPECT_EQ(Play(script, {"S05", "pass", "pass", "pass"}),
            (V{"MELD", "PASS", "PASS", "PASS", "CLEAR_FIELD"}));
  EXPECT_EQ(script.Seat(0).rank, DfGame::Rank::DAIFUGO);
  EXPECT_EQ(script.CurrentIndex(), 1);
}

TEST(DfGameTurnTest, ReverseRunsTheTurnBackward) {
  DfRule rule;
  rule.reverse = true;
  EngineScript script;
  script.Start(rule, {"D03,S05", "H09,S12", "H04,H06", "C04,C06"});
  Play(script, {"D03", "H09"});
  EXPECT_TRUE(script.game.HasStatus(Status::REVERSE));
  // The 9 laid by seat 1 turns the direction, so play returns to seat 0 instead of reaching seat
  // 2. From there a pass wraps backward from 0 to 3.
  EXPECT_EQ(script.CurrentIndex(), 0);
  Play(script, {"pass"});
  EXPECT_EQ(script.CurrentIndex(), 3);
}

TEST(DfGameTurnTest, PassOnceKeepsAPlayerPassedUntilTheFieldClears) {
  DfRule rule;
  rule.passOnce = true;
  EngineScript script;
  script.Start(rule, {"D03,S12,S05", "S04,S13,S06", "H04,H10,H06"});
  // Four moves give five events, because the engine raises the last PASS itself. Seat 1 still
  // holds S13, which would beat the S12, so the earlier pass is what keeps it out.
  EXPECT_EQ(Play(script, {"D03", "pass", "H10", "S12"}),
            (V{"MELD", "PASS", "MELD", "MELD", "PASS"}));
  EXPECT_EQ(script.CurrentIndex(), 2);  // seat 1 was passed without being asked
  EXPECT_TRUE(script.game.IsPassd(&script.Seat(1)));
}

TEST(DfGameTurnTest, TenDiscardAfterSevenPassThenTheCut) {
  DfRule rule;
  rule._7Watashi = true;
  rule._10Sute = true;
  EngineScript script;
  script.Start(rule, {"D03,H07,H08,H09,H10,S04,S05", "S06,S13"});
  // Four cards in a run also make a revolution, announced as a sequence revolution first.
  EXPECT_EQ(Play(script, {"H07,H08,H09,H10"}),
            (V{"MELD", "KAIDAN_KAKUMEI", "KAKUMEI", "HATIGIRI", "_7WATASHI"}));
  script.TakeLog();
  // The answers are used in the order of the questions: S04 is handed on for the seven, then S05
  // is discarded for the ten. The field is cleared last.
  script.cardAnswers = {"S04", "S05"};
  script.Run();
  EXPECT_EQ(test::Effects(script.TakeEvents()), (V{"_10SUTE", "CLEAR_FIELD"}));
  V log;
  for (const std::string& line : script.TakeLog()) {
    // Keeps only questions and their results, which fixes the positions below: question and
    // hand-over at 0 and 1, question and discard at 2 and 3.
    if (line.rfind("getCards", 0) == 0 || line.rfind("On", 0) == 0) log.push_back(line);
  }
  const std::string seat0 = std::to_string(script.Seat(0).id);
  EXPECT_EQ(log[0], "getCards " + seat0 + " num=1 type=1");
  EXPECT_EQ(log[2], "getCards " + seat0 + " num=1 type=2");
  EXPECT_EQ(log[3], "OnSute " + seat0 + "[S05,]");
  EXPECT_EQ(script.game.cardsRemoveHistory.front(), DfCard::S05);  // face down, newest first
  EXPECT_EQ(std::count(script.game.cardsRemoveVisible.begin(), script.game.cardsRemoveVisible.end(),
                       DfCard::S05),
            0);
}

TEST(DfGameTurnTest, QueenBomberRemovesTheNamedNumberFromEveryHand) {
  DfRule rule;
  rule._12Bomber = true;
  EngineScript script;
  script.Start(rule, {"D03,S12,S09", "S05,H05,S10", "C05"});
  EXPECT_EQ(Play(script, {"S12"}), (V{"MELD", "_12BOMBER"}));
  script.TakeLog();
  // Only the number of the answered card counts, so naming H05 also takes the spade and club
  // fives.
  script.cardAnswers = {"H05"};
  script.Run();
  const V log = script.TakeLog();
  EXPECT_EQ(log[1], "OnBomber 3 " + std::to_string(script.Seat(1).id) + "[S05,H05,] " +
                        std::to_string(script.Seat(2).id) + "[C05,]");
  // Losing C05 empties the hand of seat 2, which thereby finishes first without having had a turn.
  EXPECT_EQ(script.Seat(2).rank, DfGame::Rank::DAIFUGO);
  EXPECT_EQ(DfCard::ArrayToString(script.Seat(1).hand), "[S10,]");
}

TEST(DfGameTurnTest, EmptyQueenBomberAnswerDoesNothing) {
  DfRule rule;
  rule._12Bomber = true;
  EngineScript script;
  script.Start(rule, {"D03,S12,S09", "S05,H05,S10", "C05"});
  Play(script, {"S12"});
  script.TakeLog();
  script.cardAnswers = {""};
  script.Run();
  // An empty answer names no number. The callback must not be raised at all, not even with an
  // empty list, and C05 stays where it is.
  for (const std::string& line : script.TakeLog())
    EXPECT_EQ(line.rfind("OnBomber", 0), std::string::npos);
  EXPECT_EQ(script.Seat(2).HandCount(), 1);
}

TEST(DfGameTurnTest, AgariNagashiClearsOnlyWhenAPlayerFinishes) {
  DfRule rule;
  rule.agariNagashi = true;
  EngineScript script;
  script.Start(rule, {"D03,S05", "S04,S07", "H04,H06"});
  EXPECT_EQ(Play(script, {"D03"}), (V{"MELD"}));
  EXPECT_EQ(script.game.field.size(), 1u);  // an ordinary meld keeps the field
  EXPECT_EQ(Play(script, {"S04", "H06"}), (V{"MELD", "MELD"}));
  // Seat 1 finishes with S07 and the field clears at once, without waiting for seats 2 and 0 to
  // pass. The next seat after the finisher leads.
  EXPECT_EQ(Play(script, {"pass", "S07"}), (V{"PASS", "MELD", "CLEAR_FIELD"}));
  EXPECT_EQ(script.Seat(1).rank, DfGame::Rank::DAIFUGO);
  EXPECT_EQ(script.CurrentIndex(), 2);
}

TEST(DfGameTurnTest, ConfirmedRevolutionMayBeDeclined) {
  DfRule rule;
  rule.kakumeiConfirm = true;
  EngineScript script;
  script.Start(rule, {"D03,S05,H05,C05,D05,S09", "S04,S10"});
  // Declining turns the four fives into an ordinary meld: it is laid, but neither a revolution nor
  // a clear follows.
  script.kakumeiAnswers = {false};
  EXPECT_EQ(Play(script, {"S05,H05,C05,D05"}), (V{"MELD"}));
  EXPECT_FALSE(script.game.isKakumei());
  // The flag the engine applied is the one in the log: 0 after the meld form.
  EXPECT_EQ(script.game.CreateResumeData().back(), 0);
}

TEST(DfGameTurnTest, DelayedRevolutionTakesEffectOnTheNextField) {
  DfRule rule;
  rule.kakumeiGaeshi = DfRule::EnumKakumeiGaeshi::DELAY_KAKUMEI;
  EngineScript script;
  script.Start(rule, {"D03,S05,H05,C05,D05,S09", "S06,H06,C06,D06,S04"});
  EXPECT_EQ(Play(script, {"S05,H05,C05,D05"}), (V{"MELD", "KAKUMEI"}));
  // isKakumei tells that a revolution has been made, isReverse which direction counts now. They
  // differ until the field clears, which is why sixes can still beat fives below.
  EXPECT_TRUE(script.game.isKakumei());
  EXPECT_FALSE(script.game.isReverse());  // this field keeps the old direction
  EXPECT_EQ(Play(script, {"S06,H06,C06,D06"}), (V{"MELD", "KAKUMEI_GAESHI"}));
  EXPECT_FALSE(script.game.isKakumei());
  EXPECT_EQ(Play(script, {"pass"}), (V{"PASS", "CLEAR_FIELD"}));
  // The return cancelled the revolution before it took effect, so the new field starts in the
  // normal direction.
  EXPECT_FALSE(script.game.isReverse());
}

// A meld named with AnswerOwnMeld: one of the seat's list is laid as it is, one that may not
// be laid is refused, and any other meld object is not in hand, even with the cards of one.
// The position named with it is only a hint: a wrong one or none still finds the seat's own
// meld, and the position of the seat's meld with those cards lets no other object through.
TEST(DfGameTurnTest, AnOwnMeldNamedIsCheckedLikeACopy) {
  enum class At { None, Own, First, Outside };
  struct Case {
    std::string cards;
    bool fromList;      // the seat's own meld object, else a meld made by the test
    At at;              // the position named with it
    std::string error;  // the start of the refusal, "" when the meld is laid
  };
  // The field shows S05. S10 beats it and S04 does not, so S04 is refused even as the seat's own
  // object. Seat 1 holds no S09, and a made S10 fails because objects are compared, not cards.
  const std::vector<Case> cases = {
      {"S10", true, At::None, ""},
      {"S10", true, At::Own, ""},
      {"S10", true, At::First, ""},
      {"S10", true, At::Outside, ""},
      {"S04", true, At::Own, "meld may not be laid"},
      {"S10", false, At::None, "meld not in hand"},
      {"S10", false, At::Own, "meld not in hand"},
      {"S09", false, At::First, "meld not in hand"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cards + (c.fromList ? " from the list" : " made") + " at " +
                 std::to_string(static_cast<int>(c.at)));
    EngineScript script;
    script.Start(DfRule(), {"D03,S05,S09", "S04,S06,S10"});
    Play(script, {"S05"});
    const DfMeld made = test::MakeMeld(c.cards, DfMeld::Type::SINGLE);
    const DfMeld* own = test::FindMeld(script.Seat(1), c.cards);
    const DfMeld* named = c.fromList ? own : &made;
    ASSERT_NE(named, nullptr);
    const auto& melds = script.Seat(1).GetMelds();
    const size_t ownAt = PositionOfMeld(melds, own, DfGame::kNoPosition);
    const size_t position = c.at == At::None    ? DfGame::kNoPosition
                            : c.at == At::Own   ? ownAt
                            : c.at == At::First ? 0
                                                : melds.size() + 5;
    // Position 0 has to be a wrong hint for this case to mean anything, so the seat's first meld
    // must be a different one.
    ASSERT_TRUE(c.at != At::First || melds[0] != named);
    // The answer is given through AnswerOwnMeld and the meld parameter stays untouched. The lambda
    // refers to locals of this pass of the loop, so it may only run within it.
    script.listener.action = [&](DfPlayer&, DfMeld&, bool&) {
      script.game.AnswerOwnMeld(named, position);
      return DfGame::Action::MELD;
    };
    if (!c.error.empty()) {
      try {
        script.game.process();
        ADD_FAILURE() << "laid";
      } catch (const std::invalid_argument& e) {
        // rfind from position 0 tests for a prefix, so the message may go on with details.
        EXPECT_EQ(std::string(e.what()).rfind(c.error, 0), 0u) << e.what();
      }
      continue;
    }
    script.game.process();
    // Two melds lie on the field: the S05 that was led and the S10 just accepted.
    ASSERT_EQ(script.game.field.size(), 2u);
    EXPECT_EQ(DfCard::ArrayToString(script.game.field.back().cards.ToVector()), "[S10,]");
    EXPECT_FALSE(script.Seat(1).HasHand(DfCard::GetCard("S10")));
  }
}

}  // namespace
}  // namespace daifugo
