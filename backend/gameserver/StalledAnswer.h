#pragma once
// A test switch of the backends: half of the answer, then nothing for a while, then the
// rest, to exercise the client's no-progress watchdog. Stopping the server ends the wait.

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

namespace daifugo::gameserver {

inline void SetStalledContent(httplib::Response& response, std::string answer,
                              const char* contentType, int stallSeconds,
                              const std::atomic<bool>& stopping) {
  auto body = std::make_shared<std::string>(std::move(answer));
  response.set_chunked_content_provider(
      contentType, [body, stallSeconds, &stopping](std::size_t offset, httplib::DataSink& sink) {
        const std::size_t half = body->size() / 2;
        if (offset == 0) return sink.write(body->data(), half);
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(stallSeconds);
        while (!stopping && sink.is_writable() && std::chrono::steady_clock::now() < until) {
          std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        if (stopping || !sink.is_writable()) return false;
        sink.write(body->data() + half, body->size() - half);
        sink.done();
        return true;
      });
}

}  // namespace daifugo::gameserver
