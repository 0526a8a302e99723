#pragma once
// The switches the game server sends in the "system" block of every answer: plain switches and
// dated "backward" switches that keep older behaviour until their date.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "foundation/storage/Singleton.h"
#include "server/MessagePackData.h"

namespace daifugo {

class ServerSwitch : public Singleton<ServerSwitch> {
 public:
  void ParseResponseSwitch(const MessagePackData& system);
  void ParseResponseBackward(const MessagePackData& system);

  bool TryGetMovieCap(std::int32_t* cap) const;
  bool isBackword(std::string_view key) const;
  static bool BwChooseShuffle();

  const std::map<std::string, std::string, std::less<>>& dic() const { return dic_; }
  const std::map<std::string, DateTime, std::less<>>& dicBackword() const { return dicBackword_; }

 private:
  std::map<std::string, std::string, std::less<>> dic_;
  std::map<std::string, DateTime, std::less<>> dicBackword_;
};

}  // namespace daifugo
