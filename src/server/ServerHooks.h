#pragma once
// Where the game-server client hands what belongs to other parts of the system: blocks of the
// status answer read by the friend lists, the block list, the ranking masters and the chat
// phrases, the boot counter, and the icon cache. Those parts set their hook when they exist;
// a block that arrives while its hook is empty is logged, never dropped silently.

#include <functional>
#include <string>
#include <string_view>

#include "server/MessagePackData.h"

namespace daifugo {

struct ServerHooks {
  using AnswerReader = std::function<void(const MessagePackData& answer)>;

  AnswerReader friendsParseResponse;         // friend lists
  AnswerReader blockListParseResponse;       // block list
  AnswerReader rankingParseResponseMaster;   // "ranking_master"
  AnswerReader chatParseDefaultMessages;     // default chat phrases
  std::function<void()> chatMessagesInit;    // reset of the phrase palette after a status
  std::function<std::string()> friendStamp;  // sent back as "friend_stamp"
  std::function<std::string()> blockStamp;   // sent back as "block_stamp"
  std::function<void()> clearBootCount;      // the boot's unfinished-start counter
  std::function<void(const std::string& userId, bool block)> iconCacheSetBlock;

  static ServerHooks& Current();

  // Runs `reader` on the answer, or logs that `what` has no reader yet.
  static void Hand(const AnswerReader& reader, std::string_view what,
                   const MessagePackData& answer);
  static void Run(const std::function<void()>& hook, std::string_view what);
};

}  // namespace daifugo
