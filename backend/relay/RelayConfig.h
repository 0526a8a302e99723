// Settings of the relay, from the command line and an optional key=value file.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace daifugo::relay {

struct RelayConfig {
  std::string host = "127.0.0.1";  // loopback unless told otherwise
  std::uint16_t port = 5056;
  // ENet addresses at most 4095 peers per host, so larger relays listen on consecutive ports
  // port .. port + portCount - 1; clients spread over them by user id.
  std::uint32_t portCount = 1;
  std::uint32_t maxUsers = 2000;
  std::string secretFile;
  std::string secret;  // read from secretFile, never logged
  std::string appId = "daifugo";
  std::vector<std::string> regions{"JP"};
  std::uint32_t peerTimeoutMs = 10000;  // a silent peer is dropped after this long
  std::uint32_t helloTimeoutMs = 5000;  // a connection must introduce itself within this
  // Peers that have not been admitted by their hello: an ENet handshake left unfinished ends
  // after handshakeTimeoutMs; each port keeps maxPendingPeers slots for them beside the user
  // slots, and takes at most maxPendingPerAddress of them from one address.
  std::uint32_t handshakeTimeoutMs = 2000;
  std::uint32_t maxPendingPeers = 256;
  std::uint32_t maxPendingPerAddress = 16;
  std::uint32_t messagesPerSecond = 200;  // sustained per-connection rate
  std::uint32_t messageBurst = 1000;      // frames a connection may send at once
  // Voice frames have their own budget; those beyond it are dropped, never a reason to close.
  std::uint32_t voiceFramesPerSecond = 60;
  std::uint32_t voiceBurst = 12;
  std::uint32_t maxRoomsPerLobby = 4096;
  std::uint32_t maxLobbies = 256;
  std::uint32_t listIntervalMs = 100;  // room-list changes are sent to a lobby at this pace
  // The relay's threads ask the kernel for scheduling slices this short; 0 keeps its default.
  std::uint32_t threadSliceUs = 100;
  bool verbose = false;
};

// The configuration from the command line (and the config file it names), or the exit code
// when the program ends here: 0 after --help, 2 with a message for a bad command line.
std::variant<RelayConfig, int> ReadRelayCommandLine(int argc, const char* const* argv);

}  // namespace daifugo::relay
