// The spectator's side of an online table: the computer seat he would take over and the sign
// he is shown.
#include <gtest/gtest.h>

#include <vector>

#include "FakeMember.h"
#include "table/AudienceSeat.h"

namespace {

using daifugo::DfGameRank;
using daifugo::table::AudienceSeat;
using daifugo::testing::FakeMember;

// Checks three static answers of AudienceSeat on hand-made ranks and FakeMember lists. A rank
// order reads as two digits: the first rank gives the tens and the second the units, with NONE
// counted like HEIMIN, so a smaller number is the better seat. Target and SignOf work from the
// order of the lists they get and from which players are computers.
TEST(AudienceSeatTest, RankOrderPutsTheBestFinishedSeatFirstAndAPoorOneLast) {
  using R = DfGameRank;
  EXPECT_EQ(AudienceSeat::GetRankOrder(R::DAIFUGO, R::NONE), 2);
  EXPECT_EQ(AudienceSeat::GetRankOrder(R::DAIFUGO, R::DAIHINMIN), 4);
  EXPECT_EQ(AudienceSeat::GetRankOrder(R::NONE, R::NONE), 22);
  EXPECT_EQ(AudienceSeat::GetRankOrder(R::NONE, R::FUGO), 21);
  EXPECT_EQ(AudienceSeat::GetRankOrder(R::HINMIN, R::HEIMIN), 32);
  // The first rank outweighs the second: DAIFUGO with the worst second rank gives 4, still below
  // NONE with the best one.
  EXPECT_LT(AudienceSeat::GetRankOrder(R::DAIFUGO, R::DAIHINMIN),
            AudienceSeat::GetRankOrder(R::NONE, R::DAIFUGO));
  EXPECT_LT(AudienceSeat::GetRankOrder(R::NONE, R::DAIHINMIN),
            AudienceSeat::GetRankOrder(R::HINMIN, R::DAIFUGO));
}

TEST(AudienceSeatTest, WithoutAnEngineTheFirstComputerSeatIsTheTarget) {
  // FakeMember leaves isNpc to its base class, so an id above the floor is what makes a computer.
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
  // Id 99 is in neither list and gets the plain sign, like the third spectator, who is one beyond
  // the two computer seats.
  EXPECT_EQ(AudienceSeat::SignOf(players, audiences, 99), AudienceSeat::kSign);
}

}  // namespace
