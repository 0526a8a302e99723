// Whole clients at an online table: daifugo processes started one after another with
// --online --robot against the real relay and the real local game server meet in one room,
// play their rounds to the end and log the same replay bytes; every round rebuilds from its
// log.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "gameserver/GameServerProcess.h"
#include "online/PlayerInfo.h"
#include "online/RoomManager.h"
#include "relay/RelayHarness.h"
#include "rules/DfMeld.h"
#include "server/URLDefinition.h"
#include "table/GameManager.h"
#include "table/TableCallPayload.h"
#include "wire/OnlineTicket.h"

namespace {

using Clock = std::chrono::steady_clock;

// One daifugo process; its output goes to a log file in its data folder.
class AppProcess {
 public:
  AppProcess(const std::filesystem::path& dir, const std::vector<std::string>& args) : dir_(dir) {
    std::filesystem::create_directories(dir);
    const std::string binary = std::string(DAIFUGO_BINARY_DIR) + "/src/daifugo";
    const std::string log = (dir / "out.log").string();
    std::vector<std::string> all = {binary, "--data-dir", dir.string(), "--headless"};
    all.insert(all.end(), args.begin(), args.end());
    pid_ = ::fork();
    if (pid_ == 0) {
      ::prctl(PR_SET_PDEATHSIG, SIGTERM);
      std::FILE* out = std::freopen(log.c_str(), "w", stdout);
      if (out != nullptr) ::dup2(::fileno(out), STDERR_FILENO);
      ::setenv("SDL_AUDIODRIVER", "dummy", 1);
      std::vector<char*> argv;
      for (std::string& a : all) argv.push_back(a.data());
      argv.push_back(nullptr);
      ::execv(binary.c_str(), argv.data());
      ::_exit(127);
    }
  }
  ~AppProcess() { Kill(); }

  // The exit code, or -1 when the process did not end within the time.
  int Wait(double seconds) {
    const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
    while (pid_ > 0) {
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        exit_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        break;
      }
      if (Clock::now() > deadline) return -1;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return exit_;
  }
  void Kill() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }
  std::vector<std::string> Replays() const { return Lines(dir_ / "replays.txt"); }
  // Waits until a line of the log holds the text; false after the time.
  bool WaitFor(const std::string& text, double seconds) const {
    const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < deadline) {
      if (Log().find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }
  bool Logged(const std::string& text) const { return Log().find(text) != std::string::npos; }
  // How many times the log holds the text.
  int Count(const std::string& text) const {
    const std::string log = Log();
    int n = 0;
    for (auto at = log.find(text); at != std::string::npos; at = log.find(text, at + text.size())) {
      ++n;
    }
    return n;
  }
  std::string Log() const {
    std::string text;
    for (const std::string& line : Lines(dir_ / "out.log")) {
      if (line.rfind("ALSA", 0) != 0) text += line + "\n";
    }
    return text;
  }

 private:
  static std::vector<std::string> Lines(const std::filesystem::path& file) {
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  std::filesystem::path dir_;
  pid_t pid_ = -1;
  int exit_ = -1;
};

class OnlineTableTest : public ::testing::Test {
 protected:
  static constexpr double kRunSeconds = 120;

  void SetUp() override { Start({}); }

  void Start(std::vector<std::string> relayExtra) {
    server_ = std::make_unique<daifugo::testing::GameServerProcess>(
        folder_.path(), daifugo::testing::kRelaxedLimits);
    std::vector<std::string> relayOptions = {"--secret-file", (folder_.path() / "secret").string(),
                                             "--list-interval-ms", "50"};
    relayOptions.insert(relayOptions.end(), relaytest::kRelaxedPendingPeers.begin(),
                        relaytest::kRelaxedPendingPeers.end());
    relayOptions.insert(relayOptions.end(), relayExtra.begin(), relayExtra.end());
    relay_ = std::make_unique<relaytest::RelayProcess>(relayOptions);
    ASSERT_TRUE(relay_->ok()) << relay_->Log();
  }

  // A robot client of the nationwide mode in its own data folder.
  AppProcess& Client(const std::string& name, std::vector<std::string> extra) {
    std::vector<std::string> args = {"--online",
                                     "--server",
                                     server_->base(),
                                     "--relay",
                                     "127.0.0.1:" + std::to_string(relay_->port()),
                                     "--robot",
                                     "--replays",
                                     (folder_.path() / name / "replays.txt").string()};
    args.insert(args.end(), extra.begin(), extra.end());
    clients_.push_back(std::make_unique<AppProcess>(folder_.path() / name, args));
    return *clients_.back();
  }

  static bool Replays(const std::string& log) {
    const std::string tool = std::string(DAIFUGO_BINARY_DIR) + "/tools/daifugo-rules";
    const std::string command = tool + " replay " + log + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
  }

  daifugo::testing::TempFolder folder_;
  std::unique_ptr<daifugo::testing::GameServerProcess> server_;
  std::unique_ptr<relaytest::RelayProcess> relay_;
  std::vector<std::unique_ptr<AppProcess>> clients_;
};

TEST_F(OnlineTableTest, ClientsStartedOneAfterAnotherPlayTheirRoundsInOneRoomInLockStep) {
  const std::vector<std::string> options = {"--humans", "3", "--rounds", "2"};
  AppProcess& a = Client("a", options);
  std::this_thread::sleep_for(std::chrono::milliseconds(700));
  AppProcess& b = Client("b", options);
  std::this_thread::sleep_for(std::chrono::milliseconds(700));
  AppProcess& c = Client("c", options);
  for (AppProcess* p : {&a, &b, &c}) ASSERT_EQ(p->Wait(kRunSeconds), 0) << p->Log();
  const std::vector<std::string> replays = a.Replays();
  ASSERT_EQ(replays.size(), 2u);
  EXPECT_EQ(b.Replays(), replays);
  EXPECT_EQ(c.Replays(), replays);
  for (const std::string& round : replays) EXPECT_TRUE(Replays(round)) << round;
  // Every round ended in the round result window, which nobody touched: its countdown closed
  // it.
  for (AppProcess* p : {&a, &b, &c}) {
    EXPECT_EQ(p->Count("online table: round result closed after 10 s"), 2) << p->Log();
  }
}

TEST_F(OnlineTableTest, ASpectatorEnteringMidRoundTakesAComputerSeatAndPlaysInLockStep) {
  const std::vector<std::string> options = {"--humans", "3", "--rounds", "2"};
  AppProcess& a = Client("a", options);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  AppProcess& b = Client("b", options);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  AppProcess& c = Client("c", options);
  // Every seat has set up round 1, and the deal has had time to start everywhere, so the
  // room is in its game: the fourth comes while round 1 runs, a spectator, asked at once, who
  // answers Yes.
  for (AppProcess* p : {&a, &b, &c}) ASSERT_TRUE(p->WaitFor("round 1 seat", 30)) << p->Log();
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  AppProcess& d = Client("d", {"--humans", "3", "--rounds", "2"});
  for (AppProcess* p : {&a, &b, &c, &d}) ASSERT_EQ(p->Wait(kRunSeconds), 0) << p->Log();
  EXPECT_TRUE(d.Logged("round 1 seat -1")) << d.Log();
  EXPECT_TRUE(d.Logged("online table: took over seat 3")) << d.Log();
  const std::vector<std::string> replays = a.Replays();
  ASSERT_EQ(replays.size(), 2u);
  for (AppProcess* p : {&b, &c, &d}) EXPECT_EQ(p->Replays(), replays) << p->Log();
}

// A member of the room that is no daifugo client: it sits down, says it is ready and then, for
// its seat, sends a meld no hand can make as the answer to every question it may be asked.
class CheatingMember {
 public:
  CheatingMember(std::uint16_t relayPort, const std::string& secret) : client_(relayPort, kId) {
    client_.autoSceneLoad = true;
    client_.client.SetTicket(engine::net::wire::OnlineTicket::Sign(kId, secret));
  }

  bool JoinTheRoomOf(const std::string& lobby) {
    if (!relaytest::ConnectToLobby(client_, lobby)) return false;
    const bool listed = Pump([&] { return !client_.lastList.empty(); }, 10);
    if (!listed || !client_.client.JoinRoom(client_.lastList.front().name)) return false;
    if (!Pump([&] { return client_.client.InRoom(); }, 10)) return false;
    daifugo::PlayerInfo::UpdateReadyOwn(client_.client, true);
    return true;
  }
  // Answers every question until the master has it dropped; false when that does not come.
  bool CheatUntilDropped(double seconds) {
    SendNext(0);
    return Pump(
        [&] {
          for (; seen_ < client_.calls.size(); ++seen_) AnswerAfter(client_.calls[seen_]);
          return Dropped();
        },
        seconds);
  }
  std::string Events() const {
    std::string text;
    for (const std::string& e : client_.events) {
      if (e.rfind("call:", 0) != 0) text += e + " ";
    }
    return text;
  }
  // Dropped by the master's request, not by a timeout or a fault of its own.
  bool Dropped() const {
    const int cause = static_cast<int>(engine::net::DisconnectCause::ClosedByMaster);
    return client_.Has("disconnected:" + std::to_string(cause));
  }

 private:
  static constexpr const char* kId = "900001";

  bool Pump(const std::function<bool()>& done, double seconds) {
    return relaytest::PumpUntil({&client_}, done,
                                std::chrono::milliseconds(static_cast<int>(seconds * 1000)));
  }
  // After another seat's decision for question k, the next question may be this seat's.
  void AnswerAfter(const engine::net::NetCall& call) {
    using daifugo::table::GameManager;
    const bool decision = call.method == GameManager::kEnqueueMeld ||
                          call.method == GameManager::kEnqueuePass ||
                          call.method == GameManager::kEnqueueCards;
    const auto* payload =
        decision && call.args.size() == 1 ? std::get_if<std::string>(&call.args.front()) : nullptr;
    if (payload == nullptr) return;
    try {
      daifugo::table::TableCallPayload reader(*payload);
      SendNext(reader.ReadActionId() + 1);
    } catch (const std::exception&) {
    }
  }
  // A pair of two different numbers for every seat: the relay's stamp leaves only its own.
  void SendNext(std::int32_t actionId) {
    daifugo::DfMeld meld;
    meld.type = daifugo::DfMeld::Type::PAIR;
    meld.addCard(
        daifugo::DfCard::GetCard(daifugo::DfCard::Suit::SPADE, daifugo::DfCard::Number::_03));
    meld.addCard(
        daifugo::DfCard::GetCard(daifugo::DfCard::Suit::HEART, daifugo::DfCard::Number::_05));
    meld.type = daifugo::DfMeld::Type::PAIR;
    for (int seat = 0; seat < 4; ++seat) {
      client_.client.Call(std::string(daifugo::table::GameManager::kEnqueueMeld),
                          engine::net::CallTarget::Others,
                          {daifugo::table::TableCallPayload::Meld(actionId, seat, meld, false)});
    }
  }

  relaytest::RecordingClient client_;
  std::size_t seen_ = 0;
};

TEST_F(OnlineTableTest, AnImpossibleMeldGetsItsSenderDroppedAndTheOthersPlayOn) {
  // One round: the robots would wait for a third human before the next.
  const std::vector<std::string> options = {"--humans", "3", "--rounds", "1"};
  AppProcess& a = Client("a", options);
  std::this_thread::sleep_for(std::chrono::milliseconds(700));
  AppProcess& b = Client("b", options);
  std::this_thread::sleep_for(std::chrono::milliseconds(700));
  CheatingMember cheat(relay_->port(), server_->secret());
  const std::string lobby = daifugo::RoomManager::LobbyName(daifugo::URLDefinition::SERVER_MODE(),
                                                            daifugo::services::LobbyMode::Zenkoku);
  ASSERT_TRUE(cheat.JoinTheRoomOf(lobby));
  // The master closes the connection of the member whose seat made an impossible decision.
  EXPECT_TRUE(cheat.CheatUntilDropped(60)) << cheat.Events() << a.Log();
  for (AppProcess* p : {&a, &b}) ASSERT_EQ(p->Wait(kRunSeconds), 0) << p->Log();
  EXPECT_TRUE(a.Logged("left; the computer player decides it")) << a.Log();
  const std::vector<std::string> replays = a.Replays();
  ASSERT_EQ(replays.size(), 1u);
  EXPECT_EQ(b.Replays(), replays);
  for (const std::string& round : replays) EXPECT_TRUE(Replays(round)) << round;
}

TEST_F(OnlineTableTest, AClientKilledMidRoundResumesTheSameRoundAfterARestart) {
  // The relay drops a silent connection soon, so that the restarted client is new to it.
  relay_.reset();
  Start({"--peer-timeout-ms", "600"});
  const std::vector<std::string> options = {"--humans", "3", "--rounds", "2"};
  AppProcess& a = Client("a", options);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  AppProcess& b = Client("b", options);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  AppProcess& c = Client("c", options);
  ASSERT_TRUE(c.WaitFor("round 1 seat", 30)) << c.Log();
  // Past the deal, so that the round has decisions to resume from even on a busy machine.
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  c.Kill();
  // Once the relay has dropped the old connection the master's computer player decides the
  // seat, so that the restarted client is a returning member rather than a conflicting one.
  ASSERT_TRUE(a.WaitFor("seat 2 left; the computer player decides it", 30)) << a.Log();
  AppProcess& again = Client("c", options);
  for (AppProcess* p : {&a, &b, &again}) ASSERT_EQ(p->Wait(kRunSeconds), 0) << p->Log();
  EXPECT_TRUE(again.Logged("round 1 seat 2 resumed same round")) << again.Log();
  const std::vector<std::string> replays = a.Replays();
  ASSERT_EQ(replays.size(), 2u);
  EXPECT_EQ(b.Replays(), replays);
  EXPECT_EQ(again.Replays(), replays);
}

}  // namespace
