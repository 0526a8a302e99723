#pragma once
// Runs game-server client components frame by frame on a virtual clock: each frame pumps the
// HTTP client and advances game time by `step`, pausing only briefly in real time so that
// loopback servers can answer. Errors raised out of a frame are kept, as the engine logs them.

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/http/HttpClient.h"
#include "server/HttpConnector.h"

namespace daifugo::testing {

struct FrameDriver {
  double now = 0.0;
  double step = 1.0 / 30.0;
  std::chrono::microseconds realPause{300};
  std::vector<std::string> raised;

  void Frame(HttpConnector& connector) {
    engine::http::HttpClient::Instance().Pump();
    try {
      connector.Update(now);
    } catch (const std::exception& e) {
      raised.push_back(e.what());
    }
    now += step;
    std::this_thread::sleep_for(realPause);
  }

  // Frames until `done` holds (true) or `maxFrames` have run (false).
  bool RunUntil(HttpConnector& connector, const std::function<bool()>& done,
                int maxFrames = 30000) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      Frame(connector);
    }
    return done();
  }
};

}  // namespace daifugo::testing
