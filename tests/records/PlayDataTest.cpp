// Round scoring per lobby mode, the binary form with its scrambled ids, and seat hand-overs.
#include <gtest/gtest.h>

#include "RecordsTestSupport.h"
#include "records/PlayData.h"
#include "rules/DataError.h"
#include "services/ScopedService.h"

namespace daifugo {
namespace {

using R = DfGameRank;
using services::LobbyMode;
using testing::FakeMember;
using testing::FinishedGame;
using testing::Npc;

// Scores rounds from hand-made rank lists and checks the resulting PlayData, then its binary form
// and its handling of seats that change hands. Most tests go through Score, which sets the lobby
// mode, builds members and a finished game, and lets SetRoundResult fill in the points. The mode
// picks the table: nationwide and practice pay by rank plus a bonus, while friends and password
// rooms share zero-sum points among the humans. Scored players stand best rank first, not in seat
// order, so tests look them up by id or by rank position.
class PlayDataTest : public ::testing::Test {
 protected:
  // A record of these members scored from ranks per seat (member i sits on seat i).
  PlayData Score(LobbyMode mode, const std::vector<std::int32_t>& ids, const std::vector<R>& ranks,
                 const std::vector<R>& previous = {}) {
    // The mode has to be set before the record is built, since the PlayData constructor takes it
    // from the installed online play.
    online_.mode = mode;
    members_.clear();
    // Everyone starts with 10 points, so pointOfGame comes out as 10 plus the round. The pointers
    // are taken after this loop because a growing vector moves its elements.
    for (std::size_t i = 0; i < ids.size(); ++i) {
      members_.emplace_back(ids[i], static_cast<std::int32_t>(i), "p" + std::to_string(i), 10);
    }
    PlayData record("game-1", testing::Pointers(members_));
    const auto game = FinishedGame(ranks, previous, 3);
    record.SetRoundResult(*game);
    return record;
  }

  // (id, rank points, bonus) of the scored players in their order.
  static std::vector<std::tuple<std::int32_t, std::int32_t, std::int32_t>> Points(
      const PlayData& record) {
    // Keeps the order of playerList, so comparing the result also checks the sorting by rank.
    std::vector<std::tuple<std::int32_t, std::int32_t, std::int32_t>> out;
    for (const auto& p : record.playerList)
      out.emplace_back(p.uniqueId, p.pointOfRank, p.pointOfBonus);
    return out;
  }

  testing::FakeOnline online_;
  // Must follow online_, which it refers to, so that it is destroyed first.
  services::ScopedService<services::OnlinePlay> installed_{online_};
  std::vector<FakeMember> members_;
};

TEST_F(PlayDataTest, NationwideGivesFourThreeTwoOneAndTheRiseBonus) {
  // Seat 1 was last round's DAIHINMIN and is FUGO now: 3 + 4.
  const PlayData record =
      Score(LobbyMode::Zenkoku, {1, 2, 3, 4}, {R::HINMIN, R::FUGO, R::DAIFUGO, R::DAIHINMIN},
            {R::FUGO, R::DAIHINMIN, R::DAIFUGO, R::HINMIN});
  using T = std::tuple<std::int32_t, std::int32_t, std::int32_t>;
  // Only the climb from last place earns a bonus here. Player 1 fell from FUGO to HINMIN and
  // player 3 stayed DAIFUGO, so both get 0.
  EXPECT_EQ(Points(record), (std::vector<T>{{3, 4, 0}, {2, 3, 4}, {1, 2, 0}, {4, 1, 0}}));
  EXPECT_EQ(record.round, 3);
  EXPECT_EQ(record.GetPlayer(2)->pointOfGame, 10 + 7);
  EXPECT_EQ(record.GetPlayer(2)->pointOfRound(), 7);
  EXPECT_EQ(record.playerList.front().rank, R::DAIFUGO);
}

TEST_F(PlayDataTest, PracticeScoresLikeNationwideBonusIncluded) {
  const PlayData record =
      Score(LobbyMode::Standalone, {1, Npc(0), Npc(1)}, {R::DAIFUGO, R::HEIMIN, R::DAIHINMIN},
            {R::DAIHINMIN, R::DAIFUGO, R::HEIMIN});
  using T = std::tuple<std::int32_t, std::int32_t, std::int32_t>;
  // Computer players score by the same table as humans in this mode. Rising from last to first at
  // three seats pays 3 for the rank and 3 as bonus.
  EXPECT_EQ(Points(record), (std::vector<T>{{1, 3, 3}, {Npc(0), 2, 0}, {Npc(1), 1, 0}}));
}

TEST_F(PlayDataTest, NationwideTableForEveryTableSize) {
  struct Case {
    int seats;
    std::vector<std::int32_t> points;  // best first
  };
  // With n seats the best rank pays n and each following rank one less, down to 1. A player
  // without a rank has no entry, so NONE throws instead of scoring 0.
  for (const Case& c :
       std::vector<Case>{{2, {2, 1}}, {3, {3, 2, 1}}, {4, {4, 3, 2, 1}}, {5, {5, 4, 3, 2, 1}}}) {
    std::vector<std::int32_t> got;
    for (R rank : RanksInUse(c.seats))
      got.push_back(PlayData::GetPointOfRnakZenkoku(rank, c.seats));
    EXPECT_EQ(got, c.points) << c.seats << " seats";
  }
  EXPECT_THROW(PlayData::GetPointOfRnakZenkoku(R::NONE, 4), std::runtime_error);
}

TEST_F(PlayDataTest, FriendsRoomHumansShareZeroSumPointsComputersGetNothing) {
  // Five seats, two computers finishing between the humans: humans get 1, 0, -1 in rank order.
  const PlayData record = Score(LobbyMode::Friends, {Npc(0), 11, Npc(1), 12, 13},
                                {R::DAIFUGO, R::FUGO, R::HEIMIN, R::HINMIN, R::DAIHINMIN});
  using T = std::tuple<std::int32_t, std::int32_t, std::int32_t>;
  // Points follow the order among humans, not the table rank: player 11 is FUGO but the first
  // human, so gets the 1. Computers stay in the list with 0, and the sum is zero.
  EXPECT_EQ(Points(record),
            (std::vector<T>{{Npc(0), 0, 0}, {11, 1, 0}, {Npc(1), 0, 0}, {12, 0, 0}, {13, -1, 0}}));
}

TEST_F(PlayDataTest, FriendsTablesByHumanCount) {
  struct Case {
    LobbyMode mode;
    std::vector<std::int32_t> ids;
    std::vector<std::int32_t> rankPoints;  // in rank order
  };
  // A lone human gets 0, having nobody to share with. Even counts skip the zero: four humans get
  // 2, 1, -1, -2, while five have a 0 in the middle.
  const std::vector<Case> cases = {
      {LobbyMode::Friends, {5, Npc(0), Npc(1)}, {0, 0, 0}},
      {LobbyMode::Password, {5, 6}, {1, -1}},
      {LobbyMode::Password, {5, 6, 7, 8}, {2, 1, -1, -2}},
      {LobbyMode::Friends, {5, 6, 7, 8, 9}, {2, 1, 0, -1, -2}},
  };
  for (const Case& c : cases) {
    std::vector<R> ranks = RanksInUse(static_cast<int>(c.ids.size()));
    // Seat 0 rises from DAIHINMIN to DAIFUGO, a climb that pays a bonus in nationwide play; the
    // zero bonuses below show that these modes pay none.
    const PlayData record = Score(c.mode, c.ids, ranks, {R::DAIHINMIN});
    std::vector<std::int32_t> got;
    for (const auto& p : record.playerList) {
      got.push_back(p.pointOfRank);
      EXPECT_EQ(p.pointOfBonus, 0);
    }
    EXPECT_EQ(got, c.rankPoints) << c.ids.size() << " players";
  }
}

TEST_F(PlayDataTest, MoreThanFiveHumansIsRefused) {
  online_.mode = LobbyMode::Zenkoku;
  PlayData record;
  // Six people are put on five seats, the sixth again on seat 0, so every seat number is valid and
  // only the head count is out of range.
  for (int i = 0; i < 6; ++i) record.playerList.push_back({i + 1, "x", i % 5});
  const auto game = FinishedGame({R::DAIFUGO, R::FUGO, R::HEIMIN, R::HINMIN, R::DAIHINMIN});
  try {
    record.SetRoundResult(*game);
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "playerNumPc=6");
  }
}

TEST_F(PlayDataTest, NewRecordTakesModeTimeAndMembers) {
  // The clock is fixed before the record is built because the constructor reads the time.
  testing::FixedClock clock(testing::FixedClock::kSample);
  online_.mode = LobbyMode::Password;
  online_.userId = 22;
  std::vector<FakeMember> members = {{21, 1, "a", 5}, {22, 0, "b", -3}};
  const PlayData record("g", testing::Pointers(members));
  EXPECT_EQ(record.mode, LobbyMode::Password);
  EXPECT_EQ(record.time, testing::FixedClock::kSample);
  EXPECT_EQ(record.round, 0);
  ASSERT_EQ(record.playerList.size(), 2u);
  // Before any round a player holds DAIFUGO and zero round points as starting values, not as a
  // result. Players keep the order of the member list, so seat 1 comes first here.
  EXPECT_EQ(record.playerList[0], (PlayData::Player{21, "a", 1, R::DAIFUGO, 0, 0, 5}));
  EXPECT_EQ(record.GetUser()->name, "b");
  EXPECT_EQ(record.GetPlayer(99), nullptr);
}

TEST_F(PlayDataTest, BytesRoundTripAndIdsAreScrambled) {
  PlayData record = Score(LobbyMode::Zenkoku, {123456, Npc(2), 7, 8},
                          {R::FUGO, R::DAIFUGO, R::DAIHINMIN, R::HINMIN});
  // Score ran without a fixed clock, so the time is set by hand to make the header predictable.
  record.time = testing::FixedClock::kSample;
  record.playerList[0].name = "名前, with comma";
  BinaryWriter w;
  record.Write(w);
  // mode, ticks, game id, round, count, then the first player's id XOR the key.
  const std::vector<std::uint8_t>& bytes = w.bytes();
  // 28 bytes reach the end of the first id: mode 1, ticks 8, game id 1 + 6, round 4, count 4 and
  // id 4.
  ASSERT_GT(bytes.size(), 28u);
  BinaryReader header(bytes);
  EXPECT_EQ(header.ReadByte(), 0);
  EXPECT_EQ(header.ReadInt64(), testing::FixedClock::kSample);
  EXPECT_EQ(header.ReadString(), "game-1");
  EXPECT_EQ(header.ReadInt32(), 3);
  EXPECT_EQ(header.ReadInt32(), 4);
  EXPECT_EQ(header.ReadInt32(), record.playerList[0].uniqueId ^ PlayData::KEY);

  BinaryReader r(bytes);
  const PlayData back(r);
  EXPECT_EQ(back, record);
  // The reader must stop exactly at the record's end, or whatever follows it in a stream would be
  // read from the wrong place.
  EXPECT_EQ(r.remaining(), 0u);
}

TEST_F(PlayDataTest, MalformedBytesLeaveTheRecordAsItWas) {
  PlayData record = Score(LobbyMode::Zenkoku, {1, 2}, {R::DAIFUGO, R::DAIHINMIN});
  BinaryWriter w;
  record.Write(w);
  const std::vector<std::uint8_t> good = w.bytes();
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
  };
  // The cut case loses just the final byte, so the read fails only after nearly all fields have
  // been parsed.
  std::vector<Case> cases = {{"empty", {}}, {"cut short", {good.begin(), good.end() - 1}}};
  std::vector<std::uint8_t> badMode = good;
  badMode[0] = 9;
  cases.push_back({"mode 9", badMode});
  std::vector<std::uint8_t> badRank = good;
  // Thirteen from the end is the rank byte followed by three four-byte numbers: rank points, bonus
  // and game points.
  badRank[good.size() - 13] = 7;  // the last player's rank byte
  cases.push_back({"rank 7", badRank});
  std::vector<std::uint8_t> hugeCount = good;
  const std::size_t countAt = 1 + 8 + 1 + 6 + 4;
  // Changes the last byte of the four-byte count; read low byte first, 2 becomes 0x7F000002, far
  // more players than the bytes can hold.
  hugeCount[countAt + 3] = 0x7F;
  cases.push_back({"huge count", hugeCount});
  for (const Case& c : cases) {
    // Reads into a filled copy, so a Read that stored fields before the whole record had parsed
    // would show up as a difference.
    PlayData target = record;
    BinaryReader r(c.bytes);
    EXPECT_THROW(target.Read(r), DataError) << c.what;
    EXPECT_EQ(target, record) << c.what;
  }
}

TEST_F(PlayDataTest, UpdatePlayersFollowsSeatsThatChangedHands) {
  std::vector<FakeMember> members = {{1, 0, "one", 4}, {2, 1, "two", 6}};
  PlayData record("g", testing::Pointers(members));
  const PlayData before = record;
  record.UpdatePlayers(testing::Pointers(members));
  EXPECT_EQ(record, before);

  std::vector<FakeMember> later = {{1, 0, "renamed", 99}, {Npc(0), 1, "cpu", 0}};
  // The id on a seat decides. Player 1 keeps the old name and 4 points although the roster says
  // 99, while the computer on seat 1 replaces player 2 with a fresh entry and the roster's 0
  // points.
  record.UpdatePlayers(testing::Pointers(later));
  EXPECT_EQ(record.playerList[0], before.playerList[0]);  // same holder: untouched
  EXPECT_EQ(record.playerList[1], (PlayData::Player{Npc(0), "cpu", 1, R::DAIFUGO, 0, 0, 0}));
}

TEST_F(PlayDataTest, RoundRecordViewAddsTheRoundPoints) {
  const PlayData record =
      Score(LobbyMode::Zenkoku, {1, 2}, {R::DAIHINMIN, R::DAIFUGO}, {R::DAIHINMIN, R::DAIFUGO});
  const auto players = static_cast<const services::RoundRecord&>(record).players();
  ASSERT_EQ(players.size(), 2u);
  EXPECT_EQ(players[0].uniqueId, 2);
  EXPECT_EQ(players[0].pointOfRound, 2);
  EXPECT_EQ(players[1].pointOfRound, 1);
  // Nobody changed rank, so there is no bonus: the last of two gets 1, and 10 + 1 makes 11.
  EXPECT_EQ(players[1].pointOfGame, 11);
}

}  // namespace
}  // namespace daifugo
