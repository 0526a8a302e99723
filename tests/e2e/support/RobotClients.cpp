#include "support/RobotClients.h"

#include <chrono>
#include <cstdlib>
#include <thread>
#include <utility>

namespace e2e {

namespace {

std::vector<std::string> WithListInterval(std::vector<std::string> options) {
  options.insert(options.end(), {"--list-interval-ms", "50"});
  return options;
}

}  // namespace

RobotClients::RobotClients(const std::filesystem::path& folder,
                           std::vector<std::string> relayOptions, std::string gameServerSettings)
    : folder_(folder),
      servers_(std::make_unique<LocalServers>(folder / "servers",
                                              WithListInterval(std::move(relayOptions)),
                                              std::move(gameServerSettings))) {}

AppProcess& RobotClients::Start(const std::string& name, const std::vector<std::string>& extra) {
  const std::filesystem::path dir = folder_ / name;
  return Launch(name,
                {"--online", "--relay", servers_->relayAddress(), "--robot", "--replays",
                 (dir / "replays.txt").string()},
                extra);
}

AppProcess& RobotClients::StartScenario(const std::string& name, const std::string& scenario,
                                        const std::vector<std::string>& extra) {
  const std::filesystem::path dir = folder_ / name;
  return Launch(name,
                {"--robot", "--robot-scenario", scenario, "--robot-log",
                 (dir / "robot.jsonl").string(), "--replays", (dir / "replays.txt").string()},
                extra);
}

AppProcess& RobotClients::Launch(const std::string& name, std::vector<std::string> args,
                                 const std::vector<std::string>& extra) {
  const std::vector<std::string> reach = servers_->ClientArguments();
  args.insert(args.end(), reach.begin(), reach.end());
  args.insert(args.end(), extra.begin(), extra.end());
  clients_.push_back(
      std::make_unique<AppProcess>(folder_ / name, args, servers_->ClientEnvironment()));
  return *clients_.back();
}

std::vector<AppProcess*> RobotClients::StartFour(const std::vector<std::string>& extra,
                                                 const std::string& scenario) {
  std::vector<AppProcess*> clients;
  for (const char* name : {"a", "b", "c", "d"}) {
    clients.push_back(scenario.empty() ? &Start(name, extra)
                                       : &StartScenario(name, scenario, extra));
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
  }
  return clients;
}

std::vector<AppProcess*> RobotClients::all() {
  std::vector<AppProcess*> list;
  for (const auto& client : clients_) list.push_back(client.get());
  return list;
}

bool RobotClients::Rebuilds(const std::string& replay) {
  const std::string tool = std::string(DAIFUGO_BINARY_DIR) + "/tools/daifugo-rules";
  const std::string command = tool + " replay " + replay + " >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

}  // namespace e2e
