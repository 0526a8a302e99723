// Load test of the relay: rooms of five clients send networked calls to the whole room through
// the real daifugo-relay process on loopback. Beside it, as the baseline, a raw ENet server in
// this process fans every packet out to the sender's room of five, with no framing or rules.
// The five members of a room share one ENet host (one socket), so that 4,000 rooms fit in the
// machine's 20,000 open files; the relay's clients speak its wire as the game's client does,
// each starting on the port its user id gives it and following the relay to its room's port.
//
// Reported counters: forwarded_per_s (messages delivered to clients per second), vs_raw_echo
// (the relay's forwarded_per_s over the raw echo's of the same load, run first in the same
// program with a server thread for each of the relay's ports), and for the
// paced runs p50_us / p90_us / p99_us (send to receipt by the other members' code) and
// wire_p50_us / wire_p90_us / wire_p99_us (send to arrival on the other members' sockets, as
// the kernel stamped it: the relay's latency without the time the load driver itself takes
// to get round to a client), and send_lag_p99_us (how late the driver sent against its
// schedule: large values mean the driver, not the relay, was short of CPU). The voice runs
// add four speakers per room, each sending a voice frame 50 times a second beside its calls,
// as in a friends room where everybody talks: voice_forwarded_per_s counts the frames the
// other members received, and the call latencies show what the voice traffic costs the calls.
// Latencies start at the moment a message is handed to the socket, never at its scheduled time, so
// the driver's send lag is not in them.
//
// Options of this program, beside Google Benchmark's:
//   --pin=auto|off        the relay (or the baseline's server thread) and the load driver on
//                          disjoint CPU sets, so that neither's scheduling shows up in the
//                          other's figures. auto (the default): the last 3/8 of the CPUs this
//                          process may use go to the server, the rest to the driver; off: none.
//                          Counter `pinned`.
//   --server-cpus=LIST    explicit CPU list for the server side, "0-3,8" style
//   --driver-cpus=LIST    explicit CPU list for the driver
//   --slice-us=N          the scheduling slice the relay's, the baseline server's and the
//                          driver's threads ask for (default 100, as the relay's own default;
//                          0: the kernel's). Counter `slice_us`.
//   --relay-ports=N       the relay on N ports instead of one per 1,250 users
#include <benchmark/benchmark.h>
#include <enet/enet.h>
#include <fcntl.h>
#include <linux/sockios.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <sys/epoll.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/net/NetLog.h"
#include "relay/ThreadSlice.h"
#include "wire/Messages.h"
#include "wire/OnlineTicket.h"
#include "wire/WireCodec.h"
#include "wire/WireLimits.h"

extern char** environ;

namespace {

using namespace engine::net;
using namespace engine::net::wire;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

constexpr int kRoomSize = 5;
constexpr int kPumpThreads = 8;
constexpr int kWindow = 4;  // calls a client keeps in flight in the throughput runs
constexpr const char* kSecret = "bench-relay-secret-0123";
constexpr auto kThroughputTime = std::chrono::seconds(3);
constexpr auto kPacedTime = std::chrono::seconds(5);
constexpr std::size_t kPayloadBytes = 32;  // about a decision's Base64 text
constexpr int kSpeakersPerRoom = 4;
constexpr double kVoiceFramesPerSecond = 50;  // one Opus frame per 20 ms
constexpr std::size_t kVoiceFrameBytes = 80;  // a 20 ms Opus frame at 32 kbit/s

// The wall clock, since the kernel stamps arrivals with it.
std::int64_t NowUs() {
  return std::chrono::duration_cast<std::chrono::microseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// When the socket's most recent datagram arrived, or `fallback` if the kernel has no stamp.
// ENet hands a message out only after reading its datagram, and reads in arrival order, so
// the latest stamp is never earlier than the arrival of the message being handled.
std::int64_t ArrivalUs(int socket, std::int64_t fallback) {
  timeval stamp{};
  if (::ioctl(socket, SIOCGSTAMP, &stamp) != 0) return fallback;
  const std::int64_t us = std::int64_t{stamp.tv_sec} * 1000000 + stamp.tv_usec;
  return std::min(us, fallback);
}

void RaiseFileLimit() {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) == 0) {
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
  }
}

// Every room is a socket of this process: a load beyond the open-file limit cannot run.
std::optional<std::string> FileLimitError(int rooms) {
  rlimit limit{};
  constexpr rlim_t kOtherFiles = 200;  // the servers' sockets, the logs, the epoll sets
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0 ||
      limit.rlim_cur >= static_cast<rlim_t>(rooms) + kOtherFiles) {
    return std::nullopt;
  }
  return std::to_string(rooms) + " rooms need more open files than the limit of " +
         std::to_string(limit.rlim_cur);
}

std::uint16_t FreePort() {
  ENetAddress address{};
  enet_address_set_host(&address, "127.0.0.1");
  address.port = 0;
  ENetHost* probe = enet_host_create(&address, 1, 1, 0, 0);
  ENetAddress bound{};
  enet_socket_get_address(probe->socket, &bound);
  enet_host_destroy(probe);
  return bound.port;
}

// ----- CPU sets -----------------------------------------------------------------------------

struct CpuPlan {
  bool pinned = false;
  cpu_set_t server{};
  cpu_set_t driver{};
};
CpuPlan cpuPlan;

// "0-3,8,10-11" into a set; nullopt for anything else or an empty set.
std::optional<cpu_set_t> ParseCpuList(std::string_view text) {
  cpu_set_t set;
  CPU_ZERO(&set);
  while (!text.empty()) {
    const auto comma = text.find(',');
    const std::string_view item = text.substr(0, comma);
    text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);
    const auto dash = item.find('-');
    const std::string_view lowText = item.substr(0, dash);
    const std::string_view highText =
        dash == std::string_view::npos ? lowText : item.substr(dash + 1);
    int low = -1, high = -1;
    const auto a = std::from_chars(lowText.data(), lowText.data() + lowText.size(), low);
    const auto b = std::from_chars(highText.data(), highText.data() + highText.size(), high);
    if (a.ec != std::errc() || a.ptr != lowText.data() + lowText.size() || b.ec != std::errc() ||
        b.ptr != highText.data() + highText.size() || low < 0 || high < low ||
        high >= CPU_SETSIZE) {
      return std::nullopt;
    }
    for (int cpu = low; cpu <= high; ++cpu) CPU_SET(cpu, &set);
  }
  if (CPU_COUNT(&set) == 0) return std::nullopt;
  return set;
}

// The CPUs this process may use, split: the last 3/8 (at least one) for the server side.
// Fewer than four CPUs are not worth splitting.
bool AutoSplit(CpuPlan& plan) {
  cpu_set_t allowed;
  if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return false;
  std::vector<int> cpus;
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
    if (CPU_ISSET(cpu, &allowed)) cpus.push_back(cpu);
  }
  if (cpus.size() < 4) return false;
  const std::size_t serverCount = std::max<std::size_t>(1, cpus.size() * 3 / 8);
  CPU_ZERO(&plan.server);
  CPU_ZERO(&plan.driver);
  for (std::size_t i = 0; i < cpus.size(); ++i) {
    CPU_SET(cpus[i], i + serverCount >= cpus.size() ? &plan.server : &plan.driver);
  }
  return true;
}

std::string DescribeCpus(const cpu_set_t& set) {
  std::string text;
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
    if (!CPU_ISSET(cpu, &set)) continue;
    int last = cpu;
    while (last + 1 < CPU_SETSIZE && CPU_ISSET(last + 1, &set)) ++last;
    if (!text.empty()) text += ',';
    text += std::to_string(cpu) + (last > cpu ? "-" + std::to_string(last) : "");
    cpu = last;
  }
  return text;
}

// Every thread of process `pid` onto `set`; threads it starts later inherit it.
void PinProcess(pid_t pid, const cpu_set_t& set) {
  std::error_code ec;
  for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec)) {
    const pid_t tid = std::stoi(task.path().filename().string());
    sched_setaffinity(tid, sizeof set, &set);
  }
}

// ----- scheduling slices --------------------------------------------------------------------

// The slice the relay's threads, the baseline's server thread and the driver's threads ask
// the kernel for (0: its default), as the relay does by default.
std::uint32_t sliceUs = 100;

void SetThreadSlice() {
  // Older kernels keep their own slices; the run goes on either way.
  if (sliceUs != 0) daifugo::relay::ThreadSlice::Set(sliceUs);
}

void PinThisThreadToServer() {
  if (cpuPlan.pinned)
    pthread_setaffinity_np(pthread_self(), sizeof cpuPlan.server, &cpuPlan.server);
}

// ENet serves at most 4095 peers per port, and the relay serves each port on a thread of its
// own: a port per 1,250 users spreads the socket work of the large runs over a few cores.
// --relay-ports=N sets the count instead.
int relayPorts = 0;
int PortCount(int users) {
  return relayPorts > 0 ? relayPorts : (users + 1249) / 1250;
}

// ----- the relay process -------------------------------------------------------------------

// Starts `exe` with its standard error into `log`; it ends with this thread, should the
// benchmark die before it stops the relay.
pid_t Spawn(const std::string& exe, const std::vector<char*>& argv, const std::string& log) {
  const pid_t pid = fork();
  if (pid != 0) return pid;
  // Only async-signal-safe calls between fork and exec.
  prctl(PR_SET_PDEATHSIG, SIGTERM);
  const int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd >= 0) dup2(fd, 2);
  execve(exe.c_str(), argv.data(), environ);
  _exit(127);
}

class RelayProcess {
 public:
  explicit RelayProcess(int users) {
    dir_ = fs::temp_directory_path() / ("bench-relay-" + std::to_string(getpid()));
    fs::create_directories(dir_);
    std::ofstream(dir_ / "secret") << kSecret;
    fs::permissions(dir_ / "secret", fs::perms::owner_read | fs::perms::owner_write);
    port_ = FreePort();
    const std::string exe = (fs::read_symlink("/proc/self/exe").parent_path().parent_path() /
                             "backend" / "daifugo-relay")
                                .string();
    std::vector<std::string> args = {
        exe, "--port", std::to_string(port_), "--secret-file", (dir_ / "secret").string(),
        "--max-users", std::to_string(users), "--messages-per-second", "1000000", "--message-burst",
        "1000000", "--hello-timeout-ms", "60000",
        // Every client connects from 127.0.0.1 at once.
        "--handshake-timeout-ms", "60000", "--max-pending-peers", "1024",
        "--max-pending-per-address", "1024", "--port-count", std::to_string(PortCount(users)),
        "--thread-slice-us", std::to_string(sliceUs)};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const std::string log = (dir_ / "relay.log").string();
    pid_ = Spawn(exe, argv, log);
    // The relay starts its port threads after it is listening; they inherit its set.
    if (pid_ > 0 && cpuPlan.pinned) sched_setaffinity(pid_, sizeof cpuPlan.server, &cpuPlan.server);
    for (int i = 0; i < 300 && pid_ > 0; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      std::ifstream in(log);
      std::stringstream text;
      text << in.rdbuf();
      if (text.str().find("listening on") != std::string::npos) {
        if (cpuPlan.pinned) PinProcess(pid_, cpuPlan.server);
        ok_ = true;
        break;
      }
    }
  }
  ~RelayProcess() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      int status = 0;
      waitpid(pid_, &status, 0);
    }
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  bool ok() const { return ok_; }
  std::uint16_t port() const { return port_; }
  // CPU seconds the relay has used so far, all of its threads together.
  double CpuSeconds() const {
    std::ifstream in("/proc/" + std::to_string(pid_) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto end = text.rfind(')');  // the command name may hold spaces
    if (end == std::string::npos) return 0;
    std::istringstream fields(text.substr(end + 2));
    std::string skip;
    for (int i = 0; i < 11; ++i) fields >> skip;  // state .. cmajflt
    double user = 0, system = 0;
    fields >> user >> system;
    return (user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
  }

 private:
  fs::path dir_;
  pid_t pid_ = -1;
  std::uint16_t port_ = 0;
  bool ok_ = false;
};

// ----- load generation ----------------------------------------------------------------------

struct Stats {
  std::uint64_t delivered = 0;
  std::uint64_t voiceDelivered = 0;
  std::vector<std::int32_t> latenciesUs;
  std::vector<std::int32_t> wireLatenciesUs;
  std::vector<std::int32_t> sendLagUs;
};

// The five members of a room share one ENet host and so one socket: a socket per member
// would cap the load at the machine's open-file limit (20,000 here). Each room belongs to one
// pump thread, which alone touches it.
class LoadRoom {
 public:
  virtual ~LoadRoom() = default;
  virtual void Pump() = 0;
  virtual bool Ready() const = 0;
  virtual void Send(int member) = 0;  // one message to the whole room, stamped with the time
  virtual int Socket() const = 0;
  // One voice frame to the other members; the baseline has no voice.
  virtual void SendVoiceFrame(int /*member*/) {}

  bool closedLoop = false;  // a member sends again when its own message comes back
  bool measure = false;
  Stats stats;

 protected:
  void Received(int member, std::int64_t sentUs, bool own) {
    if (!measure) return;
    ++stats.delivered;
    if (own) {
      if (closedLoop) Send(member);
    } else if (!closedLoop) {
      const std::int64_t now = NowUs();
      stats.latenciesUs.push_back(static_cast<std::int32_t>(now - sentUs));
      stats.wireLatenciesUs.push_back(static_cast<std::int32_t>(ArrivalUs(Socket(), now) - sentUs));
    }
  }
};

// The relay's port for a user, as the game's client picks it (FNV-1a of the user id).
std::uint16_t ClientPortFor(std::uint16_t base, int portCount, const std::string& user) {
  std::uint32_t hash = 2166136261u;
  for (unsigned char c : user) hash = (hash ^ c) * 16777619u;
  return static_cast<std::uint16_t>(base + hash % static_cast<std::uint32_t>(portCount));
}

// A room of the relay: its members speak the relay's wire as the game's client does, each on
// the port its user id gives it; the creator makes the room in its lobby, and the others,
// once it is there, join it by name, following the relay to the room's port when it sends
// them there.
class RelayLoadRoom : public LoadRoom {
 public:
  RelayLoadRoom(std::uint16_t port, int portCount, int room)
      : room_(room), basePort_(port), portCount_(portCount) {
    host_ = enet_host_create(nullptr, kRoomSize, WireLimits::kChannelCount, 0, 0);
    host_->maximumPacketSize = WireLimits::kMaxPacketBytes;
    host_->maximumWaitingData = 4 * WireLimits::kMaxPacketBytes;
    for (int m = 0; m < kRoomSize; ++m) {
      members_[m].user = std::to_string(1000 + room * kRoomSize + m);
    }
    Connect(0, ClientPortFor(basePort_, portCount_, members_[0].user));
  }
  ~RelayLoadRoom() override {
    for (auto& m : members_) {
      if (m.peer != nullptr) enet_peer_reset(m.peer);
    }
    enet_host_destroy(host_);
  }
  void Pump() override {
    ENetEvent event;
    while (enet_host_service(host_, &event, 0) > 0) Handle(event);
    const auto now = Clock::now();
    for (int m = 0; m < kRoomSize; ++m) {
      if (members_[m].retry && now >= members_[m].retryAt) {
        members_[m].retry = false;
        SendFrame(m, JoinRoomMsg{RoomName(), {}});
      }
    }
  }
  bool Ready() const override { return joined_ == kRoomSize; }
  int Socket() const override { return host_->socket; }
  void Send(int member) override {
    Bytes stamp(kPayloadBytes, 0);
    const std::int64_t now = NowUs();
    std::memcpy(stamp.data(), &now, sizeof now);
    SendFrame(member, SendCallMsg{CallTarget::All, 0, "BenchRPC", {stamp}});
  }
  void SendVoiceFrame(int member) override {
    const Bytes opus(kVoiceFrameBytes, 0x5a);
    const Bytes frame = WireCodec::Encode(SendVoiceMsg{members_[member].voiceSequence++, opus});
    enet_peer_send(members_[member].peer, WireLimits::kVoiceChannel,
                   enet_packet_create(frame.data(), frame.size(), ENET_PACKET_FLAG_UNSEQUENCED));
    enet_host_flush(host_);
  }

 private:
  struct Member {
    std::string user;
    ENetPeer* peer = nullptr;
    std::int32_t actor = -1;
    std::uint32_t voiceSequence = 0;
    bool retry = false;
    Clock::time_point retryAt{};
  };

  std::string RoomName() const { return "room-" + std::to_string(room_); }

  void Connect(int member, std::uint16_t port) {
    Member& m = members_[member];
    if (m.peer != nullptr) enet_peer_disconnect_now(m.peer, 0);
    ENetAddress address{};
    enet_address_set_host(&address, "127.0.0.1");
    address.port = port;
    m.peer = enet_host_connect(host_, &address, WireLimits::kChannelCount, 0);
    m.peer->data = reinterpret_cast<void*>(static_cast<std::uintptr_t>(member));
    enet_peer_timeout(m.peer, 0, 5000, 30000);
  }
  void SendFrame(int member, const Message& message) {
    const Bytes frame = WireCodec::Encode(message);
    enet_peer_send(members_[member].peer, WireLimits::kControlChannel,
                   enet_packet_create(frame.data(), frame.size(), ENET_PACKET_FLAG_RELIABLE));
    enet_host_flush(host_);
  }
  void Handle(const ENetEvent& event) {
    const int member = static_cast<int>(reinterpret_cast<std::uintptr_t>(event.peer->data));
    Member& m = members_[member];
    if (event.type == ENET_EVENT_TYPE_CONNECT) {
      SendFrame(member, HelloMsg{WireLimits::kProtocolVersion,
                                 "daifugo",
                                 "JP",
                                 "UDP",
                                 m.user,
                                 engine::net::wire::OnlineTicket::Sign(m.user, kSecret),
                                 {}});
    } else if (event.type == ENET_EVENT_TYPE_DISCONNECT) {
      std::fprintf(stderr, "room %d member %d lost its connection: cause %u\n", room_, member,
                   event.data);
    } else if (event.type == ENET_EVENT_TYPE_RECEIVE) {
      auto message = WireCodec::Decode({event.packet->data, event.packet->dataLength});
      enet_packet_destroy(event.packet);
      if (message) std::visit([&](auto& msg) { On(member, msg); }, *message);
    }
  }
  // Lobbies of 20 rooms: one lobby of every room would measure room-list traffic instead.
  void On(int member, WelcomeMsg&) {
    if (member == 0) {
      SendFrame(0, JoinLobbyMsg{"BENCH-" + std::to_string(room_ / 20)});
    } else {
      SendFrame(member, JoinRoomMsg{RoomName(), {}});
    }
  }
  void On(int /*member*/, LobbyJoinedMsg&) {
    RoomOptions options;
    options.maxPlayers = kRoomSize;
    SendFrame(0, CreateRoomMsg{RoomName(), options, {}});
  }
  void On(int member, RoomJoinedMsg& m) {
    members_[member].actor = m.localActor;
    ++joined_;
    if (member != 0) return;
    for (int k = 1; k < kRoomSize; ++k) {
      Connect(k, ClientPortFor(basePort_, portCount_, members_[k].user));
    }
  }
  void On(int member, MoveToPortMsg& m) { Connect(member, static_cast<std::uint16_t>(m.port)); }
  // Should a join be refused (a full relay port, say), it is asked again shortly.
  void On(int member, RequestFailedMsg&) {
    members_[member].retry = true;
    members_[member].retryAt = Clock::now() + std::chrono::milliseconds(50);
  }
  void On(int member, CallDeliveredMsg& m) {
    std::int64_t sent = 0;
    const auto* bytes = m.args.empty() ? nullptr : std::get_if<Bytes>(&m.args[0]);
    if (bytes != nullptr && bytes->size() >= sizeof sent) {
      std::memcpy(&sent, bytes->data(), sizeof sent);
    }
    Received(member, sent, m.sender == members_[member].actor);
  }
  void On(int /*member*/, VoiceDeliveredMsg&) {
    if (measure) ++stats.voiceDelivered;
  }
  template <class Other>
  void On(int /*member*/, Other&) {}

  int room_;
  std::uint16_t basePort_;
  int portCount_;
  ENetHost* host_ = nullptr;
  Member members_[kRoomSize];
  int joined_ = 0;
};

// The baseline: bare ENet peers, one host for the room's five, whose packets the echo server
// fans out to the room (named by the connection's data).
class EnetLoadRoom : public LoadRoom {
 public:
  EnetLoadRoom(std::uint16_t port, int room) : room_(static_cast<std::uint32_t>(room)) {
    host_ = enet_host_create(nullptr, kRoomSize, 1, 0, 0);
    ENetAddress address{};
    enet_address_set_host(&address, "127.0.0.1");
    address.port = port;
    for (int m = 0; m < kRoomSize; ++m) {
      peers_[m] = enet_host_connect(host_, &address, 1, room_);
      peers_[m]->data = reinterpret_cast<void*>(static_cast<std::uintptr_t>(m));
    }
  }
  ~EnetLoadRoom() override {
    for (ENetPeer* peer : peers_) enet_peer_reset(peer);
    enet_host_destroy(host_);
  }
  void Pump() override {
    ENetEvent event;
    while (enet_host_service(host_, &event, 0) > 0) {
      if (event.type == ENET_EVENT_TYPE_CONNECT) ++connected_;
      if (event.type != ENET_EVENT_TYPE_RECEIVE) continue;
      std::int64_t sent = 0;
      std::uint32_t from = 0;
      if (event.packet->dataLength >= sizeof sent + sizeof from) {
        std::memcpy(&sent, event.packet->data, sizeof sent);
        std::memcpy(&from, event.packet->data + sizeof sent, sizeof from);
      }
      enet_packet_destroy(event.packet);
      const auto member =
          static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(event.peer->data));
      Received(static_cast<int>(member), sent, from == member);
    }
  }
  bool Ready() const override { return connected_ == kRoomSize; }
  int Socket() const override { return host_->socket; }
  void Send(int member) override {
    std::uint8_t data[kPayloadBytes + 8] = {};
    const std::int64_t now = NowUs();
    const auto from = static_cast<std::uint32_t>(member);
    std::memcpy(data, &now, sizeof now);
    std::memcpy(data + sizeof now, &from, sizeof from);
    enet_peer_send(peers_[member], 0,
                   enet_packet_create(data, sizeof data, ENET_PACKET_FLAG_RELIABLE));
    enet_host_flush(host_);
  }

 private:
  ENetHost* host_;
  ENetPeer* peers_[kRoomSize] = {};
  std::uint32_t room_;
  int connected_ = 0;
};

// Raw ENet fan-out server: every packet goes to each peer of the sender's room.
class EnetEchoServer {
 public:
  explicit EnetEchoServer(std::size_t peers) {
    ENetAddress address{};
    enet_address_set_host(&address, "127.0.0.1");
    address.port = FreePort();
    host_ = enet_host_create(&address, peers, 1, 0, 0);
    // The relay's socket buffers, so that both lose as few datagrams to a stall.
    enet_socket_set_option(host_->socket, ENET_SOCKOPT_RCVBUF, 4 * 1024 * 1024);
    enet_socket_set_option(host_->socket, ENET_SOCKOPT_SNDBUF, 4 * 1024 * 1024);
    port_ = address.port;
    thread_ = std::thread([this] {
      PinThisThreadToServer();
      SetThreadSlice();
      Run();
    });
  }
  ~EnetEchoServer() {
    stop_ = true;
    thread_.join();
    enet_host_destroy(host_);
  }
  std::uint16_t port() const { return port_; }

 private:
  void Run() {
    ENetEvent event;
    while (!stop_) {
      int wait = 1;
      while (enet_host_service(host_, &event, wait) > 0) {
        wait = 0;
        if (event.type == ENET_EVENT_TYPE_CONNECT) {
          event.peer->data = reinterpret_cast<void*>(static_cast<std::uintptr_t>(event.data));
          rooms_[event.data].push_back(event.peer);
        } else if (event.type == ENET_EVENT_TYPE_RECEIVE) {
          const auto room =
              static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(event.peer->data));
          for (ENetPeer* peer : rooms_[room]) enet_peer_send(peer, 0, event.packet);
          if (event.packet->referenceCount == 0) enet_packet_destroy(event.packet);
        }
      }
      enet_host_flush(host_);
    }
  }

  ENetHost* host_;
  std::uint16_t port_;
  std::unordered_map<std::uint32_t, std::vector<ENetPeer*>> rooms_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// Runs the measured phase with the rooms shared out among the pump threads. Each thread
// waits on its rooms' sockets and services those with traffic, and all of them every few
// milliseconds for ENet's timers, so that the clients' own cost stays out of the latency.
void PumpThread(std::vector<LoadRoom*> mine, Clock::time_point start, Clock::duration length,
                double callsPerSecond, bool voice) {
  SetThreadSlice();
  const int ep = epoll_create1(0);
  for (std::size_t i = 0; i < mine.size(); ++i) {
    epoll_event ev{};
    ev.events = EPOLLIN;
    ev.data.u64 = i;
    epoll_ctl(ep, EPOLL_CTL_ADD, mine[i]->Socket(), &ev);
  }
  const bool closedLoop = callsPerSecond <= 0;
  const auto period = std::chrono::duration_cast<Clock::duration>(
      std::chrono::duration<double>(closedLoop ? 1.0 : 1.0 / callsPerSecond));
  // Every member sends on its own schedule: member k of room i is sender i * kRoomSize + k.
  const std::size_t senders = mine.size() * kRoomSize;
  std::vector<Clock::time_point> next(senders);
  for (std::size_t i = 0; i < mine.size(); ++i) {
    ArrivalUs(mine[i]->Socket(), 0);  // the first request turns the kernel's stamps on
    mine[i]->measure = true;
    mine[i]->closedLoop = closedLoop;
    if (closedLoop) {
      for (int k = 0; k < kRoomSize; ++k) {
        for (int w = 0; w < kWindow; ++w) mine[i]->Send(k);
      }
    }
  }
  // Paced members spread their sends over the period.
  for (std::size_t s = 0; s < senders; ++s) {
    next[s] = start + period * static_cast<long>(s) / static_cast<long>(senders + 1);
  }
  auto nextSweep = start;
  std::size_t sweepCursor = 0;
  // All of them every 100 ms: a room that receives is serviced then anyway, and a sweep is
  // one socket read per room, which at 4,000 rooms would otherwise cost the driver more CPU
  // than the relay it measures.
  const std::size_t sweepSlice = mine.size() / 100 + 1;
  std::size_t sendCursor = 0;
  // The speakers' frames, on a rotation of their own, spread over the 20 ms as well.
  const auto voicePeriod = std::chrono::duration_cast<Clock::duration>(
      std::chrono::duration<double>(1.0 / kVoiceFramesPerSecond));
  std::vector<std::size_t> speakers;
  for (std::size_t s = 0; s < senders && voice; ++s) {
    if (static_cast<int>(s % kRoomSize) < kSpeakersPerRoom) speakers.push_back(s);
  }
  std::vector<Clock::time_point> nextVoice(speakers.size());
  for (std::size_t k = 0; k < speakers.size(); ++k) {
    nextVoice[k] =
        start + voicePeriod * static_cast<long>(k) / static_cast<long>(speakers.size() + 1);
  }
  std::size_t voiceCursor = 0;
  epoll_event events[256];
  while (Clock::now() - start < length) {
    if (closedLoop) {
      // Saturation: every room is busy all the time, so polling them all is cheapest.
      for (auto* room : mine) room->Pump();
      continue;
    }
    const int n = epoll_wait(ep, events, 256, 1);
    for (int k = 0; k < n; ++k) mine[events[k].data.u64]->Pump();
    const auto now = Clock::now();
    // Sends come due in a fixed rotation, since every member has the same period.
    while (senders > 0 && next[sendCursor] <= now) {
      LoadRoom* room = mine[sendCursor / kRoomSize];
      room->stats.sendLagUs.push_back(static_cast<std::int32_t>(
          std::chrono::duration_cast<std::chrono::microseconds>(now - next[sendCursor]).count()));
      room->Send(static_cast<int>(sendCursor % kRoomSize));
      next[sendCursor] += period;
      sendCursor = (sendCursor + 1) % senders;
    }
    while (!speakers.empty() && nextVoice[voiceCursor] <= now) {
      const std::size_t s = speakers[voiceCursor];
      mine[s / kRoomSize]->SendVoiceFrame(static_cast<int>(s % kRoomSize));
      nextVoice[voiceCursor] += voicePeriod;
      voiceCursor = (voiceCursor + 1) % speakers.size();
    }
    // ENet's timers (acknowledgements, pings) need every room serviced now and then; a
    // slice per round keeps that from stalling the rooms that have traffic.
    if (now >= nextSweep) {
      for (std::size_t k = 0; k < sweepSlice && !mine.empty(); ++k) {
        mine[sweepCursor]->Pump();
        sweepCursor = (sweepCursor + 1) % mine.size();
      }
      nextSweep = now + std::chrono::milliseconds(1);
    }
  }
  for (auto* room : mine) room->measure = false;
  close(ep);
}

void RunPhase(std::vector<std::unique_ptr<LoadRoom>>& rooms, Clock::duration length,
              double callsPerSecond, bool voice = false) {
  std::vector<std::thread> threads;
  const auto start = Clock::now();
  for (int t = 0; t < kPumpThreads; ++t) {
    std::vector<LoadRoom*> mine;
    for (std::size_t i = t; i < rooms.size(); i += kPumpThreads) mine.push_back(rooms[i].get());
    threads.emplace_back(PumpThread, std::move(mine), start, length, callsPerSecond, voice);
  }
  for (auto& t : threads) t.join();
}

bool WaitReady(std::vector<std::unique_ptr<LoadRoom>>& rooms) {
  const auto deadline = Clock::now() + std::chrono::seconds(60);
  while (Clock::now() < deadline) {
    bool all = true;
    for (auto& room : rooms) {
      room->Pump();
      all = all && room->Ready();
    }
    if (all) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

void Report(benchmark::State& state, std::vector<std::unique_ptr<LoadRoom>>& rooms,
            Clock::duration length, bool paced) {
  std::uint64_t delivered = 0, voiceDelivered = 0;
  std::vector<std::int32_t> latencies, wire, lag;
  for (auto& room : rooms) {
    delivered += room->stats.delivered;
    voiceDelivered += room->stats.voiceDelivered;
    latencies.insert(latencies.end(), room->stats.latenciesUs.begin(),
                     room->stats.latenciesUs.end());
    wire.insert(wire.end(), room->stats.wireLatenciesUs.begin(), room->stats.wireLatenciesUs.end());
    lag.insert(lag.end(), room->stats.sendLagUs.begin(), room->stats.sendLagUs.end());
    room->stats = {};
  }
  const double seconds = std::chrono::duration<double>(length).count();
  state.counters["forwarded_per_s"] = static_cast<double>(delivered) / seconds;
  if (voiceDelivered > 0) {
    state.counters["voice_forwarded_per_s"] = static_cast<double>(voiceDelivered) / seconds;
  }
  state.counters["clients"] = static_cast<double>(rooms.size() * kRoomSize);
  if (!paced || latencies.empty()) return;
  const auto percentiles = [&state](std::vector<std::int32_t>& values, const std::string& prefix,
                                    std::initializer_list<int> which) {
    std::sort(values.begin(), values.end());
    for (int p : which) {
      state.counters[prefix + "p" + std::to_string(p) + "_us"] =
          values[values.size() * static_cast<std::size_t>(p) / 100];
    }
  };
  percentiles(latencies, "", {50, 90, 99});
  percentiles(wire, "wire_", {50, 90, 99});
  if (!lag.empty()) percentiles(lag, "send_lag_", {99});
}

// The raw echo's deliveries per second of the last run of each load (rooms, rate), which the
// relay's run of the same load in this program is compared with.
std::map<std::pair<int, int>, double> rawForwarded;

// Arguments: rooms, calls per second per client (0 = as fast as a window of 4 allows), and
// 1 for four speakers per room sending voice beside the calls, else 0.
void BM_Relay(benchmark::State& state) {
  const int roomCount = static_cast<int>(state.range(0));
  const double rate = static_cast<double>(state.range(1));
  const bool voice = state.range(2) != 0;
  const int users = roomCount * kRoomSize;
  if (const auto error = FileLimitError(roomCount)) return state.SkipWithError(error->c_str());
  RelayProcess relay(users + 10);
  if (!relay.ok()) return state.SkipWithError("relay did not start");
  std::vector<std::unique_ptr<LoadRoom>> rooms;
  bool ready = true;
  // Rooms arrive in waves, as a real crowd does, rather than all in the same millisecond.
  for (int i = 0; i < roomCount && ready; ++i) {
    rooms.push_back(std::make_unique<RelayLoadRoom>(relay.port(), PortCount(users + 10), i));
    if ((i + 1) % 100 == 0 || i + 1 == roomCount) ready = WaitReady(rooms);
  }
  if (!ready) {
    const auto full =
        std::count_if(rooms.begin(), rooms.end(), [](auto& room) { return room->Ready(); });
    std::fprintf(stderr, "%ld of %zu rooms filled\n", static_cast<long>(full), rooms.size());
    return state.SkipWithError("clients did not all join");
  }
  const auto length = rate > 0 ? kPacedTime : kThroughputTime;
  state.counters["pinned"] = cpuPlan.pinned ? 1 : 0;
  state.counters["slice_us"] = sliceUs;
  const double cpuBefore = relay.CpuSeconds();
  for (auto _ : state) RunPhase(rooms, length, rate, voice);
  // How much of one core the relay used: its cost per message, and a check on the load.
  state.counters["relay_cpu_pct"] =
      100 * (relay.CpuSeconds() - cpuBefore) / std::chrono::duration<double>(length).count();
  state.counters["relay_ports"] = PortCount(users + 10);
  Report(state, rooms, length, rate > 0);
  // Beside the raw echo of the same load, run before it in this program with as many threads.
  const auto raw = rawForwarded.find({roomCount, static_cast<int>(rate)});
  if (raw != rawForwarded.end() && raw->second > 0 && !voice) {
    state.counters["vs_raw_echo"] = state.counters["forwarded_per_s"] / raw->second;
  }
}

// Arguments: rooms, calls per second per client (0 = as fast as a window of 4 allows), and
// the server threads, each with a host of its own and whole rooms on it (0: as many as the
// relay has ports for that many users).
void BM_EnetEcho(benchmark::State& state) {
  const int roomCount = static_cast<int>(state.range(0));
  const double rate = static_cast<double>(state.range(1));
  const int users = roomCount * kRoomSize;
  if (const auto error = FileLimitError(roomCount)) return state.SkipWithError(error->c_str());
  const int threads = state.range(2) > 0 ? static_cast<int>(state.range(2)) : PortCount(users + 10);
  std::vector<std::unique_ptr<EnetEchoServer>> servers;
  for (int t = 0; t < threads; ++t) {
    servers.push_back(std::make_unique<EnetEchoServer>(
        static_cast<std::size_t>((roomCount + threads - 1) / threads * kRoomSize)));
  }
  std::vector<std::unique_ptr<LoadRoom>> rooms;
  bool ready = true;
  // The rooms take the servers in turn.
  for (int i = 0; i < roomCount && ready; ++i) {
    const auto& server = servers[static_cast<std::size_t>(i % threads)];
    rooms.push_back(std::make_unique<EnetLoadRoom>(server->port(), i));
    if ((i + 1) % 100 == 0 || i + 1 == roomCount) ready = WaitReady(rooms);
  }
  if (!ready) return state.SkipWithError("clients did not all connect");
  const auto length = rate > 0 ? kPacedTime : kThroughputTime;
  state.counters["pinned"] = cpuPlan.pinned ? 1 : 0;
  state.counters["slice_us"] = sliceUs;
  state.counters["server_threads"] = threads;
  for (auto _ : state) RunPhase(rooms, length, rate);
  Report(state, rooms, length, rate > 0);
  rawForwarded[{roomCount, static_cast<int>(rate)}] = state.counters["forwarded_per_s"];
}

// The relay's own work on one voice frame: the speaker's frame read, and the frame its
// listeners get written, without the sockets.
void BM_VoiceFrameCodec(benchmark::State& state) {
  using namespace engine::net::wire;
  const Bytes sent =
      WireCodec::Encode(SendVoiceMsg{7, Bytes(kVoiceFrameBytes, static_cast<std::uint8_t>(0x5a))});
  std::size_t bytes = 0;
  for (auto _ : state) {
    auto message = WireCodec::Decode(sent);
    auto& voice = std::get<SendVoiceMsg>(*message);
    const Bytes out =
        WireCodec::Encode(VoiceDeliveredMsg{3, voice.sequence, std::move(voice.opus)});
    bytes += out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["frame_bytes"] =
      static_cast<double>(bytes) / static_cast<double>(state.iterations());
}

struct Setup {
  Setup() {
    RaiseFileLimit();
    enet_initialize();
    NetLog::SetSink([](NetLogLevel, std::string_view) {});
  }
} setup;

BENCHMARK(BM_VoiceFrameCodec);
BENCHMARK(BM_EnetEcho)
    ->Args({200, 0, 1})
    ->Args({200, 2, 1})
    ->Args({2000, 0, 0})
    ->Args({4000, 2, 0})
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Relay)
    ->Args({200, 0, 0})
    ->Args({200, 2, 0})
    ->Args({200, 2, 1})
    ->Args({1000, 2, 0})
    ->Args({2000, 0, 0})
    ->Args({4000, 2, 0})
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// Takes this program's own options out of argv; false (with a message) on a bad one.
bool ParseCpuOptions(int& argc, char** argv) {
  std::string pin = "auto", serverList, driverList, ports, slice;
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const auto value = [&](std::string_view name, std::string& out) {
      if (!arg.starts_with(name)) return false;
      out = std::string(arg.substr(name.size()));
      return true;
    };
    if (!value("--pin=", pin) && !value("--server-cpus=", serverList) &&
        !value("--driver-cpus=", driverList) && !value("--relay-ports=", ports) &&
        !value("--slice-us=", slice)) {
      argv[kept++] = argv[i];
    }
  }
  argc = kept;
  if (!ports.empty()) {
    const auto [end, ec] = std::from_chars(ports.data(), ports.data() + ports.size(), relayPorts);
    if (ec != std::errc() || end != ports.data() + ports.size() || relayPorts < 1 ||
        relayPorts > 64) {
      std::fprintf(stderr, "--relay-ports needs a count from 1 to 64\n");
      return false;
    }
  }
  if (!slice.empty()) {
    const auto [end, ec] = std::from_chars(slice.data(), slice.data() + slice.size(), sliceUs);
    if (ec != std::errc() || end != slice.data() + slice.size() ||
        (sliceUs != 0 && (sliceUs < 100 || sliceUs > 100'000))) {
      std::fprintf(stderr, "--slice-us must be 0 or from 100 to 100000\n");
      return false;
    }
  }
  if (pin != "auto" && pin != "off") {
    std::fprintf(stderr, "--pin must be auto or off\n");
    return false;
  }
  if (pin == "off") return true;
  cpuPlan.pinned = AutoSplit(cpuPlan);
  if (!serverList.empty() || !driverList.empty()) {
    const auto server = ParseCpuList(serverList);
    const auto driver = ParseCpuList(driverList);
    if (!server || !driver) {
      std::fprintf(stderr, "--server-cpus and --driver-cpus need CPU lists such as 0-3,8\n");
      return false;
    }
    cpuPlan = {true, *server, *driver};
  }
  if (!cpuPlan.pinned) return true;
  // The driver is this process: every thread it starts from here on inherits the set.
  if (sched_setaffinity(0, sizeof cpuPlan.driver, &cpuPlan.driver) != 0) {
    std::fprintf(stderr, "cannot pin the driver to CPUs %s\n",
                 DescribeCpus(cpuPlan.driver).c_str());
    return false;
  }
  std::fprintf(stderr, "server on CPUs %s, driver on CPUs %s\n",
               DescribeCpus(cpuPlan.server).c_str(), DescribeCpus(cpuPlan.driver).c_str());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (!ParseCpuOptions(argc, argv)) return 2;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
