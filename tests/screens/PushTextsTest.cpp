// The invitation's texts and forms: the send time and its age, the dialog's message, the
// body's scale on tall screens, the request form of "exec_send_pn", the picker's friends of a
// room, and the stand-in's reading of poll answers.
#include <gtest/gtest.h>

#include "engine/sdk/PushClient.h"
#include "online/RoomInfoRv.h"
#include "screens/push/ConnectorExecSendPN.h"
#include "screens/push/DialogPushNotification.h"
#include "screens/push/PushRecieveData.h"
#include "screens/push/WindowFriendListPN.h"
#include "server/MessagePackData.h"
#include "wire/ProtocolCodec.h"

namespace daifugo {
namespace {

using engine::net::wire::GameServerDate;
using engine::net::wire::ProtocolCodec;
using engine::net::wire::ProtocolValue;

// Dereferences the parse result unchecked, so the text must be a date the parser accepts.
PushRecieveData::DateTime At(const char* text) {
  return *GameServerDate::Parse(text);
}

// The age is elapsed time cut down to whole units, not a difference of calendar dates. From 15:05
// on the 3rd to 15:04:59 on the 5th is one second short of 48 hours and shows as 1 day; 90 minutes
// shows as 1 hour. Month and day drop their leading zero, while hour and minute keep two digits.
TEST(PushTextsTest, TheSendTimeShowsItsDateAndTheAgeInItsLargestWholeUnit) {
  const struct {
    const char* sent;
    const char* now;
    const char* shown;
  } cases[] = {
      {"2026-07-03 15:05:00", "2026-07-03 16:35:00", "送信日時 7/3 15:05 (1時間前)"},
      {"2026-07-03 15:05:00", "2026-07-03 15:05:30", "送信日時 7/3 15:05 (30秒前)"},
      {"2026-07-03 15:05:00", "2026-07-03 15:04:00", "送信日時 7/3 15:05"},      // future: no age
      {"2026-07-03 15:05:00", "2026-07-03 15:05:00.500", "送信日時 7/3 15:05"},  // under 1 s
      {"2026-07-03 15:05:00", "2026-07-03 15:06:59", "送信日時 7/3 15:05 (1分前)"},
      {"2026-07-03 15:05:00", "2026-07-05 15:04:59", "送信日時 7/3 15:05 (1日前)"},
      {"2026-12-31 09:00:00", "2027-01-03 10:00:00", "送信日時 12/31 09:00 (3日前)"},
      {"2026-01-09 00:00:00", "2026-01-09 23:59:59", "送信日時 1/9 00:00 (23時間前)"},
  };
  // Several rows share one send time, so a failure is labelled with the current time, which
  // differs in every row.
  for (const auto& c : cases) {
    EXPECT_EQ(DialogPushNotification::TimeText(At(c.sent), At(c.now)), c.shown) << c.now;
  }
}

// Both calls pass a friend's name, yet the first message leaves it out: a password takes
// precedence over the friend.
TEST(PushTextsTest, TheMessageNamesThePasswordOrTheFriend) {
  PushRecieveData data;
  data.password = "さくら";
  EXPECT_EQ(
      DialogPushNotification::MessageText(data, "たろう"),
      "合言葉を決めて対戦です。\n合言葉[FFFF00]「さくら」[FFFFFF]の\n部屋に接続しますか？\n\n「あとで」を選んだ場合、再通知は\nタイトル画面で表示されます。");
  // With the password emptied, the same data falls through to the wording that names the friend.
  data.password.clear();
  EXPECT_EQ(
      DialogPushNotification::MessageText(data, "たろう"),
      "友達登録済みのプレイヤーと対戦です。\n「たろう」の部屋に接続しますか？\n\n「あとで」を選んだ場合、再通知は\nタイトル画面で表示されます。");
}

// 640 x 1136 is the reference shape and gives 1. A 1125 x 2436 screen is narrower for its height,
// so the body shrinks to about 0.82.
TEST(PushTextsTest, TallScreensScaleTheBody) {
  EXPECT_FLOAT_EQ(DialogPushNotification::BodyScale(640, 1136), 1.0f);
  EXPECT_FLOAT_EQ(DialogPushNotification::BodyScale(1125, 2436),
                  (1125.0f * 1136) / (2436.0f * 640));
  // Swapping the sides gives the same scale, because the shorter side counts as the width
  // whichever argument it arrives in.
  EXPECT_FLOAT_EQ(DialogPushNotification::BodyScale(2436, 1125),
                  (1125.0f * 1136) / (2436.0f * 640));
}

TEST(PushTextsTest, AnInvitationReadsItsMembersAndAnUnreadableDateAsTheEpoch) {
  const PushRecieveData data = PushRecieveData::FromData({{"game_id", "g"},
                                                          {"player_id", "12"},
                                                          {"password", "pw"},
                                                          {"title", "t"},
                                                          {"text", "hi"},
                                                          {"send_date", "2026-07-03 15:05:00"}});
  EXPECT_EQ(data.gameId, "g");
  EXPECT_EQ(data.playerId, "12");
  EXPECT_TRUE(data.hasPassword());
  EXPECT_EQ(data.text, "hi");
  EXPECT_EQ(data.sendDate, At("2026-07-03 15:05:00"));
  // The other keys are missing here too, so absent members must not stop the reading either.
  EXPECT_EQ(PushRecieveData::FromData({{"send_date", "garbage"}}).sendDate,
            PushRecieveData::DateTime{});
}

// An empty target list means everyone: "send_all" becomes 1. Four listed ids turn it to 0 and
// travel in "send_targets".
TEST(PushTextsTest, SendAllWithoutTargetsOrTheListedIds) {
  const struct {
    std::vector<std::int32_t> targets;
    std::int32_t sendAll;
  } cases[] = {{{}, 1}, {{11, 12, 13, 14}, 0}};
  for (const auto& c : cases) {
    MessagePackData body;
    // Fill only writes the form into the body, so the fields can be read back without a request
    // being sent.
    ConnectorExecSendPN::Fill(body, {"msg", c.targets, "pw", "game-1"});
    EXPECT_EQ(body.GetString("notify_message"), "msg");
    EXPECT_EQ(body.GetString("password"), "pw");
    EXPECT_EQ(body.GetString("game_id"), "game-1");
    EXPECT_EQ(*body["send_all"].integer(), c.sendAll);
    // Without targets the key itself must be missing; an empty array under it would fail here.
    EXPECT_EQ(body.ContainsKey("send_targets"), !c.targets.empty());
    if (!c.targets.empty()) {
      EXPECT_EQ(body["send_targets"].array()->size(), c.targets.size());
    }
  }
}

TEST(PushTextsTest, ThePickerListsTheFriendsTheRoomAdmits) {
  std::vector<FriendInfoRv> friends;
  // The friends differ only in their ids, which are text, while a room's permissions are numbers;
  // the picker has to match the two forms.
  for (const char* id : {"11", "12", "13", "14", "15"}) friends.push_back({id, "n", "f"});
  // Builds a room from its property table. With nullopt the permissions property is left out,
  // which differs from a room that admits a given list.
  const auto room = [](std::optional<std::vector<std::int32_t>> admitted) {
    engine::net::RoomListEntry entry;
    entry.properties[std::string(RoomInfoRv::PROP_KEY_RULE)] =
        RoomInfoRv::CreateRuleString(DfRule());
    if (admitted) RoomInfoRv::SetPermissions(entry.properties, *admitted);
    return RoomInfoRv(entry, DfRule());
  };
  const auto ids = [](const std::vector<FriendInfoRv>& list) {
    std::vector<std::string> out;
    for (const FriendInfoRv& f : list) out.push_back(f.uniqueId);
    return out;
  };
  using Ids = std::vector<std::string>;
  EXPECT_EQ(ids(WindowFriendListPN::Invitable(friends, room({{13, 11}}), false)),
            (Ids{"11", "13"}));  // list order
  // The last argument set to true lifts the restriction: the room still admits only 13 and 11, but
  // the five friends are listed.
  EXPECT_EQ(ids(WindowFriendListPN::Invitable(friends, room({{13, 11}}), true)).size(), 5u);
  // A room without permissions restricts nobody, even with the flag off.
  EXPECT_EQ(ids(WindowFriendListPN::Invitable(friends, room(std::nullopt), false)).size(), 5u);
  // The same holds for a room made from a rule alone, with no list entry behind it.
  EXPECT_EQ(ids(WindowFriendListPN::Invitable(friends, RoomInfoRv(DfRule()), false)).size(), 5u);
}

TEST(PushTextsTest, PollAnswersKeepTextMapsWithinTheBounds) {
  using engine::sdk::PushClient;
  const auto map = [](std::vector<std::pair<std::string, ProtocolValue>> entries) {
    return ProtocolValue::MakeMap(std::move(entries));
  };
  ProtocolValue::Array items;
  items.push_back(map({{"game_id", ProtocolValue::Raw("g")}, {"text", ProtocolValue::Raw("t")}}));
  // An item that is not a map is dropped whole, so four items sent give three messages.
  items.push_back(ProtocolValue::Raw("not a map"));
  // Here only the entry with an array value is dropped; the map survives with its text entry "ok".
  items.push_back(map({{"game_id", ProtocolValue::MakeArray()}, {"ok", ProtocolValue::Raw("1")}}));
  // One byte over the limit loses the entry, not the message: its map stays in the result as an
  // empty one.
  items.push_back(
      map({{"big", ProtocolValue::Raw(std::string(PushClient::kMaxTextBytes + 1, 'x'))}}));
  const auto got =
      PushClient::ParsePollAnswer(ProtocolCodec::Encode(ProtocolValue::MakeArray(items)));
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0], (PushClient::Data{{"game_id", "g"}, {"text", "t"}}));
  EXPECT_EQ(got[1], (PushClient::Data{{"ok", "1"}}));
  EXPECT_TRUE(got[2].empty());

  // Five messages beyond the limit are cut off. Empty maps suffice, since they count as messages.
  ProtocolValue::Array many(PushClient::kMaxMessagesPerPoll + 5, map({}));
  EXPECT_EQ(
      PushClient::ParsePollAnswer(ProtocolCodec::Encode(ProtocolValue::MakeArray(many))).size(),
      PushClient::kMaxMessagesPerPoll);
  // Read as MessagePack, 0xc1 is an unassigned byte, and 0x91 0xde opens a one-element array whose
  // map header breaks off. The last answer is well formed but has a map at the top where an array
  // is expected. Each gives an empty list.
  for (const std::string& bad : {std::string(), std::string("\xc1"), std::string("\x91\xde", 2),
                                 ProtocolCodec::Encode(map({}))}) {
    EXPECT_TRUE(PushClient::ParsePollAnswer(bad).empty());
  }
}

}  // namespace
}  // namespace daifugo
