/*
 * Builds the options window in code and connects its rows to the running game. Create() makes it
 * hidden and fits it to the lobby mode; the owner then sets the exit and report callbacks or calls
 * SetTutorialExit, and Open() shows it. A changed row raises its event, and the handler added in
 * Start reads the new value from Config, so the field has to store it before raising. Config::Save
 * runs on the ways out: close, report and a confirmed exit.
 */
#include "screens/config/WindowConfig.h"

#include <cmath>

#include "engine/Object.h"
#include "engine/ui/BoxCollider.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Sprite.h"
#include "foundation/sound/SoundManager.h"
#include "foundation/storage/Config.h"
#include "foundation/ui/Dialog.h"
#include "foundation/ui/DialogAnime.h"
#include "foundation/ui/TemplateCache.h"
#include "foundation/ui/UiBuild.h"
#include "online/CurrentLobbyMode.h"
#include "online/PlayerInfo.h"
#include "online/RPCManager.h"
#include "online/ResultManager.h"
#include "online/VoiceChatManager.h"
#include "screens/CheckPermissionVoiceChat.h"
#include "screens/chat/ChatWindows.h"
#include "screens/config/ConfigFieldBool.h"
#include "screens/config/ConfigFieldPopup.h"
#include "screens/config/ConfigFieldSlider.h"
#include "screens/config/ConfigFieldVoiceChatDisable.h"
#include "screens/config/ConfigRowBuild.h"
#include "screens/tutorial/TutorialController.h"
#include "services/GameServer.h"
#include "services/Records.h"
#include "services/Services.h"
#include "table/GameControl.h"
#include "table/PlayerInfoView.h"

namespace daifugo {
namespace {

using services::Services;

constexpr int kPanelDepth = 80;
constexpr int kRowDepth = 4;

// Null in standalone play or while no RPCManager exists; the handlers then publish nothing to
// other players.
engine::net::NetClient* OnlineNet() {
  if (CurrentLobbyMode::isStandalone() || !RPCManager::HasInstance()) return nullptr;
  return &RPCManager::instance()->net();
}

VoiceChatManager* Voice() {
  return RPCManager::HasInstance() ? RPCManager::instance()->voiceChatManager : nullptr;
}

// Every seat panel's voice indicator follows the options.
void RefreshVoiceIndicators() {
  for (engine::Object* root : engine::Object::Roots())
    for (PlayerInfoView* view : root->GetComponentsInChildren<PlayerInfoView>(true))
      view->UpdateEnabaleVoiceChat();
}

}  // namespace

// Handlers take no argument and do not hold the window. A field left null is skipped, so a window
// with fewer rows still starts.
void WindowConfig::Start() {
  auto listen = [](ConfigField* field, std::function<void()> handler) {
    if (field != nullptr) field->onChangeParam += std::move(handler);
  };
  listen(fieldSound, [] {
    if (SoundManager* sound = SoundManager::Shared()) sound->SyncUiSound();
    // Playing the clip that already plays only applies the volume and the voice chat's mute,
    // so the music stays silent while voice chat is in use.
    const Config& config = Config::instance();
    // Both conditions count: with sound on and soundBgm at 0 the music is muted instead of
    // started.
    if (config.sound && config.soundBgm > 0) {
      GameControl::PlayBGM();
    } else {
      SoundManager::MuteBGM(true);
    }
  });
  listen(fieldVibration, [] {
    if (Config::instance().vibration) SoundManager::Vibrate();
  });
  listen(fieldOpenTefuda, [] {
    if (engine::net::NetClient* net = OnlineNet())
      PlayerInfo::UpdateOpenTefudaOwn(*net, Config::instance().tefudaOpen);
  });
  // The local voice state is updated first, then the room is told, then the seat indicators are
  // refreshed. The microphone is restarted only for ON, and only if it is not already recording
  // after UpdateEnabled.
  listen(fieldVoiceChat, [] {
    VoiceChatManager* voice = Voice();
    if (voice != nullptr) voice->UpdateEnabled();
    // The setting's number is passed on as it is, so Config::EnumVoiceChat and
    // PlayerInfo::VoiceChat must keep matching values.
    if (engine::net::NetClient* net = OnlineNet())
      PlayerInfo::UpdateEnableVoiceChatOwn(
          *net, static_cast<PlayerInfo::VoiceChat>(Config::instance().voiceChat));
    RefreshVoiceIndicators();
    if (voice != nullptr && Config::instance().voiceChat == Config::EnumVoiceChat::ON &&
        !voice->IsRecording())
      voice->RestartMic();
  });
  listen(fieldVoiceChatVolume, [] {
    if (VoiceChatManager* voice = Voice()) voice->UpdateVolume();
  });
  listen(fieldChat, [] { ChatWindows::UpdateEnableChat(); });
}

// The report button follows createBugReport as it is at this moment, so set or clear the callback
// before opening.
void WindowConfig::Open() {
  object().SetActive(true);
  if (engine::Object* report = object().FindChild("Window/ButtonReport"))
    report->SetActive(static_cast<bool>(createBugReport));
  if (auto* anime = object().GetComponent<DialogAnime>()) anime->Open(false);
}

void WindowConfig::SaveAndDestroy() {
  Config::Save();
  engine::Object::Destroy(&object());
}

// Saving waits until the closing animation calls back; without a DialogAnime it happens at once.
// The Ref turns the callback into a no-op if the window was destroyed meanwhile.
void WindowConfig::OnButtonClose() {
  auto* anime = object().GetComponent<DialogAnime>();
  if (anime == nullptr) {
    SaveAndDestroy();
    return;
  }
  engine::Ref<WindowConfig> self(this);
  anime->Close(
      [self] {
        if (self) self->SaveAndDestroy();
      },
      false);
}

// Once rounds are recorded, leaving goes through the game result instead of onExitRoom. The window
// saves and destroys itself in either case, even when neither step could run.
void WindowConfig::ExitRoom() {
  // Before the first recorded round there is no result to show: the table leaves the room.
  if (Services::Record().PlayDatas().empty()) {
    if (onExitRoom) onExitRoom();
  } else if (ResultManager* results = RPCManager::Results()) {
    results->GoToGameResult();
  }
  SaveAndDestroy();
}

void WindowConfig::OnButtonExit() {
  TemplateCache* cache = TemplateCache::OfScene();
  if (cache == nullptr) return;
  if (inTutorial()) {
    AskTutorialExit(*cache->Get<Dialog>());
    return;
  }
  engine::Ref<WindowConfig> self(this);
  cache->Get<Dialog>()->Open(std::string(kExitQuestion), true).onButtonYes += [self] {
    if (self) self->ExitRoom();
  };
}

// Pass a callable: an empty function leaves inTutorial() false and the table's question in use.
// Call this before Open(), which reads createBugReport to show or hide the report button.
void WindowConfig::SetTutorialExit(std::function<void()> onExitTutorial) {
  onExitTutorial_ = std::move(onExitTutorial);
  createBugReport = nullptr;
  onExitRoom = nullptr;
}

void WindowConfig::AskTutorialExit(Dialog& dialog) {
  engine::Ref<WindowConfig> self(this);
  const std::string question =
      TutorialController::HilightCardText(std::string(kTutorialExitQuestion));
  dialog.Open(question, true).onButtonYes += [self] {
    if (!self) return;
    // Saved first: leaving the scene takes the window with it.
    Config::Save();
    // Copied out because leaving the scene can destroy the window, and with it the member function
    // object, while the call is still running.
    std::function<void()> exit = self->onExitTutorial_;
    if (exit) exit();
  };
}

void WindowConfig::OnButtonReport() {
  if (createBugReport) Services::Server().AddBugLog(createBugReport(std::string(kReportReason)));
  OnButtonClose();
}

int WindowConfig::shownRows() const {
  int shown = 0;
  if (grid != nullptr)
    for (engine::Object* child : grid->object().children())
      if (child->activeSelf()) ++shown;
  return shown;
}

// The shift and the shortening are relative, so this must run once per window: a second call
// outside friends rooms would move the grid and cut the frame again. The rows, the grid and the
// frame must be assigned first.
void WindowConfig::LayOutForMode(bool friends) {
  fieldVoiceChat->object().SetActive(friends);
  fieldVoiceChatDisable->SetActive(!friends);
  fieldVibration->object().SetActive(!friends);
  if (!friends) {
    fieldVoiceChatVolume->object().SetActive(false);
    engine::Vec3 at = grid->object().localPosition();
    // Half a row down for the grid and a whole row off the height keep the gap to the top edge:
    // the grid goes from 170 to 138 and the frame from 560 to 496, so 280 - 170 and 248 - 138 both
    // give 110.
    at.y -= grid->cellHeight / 2;
    grid->object().SetLocalPosition(at);
    window->SetHeight(window->height() - static_cast<int>(std::trunc(grid->cellHeight)));
  }
  grid->Reposition();
}

// Returns null when the scene has no object tagged UIRoot, so the caller has to check.
WindowConfig* WindowConfig::Create() {
  using namespace uibuild;
  engine::Object* uiRoot = engine::Object::FindWithTag("UIRoot");
  if (uiRoot == nullptr) return nullptr;
  engine::Object* root = Child(*uiRoot, "WindowConfig");
  root->AddComponent<engine::ui::Panel>()->depth = kPanelDepth;
  auto* w = root->AddComponent<WindowConfig>();
  engine::ui::Sprite* shade = SpriteChild(*root, "Background", "ui", "white", 2000, 3000, 0);
  shade->SetColor({0, 0, 0, 0.5f});
  // The collider on the oversized shade takes touches outside the frame, so they do not reach what
  // lies behind the window.
  shade->object().AddComponent<engine::ui::BoxCollider>();
  engine::Object* body = Child(*root, "Window");
  w->window = SpriteChild(*body, "Frame", "ui", "list_player_base", 620, kWindowHeight, 1);
  LabelChild(*body, "Title", "オプション", 32, 400, 50, 2, 0, kWindowHeight / 2.0f - 45)
      ->SetColor(kTextDark);

  engine::Object* gridObject = Child(*body, "Grid", 0, kWindowHeight / 2.0f - 110);
  w->grid = gridObject->AddComponent<engine::ui::Grid>();
  w->grid->arrangement = engine::ui::Grid::Arrangement::Vertical;
  w->grid->cellHeight = kCellHeight;
  w->fieldSound = ConfigRowBuild::Bool(*gridObject, "sound", 0, kRowDepth);
  w->fieldVibration = ConfigRowBuild::Bool(*gridObject, "vibration", 0, kRowDepth);
  w->fieldOpenTefuda = ConfigRowBuild::Bool(*gridObject, "tefudaOpen", 0, kRowDepth);
  w->fieldChat =
      ConfigRowBuild::Popup(*gridObject, "chat2", ConfigRowBuild::ItemsOf("chat2"), 0, kRowDepth);
  w->fieldVoiceChat = ConfigRowBuild::Popup(*gridObject, "voiceChat",
                                            ConfigRowBuild::ItemsOf("voiceChat"), 0, kRowDepth);
  w->fieldVoiceChatVolume = ConfigRowBuild::Slider(*gridObject, "voiceChatVolume", 0, kRowDepth);
  w->fieldVoiceChat->children = {w->fieldVoiceChatVolume};
  CheckPermissionVoiceChat::AttachTo(*w->fieldVoiceChat);
  w->fieldVoiceChatDisable =
      &ConfigFieldVoiceChatDisable::Build(*gridObject, 0, kRowDepth)->object();

  const float buttonsY = -kWindowHeight / 2.0f + 60;
  ButtonChild(*body, "ButtonClose", "button_blue", "閉じる", 180, 70, 3, -200, buttonsY,
              [w] { w->OnButtonClose(); });
  ButtonChild(*body, "ButtonExit", "button_blue", "退室", 180, 70, 3, 0, buttonsY,
              [w] { w->OnButtonExit(); });
  ButtonChild(*body, "ButtonReport", "button_blue", "不具合報告", 180, 70, 3, 200, buttonsY,
              [w] { w->OnButtonReport(); });
  auto* anime = root->AddComponent<DialogAnime>();
  anime->bg = shade;
  anime->window = body;
  w->LayOutForMode(CurrentLobbyMode::mode() == CurrentLobbyMode::Mode::Friends);
  if (CurrentLobbyMode::mode() != CurrentLobbyMode::Mode::Friends) {
    // The title and the buttons stay at the shortened window's edges.
    for (const char* name : {"Title", "ButtonClose", "ButtonExit", "ButtonReport"}) {
      engine::Object* part = body->FindChild(name);
      engine::Vec3 at = part->localPosition();
      // The title goes from 235 to 203 and the buttons from -220 to -188; with half the height now
      // 248, they keep their 45 and 60 to the edges.
      at.y += std::string_view(name) == "Title" ? -kCellHeight / 2 : kCellHeight / 2;
      part->SetLocalPosition(at);
    }
  }
  root->SetActive(false);
  return w;
}

}  // namespace daifugo
