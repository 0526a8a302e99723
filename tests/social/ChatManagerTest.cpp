// The room chat against daifugo-gameserver on loopback, in the networking client's offline
// mode (a practice table): the word check and its two caches, the cut to 32 UTF-16 units, the
// queue that a rejection empties, the spacing and bursts on the engine clock, and the local
// system lines.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Time.h"
#include "gameserver/GameServerProcess.h"
#include "online/CurrentLobbyMode.h"
#include "online/PlayerInfo.h"
#include "online/RPCManager.h"
#include "server/AppServerData.h"
#include "server/ClientReset.h"
#include "server/ConnectorGetStatus.h"
#include "server/DataFolderScope.h"
#include "server/FrameDriver.h"
#include "server/GameServerService.h"
#include "services/Services.h"
#include "social/ChatManager.h"
#include "social/ChatMessages.h"
#include "social/SocialService.h"

namespace daifugo {
namespace {

using SendResult = ChatManager::SendResult;

// Follows a chat text from EnqueueMessage through the server's word check to the line shown in the
// room. The fixture starts a server with a one-word list, signs in, fills the phrase lists and
// switches RPCManager to offline mode before it fetches the ChatManager. Each callback becomes one
// record in outcomes_, stamped with engine time, while the displayed lines are drained separately
// through Lines(). Tests wait on the number of outcomes, because sending goes on across frames.
struct Outcome {
  std::string text;
  SendResult result;
  double at;  // engine time of the callback
};

class ChatManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Logger::SetEcho(false);
    const auto list = folder_.path() / "words.txt";
    // The temporary stream is closed at the end of this statement, so the list is complete on disk
    // before the server process is given its path.
    std::ofstream(list) << "badword\n";
    server_ = std::make_unique<testing::GameServerProcess>(
        folder_.path(),
        std::string(testing::kRelaxedLimits) + "word_list = " + list.string() + "\n");
    testing::ResetClientState(server_->base(), "device-chat");
    services::Services::Install(&gameServer_);
    services::Services::Install(&social_);
    auto& status = driver_.Add<ConnectorGetStatus>();
    ASSERT_TRUE(driver_.Finish(status.Connect(nullptr, false), 60000));
    ASSERT_FALSE(AppServerData::instance().userId().empty());
    // Set after the status request, because its answer can bring phrases that would change these
    // lists.
    ChatMessages::instance().messagesDefault = {"よろしく"};
    ChatMessages::instance().messages = {"よろしく", "ナイス"};
    RPCManager::ResetUniqueIdCache();
    hub_ = RPCManager::instance();
    RPCManager::SetOfflineMode(true);
    chat_ = ChatManager::instance();
    ASSERT_NE(chat_, nullptr);
  }
  void TearDown() override {
    // The lobby mode outlives the fixture, so it is put back for the tests that follow.
    CurrentLobbyMode::SetMode(CurrentLobbyMode::Mode::Zenkoku);
    services::Services::UninstallAll();
    engine::Logger::SetEcho(true);
  }

  // Records each callback in the order it arrives. A text dropped from the queue gets no callback
  // and so leaves no record.
  void Enqueue(const std::string& text) {
    chat_->EnqueueMessage(text, [this](const std::string& sent, SendResult result) {
      outcomes_.push_back({sent, result, engine::Time::time()});
    });
  }
  // Frames until `n` outcomes arrived and the send task is idle for a moment.
  bool WaitOutcomes(std::size_t n) {
    return driver_.RunUntil([&] { return outcomes_.size() >= n; }, 20000);
  }
  // Empties the chat's queue of lines, so a second call returns only what was added since the
  // first. System lines get a prefix to tell them from player lines.
  std::vector<std::string> Lines() {
    std::vector<std::string> lines;
    while (chat_->hasMessage()) {
      const ChatManager::MessageInfo line = chat_->DequeueMessage();
      lines.push_back((line.isSystemMessage ? "system " : "") + line.name + ": " + line.message);
    }
    return lines;
  }
  std::string Me() const { return AppServerData::instance().userName(); }

  // The folder comes before the server, so the process is gone before its folder. server_ is a
  // pointer because it can start only once SetUp has written the word list.
  testing::TempFolder folder_;
  testing::DataFolderScope data_;
  std::unique_ptr<testing::GameServerProcess> server_;
  testing::FrameDriver driver_;
  GameServerService gameServer_;
  SocialService social_;
  RPCManager* hub_ = nullptr;
  ChatManager* chat_ = nullptr;
  std::vector<Outcome> outcomes_;
};

TEST(ChatTextCut, KeepsTheFirst32Utf16UnitsAndNeverSplitsACodePoint) {
  const std::string a32(32, 'a');
  const std::string pair = "\xF0\x9F\x98\x80";  // one code point, two UTF-16 units
  struct Case {
    std::string text;
    std::string cut;
  };
  // The limit counts UTF-16 units, not bytes: the three kana take nine bytes but three units.
  // After 31 letters the pair would need units 32 and 33, so it is dropped whole and 31 remain;
  // after 30 it fits exactly and only the "b" goes. In the last case each byte of the broken
  // sequence counts as one unit, so the first byte is the 32nd and the second is cut.
  const Case cases[] = {
      {a32, a32},
      {a32 + "b", a32},
      {std::string(31, 'a') + pair, std::string(31, 'a')},
      {std::string(30, 'a') + pair + "b", std::string(30, 'a') + pair},
      {"あいう", "あいう"},
      {"", ""},
      {std::string(31, 'a') + "\xE3\x81", std::string(31, 'a') + "\xE3"},
  };
  for (const Case& c : cases) EXPECT_EQ(ChatManager::CutToUnits(c.text, 32), c.cut) << c.text;
}

TEST_F(ChatManagerTest, AcceptedTextsComeBackInTheServersFormAndAreCachedInIt) {
  Enqueue("  hello  ");
  ASSERT_TRUE(WaitOutcomes(1));
  EXPECT_EQ(outcomes_[0].text, "hello");
  EXPECT_EQ(outcomes_[0].result, SendResult::Sent);
  // The key is the server's trimmed form, so the text with spaces is not in the cache although it
  // was the one typed.
  EXPECT_TRUE(chat_->okWords.contains("hello"));
  EXPECT_FALSE(chat_->okWords.contains("  hello  "));
  Enqueue("a badword here");
  ASSERT_TRUE(WaitOutcomes(2));
  EXPECT_EQ(outcomes_[1].result, SendResult::Rejected);
  EXPECT_EQ(outcomes_[1].text, "a badword here");
  EXPECT_TRUE(chat_->ngWords.contains("a badword here"));
  EXPECT_EQ(Lines(), (std::vector<std::string>{Me() + ": hello"}));

  // With the server gone, only what the two sets decide goes through without a request.
  server_->Stop();
  // The rejected text has to be last: a rejection empties the queue behind it, and any text after
  // it would never report an outcome.
  for (const char* known : {"hello", "よろしく", "ナイス", "a badword here"}) Enqueue(known);
  ASSERT_TRUE(WaitOutcomes(5));
  EXPECT_EQ(outcomes_[2].result, SendResult::Sent);
  EXPECT_EQ(outcomes_[3].result, SendResult::Sent);
  EXPECT_EQ(outcomes_[4].result, SendResult::Sent);
  ASSERT_TRUE(WaitOutcomes(6));
  EXPECT_EQ(outcomes_[5].result, SendResult::Rejected);
  EXPECT_EQ(Lines(),
            (std::vector<std::string>{Me() + ": hello", Me() + ": よろしく", Me() + ": ナイス"}));
}

TEST_F(ChatManagerTest, ALongTextIsCheckedWholeAndSentCut) {
  // One unit over the limit: the callback reports all 33 letters, while the line in the room has
  // 32.
  const std::string a33(33, 'x');
  Enqueue(a33);
  ASSERT_TRUE(WaitOutcomes(1));
  EXPECT_EQ(outcomes_[0].text, a33);
  EXPECT_EQ(Lines(), (std::vector<std::string>{Me() + ": " + std::string(32, 'x')}));
}

TEST_F(ChatManagerTest, ARejectionDropsTheTextsQueuedBehindItWithoutACallback) {
  Enqueue("first");
  Enqueue("badword second");
  Enqueue("third");
  ASSERT_TRUE(WaitOutcomes(2));
  // The condition never holds, so this runs to its limit. That gives "third" time to produce an
  // outcome, which it must not do.
  driver_.RunUntil([] { return false; }, 120);
  ASSERT_EQ(outcomes_.size(), 2u);
  EXPECT_EQ(outcomes_[0].result, SendResult::Sent);
  EXPECT_EQ(outcomes_[1].result, SendResult::Rejected);
  EXPECT_EQ(outcomes_[1].text, "badword second");
  EXPECT_TRUE(chat_->messageQueue.empty());
  EXPECT_EQ(Lines(), (std::vector<std::string>{Me() + ": first"}));
}

TEST_F(ChatManagerTest, SendsAreASecondApartAndABurstEndsAfterThePauseOfItsInterval) {
  CurrentLobbyMode::SetMode(CurrentLobbyMode::Mode::Zenkoku);
  for (int i = 0; i < 7; ++i) Enqueue("よろしく");
  ASSERT_TRUE(WaitOutcomes(7));
  for (std::size_t i = 1; i < outcomes_.size(); ++i) {
    // Seven sends give six gaps, each measured between callbacks on the engine clock and allowed
    // to be 0.05 off.
    EXPECT_NEAR(outcomes_[i].at - outcomes_[i - 1].at, ChatManager::kSendSpacing, 0.05) << i;
  }
  // The counter does not stop at the maximum: all seven sends are counted, two more than the five
  // allowed.
  EXPECT_EQ(chat_->chainCnt, 7);
  EXPECT_EQ(chat_->chainMax, 5);
  EXPECT_GT(chat_->chainCnt, chat_->chainMax);  // the sixth and seventh stayed local
  // A pause of the burst interval starts a new burst.
  const double pauseEnd = engine::Time::time() + chat_->chainInterval;
  driver_.RunUntil([pauseEnd] { return engine::Time::time() >= pauseEnd; });
  Enqueue("ナイス");
  ASSERT_TRUE(WaitOutcomes(8));
  // One and not zero, because the text that opens the new burst is counted in it.
  EXPECT_EQ(chat_->chainCnt, 1);
  // Every text has its line, the two beyond the burst maximum included.
  EXPECT_EQ(Lines().size(), 8u);
}

TEST_F(ChatManagerTest, PracticeMemberLinesAndTheRoomLineStayLocal) {
  PlayerInfo user;
  user.SetOwn(7, 1, "なかま");
  // The flag selects the line: false announces a player who joined, true one who started watching.
  chat_->SendAddPlayer(user, false);
  chat_->SendAddPlayer(user, true);
  chat_->SendRemovePlayer(user);
  chat_->EnqueueMessageJoinRoom("あいことば");
  chat_->EnqueueSystemMessage("1ラウンドを開始しました。");
  // No frames run in this test, so the lines must be queued by the calls themselves. Member lines
  // carry the name of the player concerned, the room and system lines the user's own.
  const std::string n = user.name();
  EXPECT_EQ(Lines(),
            (std::vector<std::string>{
                "system " + n + ": 参加しました。", "system " + n + ": 観戦を始めました。",
                "system " + n + ": 退室しました。", "system " + Me() + ": 「あいことば」の部屋",
                "system " + Me() + ": 1ラウンドを開始しました。"}));
}

}  // namespace
}  // namespace daifugo
