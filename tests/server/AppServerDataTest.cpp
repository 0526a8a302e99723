/*
 * Feeds hand-built answers to AppServerData and checks what its accessors return afterwards.
 * StatusAnswer holds the three required top-level keys and no optional block; the tests add blocks
 * to it or take required keys away. The data is one shared instance, so each test relies on SetUp
 * to reset the client state first.
 */
#include <gtest/gtest.h>

#include "ClientReset.h"
#include "ServiceHooks.h"
#include "server/AppServerData.h"
#include "services/ScopedService.h"

namespace daifugo {
namespace {

MessagePackData Block(std::initializer_list<std::pair<const char*, const char*>> entries) {
  MessagePackData block;
  for (const auto& [key, value] : entries) block.Set(key, value);
  return block;
}

MessagePackData StatusAnswer() {
  MessagePackData answer;
  answer.Set("user", Block({{"user_id", "42"}, {"user_code", "abc"}, {"friend_id", "123456789"}}));
  answer.Set("game", Block({{"nickname", "なまえ"}, {"inherit_code", "CODE2345"}}));
  answer.Set("ccu_limit", "1000");
  return answer;
}

class AppServerDataTest : public ::testing::Test {
 protected:
  void SetUp() override { testing::ResetClientState("http://127.0.0.1:1", "device"); }
  AppServerData& data_ = AppServerData::instance();
};

TEST_F(AppServerDataTest, AbsentOptionalBlocksGiveDefaults) {
  data_.ParseResponse(StatusAnswer());
  EXPECT_TRUE(data_.initialized());
  EXPECT_EQ(data_.userId(), "42");
  EXPECT_EQ(data_.userName(), "なまえ");
  // Without a chat_chain block the interval falls back to 3 and the maximum to 5.
  EXPECT_EQ(data_.chatChainInterval(), 3);
  EXPECT_EQ(data_.chatChainMax(), 5);
  EXPECT_FALSE(data_.CheckHartEvent());
  EXPECT_FALSE(data_.hasMessages());
  EXPECT_FALSE(data_.hasNews());
  EXPECT_EQ(data_.iconStatus(), AppServerData::IconStatus::None);
  EXPECT_EQ(data_.onlineTicket(), "");
}

TEST_F(AppServerDataTest, ReadsNoticesInOrderLocksAndEvents) {
  MessagePackData answer = StatusAnswer();
  MessagePackData notices;
  // Notice 17 goes in before notice 3, although it has the higher id and the later date. An
  // ascending sort by either would swap them, so the checks below show that the answer's own order
  // is kept.
  notices.Set(
      "17", Block({{"id", "17"}, {"date", "2026-12-01 10:00:00"}, {"title", "b"}, {"text", "2"}}));
  notices.Set("3",
              Block({{"id", "3"}, {"date", "2026-11-01 10:00:00"}, {"title", "a"}, {"text", "1"}}));
  answer.Set("message", notices);
  // Status 4 locks the icon but not the chat. The time lock comes from its own key, lock_time.
  answer.Set("icon_status", "4");
  answer.Set("lock_time", "1");
  answer.Set("chat_chain", Block({{"interval", "7"}, {"max", "9"}}));
  // The span from 2000 to 2999 includes the day of the test run, so the event counts as on.
  answer.Set("hart_event", Block({{"title", "イベント"},
                                  {"start_date", "2000-01-01 00:00:00"},
                                  {"end_date", "2999-01-01 00:00:00"}}));
  std::vector<std::pair<std::string, bool>> blocked;
  testing::HookedGameServer server;
  server.onSetBlock = [&](const std::string& id, bool block) { blocked.emplace_back(id, block); };
  services::ScopedService<services::GameServer> installed(server);
  data_.ParseResponse(answer);
  ASSERT_EQ(data_.messages().size(), 2u);
  EXPECT_EQ(data_.messages()[0].id, 17);
  EXPECT_EQ(data_.messages()[1].title, "a");
  EXPECT_TRUE(data_.isLockIcon());
  EXPECT_TRUE(data_.isLockTime());
  EXPECT_FALSE(data_.isLockChat());
  EXPECT_EQ(data_.chatChainInterval(), 7);
  EXPECT_TRUE(data_.CheckHartEvent());
  data_.SetBlockIconIfBad(true);
  // Exactly one call must reach the game server, with the id 42 from the answer's user block.
  EXPECT_EQ(blocked, (std::vector<std::pair<std::string, bool>>{{"42", true}}));
}

TEST_F(AppServerDataTest, MissingRequiredKeysRaise) {
  for (const char* key : {"user", "game", "ccu_limit"}) {
    MessagePackData answer = StatusAnswer();
    MessagePackData without;
    // Copies every entry except the one under test, so each pass lacks exactly one required key.
    for (const auto& entry : answer.entries()) {
      if (entry.first != key) without.SetValue(entry.first, entry.second);
    }
    EXPECT_THROW(data_.ParseResponse(without), MessagePackError) << key;
  }
  MessagePackData badNotice = StatusAnswer();
  MessagePackData notices;
  // The message block may be absent as a whole, but a notice that is present must be complete.
  // This one lacks only its date, and that makes the whole parse fail.
  notices.Set("1", Block({{"id", "1"}, {"title", "no date"}, {"text", ""}}));
  badNotice.Set("message", notices);
  EXPECT_THROW(data_.ParseResponse(badNotice), MessagePackError);
}

}  // namespace
}  // namespace daifugo
