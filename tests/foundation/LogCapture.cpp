/*
 * Listens to the engine log while the object lives and keeps each message with its type, so that
 * tests can count them; the echo is off meanwhile.
 */
#include "LogCapture.h"

#include <algorithm>

namespace daifugo::testing {

LogCapture::LogCapture() {
  engine::Logger::SetEcho(false);
  subscription_ = engine::Logger::messageReceived().Add(
      [this](engine::LogType type, std::string_view message, std::string_view) {
        // The message is a view, so it is copied for reading after the call.
        lines_.push_back({type, std::string(message)});
      });
}

LogCapture::~LogCapture() {
  // The handler holds this object's address and must be gone before lines_ is destroyed.
  engine::Logger::messageReceived().Remove(subscription_);
  engine::Logger::SetEcho(true);
}

int LogCapture::Count(engine::LogType type) const {
  return static_cast<int>(std::count_if(lines_.begin(), lines_.end(),
                                        [type](const Line& l) { return l.type == type; }));
}

}  // namespace daifugo::testing
