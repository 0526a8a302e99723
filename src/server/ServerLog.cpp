/*
 * Sends each log line to one shared sink, or to the engine's logger while that sink is empty.
 */
#include "server/ServerLog.h"

#include "engine/Log.h"

namespace daifugo {
namespace {

// A function-local static exists from its first use, so logging works even during static
// initialization.
ServerLog::Sink& CurrentSink() {
  static ServerLog::Sink sink;
  return sink;
}

void Emit(std::string_view line, bool isError) {
  if (CurrentSink()) {
    CurrentSink()(line, isError);
  } else {
    engine::Logger::Write(isError ? engine::LogType::Error : engine::LogType::Log, line);
  }
}

}  // namespace

void ServerLog::Write(std::string_view line) {
  Emit(line, false);
}
void ServerLog::Error(std::string_view line) {
  Emit(line, true);
}
void ServerLog::SetSink(Sink sink) {
  CurrentSink() = std::move(sink);
}

}  // namespace daifugo
