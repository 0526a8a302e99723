/*
 * Starts client processes against one set of local servers and reads back what they leave in their
 * logs and journals. Start and StartScenario each build the arguments of their kind of run and
 * hand them to Launch, which adds what the servers require and keeps the process in clients_. The
 * static readers take the files as they stand, so a test waits for the progress it needs before it
 * relies on them.
 */
#include "support/RobotClients.h"

#include <chrono>
#include <cstdlib>
#include <string_view>
#include <thread>
#include <utility>

namespace e2e {

namespace {

std::vector<std::string> WithListInterval(std::vector<std::string> options) {
  options.insert(options.end(), {"--list-interval-ms", "50"});
  return options;
}

}  // namespace

// A failed server start shows only in servers().ok(), so a test checks that before it starts
// clients.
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

// Passes neither --online nor --relay, unlike Start. The journal path here has to stay the one
// robotLogFile() returns, or JournalText and RoundDigests look in the wrong place.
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
  // Each process is held by pointer, so the references and pointers handed out stay valid when the
  // vector grows. A restart under the same name adds an entry and leaves the earlier one in place.
  clients_.push_back(
      std::make_unique<AppProcess>(folder_ / name, args, servers_->ClientEnvironment()));
  return *clients_.back();
}

// The waits run one after another at up to 60 seconds each, so four clients that never enter a
// room can hold the caller for about four minutes.
std::vector<AppProcess*> RobotClients::StartFour(const std::vector<std::string>& extra,
                                                 const std::string& scenario) {
  std::vector<AppProcess*> clients;
  for (const char* name : {"a", "b", "c", "d"}) {
    clients.push_back(scenario.empty() ? &Start(name, extra)
                                       : &StartScenario(name, scenario, extra));
    // One that never gets there fails the test where its end is awaited, with its log.
    EnteredRoom(*clients.back());
  }
  return clients;
}

bool RobotClients::EnteredRoom(AppProcess& client, double seconds) {
  return client.WaitFor(std::string(kEnteredRoom), seconds);
}

std::vector<AppProcess*> RobotClients::all() {
  std::vector<AppProcess*> list;
  for (const auto& client : clients_) list.push_back(client.get());
  return list;
}

std::string RobotClients::JournalText(const AppProcess& client) {
  std::string text;
  for (const std::string& line : FileLines(robotLogFile(client))) text += line + "\n";
  return text;
}

// Searches the raw text of each line instead of parsing it; a line without the round marker, or
// without a complete digest after it, is passed over.
std::vector<std::string> RobotClients::RoundDigests(const AppProcess& client) {
  static constexpr std::string_view kRound = "\"event\":\"round\"";
  static constexpr std::string_view kDigest = "\"sha256\":\"";
  std::vector<std::string> digests;
  for (const std::string& line : FileLines(robotLogFile(client))) {
    const std::size_t round = line.find(kRound);
    const std::size_t digest =
        round == std::string::npos ? std::string::npos : line.find(kDigest, round);
    if (digest == std::string::npos) continue;
    const std::string hex = line.substr(digest + kDigest.size(), 64);
    const bool isHex =
        hex.size() == 64 && hex.find_first_not_of("0123456789abcdef") == std::string::npos;
    // The marker is 10 characters long, so one found at 30 puts the digest at 40 to 103 and its
    // closing quote at 104. isHex is tested first because it proves those 64 characters exist;
    // compare would throw if its start lay past the end of the line.
    if (isHex && line.compare(digest + kDigest.size() + 64, 1, "\"") == 0) digests.push_back(hex);
  }
  return digests;
}

std::string RobotClients::FirstSeat(const AppProcess& client) {
  static constexpr std::string_view kSeat = " round 1 seat ";
  const std::string log = client.Log();
  const std::size_t at = log.find(kSeat);
  if (at == std::string::npos) return "";
  const std::size_t start = at + kSeat.size();
  // When the digits run to the end of the log, the search gives npos and the oversized count is
  // cut by substr to what is left.
  return log.substr(start, log.find_first_not_of("0123456789", start) - start);
}

bool RobotClients::OneLogs(const std::vector<AppProcess*>& clients, const std::string& text,
                           double seconds) {
  const auto limit = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  for (;;) {
    for (const AppProcess* client : clients) {
      if (client->Logged(text)) return true;
    }
    // The time is checked after a full pass over the clients, so with 0 seconds each log is still
    // looked at once.
    if (std::chrono::steady_clock::now() >= limit) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

bool RobotClients::Rebuilds(const std::string& replay) {
  const std::string tool = std::string(DAIFUGO_BINARY_DIR) + "/tools/daifugo-rules";
  const std::string command = tool + " replay " + replay + " >/dev/null 2>&1";
  // The exit status alone decides, as the output is discarded; a tool that cannot be run also
  // counts as false.
  return std::system(command.c_str()) == 0;
}

}  // namespace e2e
