#pragma once
// The game server, the relay and the ad server of one end-to-end run, on free loopback ports
// with fresh data under one folder and the per-address limits lifted, as scripts/run.sh starts
// them. Each is waited for until it answers; all stop with the object.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "support/ChildProcess.h"

namespace e2e {

class LocalServers {
 public:
  // relayOptions are added to the relay's command line (its timings, for instance; with
  // "--port-count N" it listens on N free consecutive ports, and the clients are told so);
  // gameServerSettings ("key = value" lines) to the game server's config file.
  explicit LocalServers(const std::filesystem::path& folder,
                        std::vector<std::string> relayOptions = {},
                        std::string gameServerSettings = "");
  ~LocalServers();

  // False (with the logs in error()) when a server did not come up.
  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }

  std::string gameServerBase() const;
  std::string relayAddress() const;
  std::string adServerBase() const;
  // The first of the relay's ports.
  int relayPort() const { return relayPort_; }
  // The secret the game server signs relay tickets with.
  std::string secret() const;
  // What a client process needs to reach the three servers.
  ChildProcess::Environment ClientEnvironment() const;
  std::vector<std::string> ClientArguments() const;

  ChildProcess& relay() { return *relay_; }
  // Ends the relay at once (SIGKILL), as a crash of its machine would.
  void KillRelay();
  // Starts the relay again on its port after it was stopped.
  bool RestartRelay();
  // Ends the game server at once (SIGKILL), as a crash of its machine would.
  void KillGameServer();
  // Starts the game server again on its port and with its data after it was stopped.
  bool RestartGameServer();
  // The game server's database, for reading back what the clients sent.
  std::filesystem::path gameServerDatabase() const;
  // What the game server has written so far (its request lines with "test.log_requests").
  std::string gameServerLog() const;

 private:
  bool StartGameServer();
  bool StartRelay();
  // The first start: on a port another process took meanwhile, again on a new free port.
  bool StartRelayOnAFreePort();
  bool StartAdServer();

  std::filesystem::path folder_;
  std::vector<std::string> relayOptions_;
  std::string gameServerSettings_;
  int relayPortCount_ = 1;
  int gamePort_ = 0;
  int relayPort_ = 0;
  int adPort_ = 0;
  int relayStarts_ = 0;
  std::unique_ptr<ChildProcess> gameServer_;
  std::unique_ptr<ChildProcess> relay_;
  std::unique_ptr<ChildProcess> adServer_;
  std::string error_;
};

}  // namespace e2e
