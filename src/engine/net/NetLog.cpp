/*
 * Passes each message to the current sink under one mutex, so a sink is never replaced while it
 * runs.
 */
#include "engine/net/NetLog.h"

#include <cstdio>
#include <mutex>

namespace engine::net {
namespace {

std::mutex sinkMutex;
NetLogSink& Sink() {
  static NetLogSink sink;
  return sink;
}

}  // namespace

void NetLog::SetSink(NetLogSink sink) {
  std::lock_guard lock(sinkMutex);
  Sink() = std::move(sink);
}

void NetLog::Write(NetLogLevel level, std::string_view text) {
  // Held during the sink call too, so a sink must not call NetLog itself.
  std::lock_guard lock(sinkMutex);
  if (Sink()) {
    Sink()(level, text);
  } else if (level == NetLogLevel::Warning) {
    std::fprintf(stderr, "net warning: %.*s\n", static_cast<int>(text.size()), text.data());
  }
}

}  // namespace engine::net
