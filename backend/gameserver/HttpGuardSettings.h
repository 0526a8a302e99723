#pragma once
// What the guarded HTTP server of the backends needs to know.

#include <cstddef>
#include <string>

namespace daifugo::gameserver {

// The guards' settings: where to listen and the limits on every connection.
struct HttpGuardSettings {
  std::string host = "127.0.0.1";
  int port = 0;
  std::size_t maxBodyBytes = 1024 * 1024;
  int requestTimeoutMs = 5000;
  // A waiting connection costs a socket and a few KiB, never a thread.
  int maxConnections = 4096;
  int maxConnectionsPerAddress = 16;
  int listenBacklog = 128;
  int threads = 4;  // answers made at once
};

}  // namespace daifugo::gameserver
