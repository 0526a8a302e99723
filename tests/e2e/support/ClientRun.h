#pragma once
// One run of the game client to its end, its output kept.

#include <filesystem>
#include <string>
#include <vector>

#include "support/ChildProcess.h"

namespace e2e {

struct ClientRun {
  int exitCode = -1;
  std::string output;
  long peakRssKiB = 0;
};

// Runs daifugo with the arguments (no shell), output logged to log; killed after timeout.
ClientRun RunClient(const std::vector<std::string>& args, const std::filesystem::path& log,
                    const ChildProcess::Environment& env = {}, double timeoutSeconds = 120);

}  // namespace e2e
