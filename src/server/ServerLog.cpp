#include "server/ServerLog.h"

#include <iostream>

namespace daifugo {
namespace {

ServerLog::Sink& CurrentSink() {
  static ServerLog::Sink sink;
  return sink;
}

void Emit(std::string_view line, bool isError) {
  if (CurrentSink()) {
    CurrentSink()(line, isError);
  } else {
    std::cerr << line << "\n";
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
