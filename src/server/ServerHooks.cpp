/*
 * Gives the process one shared set of hooks and calls a hook only when it is set, since calling an
 * empty std::function throws.
 */
#include "server/ServerHooks.h"

#include "server/ServerLog.h"

namespace daifugo {

ServerHooks& ServerHooks::Current() {
  static ServerHooks hooks;
  return hooks;
}

void ServerHooks::Hand(const AnswerReader& reader, std::string_view what,
                       const MessagePackData& answer) {
  // An exception thrown by the reader passes through to the caller.
  if (reader) {
    reader(answer);
  } else {
    ServerLog::Write("game-server answer: no reader for " + std::string(what) + " yet");
  }
}

void ServerHooks::Run(const std::function<void()>& hook, std::string_view what) {
  if (hook) {
    hook();
  } else {
    ServerLog::Write("game-server client: no " + std::string(what) + " yet");
  }
}

}  // namespace daifugo
