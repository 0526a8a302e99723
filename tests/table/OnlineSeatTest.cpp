// The online table's seat rules: who decides a seat on this client, how long a remote pass is
// held back, which card answers a seat could give, and the spectator's takeover target and
// sign.
#include <gtest/gtest.h>

#include <vector>

#include "FakeMember.h"
#include "rules/DfCard.h"
#include "rules/DfGame.h"
#include "rules/DfPlayer.h"
#include "table/AudienceSeat.h"
#include "table/RemoteSeat.h"

namespace {

using daifugo::DfCard;
using daifugo::DfGame;
using daifugo::DfGameRank;
using daifugo::DfPlayer;
using daifugo::table::AudienceSeat;
using daifugo::table::RemoteSeat;
using daifugo::testing::FakeMember;
using Decider = RemoteSeat::Decider;
using Type = DfGame::GetCardsType;

TEST(RemoteSeatTest, ExactlyOneClientDecidesEachSeat) {
  struct Case {
    bool user, online, master;
    Decider decider;
    bool ownToDecide;  // for a seat whose member is the user exactly when `user`
  };
  const Case cases[] = {
      {true, true, false, Decider::User, true},       // the user's own seat
      {true, true, true, Decider::User, true},        // ... also on the master
      {false, true, true, Decider::Wait, false},      // a remote human: his inbox
      {false, true, false, Decider::Wait, false},     // ... on any client
      {false, false, true, Decider::MasterAi, true},  // computer or dropped seat, master
      {false, false, false, Decider::Wait, false},    // ... waits for the master elsewhere
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.user << c.online << c.master);
    EXPECT_EQ(RemoteSeat::DeciderOf(c.user, c.online, c.master), c.decider);
    EXPECT_EQ(RemoteSeat::IsOwnToDecide(c.user, c.online, c.master), c.ownToDecide);
  }
}

TEST(RemoteSeatTest, ARemotePassIsHeldForADrawLessTheTimeAlreadySpent) {
  struct Case {
    bool exceeds;
    double spent, r, hold;
  };
  const Case cases[] = {
      {false, 1.2, 0.9, 0.0},  // a pass 1.2 s into the turn shows at once
      {false, 0.1, 0.9, 0.8},  // one after 0.1 s waits out the rest of the draw
      {false, 0.5, 0.5, 0.0},  // a draw equal to the spent time: no hold
      {true, 0.1, 0.9, 0.0},   // he could not have played: shown at once
      {false, 0.0, 0.0, 0.0},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(RemoteSeat::DelayPass(c.exceeds, c.spent, c.r), c.hold)
        << c.exceeds << " " << c.spent << " " << c.r;
  }
}

TEST(RemoteSeatTest, ACardAnswerHoldsOnlyCardsOfTheHandOnceAndNotTooMany) {
  DfPlayer seat(1);
  const DfCard* s3 = DfCard::GetCard("S3");
  const DfCard* h4 = DfCard::GetCard("H4");
  const DfCard* d5 = DfCard::GetCard("D5");
  const DfCard* c6 = DfCard::GetCard("C6");
  seat.hand = {s3, h4, d5};
  struct Case {
    const char* name;
    int num;
    Type type;
    DfGame::CardList cards;
    bool valid;
  };
  const std::vector<Case> cases = {
      {"exchange of two", 2, Type::SWAP, {s3, h4}, true},
      {"exchange short of the count", 2, Type::SWAP_HINMIN, {s3}, false},
      {"7-pass of fewer", 2, Type::_7WATASHI, {d5}, true},
      {"7-pass of none", 1, Type::_7WATASHI, {}, true},
      {"10-discard of too many", 1, Type::_10SUTE, {s3, h4}, false},
      {"a card not in the hand", 2, Type::_10SUTE, {c6}, false},
      {"a card twice", 2, Type::_7WATASHI, {s3, s3}, false},
      {"bomber numbers need not be held", 1, Type::_12BOMBER, {c6}, true},
      {"bomber naming too many", 1, Type::_12BOMBER, {c6, s3}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RemoteSeat::IsEnableCards(seat, c.num, c.type, c.cards), c.valid) << c.name;
  }
}

TEST(AudienceSeatTest, RankOrderPutsTheBestFinishedSeatFirstAndAPoorOneLast) {
  using R = DfGameRank;
  EXPECT_EQ(AudienceSeat::GetRankOrder(R::DAIFUGO, R::NONE), 2);
  EXPECT_EQ(AudienceSeat::GetRankOrder(R::DAIFUGO, R::DAIHINMIN), 4);
  EXPECT_EQ(AudienceSeat::GetRankOrder(R::NONE, R::NONE), 22);
  EXPECT_EQ(AudienceSeat::GetRankOrder(R::NONE, R::FUGO), 21);
  EXPECT_EQ(AudienceSeat::GetRankOrder(R::HINMIN, R::HEIMIN), 32);
  EXPECT_LT(AudienceSeat::GetRankOrder(R::DAIFUGO, R::DAIHINMIN),
            AudienceSeat::GetRankOrder(R::NONE, R::DAIFUGO));
  EXPECT_LT(AudienceSeat::GetRankOrder(R::NONE, R::DAIHINMIN),
            AudienceSeat::GetRankOrder(R::HINMIN, R::DAIFUGO));
}

TEST(AudienceSeatTest, WithoutAnEngineTheFirstComputerSeatIsTheTarget) {
  const int npc = daifugo::services::RoomMember::kNpcIdFloor + 1;
  FakeMember human(10, "human", 0), first(npc, "cpu1", 1), second(npc + 1, "cpu2", 2);
  EXPECT_EQ(AudienceSeat::Target({&human, &first, &second}, nullptr), &first);
  EXPECT_EQ(AudienceSeat::Target({&human}, nullptr), nullptr);
}

TEST(AudienceSeatTest, TheFirstSpectatorsWithinTheComputerSeatsJoinNextRound) {
  const int npc = daifugo::services::RoomMember::kNpcIdFloor + 1;
  FakeMember human(10, "human", 0), cpu1(npc, "cpu1", 1), cpu2(npc + 1, "cpu2", 2);
  FakeMember s1(21, "s1", -1), s2(22, "s2", -1), s3(23, "s3", -1);
  const std::vector<daifugo::services::RoomMember*> players = {&human, &cpu1, &cpu2};
  const std::vector<daifugo::services::RoomMember*> audiences = {&s1, &s2, &s3};
  EXPECT_EQ(AudienceSeat::SignOf(players, audiences, 21), AudienceSeat::kSignJoinNextRound);
  EXPECT_EQ(AudienceSeat::SignOf(players, audiences, 22), AudienceSeat::kSignJoinNextRound);
  EXPECT_EQ(AudienceSeat::SignOf(players, audiences, 23), AudienceSeat::kSign);
  EXPECT_EQ(AudienceSeat::SignOf(players, audiences, 99), AudienceSeat::kSign);
}

}  // namespace
