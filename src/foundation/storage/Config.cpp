/*
 * Combines the stored settings with the lobby mode that online play reports. The overloads without
 * a parameter fetch the mode and pass a flag on; those with one decide from that flag and the
 * fields alone.
 */
#include "foundation/storage/Config.h"

#include "services/OnlinePlay.h"
#include "services/Services.h"

namespace daifugo {

bool Config::IsEnableChat() const {
  const services::LobbyMode mode = services::Services::Online().LobbyModeChosen();
  return IsEnableChat(mode == services::LobbyMode::Friends ||
                      mode == services::LobbyMode::Password);
}

bool Config::IsEnableChat(bool isFriendsLobby) const {
  // ON_Friend allows chat only when the flag is set, that is, in Friends and Password lobbies; ON
  // allows it in either case.
  if (isFriendsLobby) return chat2 == EnumChat::ON || chat2 == EnumChat::ON_Friend;
  return chat2 == EnumChat::ON;
}

bool Config::IsVoiceChatPossible() {
  return services::Services::Online().LobbyModeChosen() == services::LobbyMode::Friends;
}

bool Config::IsEnableVoiceChat() const {
  return IsEnableVoiceChat(IsVoiceChatPossible());
}

bool Config::IsEnableVoiceChat(bool voiceChatPossible) const {
  // Mute still counts as enabled; only OFF turns it down.
  return voiceChatPossible && voiceChat != EnumVoiceChat::OFF;
}

bool Config::IsMuteAdMove() const {
  return !sound || soundBgm == 0;
}

}  // namespace daifugo
