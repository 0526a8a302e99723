// The user's settings record, one XML record "Config" read field by field wherever a
// setting matters. Callers change fields in place and then call Config::Save().
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>

#include "foundation/storage/SingletonXml.h"
#include "foundation/storage/XmlEnumNames.h"

namespace daifugo {

class Config : public SingletonXml<Config> {
 public:
  enum class EnumChat : std::int32_t { OFF = 0, ON = 1, ON_Friend = 2 };
  enum class EnumVoiceChat : std::int32_t { OFF = 0, ON = 1, Mute = 2 };

  // Voice chat is possible at all in the current lobby mode (online play's answer).
  static bool IsVoiceChatPossible();

  bool sound = true;
  float soundBgm = 1;
  float soundSe = 1;
  bool vibration = true;
  bool autoPass = false;
  EnumChat chat2 = EnumChat::ON_Friend;
  bool tefudaOpen = true;
  bool banner = true;
  bool pushNotification = true;
  EnumVoiceChat voiceChat = EnumVoiceChat::OFF;
  float voiceChatVolume = 1;

  // In-room chat is allowed in the current lobby mode.
  bool IsEnableChat() const;
  bool IsEnableChat(bool isFriendsLobby) const;
  // Voice chat is possible here and not switched off.
  bool IsEnableVoiceChat() const;
  bool IsEnableVoiceChat(bool voiceChatPossible) const;
  // Video adverts play muted.
  bool IsMuteAdMove() const;

  static constexpr std::pair<EnumChat, std::string_view> kChatNames[] = {
      {EnumChat::OFF, "OFF"}, {EnumChat::ON, "ON"}, {EnumChat::ON_Friend, "ON_Friend"}};
  static constexpr std::pair<EnumVoiceChat, std::string_view> kVoiceChatNames[] = {
      {EnumVoiceChat::OFF, "OFF"}, {EnumVoiceChat::ON, "ON"}, {EnumVoiceChat::Mute, "Mute"}};

  // The record's fields in declaration order, for the XML writer and reader.
  template <class Self, class Fields>
  static void XmlFields(Self& self, Fields& f) {
    f.Field("sound", self.sound);
    f.Field("soundBgm", self.soundBgm);
    f.Field("soundSe", self.soundSe);
    f.Field("vibration", self.vibration);
    f.Field("autoPass", self.autoPass);
    f.Field("chat2", self.chat2, XmlEnumNames<EnumChat>(kChatNames));
    f.Field("tefudaOpen", self.tefudaOpen);
    f.Field("banner", self.banner);
    f.Field("pushNotification", self.pushNotification);
    f.Field("voiceChat", self.voiceChat, XmlEnumNames<EnumVoiceChat>(kVoiceChatNames));
    f.Field("voiceChatVolume", self.voiceChatVolume);
  }
};

}  // namespace daifugo
