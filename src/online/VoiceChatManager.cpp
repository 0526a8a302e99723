/*
 * Ties one voice session to the stay in a friends room and connects it to the settings, the seat
 * indicators and the game's sound. A completed join creates the session and then applies the
 * settings; the frame update and incoming voice frames are passed on to it while it exists.
 * Leaving the room or destroying the component ends it. User ids written as decimal text serve as
 * the voice names, which is how a speaker is matched to a seat.
 */
#include "online/VoiceChatManager.h"

#include <charconv>
#include <string>

#include "engine/Object.h"
#include "engine/Templates.h"
#include "engine/Time.h"
#include "foundation/sound/SoundManager.h"
#include "foundation/storage/Config.h"
#include "foundation/ui/CreateTemplate.h"
#include "foundation/ui/Dialog.h"
#include "online/CurrentLobbyMode.h"
#include "online/RPCManager.h"
#include "online/VoiceComms.h"
#include "table/PlayerInfoView.h"
#include "table/VoiceChatIndicator.h"

namespace daifugo {
namespace {

// The whole text must be one number in range: "42" gives 42, while "42a", an empty text or an
// overflowing number gives no id.
std::optional<std::int32_t> ParseUserId(const std::string& text) {
  std::int32_t id = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return id;
}

// Without the sound component's template (tests of the hub alone) there is nothing to mute.
void SetGameSoundMuted(bool mute) {
  if (!engine::Templates::Exists(SoundManager::TemplateName())) return;
  if (SoundManager* sound = SoundManager::instance()) sound->SetMuteOnVoiceChat(mute);
}

std::vector<VoiceChatIndicator*> AllIndicators() {
  std::vector<VoiceChatIndicator*> found;
  for (engine::Object* root : engine::Object::Roots()) {
    for (VoiceChatIndicator* i : root->GetComponentsInChildren<VoiceChatIndicator>(true)) {
      found.push_back(i);
    }
  }
  return found;
}

}  // namespace

// Both are defined here, where VoiceComms is a complete type; the header only declares it, and
// unique_ptr needs the full type to delete it.
VoiceChatManager::VoiceChatManager() = default;
VoiceChatManager::~VoiceChatManager() = default;

bool VoiceChatManager::IsEnableVoiceChat() {
  return CurrentLobbyMode::mode() == CurrentLobbyMode::Mode::Friends;
}

// The order matters: a new session starts muted and deafened, and UpdateEnabled is what lifts that
// according to the settings.
void VoiceChatManager::OnSuccessJoinRoom() {
  CreateComms();
  UpdateEnabled();
}

void VoiceChatManager::CreateComms() {
  if (!IsEnableVoiceChat() || comms_) return;
  RPCManager* hub = RPCManager::instance();
  if (hub == nullptr) return;
  comms_ = std::make_unique<VoiceComms>(std::to_string(RPCManager::GetUniqueId()), hub->net());
  // Handlers are attached before the session starts, so that no event is missed. They capture
  // this, which is why DestroyComms clears them.
  comms_->onPlayerJoined += [this](VoiceSpeaker& player) { Comms_OnPlayerJoinedSession(player); };
  comms_->onFailedStartMic += [this] { Comms_OnFaildStartMic(); };
  comms_->Start(engine::Time::time());
}

void VoiceChatManager::UpdateEnabled() {
  const Config& config = Config::instance();
  const bool enabled = config.IsEnableVoiceChat(IsEnableVoiceChat());
  if (comms_) {
    // With voice chat enabled but set to Mute, the others are still heard and only the microphone
    // stays closed. When it is not enabled, both flags are set.
    comms_->muted = !(enabled && config.voiceChat != Config::EnumVoiceChat::Mute);
    comms_->deafened = !enabled;
    // Applied at once, so the microphone already matches the new flag before the next frame's
    // update.
    comms_->UpdateMicrophone(engine::Time::time());
  }
  if (VoiceChatIndicator* own = GetVoiceChatIndicator(RPCManager::GetUniqueId())) own->UpdateMute();
  SetGameSoundMuted(enabled);
}

void VoiceChatManager::OnLeftRoom() {
  for (VoiceChatIndicator* indicator : AllIndicators()) indicator->Left();
  DestroyComms();
  SetGameSoundMuted(false);
}

// Does nothing without a session, so leaving the room and then being destroyed is fine. The
// handlers go first, so stopping cannot call back into this object.
void VoiceChatManager::DestroyComms() {
  if (!comms_) return;
  comms_->onPlayerJoined.Clear();
  comms_->onFailedStartMic.Clear();
  comms_->Stop();
  comms_.reset();
}

VoiceChatIndicator* VoiceChatManager::GetVoiceChatIndicator(std::int32_t uniqueId) {
  for (engine::Object* root : engine::Object::Roots()) {
    for (PlayerInfoView* view : root->GetComponentsInChildren<PlayerInfoView>(true)) {
      if (view->uniqueId != uniqueId) continue;
      // A matching panel without an indicator is passed over and the search goes on, as another
      // panel may show the same user.
      engine::Object* indicator = view->voiceChatIndicator.get();
      if (indicator != nullptr) return indicator->GetComponent<VoiceChatIndicator>();
    }
  }
  return nullptr;
}

// No value means there is no session or that user has not been heard yet. The muted field is
// filled only for the local user; for remote speakers it is a fixed false.
std::optional<services::OnlinePlay::VoicePlayerState> VoiceChatManager::GetVoicePlayerState(
    std::int32_t uniqueId) const {
  if (!comms_) return std::nullopt;
  const double now = engine::Time::time();
  const std::string name = std::to_string(uniqueId);
  if (name == comms_->localName) {
    return services::OnlinePlay::VoicePlayerState{comms_->IsLocalSpeaking(now), comms_->muted,
                                                  comms_->localAmplitude()};
  }
  VoiceSpeaker* speaker = comms_->Find(name);
  if (speaker == nullptr) return std::nullopt;
  return services::OnlinePlay::VoicePlayerState{speaker->IsSpeaking(now), false,
                                                speaker->amplitude()};
}

// Reaches only the speakers heard so far; later ones get the configured volume when they join.
void VoiceChatManager::UpdateVolume() {
  if (!comms_) return;
  comms_->SetAllVolumes(Config::instance().voiceChatVolume);
}

bool VoiceChatManager::IsRecording() const {
  return comms_ && comms_->IsRecording();
}

void VoiceChatManager::Comms_OnPlayerJoinedSession(VoiceSpeaker& voicePlayer) {
  // The volume is set before the name is parsed, so a speaker whose name is not a number still
  // plays at the configured level, just without an indicator.
  if (comms_) comms_->SetVolume(voicePlayer.nickname(), Config::instance().voiceChatVolume);
  const std::optional<std::int32_t> id = ParseUserId(voicePlayer.nickname());
  if (!id) return;
  if (VoiceChatIndicator* indicator = GetVoiceChatIndicator(*id)) indicator->Join(*id);
}

void VoiceChatManager::Comms_OnFaildStartMic() {
  DispDialogFialdStartMicIf();
}

void VoiceChatManager::DispDialogFialdStartMicIf() {
  if (Config::instance().voiceChat != Config::EnumVoiceChat::ON) return;
  engine::Object* root = CreateTemplate::UiRoot();
  if (root == nullptr) return;
  Dialog* dialog = CreateTemplate::Create<Dialog>(root, Dialog::kTemplate);
  if (dialog == nullptr) return;
  // The button handler keeps a reference to the object and looks it up again when pressed, so a
  // dialog that is already gone is not destroyed twice.
  engine::Ref<engine::Object> owner(&dialog->object());
  dialog->onButtonOk += [owner] {
    if (engine::Object* o = owner.get()) engine::Object::Destroy(o);
  };
  dialog->Open(std::string(kFailedStartMicMessage), false);
}

void VoiceChatManager::OnVoiceFrame(const engine::net::NetVoiceFrame& frame) {
  if (comms_) comms_->OnVoiceFrame(frame);
}

void VoiceChatManager::Update() {
  if (comms_) comms_->Update(engine::Time::time());
}

void VoiceChatManager::OnDestroy() {
  DestroyComms();
}

}  // namespace daifugo
