#pragma once
// Voice chat of friends rooms, a component of the hub. A session exists from a completed join
// of a friends room until the room is left; the option decides whether the microphone sends
// and whether the others are heard, and the game's sound is muted while voice chat is on.
// Seat indicators bind to the voice players by user id.

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "engine/Component.h"
#include "engine/net/NetListener.h"
#include "services/OnlinePlay.h"

namespace daifugo {

class VoiceChatIndicator;
class VoiceComms;
class VoiceSpeaker;

class VoiceChatManager : public engine::Component, public engine::net::NetListener {
 public:
  static constexpr std::string_view kFailedStartMicMessage =
      "マイクの起動に失敗しました。\r\n\r\nマイクの権限の許可設定や\r\n他のアプリとのマイクの競合を\r\nご確認ください。";

  VoiceChatManager();
  ~VoiceChatManager() override;

  // Voice chat is possible: the lobby mode is Friends.
  static bool IsEnableVoiceChat();
  // The local join of a room has completed.
  void OnSuccessJoinRoom();
  void CreateComms();
  // Applies the option to the session, the local indicator and the game's sound.
  void UpdateEnabled();
  // The room was left: indicators unbound, the session ends, the game's sound comes back.
  void OnLeftRoom() override;
  void DestroyComms();
  // The indicator of the seat panel that shows that user, or none.
  static VoiceChatIndicator* GetVoiceChatIndicator(std::int32_t uniqueId);
  std::optional<services::OnlinePlay::VoicePlayerState> GetVoicePlayerState(
      std::int32_t uniqueId) const;
  void UpdateVolume();
  bool IsRecording() const;
  void RestartMic() {}
  void Comms_OnPlayerJoinedSession(VoiceSpeaker& voicePlayer);
  void Comms_OnFaildStartMic();
  static void DispDialogFialdStartMicIf();

  VoiceComms* comms() const { return comms_.get(); }

  // ---- the service's notifications ----
  void OnVoiceFrame(const engine::net::NetVoiceFrame& frame) override;

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  std::unique_ptr<VoiceComms> comms_;
};

}  // namespace daifugo
