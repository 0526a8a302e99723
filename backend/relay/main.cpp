// daifugo-relay: forwards the traffic of online rooms between game clients.
#include <csignal>
#include <iostream>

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
  const RelayConfigResult parsed = ParseRelayArgs(argc, argv);
  if (parsed.helpRequested) {
    std::cout << std::get<std::string>(parsed.value);
    return 0;
  }
  if (const auto* error = std::get_if<std::string>(&parsed.value)) {
    std::cerr << "daifugo-relay: " << *error << "\n" << RelayUsage();
    return 2;
  }
  const RelayConfig& config = std::get<RelayConfig>(parsed.value);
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
