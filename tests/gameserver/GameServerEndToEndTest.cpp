// The game-server client's real request classes against daifugo-gameserver on loopback.
#include <gtest/gtest.h>

#include <memory>
#include <random>

#include "GameServerProcess.h"
#include "engine/DataFolder.h"
#include "engine/http/HttpClient.h"
#include "foundation/platform/UtilityPlugin.h"
#include "server/ClientReset.h"
#include "server/ConnectorExecMessage.h"
#include "server/ConnectorExecStatus.h"
#include "server/ConnectorGetCanChangeStatus.h"
#include "server/ConnectorGetInheritCode.h"
#include "server/ConnectorGetStatus.h"
#include "server/ConnectorGetUserList.h"
#include "server/FrameDriver.h"
#include "server/ServiceHooks.h"
#include "server/TemporaryData.h"
#include "services/ScopedService.h"
#include "wire/OnlineTicket.h"

namespace daifugo {
namespace {

const std::string kDevice = "device-0123456789abcdef";
const std::string kGeneric = "通信エラーが発生しました。\r\nアプリを終了します。";

// A test may call Start several times. The folder stays, so accounts survive in the database,
// while the config file is rewritten and holds only the switches of the latest Start.
class GameServerEndToEndTest : public ::testing::Test {
 protected:
  void Start(const std::string& config = "") {
    // The old server is stopped before the new one is built. Assignment alone would start the
    // second process while the first still had the same database open.
    server_.reset();
    server_ = std::make_unique<testing::GameServerProcess>(folder_.path(), config);
    driver_.awaitAnswers = true;
    // The reset uses deviceId_, so a test that wants another device must set it before Start or
    // reset once more afterwards.
    testing::ResetClientState(server_->base(), deviceId_);
    // The counter belongs to the fixture and is not cleared here, so it adds up over several
    // Starts in one test.
    screens_.onClearBootCount = [this] { ++bootCountCleared_; };
    services::Services::Install(&screens_);
  }

  // Runs a request of a request class to its end on the virtual clock.
  template <typename Connector, typename Begin>
  void Drive(Connector& connector, Begin begin) {
    // The connector comes from the caller, so one object can send several requests in turn. The
    // ASSERT leaves only this function: after a timeout the calling test continues.
    const engine::Task task = begin(connector);
    ASSERT_TRUE(driver_.Finish(task, 60000));
  }

  // A status request from a new request object on the test's scene object.
  ConnectorGetStatus& GetStatus(bool restart) {
    auto& status = driver_.Add<ConnectorGetStatus>();
    Drive(status, [restart](ConnectorGetStatus& c) { return c.Connect(nullptr, restart); });
    return status;
  }

  // The error state is static and shared by all connectors, so this checks the latest failure,
  // whichever object caused it.
  void ExpectExit(ErrorController::Mode mode, const std::string& message) {
    EXPECT_TRUE(ErrorController::loaded());
    EXPECT_EQ(ErrorController::mode(), mode);
    EXPECT_EQ(ErrorController::errorMessage(), message);
  }

  // The order of the members matters: the server goes before its folder is deleted, and
  // installed_, which is built from screens_, goes before screens_ itself.
  testing::TempFolder folder_;
  std::unique_ptr<testing::GameServerProcess> server_;
  testing::FrameDriver driver_;
  std::string deviceId_ = kDevice;
  int bootCountCleared_ = 0;
  testing::HookedScreens screens_;
  services::ScopedService<services::Screens> installed_{screens_};
};

TEST_F(GameServerEndToEndTest, NewDeviceGetsAccountAndTicket) {
  Start();
  // Here the device id and the app version come from the foundation and the engine.
  engine::DataFolder::SetPath(folder_.path() / "client");
  UtilityPlugin::ForgetCachedId();
  UtilityPlugin::SetUniqueId(kDevice);
  ClientDevice::Override(std::nullopt);
  int finished = 0;
  auto& status = driver_.Add<ConnectorGetStatus>();
  // The callback counts its runs, so the check below catches a completion that is reported twice
  // as well as one that is missing.
  Drive(status, [&](ConnectorGetStatus& c) { return c.Connect([&] { ++finished; }, false); });
  EXPECT_EQ(status.resultStatus(), 1);
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(ErrorController::loaded());
  const AppServerData& account = AppServerData::instance();
  ASSERT_TRUE(account.initialized());
  EXPECT_FALSE(account.userIdHashed().empty());
  EXPECT_EQ(account.friendId().size(), 9u);
  EXPECT_EQ(account.userName(), "");     // named on the first start
  EXPECT_EQ(account.inheritCode(), "");  // issued on request
  EXPECT_EQ(account.chatChainInterval(), 3);
  EXPECT_EQ(account.iconStatus(), AppServerData::IconStatus::None);
  // The ticket is verified with the secret read from the server's own file and must yield the id
  // of this account, so a ticket issued for another user or signed with another key fails.
  EXPECT_EQ(engine::net::wire::OnlineTicket::Verify(account.onlineTicket(), server_->secret()),
            account.userId());
  EXPECT_TRUE(status.hasLife());
  EXPECT_EQ(TemporaryData::Instance().version, "1.0.0");
  EXPECT_TRUE(TimeChecker::instance()->result());
}

TEST_F(GameServerEndToEndTest, AccountPersistsAcrossRestart) {
  Start();
  GetStatus(false);
  const std::string userId = AppServerData::instance().userId();
  const std::string friendId = AppServerData::instance().friendId();
  ASSERT_FALSE(userId.empty());
  // Stop gives -1 when the server ignores SIGTERM for ten seconds and has to be killed, so 0 also
  // shows that it ended in time.
  EXPECT_EQ(server_->Stop(), 0);  // clean shutdown on SIGTERM

  // The client state is reset here, so equal ids afterwards must come from the database that
  // stayed in the folder.
  Start();
  GetStatus(false);
  EXPECT_EQ(AppServerData::instance().userId(), userId);
  EXPECT_EQ(AppServerData::instance().friendId(), friendId);
}

// The account is made under a plain config, and a second Start then lists the device as moved. The
// first request reports 12 and leaves the client without account data, yet raises no error exit.
// The repeat with the restart flag gets 1 and an account with a different user id.
TEST_F(GameServerEndToEndTest, MovedAccountGives12ThenTheRepeatStartsAnew) {
  Start();
  GetStatus(false);
  const std::string oldUser = AppServerData::instance().userId();
  Start("test.moved_term_ids = " + kDevice + "\n");

  auto& moved = GetStatus(false);
  EXPECT_EQ(moved.resultStatus(), 12);
  EXPECT_TRUE(moved.inherited());
  EXPECT_FALSE(AppServerData::instance().initialized());
  EXPECT_FALSE(ErrorController::loaded());

  auto& repeated = GetStatus(true);
  EXPECT_EQ(repeated.resultStatus(), 1);
  EXPECT_TRUE(AppServerData::instance().initialized());
  EXPECT_NE(AppServerData::instance().userId(), oldUser);
}

TEST_F(GameServerEndToEndTest, NewDeviceIdGives13AndTheRepeatCarriesIt) {
  deviceId_ = "00000000000000000000000000000000";  // the devices' "no id" marker
  Start();
  auto& first = GetStatus(false);
  EXPECT_EQ(first.resultStatus(), 13);
  // Asserted rather than expected, because the new id is adopted in the next step and the rest of
  // the test depends on it.
  ASSERT_TRUE(first.hasNewTermId());
  EXPECT_FALSE(AppServerData::instance().initialized());

  // What the boot does: adopt the new id and ask again.
  AppServerConnector::setTermId(first.newTermId());
  auto& repeated = GetStatus(false);
  EXPECT_EQ(repeated.resultStatus(), 1);
  const std::string userId = AppServerData::instance().userId();
  ASSERT_FALSE(userId.empty());
  // The account belongs to the new id: asking with it again finds the same user.
  GetStatus(false);
  EXPECT_EQ(AppServerData::instance().userId(), userId);
}

// Here the device sends an ordinary id that the config lists for renewal. The setting stays active
// for the second request, which gets 1 because the adopted id differs from the listed one.
TEST_F(GameServerEndToEndTest, ASwitchedDeviceGets13ForAWellFormedIdAndTheNewIdIsServed) {
  Start("test.renew_term_ids = " + kDevice + "\n");
  auto& first = GetStatus(false);
  EXPECT_EQ(first.resultStatus(), 13);
  ASSERT_TRUE(first.hasNewTermId());
  EXPECT_NE(first.newTermId(), kDevice);
  AppServerConnector::setTermId(first.newTermId());
  EXPECT_EQ(GetStatus(false).resultStatus(), 1);
}

// The account switches mark a listed device's account when it is made and, after a restart,
// when it exists already; other devices stay unmarked.
TEST_F(GameServerEndToEndTest, AccountSwitchesMarkTheListedDevicesAccountNewOrOld) {
  const std::string fresh = "device-fedcba9876543210";
  const std::string plain = "device-aaaaaaaaaaaaaaaa";
  Start();
  GetStatus(false);  // kDevice has an account before the switches
  EXPECT_FALSE(AppServerData::instance().ngName());
  const std::string listed = kDevice + ", " + fresh;
  // One config serves all three rounds. The account switches take a comma-separated list of
  // devices, a notice is a title and a text split by a bar, and the notices and the life count
  // name no device, so the unlisted one gets them too.
  const std::string marks =
      "test.account.ngname = " + listed + "\ntest.account.icon_bad = " + listed +
      "\ntest.account.lock_chat = " + listed + "\ntest.account.lock_zenkoku = " + listed +
      "\ntest.notice.1 = 一通目|本文一\ntest.notice.2 = 二通目|本文二\n"
      "test.life_num = 2\n";
  struct Case {
    const std::string* device;
    bool marked;
  };
  // The three cases are an account older than the switches, one created while they are active, and
  // an unlisted control. Each round restarts the server on the same database.
  for (const Case& c : {Case{&kDevice, true}, Case{&fresh, true}, Case{&plain, false}}) {
    SCOPED_TRACE(*c.device);
    Start(marks);  // a second start adds no notice twice
    // Start has just reset the client to kDevice, so the device of this case has to be put in
    // place before the request.
    testing::ResetClientState(server_->base(), *c.device);
    auto& status = GetStatus(false);
    ASSERT_EQ(status.resultStatus(), 1);
    const AppServerData& account = AppServerData::instance();
    EXPECT_EQ(account.ngName(), c.marked);
    EXPECT_EQ(account.iconStatus(),
              c.marked ? AppServerData::IconStatus::Bad : AppServerData::IconStatus::None);
    EXPECT_EQ(account.isLockChat(), c.marked);
    EXPECT_EQ(account.isLockZenkoku(), c.marked);
    // No switch sets these two locks, so they show that the other marks do not spill over; a
    // refused name in particular is not a locked one.
    EXPECT_FALSE(account.isLockName());
    EXPECT_FALSE(account.isLockTime());
    ASSERT_EQ(account.messages().size(), 2u);
    EXPECT_EQ(account.messages()[0].title, "一通目");
    EXPECT_EQ(account.messages()[1].text, "本文二");
    EXPECT_EQ(status.lifeNum(), 2);
  }
}

TEST_F(GameServerEndToEndTest, ClockSixteenMinutesAheadFailsAndFifteen59Passes) {
  struct Case {
    int serverOffsetSeconds;  // the server's clock behind the device's
    bool passes;
  };
  // The limit lies at 16 * 60 = 960 seconds: 959 still passes, 960 already fails. The two cases
  // sit directly on either side of it.
  for (const Case& c : {Case{-959, true}, Case{-960, false}}) {
    SCOPED_TRACE(c.serverOffsetSeconds);
    Start("test.clock_offset_seconds = " + std::to_string(c.serverOffsetSeconds) + "\n");
    GetStatus(false);
    EXPECT_EQ(ErrorController::loaded(), !c.passes);
    EXPECT_EQ(TimeChecker::instance()->result(), c.passes);
    // A failed clock check must also keep the account data out of the client, even though the
    // server did answer.
    if (!c.passes) {
      ExpectExit(ErrorController::Mode::ExitGameAndSupport,
                 std::string(AppServerConnector::kInvalidTimeMessage));
      EXPECT_FALSE(AppServerData::instance().initialized());
    }
  }
}

// Each Start replaces the whole config, so only one of the three switches is active at a time. The
// boot count is checked after the first two, and rises from 1 to 2 because the fixture keeps
// counting across restarts.
TEST_F(GameServerEndToEndTest, VersionUpAndMaintenanceReachTheErrorExit) {
  Start("test.version_up = 1\n");
  GetStatus(false);
  ExpectExit(ErrorController::Mode::Versionup, std::string(ErrorController::kVersionupMessage));
  EXPECT_EQ(bootCountCleared_, 1);

  Start("test.maintenance = ただいまメンテナンス中です。\n");
  GetStatus(false);
  ExpectExit(ErrorController::Mode::ExitGame, "ただいまメンテナンス中です。");
  EXPECT_EQ(bootCountCleared_, 2);

  Start("test.error_text = 混雑しています。\n");
  GetStatus(false);
  ExpectExit(ErrorController::Mode::ExitGameAndSupport, "混雑しています。");
  EXPECT_FALSE(AppServerData::instance().initialized());
}

TEST_F(GameServerEndToEndTest, StalledBodyIsAbortedBetween30And60SecondsOfGameTime) {
  Start("test.stall_seconds = 120\n");
  driver_.awaitAnswers = false;  // its server stalls on purpose
  auto& status = driver_.Add<ConnectorGetStatus>();
  // Time is read from the driver's clock, not from the wall. The server holds its answer back for
  // 120 seconds, longer than the upper bound, so an end within the window can only come from the
  // client's own timeout.
  const double start = driver_.now();
  const engine::Task task = status.Connect(nullptr, false);
  ASSERT_TRUE(driver_.Finish(task));
  const double finishedAt = driver_.now();
  EXPECT_GE(finishedAt - start, 30.0);
  // Two frames of slack, since the client can notice the elapsed time only when a frame runs.
  EXPECT_LE(finishedAt - start, 60.0 + 2 * driver_.framePeriod());
  ExpectExit(ErrorController::Mode::ExitGameAndSupport, kGeneric);
  EXPECT_TRUE(server_->running());
}

TEST_F(GameServerEndToEndTest, AccountRequestsAnswerFromTheDatabase) {
  Start();
  GetStatus(false);
  const std::string friendId = AppServerData::instance().friendId();
  // A new account has no inherit code until one is requested, and the lookup by name and code
  // further down needs it.
  auto& issue = driver_.Add<ConnectorGetInheritCode>();
  Drive(issue, [](ConnectorGetInheritCode& c) { return c.Connect(); });
  const std::string inheritCode = AppServerData::instance().inheritCode();
  EXPECT_EQ(inheritCode.size(), 12u);

  auto& rename = driver_.Add<ConnectorExecStatus>();
  Drive(rename, [](ConnectorExecStatus& c) { return c.Connect("だいふごう"); });
  EXPECT_TRUE(rename.isResultOk());
  EXPECT_EQ(AppServerData::instance().userName(), "だいふごう");
  // The same connector is reused, so this also shows that a refusal replaces the earlier success.
  // A name of 40 characters is refused with a text, while the stored name stays as it was.
  Drive(rename, [](ConnectorExecStatus& c) { return c.Connect(std::string(40, 'x')); });
  EXPECT_FALSE(rename.isResultOk());
  EXPECT_FALSE(rename.resultText()->empty());
  EXPECT_EQ(AppServerData::instance().userName(), "だいふごう");  // the server's name comes back
  // A name with a listed word is refused with the word check's reason; the name stays.
  Drive(rename, [](ConnectorExecStatus& c) { return c.Connect("fuck"); });
  EXPECT_FALSE(rename.isResultOk());
  EXPECT_EQ(rename.resultText(), std::optional<std::string>("使用できない言葉が含まれています。"));
  EXPECT_EQ(AppServerData::instance().userName(), "だいふごう");

  auto& canChange = driver_.Add<ConnectorGetCanChangeStatus>();
  Drive(canChange, [](ConnectorGetCanChangeStatus& c) {
    return c.Connect(ConnectorGetCanChangeStatus::CheckType::Name);
  });
  EXPECT_TRUE(canChange.isResultOk());

  auto& search = driver_.Add<ConnectorGetUserList>();
  // The player searches for their own friend id, so the expected user is known without creating a
  // second account.
  Drive(search, [&](ConnectorGetUserList& c) { return c.ConnectByFriendId(friendId, nullptr); });
  ASSERT_NE(search.found(), nullptr);
  EXPECT_EQ(search.found()->uniqueId, AppServerData::instance().userId());
  EXPECT_EQ(search.found()->name, "だいふごう");
  Drive(search, [&](ConnectorGetUserList& c) {
    return c.ConnectByInheritCode("だいふごう", inheritCode, nullptr);
  });
  ASSERT_EQ(search.founds().size(), 1u);
  // The last search finds nobody, and found() must become null although the same object held a
  // user from the searches before.
  Drive(search,
        [](ConnectorGetUserList& c) { return c.ConnectByFriendId("999999999999", nullptr); });
  EXPECT_EQ(search.found(), nullptr);

  auto& read = driver_.Add<ConnectorExecMessage>();
  // An empty argument is a valid request here: the result is ok and no error exit follows.
  Drive(read, [](ConnectorExecMessage& c) { return c.Connect({}); });
  EXPECT_TRUE(read.isResultOk());
  EXPECT_FALSE(ErrorController::loaded());

  // The new name survives a restart.
  Start();
  GetStatus(false);
  EXPECT_EQ(AppServerData::instance().userName(), "だいふごう");
}

// Both kinds of broken answer end in the same general message for the player. They differ in the
// raised text, so each case names the beginning it expects.
TEST_F(GameServerEndToEndTest, EmptyOrUndecodableAnswerFailsAndRaises) {
  struct Case {
    const char* kind;
    const char* raisedPrefix;
  };
  for (const Case& c : {Case{"empty", "www.bytesDownloaded=0"}, Case{"garbage", "e.Message="}}) {
    SCOPED_TRACE(c.kind);
    Start(std::string("test.broken_answer = ") + c.kind + "\n");
    int finished = 0;
    auto& status = driver_.Add<ConnectorGetStatus>();
    // Cleared before the request, so that exactly one entry can be demanded from it.
    driver_.raised.clear();
    ASSERT_TRUE(driver_.Finish(status.Connect([&] { ++finished; }, false)));
    // The completion callback must not run on a failure, or the caller would go on without account
    // data.
    EXPECT_EQ(finished, 0);
    ExpectExit(ErrorController::Mode::ExitGameAndSupport, kGeneric);
    ASSERT_EQ(driver_.raised.size(), 1u);
    // rfind with position 0 tries only the start of the string, which makes this a prefix test;
    // the rest of the message is left open.
    EXPECT_EQ(driver_.raised[0].rfind(c.raisedPrefix, 0), 0u) << driver_.raised[0];
    EXPECT_FALSE(AppServerData::instance().initialized());
  }
}

TEST_F(GameServerEndToEndTest, UnknownActionGetsAClearErrorBlock) {
  Start();
  // The base connector is used directly because it takes the action name as a parameter, so a name
  // the server does not know can be sent. The error text repeats that name in brackets.
  auto& connector = driver_.Add<AppServerConnector>();
  Drive(connector,
        [](AppServerConnector& c) { return c.Connect("get_nothing", nullptr, nullptr, nullptr); });
  EXPECT_EQ(connector.errorStatus(), AppServerConnector::ErrorStatus::Error);
  ExpectExit(ErrorController::Mode::ExitGameAndSupport, "不明なアクションです。(get_nothing)");
}

// Raw POSTs of bad bodies: each gets an answer with the protocol's error block, and the
// server keeps serving.
class BadBodyTest : public GameServerEndToEndTest {
 protected:
  // This bypasses the connectors, so no frame driver moves the request along and the loop pumps
  // the HTTP client itself. With 20000 waits of 100 microseconds it gives up after two seconds or
  // a little more of real time.
  MessagePackData Post(const std::string& body) {
    auto request = engine::http::HttpClient::Instance().Post(
        server_->base() + "/index.php/get_status", body, {});
    for (int i = 0; i < 20000 && !request->isDone(); ++i) {
      engine::http::HttpClient::Instance().Pump();
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    EXPECT_TRUE(request->isDone());
    EXPECT_EQ(request->error(), "");
    return MessagePackData::FromBytes(request->bytes());
  }

  // A refusal is still a complete protocol answer: an error block with status 2, no result, and a
  // system block that does not ask for an app update.
  void ExpectRefused(const std::string& body) {
    const MessagePackData answer = Post(body);
    ASSERT_TRUE(answer.ContainsKey("error"));
    EXPECT_EQ(answer.GetData("error").GetInt("status"), 2);
    EXPECT_FALSE(answer.ContainsKey("result"));
    EXPECT_EQ(answer.GetData("system").GetInt("vup_app"), 0);
  }

  // The starting point for the damaged bodies. It must itself be served with status 1, which both
  // tests confirm at their end; otherwise refusals of its variants would say nothing about the
  // damage.
  static std::string ValidBody() {
    MessagePackData user;
    user.Set("term_id", kDevice);
    user.Set("user_os", std::int32_t{1});
    user.Set("ver_app", "1.0.0");
    MessagePackData body;
    body.Set("user", user);
    body.Set("restart", std::int32_t{0});
    return body.Pack();
  }
};

TEST_F(BadBodyTest, MalformedBodiesGetTheErrorBlock) {
  // The limit is lowered to 65536 bytes, so the body of 70000 bytes in the list below exceeds it.
  Start("max_body_bytes = 65536\n");
  MessagePackData noUser;
  noUser.Set("restart", "0");
  MessagePackData userIsText;
  userIsText.Set("user", "me");
  MessagePackData termIdIsMap;
  MessagePackData user;
  user.Set("term_id", MessagePackData());
  user.Set("user_os", std::int32_t{1});
  user.Set("ver_app", "1.0.0");
  termIdIsMap.Set("user", user);
  // The list goes from bytes that cannot be read to readable bodies of the wrong shape: no user, a
  // user that is text, a term_id that is a map. All must get the same kind of refusal.
  for (const std::string& body :
       {std::string(), std::string("not msgpack"), noUser.Pack(), userIsText.Pack(),
        termIdIsMap.Pack(), std::string("\x91\xa1x"), std::string(70000, 'x')}) {
    SCOPED_TRACE(body.size());
    ExpectRefused(body);
  }
  // A good request after the bad ones shows that none of them left the server unable to answer.
  const MessagePackData ok = Post(ValidBody());
  EXPECT_FALSE(ok.ContainsKey("error"));
  EXPECT_EQ(ok.GetData("result").GetInt("status"), 1);
}

TEST_F(BadBodyTest, RandomAndTruncatedBodiesNeverBreakTheServer) {
  Start(testing::kRelaxedLimits);  // hundreds of requests from one address
  const std::string valid = ValidBody();
  // Tries each proper prefix, from the empty body up to one byte short of the whole. A map that is
  // cut off must not be accepted with the fields read so far.
  for (std::size_t cut = 0; cut < valid.size(); ++cut) ExpectRefused(valid.substr(0, cut));
  // The fixed seed gives the same sequence of numbers on each run, so a failing round can be
  // repeated.
  std::mt19937 random(11);
  for (int round = 0; round < 300; ++round) {
    std::string body = valid;
    // Overwrites one to four bytes at random places. A place can be hit twice or receive the value
    // it already had, so the body may come out unchanged.
    for (int flips = 1 + static_cast<int>(random() % 4); flips > 0; --flips) {
      body[random() % body.size()] = static_cast<char>(random());
    }
    // In every third round the changed body is dropped for a run of 0 to 199 copies of one random
    // byte.
    if (round % 3 == 0) body = std::string(random() % 200, static_cast<char>(random()));
    const MessagePackData answer = Post(body);  // any well-formed answer will do
    // Some of these bodies are still valid, so neither success nor refusal can be demanded, only
    // an answer that decodes and has a system block.
    EXPECT_TRUE(answer.ContainsKey("system"));
  }
  EXPECT_TRUE(server_->running());
  EXPECT_EQ(Post(valid).GetData("result").GetInt("status"), 1);
}

}  // namespace
}  // namespace daifugo
