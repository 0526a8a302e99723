// The friend and block lists on the device: the cap before a request is sent, answers with
// and without the list, bad entries, the lookup order and the files' bytes.
#include <gtest/gtest.h>

#include "SocialFixture.h"
#include "engine/ui/Label.h"
#include "foundation/storage/SaveManager.h"
#include "rules/BinaryWriter.h"
#include "server/MessagePackData.h"
#include "social/BadgeFriendNotification.h"
#include "social/FriendNotificationManager.h"

namespace daifugo {
namespace {

using Result = FriendsManager::Result;
using engine::net::wire::ProtocolValue;

// Checks what FriendsManager and BlockListManager keep in memory and on disk after each server
// answer, and the notices that FriendNotificationManager derives from changes in the friend lists.
// Most tests build answers by hand and pass them to ParseResponse, so they control stamps, order
// and bad entries exactly; the cap test sends real requests instead. Expected files are written
// field by field with BinaryWriter and compared as bytes, which ties the tests to the stored
// format. People fills a list directly, with consecutive ids from firstId.
std::vector<FriendInfoRv> People(int count, int firstId) {
  std::vector<FriendInfoRv> list;
  for (int i = 0; i < count; ++i) {
    list.push_back({std::to_string(firstId + i), "p", "123456789", 0, 0});
  }
  return list;
}

// Builds one friend as the server sends it, with numbers as text too. The status decides the list:
// "1" is a friend, "2" a request sent, "3" a request received. Name and friend id are derived from
// the user id, so a test can tell whose data it reads back.
ProtocolValue Entry(const std::string& userId, const std::string& status) {
  ProtocolValue entry = ProtocolValue::MakeMap();
  entry.Set("user_id", ProtocolValue::Raw(userId));
  entry.Set("nickname", ProtocolValue::Raw("name" + userId));
  entry.Set("friend_id", ProtocolValue::Raw("10000000" + userId));
  entry.Set("win", ProtocolValue::Raw("0"));
  entry.Set("lose", ProtocolValue::Raw("0"));
  entry.Set("status", ProtocolValue::Raw(status));
  return entry;
}

// Wraps the entries under their index as key. With no entries the list is still present but empty,
// which the manager treats differently from an answer that has no list at all.
MessagePackData Answer(std::vector<ProtocolValue> entries, const std::string& stamp) {
  ProtocolValue list = ProtocolValue::MakeMap();
  for (std::size_t i = 0; i < entries.size(); ++i) list.Set(std::to_string(i), entries[i]);
  MessagePackData answer;
  answer.SetValue("friend_list", std::move(list));
  answer.Set("friend_list_stamp", stamp);
  return answer;
}

class FriendsManagerTest : public testing::SocialFixture {
 protected:
  void SetUp() override {
    SocialFixture::SetUp();
    SignIn("device-unit");
  }
};

TEST_F(FriendsManagerTest, TheCapCountsFriendsAndSentRequestsOnly) {
  // Friends and sent requests together must stay below 99: 98 passes, while 99 and 60 + 39 are
  // stopped on the device. 200 received requests do not count.
  const struct {
    int friends, sent, received;
    bool sent_to_server;
  } cases[] = {{98, 0, 0, true}, {99, 0, 0, false}, {60, 39, 0, false}, {0, 0, 200, true}};
  for (const auto& c : cases) {
    // The ids start at 1000, 2000 and 3000, so the lists never share a person and none of them
    // contains the requested 99999.
    friends().friends = People(c.friends, 1000);
    friends().requestedTos = People(c.sent, 2000);
    friends().requestedFroms = People(c.received, 3000);
    // No such user: a request that reaches the server is refused there.
    const Result got = Run(&FriendsManager::Request, "99999");
    // The two errors show where the request ended: ErrorOther comes from the server's refusal,
    // ErrorMaxFriends from the check on the device.
    EXPECT_EQ(got, c.sent_to_server ? Result::ErrorOther : Result::ErrorMaxFriends)
        << c.friends << "+" << c.sent << "+" << c.received;
  }
}

TEST_F(FriendsManagerTest, AnAnswerWithoutTheListChangesNothing) {
  friends().ParseResponse(Answer({Entry("7", "1")}, "s1"));
  const std::vector<std::uint8_t> file = SaveManager::Load(FriendsManager::KEY_FRIENDS);
  int updates = 0;
  // Subscribed after the first answer, so only the later ones are counted.
  friends().onUpdate += [&] { ++updates; };
  MessagePackData none;
  // The new stamp must be ignored as well; stored with the old list, it would mark outdated data
  // as current.
  none.Set("friend_list_stamp", "s2");
  friends().ParseResponse(none);
  EXPECT_EQ(updates, 0);
  EXPECT_EQ(friends().timeStamp, "s1");
  EXPECT_EQ(friends().friends.size(), 1u);
  EXPECT_EQ(SaveManager::Load(FriendsManager::KEY_FRIENDS), file);

  // An empty list, unlike a missing one, is a real answer: it clears the friends, takes the stamp
  // and reports one update.
  friends().ParseResponse(Answer({}, "s3"));
  EXPECT_EQ(updates, 1);
  EXPECT_TRUE(friends().friends.empty());
  EXPECT_EQ(friends().timeStamp, "s3");
}

TEST_F(FriendsManagerTest, ABadEntryFailsTheAnswerAndKeepsTheFile) {
  friends().ParseResponse(Answer({Entry("7", "1")}, "s1"));
  const std::vector<std::uint8_t> file = SaveManager::Load(FriendsManager::KEY_FRIENDS);
  // Each entry breaks one rule. 2147483648 is one more than the largest 32-bit signed integer, so
  // it is made of digits only and still no user id.
  const struct {
    const char* name;
    ProtocolValue entry;
    const char* starts;
  } cases[] = {
      {"status 4", Entry("8", "4"), "friend="},
      {"user id not a number", Entry("x8", "1"), "not a user id"},
      {"user id beyond int32", Entry("2147483648", "1"), "not a user id"},
      {"status not a number", Entry("8", "one"), ""},
  };
  for (const auto& c : cases) {
    try {
      // The valid entry comes first, so a parser that stored entries as it went would leave "9"
      // among the sent requests. The checks below expect no trace of it.
      friends().ParseResponse(Answer({Entry("9", "2"), c.entry}, "s2"));
      ADD_FAILURE() << c.name;
    } catch (const MessagePackError& e) {
      // With position 0, rfind can match only at the very start, which makes this a prefix test.
      EXPECT_EQ(std::string(e.what()).rfind(c.starts, 0), 0u) << c.name << ": " << e.what();
    }
    EXPECT_EQ(friends().timeStamp, "s1") << c.name;
    EXPECT_EQ(friends().friends.size(), 1u) << c.name;
    EXPECT_TRUE(friends().requestedTos.empty()) << c.name;
    EXPECT_EQ(SaveManager::Load(FriendsManager::KEY_FRIENDS), file) << c.name;
  }
}

TEST_F(FriendsManagerTest, StatusLooksAtFriendsThenSentThenReceived) {
  // "1" is both friend and received, "2" both sent and received, so their status shows which list
  // is searched first. The entries are deliberately not in that order.
  friends().ParseResponse(Answer(
      {Entry("3", "3"), Entry("1", "1"), Entry("2", "2"), Entry("1", "3"), Entry("2", "3")}, "s"));
  using Status = FriendsManager::Status;
  EXPECT_EQ(friends().GetStatus("1"), Status::Friend);
  EXPECT_EQ(friends().GetStatus("2"), Status::RequestedTo);
  EXPECT_EQ(friends().GetStatus("3"), Status::RequestedFrom);
  EXPECT_EQ(friends().GetStatus("4"), Status::None);
  // Ids are compared as text, so "01" does not find "1".
  EXPECT_EQ(friends().GetStatus("01"), Status::None);
  ASSERT_NE(friends().GetFriend("1"), nullptr);
  EXPECT_EQ(friends().GetFriend("1")->name, "name1");
}

TEST_F(FriendsManagerTest, TheFilesHoldTheScrambledIdsAndReadBack) {
  friends().ParseResponse(Answer({}, ""));
  // One length byte for the empty stamp and three 4-byte counts of zero: 1 + 3 * 4 = 13.
  EXPECT_EQ(SaveManager::Load(FriendsManager::KEY_FRIENDS).size(), 13u);

  friends().ParseResponse(Answer({Entry("5", "1"), Entry("6", "2"), Entry("7", "3")}, "st"));
  BinaryWriter expected;
  expected.WriteString("st");
  // The ids stand for the friends, sent and received lists in that order, each written as a count
  // of one and its single entry. The id is stored XORed with the key; name and friend id are
  // plain.
  for (const char* id : {"5", "6", "7"}) {
    expected.WriteInt32(1);
    expected.WriteInt32(std::stoi(id) ^ FriendInfoRv::KEY);
    expected.WriteString(std::string("name") + id);
    expected.WriteString(std::string("10000000") + id);
  }
  EXPECT_EQ(SaveManager::Load(FriendsManager::KEY_FRIENDS), expected.bytes());
  // Emptied in memory, so the friend checked next must have come from the file.
  friends().friends.clear();
  friends().Load();
  ASSERT_EQ(friends().friends.size(), 1u);
  EXPECT_EQ(friends().friends[0].uniqueId, "5");
  EXPECT_EQ(friends().requestedFroms[0].friendId, "100000007");
  // Friend and block files use different keys, so the same user id is stored as different numbers
  // in them.
  EXPECT_NE(FriendInfoRv::KEY, BlockListManager::PlayerInfo::KEY);

  friends().Delete();
  EXPECT_FALSE(SaveManager::Exists(FriendsManager::KEY_FRIENDS));
  EXPECT_TRUE(friends().timeStamp.empty());
}

TEST_F(FriendsManagerTest, ABrokenFileReadsAsEmptyLists) {
  // A readable stamp of two characters, then a count that is 2147483647 with the low byte first,
  // and no entries behind it. Load() must cope with the count and also drop the stamp it could
  // read.
  const std::uint8_t broken[] = {2, 'a', 'b', 0xff, 0xff, 0xff, 0x7f};
  SaveManager::Save(FriendsManager::KEY_FRIENDS, broken);
  SaveManager::Save(BlockListManager::KEY_BLOCK, broken);
  friends().Load();
  blocks().Load();
  EXPECT_TRUE(friends().friends.empty());
  EXPECT_TRUE(friends().timeStamp.empty());
  EXPECT_TRUE(blocks().playerInfos.empty());
  EXPECT_TRUE(blocks().timeStamp.empty());

  // A stored id that unscrambles to a negative number is no user id: the file reads as empty
  // (so whatever reads also writes back).
  BinaryWriter negative;
  negative.WriteString("s");
  negative.WriteInt32(1);
  // XOR with the same key undoes itself, so reading gives -5 again.
  negative.WriteInt32(-5 ^ FriendInfoRv::KEY);
  negative.WriteString("n");
  negative.WriteString("1");
  // The counts of the empty sent and received lists. They complete the file, so the negative id is
  // the only thing wrong with it.
  negative.WriteInt32(0);
  negative.WriteInt32(0);
  SaveManager::Save(FriendsManager::KEY_FRIENDS, negative.bytes());
  friends().Load();
  EXPECT_TRUE(friends().friends.empty());
  EXPECT_TRUE(friends().timeStamp.empty());
}

TEST_F(FriendsManagerTest, TheBlockListFileAndAnswers) {
  ProtocolValue list = ProtocolValue::MakeMap();
  // 12 comes before 11, and both the ids and the file must keep that order instead of sorting.
  for (const char* id : {"12", "11"}) {
    ProtocolValue entry = ProtocolValue::MakeMap();
    entry.Set("user_id", ProtocolValue::Raw(id));
    entry.Set("nickname", ProtocolValue::Raw(std::string("n") + id));
    list.Set(id, std::move(entry));
  }
  MessagePackData answer;
  answer.SetValue("block_list", list);
  answer.Set("block_list_stamp", "b1");
  blocks().ParseResponse(answer);
  EXPECT_EQ(blocks().Ids(), (std::vector<std::int32_t>{12, 11}));
  BinaryWriter expected;
  expected.WriteString("b1");
  expected.WriteInt32(2);
  for (const char* id : {"12", "11"}) {
    expected.WriteInt32(std::stoi(id) ^ BlockListManager::PlayerInfo::KEY);
    expected.WriteString(std::string("n") + id);
  }
  EXPECT_EQ(SaveManager::Load(BlockListManager::KEY_BLOCK), expected.bytes());

  int updates = 0;
  blocks().onUpdate += [&] { ++updates; };
  // An answer without a block list is no change, so no update is reported.
  blocks().ParseResponse(MessagePackData());
  EXPECT_EQ(updates, 0);
  MessagePackData missingName;
  ProtocolValue bad = ProtocolValue::MakeMap();
  // Has no nickname, so parsing throws, and the two blocked players stay as they were.
  ProtocolValue entry = ProtocolValue::MakeMap();
  entry.Set("user_id", ProtocolValue::Raw("13"));
  bad.Set("0", std::move(entry));
  missingName.SetValue("block_list", bad);
  EXPECT_THROW(blocks().ParseResponse(missingName), MessagePackError);
  EXPECT_EQ(blocks().playerInfos.size(), 2u);
  EXPECT_EQ(updates, 0);
}

// The notices after a sequence of list replacements, as "type:id" in order.
class FriendNoticeTest : public FriendsManagerTest {
 protected:
  FriendNotificationManager& notices() { return FriendNotificationManager::instance(); }
  std::vector<std::string> Notices() {
    std::vector<std::string> out;
    for (const FriendNotification& n : notices().notifications) {
      out.push_back((n.type == FriendNotification::Type::NewFriend ? "new:" : "from:") +
                    n.friend_.uniqueId);
    }
    return out;
  }
  // Plays one server answer. The stamp is the same each time, so the notices have to follow from
  // the lists and not from a new stamp.
  void Lists(std::vector<ProtocolValue> entries) { friends().ParseResponse(Answer(entries, "s")); }
};

TEST_F(FriendNoticeTest, AcceptedAndReceivedRequestsMakeOneNoticeEach) {
  using Texts = std::vector<std::string>;
  // A request the user sent makes no notice yet. Its id is remembered in idsNewPlayer, so that the
  // person can be announced when the request turns into a friendship.
  Lists({Entry("10", "2")});
  EXPECT_TRUE(Notices().empty());
  Lists({Entry("10", "2"), Entry("20", "3")});
  EXPECT_EQ(notices().idsNewPlayer, Texts{"10"});
  EXPECT_EQ(Notices(), Texts{"from:20"});
  // "10" is now a friend: it gets its notice and leaves idsNewPlayer.
  Lists({Entry("10", "1"), Entry("20", "3")});
  EXPECT_EQ(Notices(), (Texts{"from:20", "new:10"}));
  EXPECT_TRUE(notices().idsNewPlayer.empty());
  // "20" is no longer in the lists, so its notice goes too, while the one for "10" stays.
  Lists({Entry("10", "1")});
  EXPECT_EQ(Notices(), Texts{"new:10"});

  // A request on hold makes no notice when it shows up among the received ones.
  notices().AddHoldRequest("30");
  Lists({Entry("10", "1"), Entry("30", "3")});
  EXPECT_EQ(Notices(), Texts{"new:10"});
  notices().Remove(notices().notifications[0]);
  EXPECT_TRUE(Notices().empty());

  // Reading the file again shows that the removal and the held id were both saved.
  notices().Load();
  EXPECT_TRUE(Notices().empty());
  EXPECT_EQ(notices().idsHoldRequest, Texts{"30"});
  Lists({Entry("40", "3")});
  // Clears the memory only, so the notice for "40" must come back through Load().
  notices().notifications.clear();
  notices().Load();
  EXPECT_EQ(Notices(), Texts{"from:40"});
  EXPECT_EQ(notices().notifications[0].friend_.name, "name40");
  FriendNotificationManager::Clear();
  EXPECT_FALSE(SaveManager::Exists(FriendNotificationManager::KEY_IDS));
}

TEST_F(FriendNoticeTest, TheBadgeShowsTheCountAndHidesAtZero) {
  engine::Object* badgeObject = engine::Object::Create("Badge");
  engine::Object* root = engine::Object::Create("BadgeRoot");
  auto* label = root->AddComponent<engine::ui::Label>();
  auto* badge = badgeObject->AddComponent<BadgeFriendNotification>();
  // The root is an object of its own, so hiding it leaves the badge's object active and Show() can
  // bring it back.
  badge->root = root;
  badge->numberLabel = label;
  badge->Show();
  EXPECT_FALSE(root->activeSelf());
  // Three received requests make three notices, which is the number the badge shows. The test
  // calls Show() again to pick it up.
  Lists({Entry("1", "3"), Entry("2", "3"), Entry("3", "3")});
  badge->Show();
  EXPECT_TRUE(root->activeSelf());
  EXPECT_EQ(label->text(), "3");
  engine::Object::Destroy(badgeObject);
  engine::Object::Destroy(root);
}

}  // namespace
}  // namespace daifugo
