/*
 * Runs the client and reads its log only after Wait has returned, so the output is complete even
 * after a time-out.
 */
#include "support/ClientRun.h"

namespace e2e {

ClientRun RunClient(const std::vector<std::string>& args, const std::filesystem::path& log,
                    const ChildProcess::Environment& env, double timeoutSeconds) {
  ChildProcess client(std::string(DAIFUGO_BINARY_DIR) + "/src/daifugo", args, log, env);
  const ChildExit end = client.Wait(timeoutSeconds);
  return {end.exitCode, client.LogText(), end.peakRssKiB};
}

}  // namespace e2e
