/*
 * Runs a game server, a relay and an ad server as child processes on loopback ports and gives
 * clients the settings to reach them. The game server comes first, because the relay is started
 * with the secret file from its data folder; the ad server follows once both are up. Each start
 * polls for a sign that its server is ready and otherwise puts the reason and the server's log
 * into the error text. A restart keeps the port and the folder, so addresses already given to
 * clients stay valid.
 */
#include "support/LocalServers.h"

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <thread>
#include <utility>

namespace e2e {

namespace {

std::string Program(const std::string& name) {
  return std::string(DAIFUGO_BINARY_DIR) + "/backend/" + name;
}

// Polls until ready() holds, giving up after 10 s or when the process has ended.
bool WaitUntil(ChildProcess& process, const std::function<bool()>& ready) {
  for (int i = 0; i < 1000; ++i) {
    if (ready()) return true;
    // A server that fails at its start is noticed on the next turn, without waiting out the full
    // time.
    if (!process.Running()) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

// The relay's "--port-count N" among its options; one port without it.
int PortCountOf(const std::vector<std::string>& relayOptions) {
  // "--port-count" followed by "3" gives 3. As the last option it has no value and gives 1, and so
  // does "0" or a word, which atoi turns into 0.
  const auto option = std::find(relayOptions.begin(), relayOptions.end(), "--port-count");
  if (option == relayOptions.end() || option + 1 == relayOptions.end()) return 1;
  return std::max(1, std::atoi((option + 1)->c_str()));
}

}  // namespace

// The port count is read from the member because the parameter has been moved from by then. The
// relay's ports need that count, so the options, the count and the relay port must be declared in
// this order.
LocalServers::LocalServers(const std::filesystem::path& folder,
                           std::vector<std::string> relayOptions, std::string gameServerSettings)
    : folder_(folder),
      relayOptions_(std::move(relayOptions)),
      gameServerSettings_(std::move(gameServerSettings)),
      relayPortCount_(PortCountOf(relayOptions_)),
      gamePort_(FreeLoopbackPort()),
      relayPort_(FreeLoopbackPorts(relayPortCount_)),
      adPort_(FreeLoopbackPort()) {
  std::filesystem::create_directories(folder_);
  // The chain stops at the first server that fails, so the error text is about that one.
  if (StartGameServer() && StartRelayOnAFreePort()) StartAdServer();
}

// Each ChildProcess still held stops its own server as it is destroyed.
LocalServers::~LocalServers() = default;

// The first line of the secret file, or an empty string while the file does not exist.
std::string LocalServers::secret() const {
  std::ifstream in(folder_ / "server-data" / "gameserver" / "secret");
  std::string line;
  std::getline(in, line);
  return line;
}

bool LocalServers::StartGameServer() {
  const std::filesystem::path conf = folder_ / "gameserver.conf";
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // the server reads it. The test's own settings come after the ones set here.
  std::ofstream(conf) << "requests_per_second = 100000\nrequest_burst = 100000\n"
                         "accounts_per_minute = 100000\nmax_connections_per_address = 1024\n"
                         "max_connections = 1024\ntest.log_requests = 1\n"
                      << gameServerSettings_ << "\n";
  gameServer_ = std::make_unique<ChildProcess>(
      Program("daifugo-gameserver"),
      std::vector<std::string>{"--port", std::to_string(gamePort_), "--config", conf.string()},
      folder_ / "gameserver.log",
      ChildProcess::Environment{{"DAIFUGO_DATA_DIR", (folder_ / "server-data").string()}});
  const std::filesystem::path secret = folder_ / "server-data" / "gameserver" / "secret";
  const bool up = WaitUntil(*gameServer_, [&] {
    std::error_code ec;
    // For a missing file file_size returns the largest value, which is above 0, so the error code
    // must be checked as well. The port is tried only once the secret has content, which the
    // relay's start depends on.
    return std::filesystem::file_size(secret, ec) > 0 && !ec && TcpAnswers(gamePort_);
  });
  if (!up) error_ = "the game server did not start:\n" + gameServer_->LogText();
  return up;
}

bool LocalServers::StartRelay() {
  const std::filesystem::path secret = folder_ / "server-data" / "gameserver" / "secret";
  std::vector<std::string> args = {"--port",
                                   std::to_string(relayPort_),
                                   "--secret-file",
                                   secret.string(),
                                   "--max-pending-per-address",
                                   "1024",
                                   "--max-pending-peers",
                                   "1024"};
  args.insert(args.end(), relayOptions_.begin(), relayOptions_.end());
  // Each start has a log of its own, so that a restart waits for its own first line.
  relay_ = std::make_unique<ChildProcess>(
      Program("daifugo-relay"), args,
      folder_ / ("relay-" + std::to_string(relayStarts_++) + ".log"));
  const bool up = WaitUntil(
      *relay_, [&] { return relay_->LogText().find("listening on") != std::string::npos; });
  if (!up) error_ = "the relay did not start:\n" + relay_->LogText();
  return up;
}

bool LocalServers::StartRelayOnAFreePort() {
  // The ports were free when they were chosen; another test's client may have taken one since.
  for (int attempt = 1;; ++attempt) {
    if (StartRelay()) return true;
    const bool taken = relay_->LogText().find("cannot listen") != std::string::npos;
    // Only a port that was taken is worth another try with new ports; another failure would just
    // repeat. After the fifth start the error of that last try is kept.
    if (!taken || attempt == 5) return false;
    // The failed try has left its message, which must not remain when a later one succeeds.
    error_.clear();
    relayPort_ = FreeLoopbackPorts(relayPortCount_);
  }
}

bool LocalServers::StartAdServer() {
  // One network of each kind and one promoted app, and no timed banner reload: the client
  // draws no network or creative at random and the banners' pictures stay the same.
  const std::filesystem::path conf = folder_ / "adserver.conf";
  std::ofstream(conf) << "reload_time = 86400\n"
                         "banner.admob = 5 banner_ad_unit_id=local-banner\n"
                         "interstitial.admob = 3 ad_unit_id=local-interstitial\n"
                         "movie.engine_ads = 5 game_id=local-game\n"
                         "kestrel.promo_mahjong = 10 click=https://example.org/mahjong "
                         "scheme=kestrelmahjong\n";
  adServer_ = std::make_unique<ChildProcess>(
      Program("daifugo-adserver"),
      std::vector<std::string>{"--port", std::to_string(adPort_), "--db",
                               (folder_ / "adserver.sqlite").string(), "--config", conf.string()},
      folder_ / "adserver.log");
  // Here an accepted connection is the whole sign of readiness; no file or log line is awaited.
  const bool up = WaitUntil(*adServer_, [&] { return TcpAnswers(adPort_); });
  if (!up) error_ = "the ad server did not start:\n" + adServer_->LogText();
  return up;
}

// Returns after the process has been collected, so its port is released. The object stays, and the
// log remains readable until a restart.
void LocalServers::KillRelay() {
  relay_->Signal(SIGKILL);
  relay_->Wait(5);
}

bool LocalServers::RestartRelay() {
  // The old process must be gone before the new one starts. A plain assignment would create the
  // new relay first, while a relay still running held the port.
  relay_.reset();
  return StartRelay();
}

// SIGKILL gives the server no chance to shut down in order; its data folder stays as it was at
// that moment.
void LocalServers::KillGameServer() {
  gameServer_->Signal(SIGKILL);
  gameServer_->Wait(5);
}

bool LocalServers::RestartGameServer() {
  // As with the relay, the port is released first. The secret file of the earlier run is still in
  // the folder, so it is the answering port that shows the new server is up.
  gameServer_.reset();
  return StartGameServer();
}

std::string LocalServers::gameServerBase() const {
  return "http://127.0.0.1:" + std::to_string(gamePort_);
}

std::filesystem::path LocalServers::gameServerDatabase() const {
  return folder_ / "server-data" / "gameserver" / "gameserver.db";
}

// A restart opens the same log file and empties it, so this holds only what was written since the
// latest start.
std::string LocalServers::gameServerLog() const {
  return gameServer_->LogText();
}

std::string LocalServers::relayAddress() const {
  return "127.0.0.1:" + std::to_string(relayPort_);
}

std::string LocalServers::adServerBase() const {
  return "http://127.0.0.1:" + std::to_string(adPort_);
}

ChildProcess::Environment LocalServers::ClientEnvironment() const {
  return {{"DAIFUGO_GAMESERVER_PORT", std::to_string(gamePort_)},
          {"DAIFUGO_RELAY", relayAddress()},
          {"DAIFUGO_RELAY_PORTS", std::to_string(relayPortCount_)},
          {"AD_SERVER_URL", adServerBase()},
          {"SDL_VIDEODRIVER", "dummy"},
          {"SDL_AUDIODRIVER", "dummy"}};
}

// The arguments name just the game server and the ad server; the relay's address and port count
// are passed only through ClientEnvironment.
std::vector<std::string> LocalServers::ClientArguments() const {
  return {"--server", gameServerBase(), "--ad-server", adServerBase()};
}

}  // namespace e2e
