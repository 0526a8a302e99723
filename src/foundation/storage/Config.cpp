#include "foundation/storage/Config.h"

namespace daifugo {
namespace {

Config::LobbyQuery& Query() {
  static Config::LobbyQuery query;
  return query;
}

bool Ask(const std::function<bool()>& question) {
  return question && question();
}

}  // namespace

bool Config::HasLobbyQuery() {
  return Query().isFriends && Query().isVoiceChatPossible;
}

void Config::SetLobbyQuery(LobbyQuery query) {
  Query() = std::move(query);
}

bool Config::IsEnableChat() const {
  return IsEnableChat(Ask(Query().isFriends));
}

bool Config::IsEnableChat(bool isFriendsLobby) const {
  if (isFriendsLobby) return chat2 == EnumChat::ON || chat2 == EnumChat::ON_Friend;
  return chat2 == EnumChat::ON;
}

bool Config::IsVoiceChatPossible() {
  return Ask(Query().isVoiceChatPossible);
}

bool Config::IsEnableVoiceChat() const {
  return IsEnableVoiceChat(IsVoiceChatPossible());
}

bool Config::IsEnableVoiceChat(bool voiceChatPossible) const {
  return voiceChatPossible && voiceChat != EnumVoiceChat::OFF;
}

bool Config::IsMuteAdMove() const {
  return !sound || soundBgm == 0;
}

}  // namespace daifugo
