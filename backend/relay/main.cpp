// daifugo-relay: forwards the traffic of online rooms between game clients.
#include <csignal>
#include <variant>

#include "RelayConfig.h"
#include "RelayLog.h"
#include "RelayServer.h"

namespace {

std::atomic<bool> stopRequested{false};

extern "C" void OnStopSignal(int) {
  stopRequested.store(true);
}

}  // namespace

int main(int argc, char** argv) {
  using namespace daifugo::relay;
  const std::variant<RelayConfig, int> parsed = ReadRelayCommandLine(argc, argv);
  if (const int* exit = std::get_if<int>(&parsed)) return *exit;
  const RelayConfig& config = std::get<RelayConfig>(parsed);
  RelayLog log(config.verbose);
  // Before the ports are bound: a stop asked for as soon as the relay says it listens still
  // ends it cleanly.
  std::signal(SIGINT, OnStopSignal);
  std::signal(SIGTERM, OnStopSignal);
  RelayServer server(config, log);
  if (!server.Start()) return 1;
  server.Run(stopRequested);
  return 0;
}
