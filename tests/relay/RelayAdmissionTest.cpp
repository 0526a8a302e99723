// Who the relay lets in, its limits, and how it ends.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "RelayHarness.h"
#include "relay/ThreadSlice.h"
#include "wire/OnlineTicket.h"

namespace relaytest {
namespace {

using namespace engine::net;

// Builds the same text that RecordingClient::OnDisconnected records, so the result can be passed
// to Has().
std::string Cause(DisconnectCause cause) {
  return "disconnected:" + std::to_string(static_cast<int>(cause));
}

// True only when the attempt starts, ends with exactly this cause within the default timeout, and
// never reached "master" on the way. A client that was let in first and dropped later therefore
// counts as a failure.
bool ConnectsAndIsTurnedAway(RecordingClient& c, DisconnectCause cause) {
  if (!c.client.Connect()) return false;
  const bool ended = PumpUntil({&c}, [&] { return c.Has(Cause(cause)); });
  return ended && !c.Has("master") && c.client.lastDisconnectCause() == cause;
}

TEST(RelayAdmission, ForgedNicknameOrBadTicketIsTurnedAway) {
  RelayProcess relay;
  ASSERT_TRUE(relay.ok()) << relay.Log();
  struct Case {
    const char* name;
    std::string nickname;
    std::string ticket;
  };
  // Each row breaks one thing. In the first the ticket is correctly signed, but for 100 while the
  // client calls itself 200. In the others the name is right and the ticket is not.
  const Case cases[] = {
      {"nickname of another user", "200", wire::OnlineTicket::Sign("100", kSecret)},
      {"ticket of another secret", "100", wire::OnlineTicket::Sign("100", "not-the-secret")},
      {"no ticket", "100", ""},
      {"garbage ticket", "100", "100.zz"},
  };
  for (const auto& c : cases) {
    RecordingClient client(relay.port(), "100");
    // The constructor has already set a matching name and ticket, so both are replaced before
    // Connect().
    client.client.SetNickname(c.nickname);
    client.client.SetTicket(c.ticket);
    EXPECT_TRUE(ConnectsAndIsTurnedAway(client, DisconnectCause::InvalidTicket)) << c.name;
  }
  // The same relay must still admit user 100 with a proper ticket, which shows that the refusals
  // came from the credentials and not from a relay that refuses everyone.
  RecordingClient good(relay.port(), "100");
  EXPECT_TRUE(ConnectToLobby(good, "L"));
}

TEST(RelayAdmission, WrongApplicationRegionOrProtocolIsTurnedAway) {
  RelayProcess relay;
  ASSERT_TRUE(relay.ok()) << relay.Log();
  // One setting is spoiled per round: 0 is the application, 1 the region and 2 the protocol. The
  // other two keep their defaults, so each is proved to be checked alone.
  for (int field = 0; field < 3; ++field) {
    RecordingClient client(relay.port(), "5");
    NetSettings settings = client.client.settings();
    (field == 0 ? settings.appId : field == 1 ? settings.region : settings.protocol) = "other";
    client.client.SetSettings(settings);
    EXPECT_TRUE(ConnectsAndIsTurnedAway(client, DisconnectCause::InvalidSettings)) << field;
  }
}

TEST(RelayAdmission, TheLogSaysHowManyUsersThePortsHoldAndHowManyPortsALimitNeeds) {
  // ENet's 4,095 peers a port, less 256 pending slots and 32 for refusals.
  struct Case {
    std::vector<std::string> args;
    std::string held;
    bool warned;
  };
  // One port holds 4095 - 256 - 32 = 3807 users, and 3807 / 5 gives 761 full rooms. For 10000
  // users two ports hold 7614, which is too few, and three hold 11421, hence the advice of 3 in
  // the second row and no advice in the third.
  const Case cases[] = {
      {{}, "holds 2000 users (about 400 rooms of 5) on 1 port(s)", false},
      {{"--max-users", "10000"}, "holds 3807 users (about 761 rooms of 5) on 1 port(s)", true},
      {{"--max-users", "10000", "--port-count", "3"}, "holds 10000 users", false},
  };
  for (const Case& c : cases) {
    RelayProcess relay(c.args);
    ASSERT_TRUE(relay.ok()) << relay.Log();
    // Stopping first means the relay has exited before its log is read. The log file stays until
    // the RelayProcess is destroyed.
    ASSERT_TRUE(relay.Stop());
    const std::string log = relay.Log();
    EXPECT_NE(log.find(c.held), std::string::npos) << log;
    // Compares presence with the expected flag, so advice that appears without need fails as much
    // as advice that is absent.
    EXPECT_EQ(log.find("port-count 3 would hold them") != std::string::npos, c.warned) << log;
  }
}

TEST(RelayAdmission, UserLimitTurnsAwayTheNextUser) {
  RelayProcess relay({"--max-users", "1"});
  ASSERT_TRUE(relay.ok()) << relay.Log();
  RecordingClient first(relay.port(), "1");
  ASSERT_TRUE(ConnectToLobby(first, "L"));
  RecordingClient second(relay.port(), "2");
  EXPECT_TRUE(ConnectsAndIsTurnedAway(second, DisconnectCause::MaxUsersReached));
  // Gives back the only place, which the third client then takes.
  first.client.Disconnect();
  ASSERT_TRUE(PumpUntil({&first}, [&] { return first.Has(Cause(DisconnectCause::Requested)); }));
  RecordingClient third(relay.port(), "3");
  // The relay may notice the first user's goodbye a moment later.
  ASSERT_TRUE(PumpUntil({&third}, [&] { return true; }));
  EXPECT_TRUE(ConnectToLobby(third, "L"));
}

TEST(RelayAdmission, NoRelayMeansCouldNotConnect) {
  RecordingClient client(FreeUdpPort(), "1");
  NetSettings settings = client.client.settings();
  // Shorter than the harness's 3000 ms, so the attempt gives up well inside the ten seconds waited
  // below.
  settings.timeoutMs = 500;
  client.client.SetSettings(settings);
  // Connect() only starts the attempt and returns true even with nobody listening. The failure
  // arrives later as an event.
  ASSERT_TRUE(client.client.Connect());
  ASSERT_TRUE(PumpUntil(
      {&client}, [&] { return !client.events.empty(); }, std::chrono::seconds(10)));
  // The whole list is compared, so the failed attempt may report nothing but this one
  // disconnection.
  EXPECT_EQ(client.events, (std::vector<std::string>{Cause(DisconnectCause::CouldNotConnect)}));
}

TEST(RelayAdmission, FloodingConnectionIsCutOffWhileOthersStay) {
  RelayProcess relay({"--messages-per-second", "20", "--message-burst", "40"});
  ASSERT_TRUE(relay.ok()) << relay.Log();
  RecordingClient flooder(relay.port(), "1");
  RecordingClient calm(relay.port(), "2");
  ASSERT_TRUE(ConnectToLobby(flooder, "L"));
  ASSERT_TRUE(ConnectToLobby(calm, "L"));
  // All 100 messages are queued before the next pump, far above the burst of 40. The value
  // alternates between true and false, so no set repeats the one before it.
  for (int i = 0; i < 100; ++i) flooder.client.SetLocalProperties({{"4", i % 2 == 0}});
  ASSERT_TRUE(PumpUntil({&flooder, &calm},
                        [&] { return flooder.Has(Cause(DisconnectCause::ProtocolError)); }));
  // A full round trip through the relay after the cut shows that the calm client is still
  // connected and served.
  ASSERT_TRUE(calm.client.CreateRoom("still-here", RoomOptions{}));
  EXPECT_TRUE(PumpUntil({&calm}, [&] { return calm.Has("joined"); }));
}

TEST(RelayAdmission, ShutdownTellsEveryClientAndExitsCleanly) {
  RelayProcess relay;
  ASSERT_TRUE(relay.ok()) << relay.Log();
  RecordingClient a(relay.port(), "1");
  ASSERT_TRUE(ConnectToLobby(a, "L"));
  ASSERT_TRUE(a.client.CreateRoom("r", RoomOptions{}));
  ASSERT_TRUE(PumpUntil({&a}, [&] { return a.Has("joined"); }));
  // Stop() blocks while the relay says goodbye, so keep the client answering meanwhile.
  std::atomic<bool> stopped{false};
  // A plain bool is enough here, because it is read only after join(), which orders the stopper's
  // write before the read. The flag above is polled while the thread runs and so must be atomic.
  bool cleanExit = false;
  std::thread stopper([&] {
    cleanExit = relay.Stop();
    stopped = true;
  });
  // The result is not asserted at this point. A fatal assertion would return before join(), and
  // destroying a thread that is still joinable ends the whole test program.
  PumpUntil({&a}, [&] { return stopped.load() && !a.events.empty() && !a.client.IsConnected(); });
  stopper.join();
  EXPECT_TRUE(cleanExit);
  EXPECT_TRUE(a.Has(Cause(DisconnectCause::ServerShutdown)));
}

TEST(RelayAdmission, RefusesToStartWithoutASecret) {
  const std::string command =
      std::string(DAIFUGO_BINARY_DIR "/backend/daifugo-relay") + " --port 1 2>/dev/null";
  const int status = std::system(command.c_str());
  // std::system returns a wait status, from which WEXITSTATUS takes the exit code. The relay uses
  // 2 for settings it cannot start with.
  EXPECT_EQ(WEXITSTATUS(status), 2);
}

}  // namespace
}  // namespace relaytest

namespace relaytest {
namespace {

// More clients than the relay first shows ENet room for, all knocking at once.
TEST(RelayPorts, SevenHundredClientsConnectingAtOnceAreAllAdmitted) {
  // All of them from one address: the limits of pending peers are lifted.
  RelayProcess relay(kRelaxedPendingPeers);
  ASSERT_TRUE(relay.ok()) << relay.Log();
  // The clients are held by pointer so that their addresses stay the same while the vector grows.
  // Both the list passed to PumpUntil and each client's listener registration rely on those
  // addresses.
  std::vector<std::unique_ptr<RecordingClient>> users;
  std::vector<RecordingClient*> all;
  for (int i = 0; i < 700; ++i) {
    users.push_back(std::make_unique<RecordingClient>(relay.port(), std::to_string(3000 + i)));
    all.push_back(users.back().get());
    // Nothing is pumped inside this loop, so the attempts all go forward together in the PumpUntil
    // below.
    ASSERT_TRUE(users.back()->client.Connect());
  }
  EXPECT_TRUE(PumpUntil(
      all,
      [&] { return std::all_of(all.begin(), all.end(), [](auto* u) { return u->Has("master"); }); },
      std::chrono::seconds(30)));
}

TEST(RelayPorts, UsersOnDifferentPortsShareOneRoom) {
  RelayProcess relay({"--port-count", "4"});
  ASSERT_TRUE(relay.ok()) << relay.Log();
  std::vector<std::unique_ptr<RecordingClient>> users;
  std::vector<RecordingClient*> all;
  for (int i = 0; i < 8; ++i) {
    users.push_back(std::make_unique<RecordingClient>(relay.port(), std::to_string(500 + i)));
    NetSettings settings = users.back()->client.settings();
    // Tells the client about the same four ports that the relay was started with.
    settings.portCount = 4;
    users.back()->client.SetSettings(settings);
    all.push_back(users.back().get());
    ASSERT_TRUE(ConnectToLobby(*users.back(), "L"));
  }
  ASSERT_TRUE(users[0]->client.CreateRoom("shared", RoomOptions{}));
  ASSERT_TRUE(PumpUntil(all, [&] { return users[0]->Has("joined"); }));
  for (int i = 1; i < 8; ++i) ASSERT_TRUE(users[i]->client.JoinRoom("shared"));
  // Waits until the creator sees all eight members. Calling earlier could miss those whose join is
  // still on its way.
  ASSERT_TRUE(PumpUntil(all, [&] { return users[0]->client.room()->members.size() == 8; }));
  ASSERT_TRUE(users[7]->client.Call("Hi", CallTarget::All));
  EXPECT_TRUE(PumpUntil(all, [&] {
    // The nicknames run from 500 to 507, so users[7] appears as 507 in every client's event, its
    // own included.
    return std::all_of(all.begin(), all.end(), [](auto* u) { return u->Has("call:Hi:507"); });
  }));
}

}  // namespace
}  // namespace relaytest

namespace relaytest {
namespace {

TEST(RelayCommandLine, HelpAndConfigFile) {
  const std::string relay = DAIFUGO_BINARY_DIR "/backend/daifugo-relay";
  EXPECT_EQ(WEXITSTATUS(std::system((relay + " --help > /dev/null").c_str())), 0);
  EXPECT_EQ(WEXITSTATUS(std::system((relay + " --bogus 2>/dev/null").c_str())), 2);

  // Settings from a file; the command line's --port still wins over it.
  char pattern[] = "/tmp/relayconf.XXXXXX";
  // mkdtemp writes the final name over the X characters, which is why the pattern is a writable
  // array and not a string literal.
  const std::string dir = ::mkdtemp(pattern);
  WriteSecretFile(dir + "/secret", kSecret);
  // The temporary stream is closed at the end of this statement, so the file is complete before a
  // relay reads it.
  std::ofstream(dir + "/relay.conf")
      << "# test settings\nport = 1\nsecret-file = " << dir << "/secret\nmax-users = 1\n";
  EXPECT_EQ(WEXITSTATUS(std::system((relay + " --config " + dir + "/nope 2>/dev/null").c_str())),
            2);
  // RelayProcess passes its own --port, while the file says 1. The clients below connect to
  // process.port(), so they get through only if the command line wins.
  RelayProcess process({"--config", dir + "/relay.conf"});
  ASSERT_TRUE(process.ok()) << process.Log();
  RecordingClient first(process.port(), "1");
  ASSERT_TRUE(ConnectToLobby(first, "L"));
  RecordingClient second(process.port(), "2");
  ASSERT_TRUE(second.client.Connect());
  EXPECT_TRUE(PumpUntil({&second}, [&] { return second.Has("disconnected:3"); }));  // max-users 1
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace relaytest

namespace relaytest {
namespace {

// The scheduling slice of every thread of process `pid`, in nanoseconds, where the kernel
// reports it.
std::vector<long long> ThreadSlices(pid_t pid) {
  std::vector<long long> slices;
  const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
  // With an error code, a process directory that cannot be opened gives an empty list instead of
  // an exception.
  std::error_code ec;
  for (const auto& task : std::filesystem::directory_iterator(tasks, ec)) {
    std::ifstream in(task.path() / "sched");
    for (std::string line; std::getline(in, line);) {
      if (line.rfind("se.slice", 0) != 0) continue;
      // For "se.slice : 250000" the text after the colon is " 250000", and stoll skips the blank.
      slices.push_back(std::stoll(line.substr(line.find(':') + 1)));
    }
  }
  return slices;
}

// Whether this kernel keeps a slice asked for by a normal thread (Linux 6.12 and later).
bool KernelTakesThreadSlices() {
  bool taken = false;
  // The slice is set on a short-lived thread, so the thread running the tests keeps its own. The
  // result is read only after join().
  std::thread probe([&taken] {
    if (!daifugo::relay::ThreadSlice::Set(300)) return;
    const auto slices = ThreadSlices(::getpid());
    // Set() takes microseconds and the kernel reports nanoseconds, so 300 becomes 300000.
    taken = std::find(slices.begin(), slices.end(), 300'000) != slices.end();
  });
  probe.join();
  return taken;
}

TEST(RelayCommandLine, ThreadSliceIsCheckedAndReachesEveryThread) {
  const std::string relay = DAIFUGO_BINARY_DIR "/backend/daifugo-relay --thread-slice-us ";
  for (const char* bad : {"50", "100001", "fast", "-1"}) {
    EXPECT_EQ(WEXITSTATUS(std::system((relay + bad + " 2>/dev/null").c_str())), 2) << bad;
  }

  // This comes after the checks of bad values so that those run on every kernel. GTEST_SKIP
  // returns from the test here.
  if (!KernelTakesThreadSlices()) GTEST_SKIP() << "this kernel keeps its own slices";
  RelayProcess process({"--thread-slice-us", "250", "--port-count", "2"});
  ASSERT_TRUE(process.ok()) << process.Log();
  // The port threads start just after the relay says it is listening.
  std::vector<long long> slices;
  // Polls for at most 200 x 10 ms, about two seconds, and stops as soon as three threads are
  // listed.
  for (int i = 0; i < 200 && slices.size() < 3; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    slices = ThreadSlices(process.pid());
  }
  EXPECT_EQ(slices.size(), 3u);  // the clock's thread and one per port
  for (long long slice : slices) EXPECT_EQ(slice, 250'000);

  RecordingClient user(process.port(), "5");
  EXPECT_TRUE(ConnectToLobby(user, "L"));
}

TEST(RelayCommandLine, SecretIsTheFilesFirstLineAsTheGameServerReadsIt) {
  char pattern[] = "/tmp/relaysecret.XXXXXX";
  const std::string dir = ::mkdtemp(pattern);
  const std::string secret = "0123456789abcdef0123";
  // The trailing blanks, the carriage return and the second line must all be dropped, since the
  // client below signs with the bare 20 characters.
  WriteSecretFile(dir + "/secret", secret + "  \r\nnot part of it\n");
  WriteSecretFile(dir + "/short", "tooshort\n");
  const std::string relay = DAIFUGO_BINARY_DIR "/backend/daifugo-relay --port 1 --secret-file ";
  EXPECT_EQ(WEXITSTATUS(std::system((relay + dir + "/short 2>/dev/null").c_str())), 2);

  // The harness puts its own --secret-file earlier on the command line, so this test relies on the
  // later one winning.
  RelayProcess process({"--secret-file", dir + "/secret"});
  ASSERT_TRUE(process.ok()) << process.Log();
  RecordingClient user(process.port(), "77");
  // Replaces the ticket that the constructor signed with the harness's own secret.
  user.client.SetTicket(engine::net::wire::OnlineTicket::Sign("77", secret));
  EXPECT_TRUE(ConnectToLobby(user, "L"));
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace relaytest
