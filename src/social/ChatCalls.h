#pragma once
// The four networked calls of the room chat, for the composition root's table of calls: a
// member's line (from anyone, attributed to the member that sent it) and the master's three
// system lines, each with its arguments' types checked before the chat sees them.

#include <vector>

#include "online/OnlineCalls.h"

namespace daifugo {

class ChatCalls {
 public:
  ChatCalls() = delete;

  static std::vector<OnlineCalls::Declared> List();
};

}  // namespace daifugo
