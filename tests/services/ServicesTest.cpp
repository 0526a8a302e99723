// The service accessors: the safe answers in force until something is installed, installing
// and uninstalling, and the log line of an answer block nobody reads yet.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "rules/RuleString.h"
#include "services/AbsentOnlinePlay.h"
#include "services/Ads.h"
#include "services/GameServer.h"
#include "services/OnlinePlay.h"
#include "services/PushNotifications.h"
#include "services/Records.h"
#include "services/ScopedService.h"
#include "services/Screens.h"
#include "services/Services.h"
#include "services/Social.h"

namespace daifugo::services {
namespace {

// Checks the contract of the Services accessors: each one hands out an object even when nothing is
// installed, so callers need no null check. The tests share process-wide registrations, which is
// why the first one starts by uninstalling all of them. An installed object is used by reference,
// so the tests keep it alive for as long as it is registered.
TEST(ServicesTest, NothingInstalledGivesTheSafeAnswers) {
  Services::UninstallAll();
  EXPECT_EQ(Services::Online().Mode(), LobbyMode::Zenkoku);
  EXPECT_TRUE(Services::Online().Players().empty());
  EXPECT_FALSE(Services::Online().RoomInfo().has_value());
  EXPECT_TRUE(Services::Online().IsUpdatedAudience());
  EXPECT_FALSE(Services::Online().CallOthers("EnqueuePassRPC", {}));
  EXPECT_TRUE(Services::Server().OwnAccount().userId.empty());
  EXPECT_FALSE(Services::Server().AppDebug());
  EXPECT_FALSE(Services::Server().BwChooseShuffle());
  EXPECT_EQ(Services::Server().GetIcon("42", [](GameServer::Icon) {}), nullptr);
  EXPECT_EQ(Services::Record().PlayDataCurrent(), nullptr);
  EXPECT_TRUE(Services::Record().Masters().empty());
  EXPECT_EQ(Services::Friends().FriendStamp(), "");
  EXPECT_EQ(Services::Ad().GetBannerSize().y, 0.0f);
  EXPECT_FALSE(Services::Ad().IsIPhoneX());
  EXPECT_FALSE(Services::Notifications().CheckDispConfirmRegist());
  EXPECT_FALSE(Services::Notifications().PendingInvitation().has_value());
  // Starts empty, so equality with No also proves that the callback ran before OpenDialog
  // returned.
  std::optional<PushNotifications::Result> answer;
  Services::Notifications().OpenDialog([&answer](PushNotifications::Result r) { answer = r; });
  EXPECT_EQ(answer, PushNotifications::Result::No);
}

// Overrides the mode alone; the other answers the test reads come from AbsentOnlinePlay.
struct Password : AbsentOnlinePlay {
  LobbyMode Mode() const override { return LobbyMode::Password; }
};

TEST(ServicesTest, AnInstalledImplementationAnswersUntilItGoes) {
  Password password;
  {
    // The registration ends at the closing brace, and password is declared outside the block so
    // that it outlives it.
    ScopedService<OnlinePlay> installed(password);
    EXPECT_EQ(&Services::Online(), &password);
    EXPECT_TRUE(Services::Online().IsFriends());
    EXPECT_FALSE(Services::Online().IsEnableVoiceChat());
  }
  EXPECT_EQ(Services::Online().Mode(), LobbyMode::Zenkoku);
  Services::Install(&password);
  Services::UninstallAll();
  // Install() has no scope to undo it, so UninstallAll() must. Comparing addresses is enough, as
  // password itself is still alive here.
  EXPECT_NE(&Services::Online(), &password);
}

TEST(ServicesTest, TheDefaultRuleStringIsTheRuleForm) {
  DfRule rule;
  rule.playerNum = 3;
  const std::string text = Services::Online().CreateRuleString(rule);
  EXPECT_EQ(text, RuleString::Create(rule));
  EXPECT_EQ(Services::Online().CreateRule(text).playerNum, 3);
}

TEST(ServicesTest, AnswerBlocksWithoutAReaderAreLoggedNotDropped) {
  std::vector<std::string> lines;
  // The lines arrive as string views and are copied. The handler refers to the local vector, so it
  // is removed before the test ends.
  const engine::EventHandle h = engine::Logger::messageReceived().Add(
      [&](engine::LogType, std::string_view line, std::string_view) { lines.emplace_back(line); });
  Services::Screen().ClearBootCount();
  Services::Friends().ChatMessagesInit();
  engine::Logger::messageReceived().Remove(h);
  // Equality of the whole vector also fixes the order and rules out further lines.
  EXPECT_EQ(lines, (std::vector<std::string>{"game-server client: no boot counter yet",
                                             "game-server client: no chat phrase palette yet"}));
}

}  // namespace
}  // namespace daifugo::services
