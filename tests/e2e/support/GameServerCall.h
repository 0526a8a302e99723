/*
 * Packs a request with the device's user block, posts it and drives the shared HTTP client by hand
 * until the answer is in, so the caller needs no frame loop. A time-out and an answer that is not
 * valid MessagePack both come back as an empty MessagePackData.
 */
#pragma once
// One request of another device straight to the game server, answered before it returns.
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>

#include "engine/http/HttpClient.h"
#include "server/MessagePackData.h"

namespace e2e {

inline daifugo::MessagePackData CallGameServer(const std::string& base, const std::string& termId,
                                               const std::string& action,
                                               daifugo::MessagePackData body) {
  daifugo::MessagePackData user;
  user.Set("term_id", termId);
  user.Set("user_os", std::int32_t{1});
  user.Set("ver_app", "1.0.0");
  body.Set("user", user);
  engine::http::HttpClient& http = engine::http::HttpClient::Instance();
  auto request = http.Post(base + "/index.php/" + action, body.Pack(), {});
  // The request advances through Pump here. With 20000 turns of at least 100 microseconds each, it
  // gets at least 2 seconds.
  for (int i = 0; i < 20000 && !request->isDone(); ++i) {
    http.Pump();
    std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
  if (!request->isDone()) return daifugo::MessagePackData();
  try {
    return daifugo::MessagePackData::FromBytes(request->bytes());
  } catch (const daifugo::MessagePackError&) {
    return daifugo::MessagePackData();
  }
}

}  // namespace e2e
