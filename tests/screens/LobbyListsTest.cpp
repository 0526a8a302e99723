// The lobby's choices and orders: the leave-it-to-me rule, the list sorts, who may enter a
// listed room, and the header and tip texts.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "online/RoomInfoRv.h"
#include "rules/RuleInfo.h"
#include "screens/lobby/LobbyController.h"
#include "screens/lobby/LobbyTexts.h"
#include "screens/lobby/WindowRoomPassword.h"

namespace daifugo::lobby {
namespace {

// A table row in the order name, points, open rooms, players, match rate. The rate may be left out
// and is then 0: {"A", 10, 0, 1} is rule A with 10 points, no open room and one player.
struct R {
  const char* name;
  std::int32_t point;
  std::int32_t open;
  std::int32_t players;
  float rate = 0;
};

// Each entry carries two default rules, so the results depend on the row's numbers and not on the
// rules themselves.
std::vector<RuleInfo> Rules(const std::vector<R>& rows) {
  std::vector<RuleInfo> list;
  for (const R& r : rows) {
    RuleInfo info{DfRule(), DfRule()};
    info.ruleString = r.name;
    info.pointOfSameRule = r.point;
    info.openCount = r.open;
    info.connectedPlayers = r.players;
    info.rateOfSameRule = r.rate;
    list.push_back(info);
  }
  return list;
}

// Joins the names in list order; with one-letter names a whole order compares as one string such
// as "cbda".
std::string Names(const std::vector<RuleInfo>& list) {
  std::string names;
  for (const RuleInfo& r : list) names += r.ruleString;
  return names;
}

// In the case of four rules, A leaves for want of an open room although it has the most points,
// C's 7 is below the 9 of B and D, and D wins with 3 players against 8. A second point of 0 does
// not widen the choice: B with 10 points is chosen over A, which has fewer players.
TEST(LobbyChoseRuleTest, ChoosesAmongTheBestRulesTheOneWithFewestPlayers) {
  struct Case {
    const char* what;
    std::vector<R> rules;
    const char* chosen;  // "" for none
  };
  const Case cases[] = {
      {"empty lobby", {}, ""},
      {"one rule, even blocked", {{"A", 3, 0, 4}}, "A"},
      {"only one rule has open rooms", {{"A", 10, 0, 1}, {"B", 2, 1, 9}}, "B"},
      {"four rules: A has no open room, C is below the second point, D has fewer players",
       {{"A", 10, 0, 1}, {"B", 9, 1, 8}, {"C", 7, 1, 1}, {"D", 9, 2, 3}},
       "D"},
      {"points 10 and 0: the second point becomes the first",
       {{"A", 0, 1, 1}, {"B", 10, 1, 9}},
       "B"},
      {"no rule has open rooms: all of them count", {{"A", 5, 0, 7}, {"B", 5, 0, 2}}, "B"},
      {"equal players keep the list order", {{"A", 8, 1, 3}, {"B", 8, 1, 3}}, "A"},
  };
  for (const Case& c : cases) {
    const std::optional<RuleInfo> chosen = LobbyController::ChoseRule(Rules(c.rules));
    // No choice is turned into the empty string, which is how the table writes "none".
    EXPECT_EQ(chosen ? chosen->ruleString : std::string(), c.chosen) << c.what;
  }
}

// By match, c leads with 1.0; the three at 0.5 follow by players, b and d with 9 before a with 5.
// By players, b and d lead, then a, then c with 1. In both orders b stays before d, as they tie on
// everything and stood that way in the list.
TEST(LobbySortTest, RulesByMatchOrPlayersAndStableOnTies) {
  std::vector<RuleInfo> list = Rules(
      {{"a", 0, 0, 5, 0.5f}, {"b", 0, 0, 9, 0.5f}, {"c", 0, 0, 1, 1.0f}, {"d", 0, 0, 9, 0.5f}});
  LobbyController::SortRules(list, LobbyController::Sort::Matcing);
  EXPECT_EQ(Names(list), "cbda");
  LobbyController::SortRules(list, LobbyController::Sort::PlayersNum);
  EXPECT_EQ(Names(list), "bdac");
  // A sort value that the function does not know must throw and not pass as one of the two orders.
  EXPECT_THROW(LobbyController::SortRules(list, static_cast<LobbyController::Sort>(7)),
               std::invalid_argument);
}

// The properties are keyed as RoomInfoRv reads them: "0" the rule as a string, "1" the host's id,
// "2" the host's name.
engine::net::RoomListEntry Room(const std::string& name, std::int32_t host, std::int32_t players,
                                const DfRule& rule = DfRule()) {
  engine::net::RoomListEntry room;
  room.name = name;
  room.playerCount = players;
  room.properties = {
      {"0", RoomInfoRv::CreateRuleString(rule)}, {"1", host}, {"2", std::string("host") + name}};
  return room;
}

TEST(LobbySortTest, RoomsByMatchOrPlayers) {
  DfRule other;
  other.playerNum = 3;
  // The second argument is the own rule that each room is compared with, so only b matches it
  // fully.
  std::vector<RoomInfoRv> list{RoomInfoRv(Room("a", 1, 2, other), DfRule()),
                               RoomInfoRv(Room("b", 1, 3, DfRule()), DfRule()),
                               RoomInfoRv(Room("c", 1, 4, other), DfRule())};
  // This name is the room's own, "a", and not the host name "hosta" kept under property "2".
  const auto names = [&list] {
    std::string s;
    for (const RoomInfoRv& r : list) s += r.hostData()->name;
    return s;
  };
  // By match, b comes first for its equal rule; c and a differ from it alike, so c's 4 players go
  // before a's 2. By players alone the order is 4, 3, 2.
  LobbyController::SortRooms(list, LobbyController::Sort::Matcing);
  EXPECT_EQ(names(), "bca");
  LobbyController::SortRooms(list, LobbyController::Sort::PlayersNum);
  EXPECT_EQ(names(), "cba");
}

// The checks rank in this order: the own room is open whatever its list says, then a list of
// allowed ids decides alone, and friendship counts only where there is no list. That is why a
// friend's room listing only 5 refuses user 1001.
TEST(LobbyEntryCheckTest, OwnRoomAllowedIdsThenFriendship) {
  struct Case {
    const char* what;
    std::int32_t host;
    std::optional<std::vector<std::int32_t>> allowed;
    bool hostIsFriend;
    bool enters;
  };
  const Case cases[] = {
      {"own room", 1001, std::vector<std::int32_t>{5}, false, true},
      {"listed in the allowed ids", 7, std::vector<std::int32_t>{5, 1001}, false, true},
      {"a friend's room that does not list the user", 7, std::vector<std::int32_t>{5}, true, false},
      {"a friend's room open to all friends", 7, std::nullopt, true, true},
      {"a stranger's room", 7, std::nullopt, false, false},
  };
  for (const Case& c : cases) {
    engine::net::RoomListEntry room = Room("r", c.host, 1);
    // Without a list the property is left unset, which means open to all friends.
    if (c.allowed) RoomInfoRv::SetPermissions(room.properties, *c.allowed);
    const bool enters = LobbyController::CheckPermission(
        room, 1001, [&c](std::int32_t id) { return c.hostIsFriend && id == c.host; });
    EXPECT_EQ(enters, c.enters) << c.what;
  }
}

TEST(LobbyTextsTest, HeadersTipsAndRows) {
  EXPECT_EQ(LobbyTexts::HeaderZenkoku(12),
            "全国対戦では、全国のプレイヤーと\r\nオンラインで対戦します。\r\n12人が接続中です。");
  EXPECT_EQ(
      LobbyTexts::HeaderFriendsJoin("たろう", 3),
      "[ffff00]「たろう」の部屋[ffffff]\r\n3人が接続中に参加します。\r\nルールを確認してください。\r\nルールの変更は出来ません。");
  EXPECT_EQ(LobbyTexts::HeaderPasswordCreate("さくら"),
            "合言葉[ffff00]「さくら」[ffffff]の部屋[ffffff]"
            "\r\nを作成します。\r\nこのルールで作成しますか？");
  using Mode = services::LobbyMode;
  // Practice has one tip of its own, even with the flag for the own rule set; in the other modes
  // shown here the flag picks the tip.
  EXPECT_EQ(LobbyTexts::TipConfirm(Mode::Standalone, true), LobbyTexts::kTipStandalone);
  EXPECT_EQ(LobbyTexts::TipConfirm(Mode::Friends, false), LobbyTexts::kTipOtherRule);
  EXPECT_EQ(LobbyTexts::TipConfirm(Mode::Zenkoku, true), LobbyTexts::kTipOwnRule);
  EXPECT_EQ(LobbyTexts::RulePlayers(true, 4), "[FFFF00]イベント中[FFFFFF] 4人");
  EXPECT_EQ(LobbyTexts::RulePlayers(false, 4), "接続中 4人");
  EXPECT_EQ(LobbyTexts::RoomPlayers(0), "接続中0人");
  EXPECT_EQ(
      LobbyTexts::InvitePassword("abc", "https://x"),
      "大富豪で対戦しよう！\r\n合言葉は「abc」で検索してね。\r\n部屋をつくって待ってるよ。\r\n【Tessaly】https://x");
  // Text that itself contains the placeholder must come out as typed. A replacement that searched
  // again from the start would find its own insertion for ever.
  EXPECT_EQ(WindowRoomPassword::Fill("「{0}」と「{0}」", "{0}"), "「{0}」と「{0}」");
  EXPECT_EQ(WindowRoomPassword::Fill("「{0}」", "あ"), "「あ」");
}

}  // namespace
}  // namespace daifugo::lobby
