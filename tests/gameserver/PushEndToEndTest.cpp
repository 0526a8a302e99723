// Push tokens, invitations and the word check against daifugo-gameserver on loopback, with
// raw request bodies as the client sends them.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <thread>

#include "GameServerProcess.h"
#include "engine/http/HttpClient.h"
#include "server/MessagePackData.h"
#include "wire/GameServerDate.h"
#include "wire/ProtocolCodec.h"

namespace daifugo {
namespace {

using Payload = std::map<std::string, std::string>;

// Devices are plain names here, and each call builds the whole body itself, so one test can act
// for many accounts at once without switching client state. Start has to come before any call,
// because server_ is null until then.
class PushEndToEndTest : public ::testing::Test {
 protected:
  void Start(const std::string& config = "") {
    // The relaxed limits end with a line break, so the settings of a test begin on a line of their
    // own.
    server_ = std::make_unique<testing::GameServerProcess>(
        folder_.path(), std::string(testing::kRelaxedLimits) + config);
  }

  // Nothing else pumps the HTTP client in these tests, so the loop does it, for at least two
  // seconds before the checks below fail.
  std::string Send(const std::string& path, const std::string& body) {
    auto request = engine::http::HttpClient::Instance().Post(server_->base() + path, body, {});
    for (int i = 0; i < 20000 && !request->isDone(); ++i) {
      engine::http::HttpClient::Instance().Pump();
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    EXPECT_TRUE(request->isDone());
    EXPECT_EQ(request->error(), "");
    return request->bytes();
  }

  // The body is taken by value, so adding the user block leaves the caller's copy alone and one
  // body can be sent for several devices. The name "dev-a" becomes the term_id "device-dev-a".
  MessagePackData Call(const std::string& action, const std::string& device,
                       MessagePackData body = {}) {
    MessagePackData user;
    user.Set("term_id", "device-" + device);
    user.Set("user_os", std::int32_t{1});
    user.Set("ver_app", "1.0.0");
    body.Set("user", user);
    return MessagePackData::FromBytes(Send("/index.php/" + action, body.Pack()));
  }

  // A new account of the device; its user id.
  std::int32_t Join(const std::string& device) {
    // A status request creates the account when the device is unknown; for a known device it
    // returns the existing one.
    MessagePackData body;
    body.Set("restart", std::int32_t{0});
    return Call("get_status", device, body).user().GetInt("user_id");
  }

  // An error block counts as a test failure here. Refusals that belong to the protocol arrive as a
  // result status other than 1 instead, so calls expected to give an error block must not go
  // through this.
  int Status(const MessagePackData& answer) {
    EXPECT_FALSE(answer.ContainsKey("error")) << answer.ToString();
    return answer.GetData("result").GetInt("status");
  }

  // Friendship takes two steps in this order: a applies to b, then b accepts a. Each side names
  // the other's id, sent as text.
  void Befriend(const std::string& a, std::int32_t aId, const std::string& b, std::int32_t bId) {
    MessagePackData apply;
    apply.Set("target_user_id", std::to_string(bId));
    apply.Set("target_type", std::int32_t{1});
    ASSERT_EQ(Status(Call("exec_friend", a, apply)), 1);
    MessagePackData accept;
    accept.Set("target_user_id", std::to_string(aId));
    accept.Set("target_type", std::int32_t{10});
    ASSERT_EQ(Status(Call("exec_friend", b, accept)), 1);
  }

  MessagePackData Register(const std::string& device, const std::string& token) {
    MessagePackData body;
    body.Set("token", token);
    return Call("exec_regist_pn", device, body);
  }

  // A null pointer and an empty list differ: null sets send_all to 1 and leaves out send_targets,
  // while an empty list sets send_all to 0 and sends the list without entries.
  MessagePackData Invite(const std::string& device, const std::string& message,
                         const std::vector<std::int32_t>* targets,
                         const std::string& password = "") {
    MessagePackData body;
    body.Set("notify_message", message);
    body.Set("password", password);
    body.Set("game_id", "game-42");
    body.Set("send_all", std::int32_t{targets == nullptr ? 1 : 0});
    if (targets != nullptr) body.Set("send_targets", *targets);
    return Call("exec_send_pn", device, body);
  }

  // The request body is the bare token, without a user block, and the answer is an array of maps.
  // Polling also empties the queue, so a second call for the same token shows only what was sent
  // in between.
  std::vector<Payload> Poll(const std::string& token) {
    std::string error;
    const auto value =
        engine::net::wire::ProtocolCodec::Decode(Send("/push/poll", token), {}, &error);
    EXPECT_TRUE(value && value->array() != nullptr) << error;
    std::vector<Payload> out;
    // The EXPECT above does not stop the function, so this guard keeps a bad answer from being
    // dereferenced.
    if (!value || value->array() == nullptr) return out;
    for (const auto& item : *value->array()) {
      Payload payload;
      // A value that is not a string becomes "?", so a later comparison fails visibly instead of
      // reading a null pointer.
      for (const auto& [key, text] : *item.map()) payload[key] = text.raw() ? *text.raw() : "?";
      out.push_back(payload);
    }
    return out;
  }

  // Reads the token back through a new status request, so it shows what the server has stored
  // rather than what a registration answered; empty means none.
  std::string TokenOf(const std::string& device) {
    MessagePackData body;
    body.Set("restart", std::int32_t{0});
    return Call("get_status", device, body).GetString("pn_token");
  }

  testing::TempFolder folder_;
  std::unique_ptr<testing::GameServerProcess> server_;
};

TEST_F(PushEndToEndTest, TheWordListRefusesCaseBlindAndAcceptsTheTrimmedForm) {
  const auto list = folder_.path() / "words.txt";
  // The file is untidy on purpose: a Windows line end, an empty line, spaces around a word and
  // mixed case. "RUDE" is refused only if "  Rude  " is trimmed and compared without regard to
  // case, and "nice game" passes only if the empty line does not become a word.
  std::ofstream(list) << "badword\r\n\n  Rude  \n";
  Start("word_list = " + list.string() + "\n");
  Join("dev-a");
  struct Case {
    std::string text;
    int status;
    std::string form;
  } cases[] = {
      {"  nice game  ", 1, "nice game"},
      {"a BadWord here", 0, ""},
      {"RUDE", 0, ""},
      {"fuck", 1, "fuck"},  // the file replaces the built-ins
      {"   ", 0, ""},
      {"よろしく", 1, "よろしく"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    MessagePackData body;
    body.Set("check_type", std::int32_t{1});
    body.Set("check_string", c.text);
    const MessagePackData answer = Call("exec_check_word", "dev-a", body);
    const int status = Status(answer);
    // Any status other than 1 counts as a refusal, so the test does not depend on which one the
    // server uses. The returned text is compared only for accepted words.
    EXPECT_EQ(status == 1 ? 1 : 0, c.status);
    if (status == 1) {
      EXPECT_EQ(answer.GetData("result").GetString("text"), c.form);
    }
  }
}

// Tokens are read back for both devices after the refused attempt, so a takeover that is answered
// with a refusal but stored all the same would be noticed.
TEST_F(PushEndToEndTest, ATokenStaysWithTheAccountThatRegisteredItUntilItIsGivenUp) {
  Start();
  Join("dev-a");
  Join("dev-b");
  const MessagePackData registered = Register("dev-a", "tok-1");
  EXPECT_EQ(Status(registered), 1);
  EXPECT_EQ(registered.GetString("pn_token"), "tok-1");
  EXPECT_EQ(TokenOf("dev-a"), "tok-1");
  // Another account cannot take it (and with it the invitations meant for dev-a).
  const MessagePackData taken = Register("dev-b", "tok-1");
  EXPECT_NE(Status(taken), 1);
  EXPECT_EQ(taken.GetString("pn_token"), "");
  EXPECT_EQ(TokenOf("dev-a"), "tok-1");
  EXPECT_EQ(TokenOf("dev-b"), "");
  // Once dev-a gives it up, it is free.
  const MessagePackData gone = Call("exec_unregist_pn", "dev-a");
  EXPECT_EQ(Status(gone), 1);
  EXPECT_EQ(gone.GetString("pn_token"), "");
  EXPECT_EQ(TokenOf("dev-a"), "");
  EXPECT_EQ(Status(Register("dev-b", "tok-1")), 1);
  EXPECT_EQ(TokenOf("dev-b"), "tok-1");
  // Malformed tokens get an error block, unlike a token that is merely taken: the empty one, one
  // with a space, one of 129 characters and one with a quotation mark.
  for (const std::string& bad :
       {std::string(), std::string("has space"), std::string(129, 'x'), std::string("a\"b")}) {
    SCOPED_TRACE(bad);
    EXPECT_TRUE(Register("dev-a", bad).ContainsKey("error"));
  }
}

// The host has five friends, of whom friend-0 to friend-3 hold tok-0 to tok-3. The stranger has a
// token but no friendship, so the two conditions for an invitation can be tested apart.
class InvitationTest : public PushEndToEndTest {
 protected:
  void SetUp() override {
    Start();
    host_ = Join("host");
    for (int i = 0; i < 5; ++i) {
      const std::string device = "friend-" + std::to_string(i);
      friends_.push_back(Join(device));
      Befriend("host", host_, device, friends_.back());
      if (i < 4) {
        ASSERT_EQ(Status(Register(device, "tok-" + std::to_string(i))), 1);
      }
    }
    stranger_ = Join("stranger");
    ASSERT_EQ(Status(Register("stranger", "tok-stranger")), 1);
  }

  std::int32_t host_ = 0;
  std::int32_t stranger_ = 0;
  std::vector<std::int32_t> friends_;  // the last has no token
};

TEST_F(InvitationTest, SendAllReachesEveryFriendWithATokenOnceWithTheServersFields) {
  const MessagePackData answer = Invite("host", "  来てね  ", nullptr, "pw12");
  ASSERT_EQ(Status(answer), 1);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    // Each token has its own queue. The message comes back without its outer spaces, and the
    // sender's id is filled in by the server, since the request names only the device.
    const std::vector<Payload> got = Poll("tok-" + std::to_string(i));
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].at("player_id"), std::to_string(host_));
    EXPECT_EQ(got[0].at("game_id"), "game-42");
    EXPECT_EQ(got[0].at("password"), "pw12");
    EXPECT_EQ(got[0].at("text"), "来てね");
    EXPECT_FALSE(got[0].at("title").empty());
    EXPECT_TRUE(engine::net::wire::GameServerDate::Parse(got[0].at("send_date")).has_value());
    EXPECT_TRUE(Poll("tok-" + std::to_string(i)).empty());  // handed out once
  }
  EXPECT_TRUE(Poll("tok-stranger").empty());
}

TEST_F(InvitationTest, TargetsAreTakenOnlyAmongFriendsWithATokenAndNoneSentIsNotOne) {
  struct Case {
    const char* name;
    std::vector<std::int32_t> targets;
    int sentStatus;  // 1 sent, 0 not
    std::vector<std::string> reached;
  };
  // Unsuitable targets are dropped without spoiling the rest: a stranger beside a friend still
  // gives status 1. Only when nobody remains is the invitation reported as not sent.
  const Case cases[] = {
      {"two friends", {friends_[1], friends_[3]}, 1, {"tok-1", "tok-3"}},
      {"a stranger and a friend", {stranger_, friends_[0]}, 1, {"tok-0"}},
      {"only a stranger", {stranger_}, 0, {}},
      {"a friend without a token", {friends_[4]}, 0, {}},
      {"none", {}, 0, {}},
      {"the host itself", {host_}, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int status = Status(Invite("host", "hi", &c.targets));
    EXPECT_EQ(status == 1 ? 1 : 0, c.sentStatus);
    // All five queues are polled after each case, which catches deliveries to the wrong friend and
    // also empties the queues, so that no message is left over for the next case.
    for (const std::string token : {"tok-0", "tok-1", "tok-2", "tok-3", "tok-stranger"}) {
      const bool expected = std::find(c.reached.begin(), c.reached.end(), token) != c.reached.end();
      EXPECT_EQ(Poll(token).size(), expected ? 1u : 0u) << token;
    }
  }
}

TEST_F(InvitationTest, ABlockEitherWayStopsInvitations) {
  // The two blocks run in opposite directions: friend-0 blocks the host, then the host blocks
  // friend-1. The invitation itself still succeeds because friend-2 and friend-3 remain.
  MessagePackData block;
  block.Set("target_user_id", std::to_string(host_));
  block.Set("status", std::int32_t{1});
  block.Set("reason", std::int32_t{0});
  ASSERT_EQ(Status(Call("exec_black", "friend-0", block)), 1);
  block.Set("target_user_id", std::to_string(friends_[1]));
  ASSERT_EQ(Status(Call("exec_black", "host", block)), 1);
  ASSERT_EQ(Status(Invite("host", "hi", nullptr)), 1);
  EXPECT_TRUE(Poll("tok-0").empty());
  EXPECT_TRUE(Poll("tok-1").empty());
  EXPECT_EQ(Poll("tok-2").size(), 1u);
  EXPECT_EQ(Poll("tok-3").size(), 1u);
}

TEST_F(InvitationTest, ARefusedMessageOrAStrangersSendQueuesNothing) {
  EXPECT_NE(Status(Invite("host", "you SHIT", nullptr)), 1);
  EXPECT_NE(Status(Invite("host", "   ", nullptr)), 1);
  // The stranger has a token but no friends, so sending to all reaches nobody and is not reported
  // as sent.
  EXPECT_NE(Status(Invite("stranger", "hello", nullptr)), 1);
  // Without a game_id the request is malformed and gets an error block, while the three before it
  // are well formed and only refused by status.
  MessagePackData noGame;
  noGame.Set("notify_message", "hi");
  noGame.Set("password", "");
  noGame.Set("send_all", std::int32_t{1});
  EXPECT_TRUE(Call("exec_send_pn", "host", noGame).ContainsKey("error"));
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(Poll("tok-" + std::to_string(i)).empty());
}

TEST_F(InvitationTest, AQueueKeepsItsNewestMessagesOnlyAndBadPollsGetAnEmptyArray) {
  // The messages m0 to m39 go out, and a queue holds 32, so the oldest 40 - 32 = 8 are dropped.
  // That leaves m8 at the front and m39 at the back, oldest first.
  for (int i = 0; i < 40; ++i) {
    std::string text = std::to_string(i);
    text.insert(text.begin(), 'm');
    ASSERT_EQ(Status(Invite("host", text, nullptr)), 1);
  }
  const std::vector<Payload> got = Poll("tok-0");
  ASSERT_EQ(got.size(), 32u);
  EXPECT_EQ(got.front().at("text"), "m8");
  EXPECT_EQ(got.back().at("text"), "m39");
  // Poll itself demands an array that decodes, so these tokens must be answered with a real empty
  // array and not with an error block.
  for (const std::string& bad : {std::string(), std::string("\x80\xff"), std::string(4000, 'a')})
    EXPECT_TRUE(Poll(bad).empty());
}

}  // namespace
}  // namespace daifugo
