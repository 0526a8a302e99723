/*
 * Feeds hand-built ranking data to the row builder and compares the result with short strings, so
 * that a whole list of rows reads as one expectation. Received makes the data and Shape flattens
 * the rows that come back, marking the user by the id both share. The get-more case is too long
 * for a string and is checked by position instead. The ordinal text and font of a game result's
 * rank are tested separately, from plain numbers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screens/records/RankViewGameResult.h"
#include "screens/records/WindowRanking.h"

namespace daifugo {
namespace {

using ViewData = WindowRanking::ViewData;
using Type = ViewData::Type;
using Filter = RankingData::FilteringType;

// The other players use their rank as id, at most 100 here, so this id cannot collide with theirs.
const std::string kOwn = "900";

// Rows ranked 1..n by others, optionally followed by the user's row at ownRank.
RankingData Received(int others, int ownRank) {
  RankingData data;
  // Without a master the builder returns no rows, whatever players are present.
  data.master = RankingMasterData{};
  for (int i = 1; i <= others; ++i) {
    // Points fall as the rank number rises: rank 1 has 99 points, id "1" and name "p1".
    data.players.push_back({i, 100 - i, std::to_string(i), std::to_string(i).insert(0, 1, 'p')});
  }
  // An ownRank of 0 leaves the user out of the received rows.
  if (ownRank > 0) data.players.push_back({ownRank, 1, kOwn, "me"});
  return data;
}

// The rows as text: the rank of a player row ("*" marks the user's), "-" a separator, "+" More.
std::string Shape(const std::vector<ViewData>& rows) {
  std::string out;
  for (const ViewData& r : rows) {
    if (!out.empty()) out.push_back(' ');
    switch (r.type) {
      case Type::Player:
        out += std::to_string(r.rank);
        if (r.player.id == kOwn) out.push_back('*');
        break;
      case Type::Separator:
        out.push_back('-');
        break;
      case Type::More:
        out.push_back('+');
        break;
    }
  }
  return out;
}

TEST(RankingRowsTest, TopRowsTheUsersRowSeparatorAndMore) {
  struct Case {
    const char* what;
    RankingData data;
    int requested;
    Filter filter;
    const char* shape;
  };
  // With five rows requested and seven received, ranks 1 to 5 are shown, then the user's 40 after
  // a separator because the ranks jump; rank 6 stays hidden. A user at 6 follows 5 directly and
  // needs no separator. More appears in the requests for five when more than five rows came in,
  // even if the user's extra row already shows the last of them.
  const std::vector<Case> cases = {
      {"7 received, user last at 40", Received(6, 40), 5, Filter::All, "1 2 3 4 5 - 40* +"},
      {"6 received, user at 6", Received(5, 6), 5, Filter::All, "1 2 3 4 5 6* +"},
      {"6 received, user not among them", Received(6, 0), 5, Filter::All, "1 2 3 4 5 +"},
      {"4 received", Received(4, 0), 5, Filter::All, "1 2 3 4"},
      {"user within the top rows", Received(3, 4), 5, Filter::All, "1 2 3 4*"},
      {"101 after get-more", Received(100, 140), 100, Filter::All,
       nullptr},  // checked below: shown as received
      {"friends never separate", Received(6, 40), 5, Filter::Friend, "1 2 3 4 5 40* +"},
      {"friends, few rows", Received(2, 9), 5, Filter::Friend, "1 2 9*"},
  };
  for (const Case& c : cases) {
    const std::vector<ViewData> rows =
        WindowRanking::BuildViewDatas(c.data, c.requested, c.filter, kOwn);
    // A null shape marks the get-more case, which goes on to the checks by position.
    if (c.shape != nullptr) {
      EXPECT_EQ(Shape(rows), c.shape) << c.what;
      continue;
    }
    // Everything received, in order, a separator before the distant user, no More.
    ASSERT_EQ(rows.size(), c.data.players.size() + 1) << c.what;
    // The 100 others fill indexes 0 to 99, so the separator sits at 100 and the user at 101.
    EXPECT_EQ(rows[100].type, Type::Separator);
    EXPECT_EQ(rows.back().player.id, kOwn);
    for (const ViewData& r : rows) EXPECT_NE(r.type, Type::More) << c.what;
  }
}

TEST(RankingRowsTest, NoMasterOrNoRowsGivesNoRows) {
  RankingData none;
  EXPECT_TRUE(WindowRanking::BuildViewDatas(none, 5, Filter::All, kOwn).empty());
  // Here the master is present, so the empty player list alone must be enough to give no rows.
  RankingData empty;
  empty.master = RankingMasterData{};
  EXPECT_TRUE(WindowRanking::BuildViewDatas(empty, 5, Filter::All, kOwn).empty());
}

// The font changes between 9 and 10: one-digit ranks use the upper font, the longer ones tested do
// not.
TEST(RankViewGameResultTest, OrdinalEndingsAndFonts) {
  struct Case {
    int rank;
    const char* text;
    bool upper;
  };
  for (const Case& c : std::vector<Case>{{1, "1st", true},
                                         {2, "2nd", true},
                                         {3, "3rd", true},
                                         {4, "4th", true},
                                         {9, "9th", true},
                                         {10, "10th", false},
                                         {11, "11th", false},
                                         {12, "12th", false},
                                         {21, "21th", false},
                                         {101, "101th", false}}) {
    EXPECT_EQ(RankViewGameResult::Text(c.rank), c.text);
    EXPECT_EQ(RankViewGameResult::UsesUpperFont(c.rank), c.upper) << c.rank;
  }
}

}  // namespace
}  // namespace daifugo
