/*
 * Starts a real relay process for a test and drives clients against it, turning each client's
 * notifications into short strings that tests can compare. A relay gets a temporary directory with
 * its secret and log, and counts as started once the log says it is listening. Clients sign their
 * tickets with that same secret, so they are admitted unless a test changes their settings.
 * Nothing reaches a client by itself: PumpUntil services the clients it is given, their callbacks
 * append to the event lists, and the condition is checked after each round.
 */
#include "RelayHarness.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "wire/OnlineTicket.h"

// POSIX leaves this declaration to the program. It is passed on so that the relay inherits the
// test's environment.
extern char** environ;

namespace relaytest {

using namespace engine::net;
namespace fs = std::filesystem;

// Binding to port 0 lets the system choose, and getsockname reads back its choice. The port is
// released again on return, so it is only likely to be free later, which is why RelayProcess tries
// several.
std::uint16_t FreeUdpPort() {
  const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = 0;
  ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  ::close(fd);
  return ntohs(addr.sin_port);
}

// The temporary stream is closed before the permissions are narrowed to the owner's read and
// write.
void WriteSecretFile(const std::string& path, const std::string& text) {
  std::ofstream(path) << text;
  std::filesystem::permissions(
      path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

RelayProcess::RelayProcess(std::vector<std::string> extraArgs) {
  char pattern[] = "/tmp/relaytest.XXXXXX";
  dir_ = ::mkdtemp(pattern);
  const std::string secretPath = dir_ + "/secret";
  WriteSecretFile(secretPath, std::string(kSecret) + "\n");
  const std::string logPath = dir_ + "/relay.log";
  for (int attempt = 0; attempt < 5 && !listening_; ++attempt) {
    port_ = FreeUdpPort();
    std::vector<std::string> args = {DAIFUGO_BINARY_DIR "/backend/daifugo-relay", "--port",
                                     std::to_string(port_), "--secret-file", secretPath};
    // The test's arguments follow the harness's own, so a test can give an option such as
    // --secret-file a second time.
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    std::vector<char*> argv;
    // These pointers lead into the strings of args, which must not change until the process is
    // spawned.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The relay's error output becomes the log. Truncating it on each attempt keeps an earlier
    // attempt's text from being taken for this one's.
    posix_spawn_file_actions_addopen(&actions, 2, logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    // A failed spawn is not retried, since another port would not help. Only a relay that started
    // and did not listen gets a new attempt.
    if (pid_ < 0) return;
    for (int i = 0; i < 500 && !listening_; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      if (Log().find("listening on") != std::string::npos) listening_ = true;
      // Ends the wait of up to five seconds early when the process has already exited.
      if (!IsRunning()) break;
    }
    if (!listening_) Stop();
  }
}

RelayProcess::~RelayProcess() {
  Stop();
  std::error_code ec;
  fs::remove_all(dir_, ec);
}

// waitpid with WNOHANG returns 0 while the child runs. Once it has exited, this call reaps it and
// forgets the pid, so a later Stop() returns false and cannot signal a reused number.
bool RelayProcess::IsRunning() {
  if (pid_ < 0) return false;
  int status = 0;
  const pid_t r = ::waitpid(pid_, &status, WNOHANG);
  if (r == pid_) {
    pid_ = -1;
    return false;
  }
  return true;
}

// Asks with SIGTERM, waits about three seconds, then kills. True means the relay exited by itself
// with code 0; a relay that is already gone or had to be killed gives false.
bool RelayProcess::Stop() {
  if (pid_ < 0) return false;
  ::kill(pid_, SIGTERM);
  int status = 0;
  for (int i = 0; i < 300; ++i) {
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ::kill(pid_, SIGKILL);
  ::waitpid(pid_, &status, 0);
  pid_ = -1;
  return false;
}

// Reads the file anew on each call, so it also works while the relay is writing. If there is no
// file the result is empty.
std::string RelayProcess::Log() const {
  std::ifstream in(dir_ + "/relay.log");
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

RecordingClient::RecordingClient(std::uint16_t port, const std::string& userId) {
  NetSettings settings;
  settings.port = port;
  settings.timeoutMs = 3000;
  client.SetSettings(settings);
  client.SetNickname(userId);
  client.SetTicket(wire::OnlineTicket::Sign(userId, kSecret));
  client.AddListener(this);
}

RecordingClient::~RecordingClient() {
  client.RemoveListener(this);
}

// Matches whole strings, so "list:1" does not match "list:10".
bool RecordingClient::Has(const std::string& event) const {
  return std::find(events.begin(), events.end(), event) != events.end();
}

namespace {
std::string Code(ErrorCode code) {
  return std::to_string(static_cast<int>(code));
}
}  // namespace

void RecordingClient::OnConnectedToMaster() {
  events.push_back("master");
}
void RecordingClient::OnJoinedLobby() {
  events.push_back("lobby");
}
void RecordingClient::OnRoomListUpdate(std::span<const RoomListEntry> rooms) {
  // Copies the entries so that they outlast the notification. Only the latest list is kept.
  lastList.assign(rooms.begin(), rooms.end());
  events.push_back("list:" + std::to_string(rooms.size()));
}
void RecordingClient::OnCreatedRoom() {
  events.push_back("created");
}
void RecordingClient::OnJoinedRoom() {
  events.push_back("joined");
}
void RecordingClient::OnCreateRoomFailed(ErrorCode code) {
  events.push_back("createFailed:" + Code(code));
}
void RecordingClient::OnJoinRoomFailed(ErrorCode code) {
  events.push_back("joinFailed:" + Code(code));
}
void RecordingClient::OnJoinRandomFailed(ErrorCode code) {
  events.push_back("randomFailed:" + Code(code));
}
void RecordingClient::OnRequestFailed(wire::MessageType request, ErrorCode code) {
  events.push_back("failed:" + std::to_string(static_cast<int>(request)) + ":" + Code(code));
}
void RecordingClient::OnLeftRoom() {
  events.push_back("leftRoom");
}
void RecordingClient::OnMemberEntered(const MemberInfo& member) {
  events.push_back("enter:" + member.nickname);
}
void RecordingClient::OnMemberLeft(const MemberInfo& member) {
  // The new master must already be known here.
  const MemberInfo* master = client.MasterClient();
  events.push_back("leave:" + member.nickname + ":master=" + (master ? master->nickname : "?"));
}
void RecordingClient::OnMasterClientSwitched(const MemberInfo& newMaster) {
  events.push_back("masterSwitched:" + newMaster.nickname);
}
void RecordingClient::OnRoomPropertiesChanged(const PropertyTable& changed) {
  events.push_back("roomProps:" + std::to_string(changed.size()));
}
void RecordingClient::OnMemberPropertiesChanged(const MemberInfo& member,
                                                const PropertyTable& changed) {
  events.push_back("memberProps:" + member.nickname + ":" + std::to_string(changed.size()));
}
void RecordingClient::OnCall(const NetCall& call) {
  calls.push_back(call);
  calls.back().sender = nullptr;  // the pointer is valid during the notification only
  // Only the stored copy lost its sender, so the original can still supply the nickname.
  events.push_back("call:" + call.method + ":" + (call.sender ? call.sender->nickname : "?"));
}
void RecordingClient::OnVoiceFrame(const NetVoiceFrame& frame) {
  voice.push_back({frame.sender ? frame.sender->nickname : "?", frame.sequence,
                   engine::net::wire::Bytes(frame.opus.begin(), frame.opus.end())});
}
void RecordingClient::OnLoadScene(std::string_view scene) {
  events.push_back("scene:" + std::string(scene));
  // Without autoSceneLoad the message queue stays paused until the test itself calls
  // NotifySceneLoaded().
  if (autoSceneLoad) client.NotifySceneLoaded();
}
void RecordingClient::OnDisconnected(DisconnectCause cause) {
  events.push_back("disconnected:" + std::to_string(static_cast<int>(cause)));
}

// Every client that must make progress has to be in the list, because one left out is not
// serviced. The condition is tested once more after the deadline, so it is evaluated even with a
// timeout of zero.
bool PumpUntil(const std::vector<RecordingClient*>& clients, const std::function<bool()>& done,
               std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < deadline) {
    for (auto* c : clients) c->client.Service();
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return done();
}

bool ConnectToLobby(RecordingClient& c, const std::string& lobby) {
  if (!c.client.Connect()) return false;
  if (!PumpUntil({&c}, [&] { return c.Has("master"); })) return false;
  if (!c.client.JoinLobby(lobby)) return false;
  return PumpUntil({&c}, [&] {
    // Waits for the first room list of any length, hence the prefix search in place of Has(). Old
    // events count too, so this suits a client that has not yet received a list.
    return std::any_of(c.events.begin(), c.events.end(),
                       [](const std::string& e) { return e.rfind("list:", 0) == 0; });
  });
}

}  // namespace relaytest
