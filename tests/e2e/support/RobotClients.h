#pragma once
// Robot clients of the nationwide mode (daifugo --online --robot) against one set of local
// servers, each a process in its own data folder under one test folder: the shared part of
// the online end-to-end tests.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "support/AppProcess.h"
#include "support/LocalServers.h"

namespace e2e {

class RobotClients {
 public:
  // The relay lists rooms every 50 ms, so that a client joining at random finds a fresh room.
  // gameServerSettings as LocalServers takes them.
  explicit RobotClients(const std::filesystem::path& folder,
                        std::vector<std::string> relayOptions = {},
                        std::string gameServerSettings = "");

  LocalServers& servers() { return *servers_; }
  // A client named `name` (its data folder) with the extra options (--humans, --rounds, ...).
  // Started again under the same name it keeps its data folder and appends to its replays.
  AppProcess& Start(const std::string& name, const std::vector<std::string>& extra);
  // A client that plays a built-in robot scenario from the boot (--robot-scenario), its
  // journal in robotLogFile(); `extra` as above.
  AppProcess& StartScenario(const std::string& name, const std::string& scenario,
                            const std::vector<std::string>& extra);
  static std::filesystem::path robotLogFile(const AppProcess& client) {
    return client.dir() / "robot.jsonl";
  }
  // The client's journal as it stands, for a failure message.
  static std::string JournalText(const AppProcess& client);
  // The SHA-256 of each ended round's replay bytes, in the order of the journal.
  static std::vector<std::string> RoundDigests(const AppProcess& client);
  // Clients "a" to "d" started one after another, each once the one before is in a room, as
  // four people arriving in turn; from the boot when a scenario is named.
  std::vector<AppProcess*> StartFour(const std::vector<std::string>& extra,
                                     const std::string& scenario = "");
  // What a client logs once it has entered a room.
  static constexpr std::string_view kEnteredRoom = "room manager: entered a room";
  // Waits until the client is in a room; false after the time. A client started after that
  // finds the room in its random join: two random joins at the same moment each find no room
  // and make one of their own.
  static bool EnteredRoom(AppProcess& client, double seconds = 60);
  // Every client started so far, the restarted ones once per start.
  std::vector<AppProcess*> all();

  // The seat of the client's first round as its log tells it ("online table: room R round 1
  // seat N"), or "" before it has one.
  static std::string FirstSeat(const AppProcess& client);
  // Waits until one of the clients has logged the text (what only the master decides, whoever
  // became master); false after the time.
  static bool OneLogs(const std::vector<AppProcess*>& clients, const std::string& text,
                      double seconds = 0);

  // True when the rules tool rebuilds the round from its Base64 replay line.
  static bool Rebuilds(const std::string& replay);

 private:
  AppProcess& Launch(const std::string& name, std::vector<std::string> args,
                     const std::vector<std::string>& extra);

  std::filesystem::path folder_;
  std::unique_ptr<LocalServers> servers_;
  std::vector<std::unique_ptr<AppProcess>> clients_;
};

}  // namespace e2e
