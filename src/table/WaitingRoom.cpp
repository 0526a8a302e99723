/*
 * Runs the wait between entering a room and the start of play. Build creates the controls,
 * WaitForReadyGame keeps them up while it polls the online state each frame, and CloseWaitingRoom
 * takes them down once the game is in progress. A button press does not end the wait itself; that
 * happens when IsInGame turns true. The surrounding table is reached through optional hooks in
 * table, which are checked before each call. Callbacks that need the room hold a Ref and look it
 * up again, since they can outlast it.
 */
#include "table/WaitingRoom.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "engine/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "foundation/ui/Dialog.h"
#include "foundation/ui/TemplateCache.h"
#include "foundation/ui/UiBuild.h"
#include "services/OnlinePlay.h"
#include "services/Records.h"
#include "services/RoomMember.h"
#include "services/Screens.h"
#include "services/Services.h"

namespace daifugo {
namespace {

services::OnlinePlay& Online() {
  return services::Services::Online();
}

void Show(const engine::Ref<ButtonInGame>& button, bool shown) {
  if (ButtonInGame* b = button.get()) b->SetActive(shown);
}

void Enable(const engine::Ref<ButtonInGame>& button, bool enabled) {
  if (ButtonInGame* b = button.get()) b->SetEnabled(enabled);
}

// A button of the room: the art's caption on a nine-slice, the press sent to the room.
ButtonInGame* RoomButton(engine::Object& root, const std::string& name, const std::string& sprite,
                         const std::string& caption, int width, int height, float x, float y,
                         engine::Ref<WaitingRoom> room, void (WaitingRoom::*press)()) {
  engine::ui::Button* button =
      uibuild::ButtonChild(root, name, sprite, caption, width, height, 45, x, y, [room, press] {
        if (WaitingRoom* r = room.get()) (r->*press)();
      });
  // The table button tints its caption, the child "Text", with the button's state.
  if (engine::Object* label = button->object().FindChild("Label")) label->SetName("Text");
  auto* inGame = button->object().AddComponent<ButtonInGame>();
  // Hidden by default; Build turns on only rule and settings, and the others follow the state of
  // the room.
  button->object().SetActive(false);
  return inGame;
}

// The scene's dialog with no earlier callbacks, made when needed.
Dialog* FreshDialog() {
  TemplateCache* cache = TemplateCache::OfScene();
  Dialog* dialog = cache ? cache->Get<Dialog>() : nullptr;
  if (dialog) {
    // The dialog is shared by the questions here, so a Yes handler left from an earlier one would
    // run along with the new one.
    dialog->onButtonYes.Clear();
    dialog->onButtonNo.Clear();
    dialog->onButtonOk.Clear();
  }
  return dialog;
}

}  // namespace

WaitingRoom& WaitingRoom::Build(engine::Object& root, DialogInfomation* balloon) {
  using namespace uibuild;
  auto* room = root.AddComponent<WaitingRoom>();
  engine::Ref<WaitingRoom> self(room);
  room->dialogInfomation = balloon;
  // Ready, start and the watch sign share the spot 60, -300: SetReadyButtons shows either the
  // ready button or the sign, and the countdown swaps ready for start.
  room->buttonReady = RoomButton(root, "ButtonReady", "button_green", "準備OK", 240, 84, 60, -300,
                                 self, &WaitingRoom::OnButtonReadyGame);
  room->buttonStartGame = RoomButton(root, "ButtonStartGame", "button_orange", "すぐに開始", 240,
                                     84, 60, -300, self, &WaitingRoom::OnButtonStartGame);
  // Exit, result and change share the spot -225, 522; SetActiveButtonExit shows at most one of
  // them.
  room->buttonExitRoom = RoomButton(root, "ButtonExitRoom", "button_gray", "退出する", 180, 64,
                                    -225, 522, self, &WaitingRoom::OnButtonExitRoom);
  room->buttonGotoGameResult =
      RoomButton(root, "ButtonGotoGameResult", "button_blue", "結果を見る", 180, 64, -225, 522,
                 self, &WaitingRoom::OnButtonGoToGameResult);
  room->buttonChange = RoomButton(root, "ButtonChange", "button_orange", "観戦と交代", 180, 64,
                                  -225, 522, self, &WaitingRoom::OnButtonChange);
  room->buttonRule = RoomButton(root, "ButtonRule", "button_green", "ルール", 140, 64, 100, 522,
                                self, &WaitingRoom::OnButtonRule);
  room->buttonConfig = RoomButton(root, "ButtonConfig", "button_gray", "設定", 140, 64, 250, 522,
                                  self, &WaitingRoom::OnButtonConfig);
  room->buttonRule->SetActive(true);
  room->buttonConfig->SetActive(true);
  engine::ui::Sprite* sign =
      SpriteChild(root, "WatchSign", "table", std::string(kWatchSign), 140, 52, 45, 60, -300);
  sign->SetSpriteNamePixelPerfect(std::string(kWatchSign));
  room->watchSign = &sign->object();
  sign->object().SetActive(false);
  engine::Object* countDown = Child(root, "CountDownStartGame", 225, -300);
  auto* timer = countDown->AddComponent<CountDownStartGame>();
  engine::ui::Label* label = LabelChild(*countDown, "TimerLabel", "10", 40, 80, 52, 46);
  label->SetColor({1, 0.95f, 0.7f, 1});
  timer->timerlabel = label;
  room->countDownStartGame = timer;
  countDown->SetActive(false);
  return *room;
}

std::vector<PlayerInfoView*> WaitingRoom::Panels() const {
  return table.panels ? table.panels() : std::vector<PlayerInfoView*>{};
}

bool WaitingRoom::OwnReady() const {
  const std::int32_t own = Online().GetUniqueId();
  for (services::RoomMember* member : Online().Players()) {
    if (member && member->uniqueId() == own) return member->isReady();
  }
  return false;
}

// Returns at once when room information is already there; otherwise it checks again each frame and
// keeps an exit on screen, so the user is not stuck in the wait.
engine::Task WaitingRoom::WaitMasterClient() {
  if (Online().RoomInfo()) co_return;
  if (DialogInfomation* balloon = dialogInfomation.get()) {
    balloon->Open(DialogInfomation::Id::WaitMasterClient);
  }
  SetActiveButtonExit(true);
  while (!Online().RoomInfo()) co_await engine::NextFrame();
}

// Passes through three waits: until the game is in progress, until the players are created, and
// until no panel is moving. waiting_ stays true through all of them.
engine::Task WaitingRoom::WaitForReadyGame() {
  waiting_ = true;
  SetEnableReadySign(true);
  SetReadyButtons();
  // The flag survives between calls, so waiting again without CancelCallbacks does not add a
  // second handler.
  if (!subscribed_) {
    engine::Ref<WaitingRoom> self(this);
    rosterHandle_ = Online().onUpdatePlayerInfo() += [self] {
      WaitingRoom* room = self.get();
      if (!room) return;
      room->UpdateReadyButtons();
      if (room->table.setPlayersInfo) room->table.setPlayersInfo(true);
    };
    subscribed_ = true;
  }
  while (!Online().IsInGame()) {
    const std::optional<int> round = table.roundCount ? table.roundCount() : std::nullopt;
    // With the table at round 1 and RoundCountNow at 2, the start is taken up here; an unset hook
    // or an empty value skips the check.
    if (round && *round < Online().RoundCountNow()) {
      // A later round was agreed while this client was not listening.
      Online().StartGameRPC();
      if (Online().IsInGame()) break;
    }
    co_await engine::NextFrame();
  }
  CloseWaitingRoom();
  if (table.updateAudience) co_await table.updateAudience();
  while (!Online().IsCreatedPlayers()) {
    // Only the master client starts the game, again on each frame until the players exist; the
    // others just wait.
    if (Online().IsMasterClient()) Online().StartGame();
    co_await engine::NextFrame();
  }
  if (table.setPlayersInfo) table.setPlayersInfo(true);
  const auto moving = [this] {
    // Fetched anew on each check, so no panel pointer is kept across a frame.
    const std::vector<PlayerInfoView*> panels = Panels();
    return std::any_of(panels.begin(), panels.end(),
                       [](PlayerInfoView* p) { return p && p->tweening(); });
  };
  while (moving()) co_await engine::NextFrame();
  waiting_ = false;
}

void WaitingRoom::EnterRunningGame() {
  SetEnableReadySign(false);
  CancelCallbacks();
  SetActiveButtonExit(false);
  if (DialogInfomation* balloon = dialogInfomation.get()) balloon->Close();
}

void WaitingRoom::CloseWaitingRoom() {
  SetEnableReadySign(false);
  CancelCallbacks();
  // waiting_ is still true at this point, so the check in the countdown's callback would not keep
  // it from showing the start button again.
  if (CountDownStartGame* timer = countDownStartGame.get()) timer->CancelTimer();
  SetActiveButtonExit(false);
  Show(buttonReady, false);
  Show(buttonStartGame, false);
  if (engine::Object* sign = watchSign.get()) sign->SetActive(false);
  // Exists is asked first so that Get does not create a dialog just to close it.
  if (TemplateCache* cache = TemplateCache::OfScene(); cache && cache->Exists<Dialog>()) {
    cache->Get<Dialog>()->Close(nullptr, true);
  }
  if (DialogInfomation* balloon = dialogInfomation.get()) balloon->Close();
  if (table.hideUserTefuda) table.hideUserTefuda(false);
  for (PlayerInfoView* panel : Panels()) {
    if (panel) panel->SetSign(PlayerInfoView::Sign::None);
  }
}

void WaitingRoom::SetReadyButtons() {
  Show(buttonStartGame, false);
  SetActiveButtonExit(true);
  // Remembers the role these controls were built for, which UpdateReadyButtons compares with the
  // current one.
  isAudienceReadyButton = Online().IsAudience();
  DialogInfomation* balloon = dialogInfomation.get();
  if (isAudienceReadyButton) {
    Show(buttonReady, false);
    if (engine::Object* sign = watchSign.get()) {
      sign->SetActive(true);
      // The waiting room's sign is the plain one, whatever the round showed.
      if (auto* sprite = sign->GetComponent<engine::ui::Sprite>()) {
        sprite->SetSpriteNamePixelPerfect(std::string(kWatchSign));
      }
    }
    if (balloon) balloon->Open(DialogInfomation::Id::Audience);
    return;
  }
  Show(buttonReady, true);
  // Stays disabled when the user has already reported ready, so a rebuild of the controls does not
  // offer it again.
  Enable(buttonReady, !OwnReady());
  if (engine::Object* sign = watchSign.get()) sign->SetActive(false);
  if (!balloon) return;
  if (Online().IsOfflineMode()) {
    balloon->Open(DialogInfomation::Id::Offline);
  } else {
    balloon->Open(Online().IsCreatedPlayers() ? DialogInfomation::Id::ReadyGameFull
                                              : DialogInfomation::Id::ReadyGame);
  }
}

void WaitingRoom::UpdateReadyButtons() {
  SetActiveButtonExit(true);
  // Rebuilding on every roster change would hide the start button that the countdown had revealed,
  // so it happens only on a change of role.
  if (Online().IsAudience() != isAudienceReadyButton) SetReadyButtons();
}

void WaitingRoom::SetEnableReadySign(bool enable) {
  for (PlayerInfoView* panel : Panels()) {
    if (panel) panel->SetEnableReadySign(enable);
  }
}

// A player with spectators present gets change; otherwise existing play records give the result
// button, and without them exit appears. A spectator never gets change. With show false all three
// are hidden.
void WaitingRoom::SetActiveButtonExit(bool show) {
  const bool changeOnly = show && !Online().IsAudience() && !Online().Audiences().empty();
  const bool recorded = !services::Services::Record().PlayDatas().empty();
  Show(buttonChange, changeOnly);
  Show(buttonGotoGameResult, show && !changeOnly && recorded);
  Show(buttonExitRoom, show && !changeOnly && !recorded);
}

void WaitingRoom::CancelCallbacks() {
  if (!subscribed_) return;
  Online().onUpdatePlayerInfo().Remove(rosterHandle_);
  subscribed_ = false;
}

void WaitingRoom::OnButtonReadyGame() {
  // Disabled before the request goes out, so a second press cannot send it again.
  Enable(buttonReady, false);
  Online().StartGameSyncOtherPlayers();
  CountDownStartGame* timer = countDownStartGame.get();
  if (!timer) return;
  engine::Ref<WaitingRoom> self(this);
  timer->StartTimer([self] {
    WaitingRoom* room = self.get();
    // The countdown may end after the wait is over, and the start button must not appear then.
    if (!room || !room->waiting_) return;
    Show(room->buttonReady, false);
    Show(room->buttonStartGame, true);
  });
}

void WaitingRoom::OnButtonStartGame() {
  if (Dialog* dialog = FreshDialog()) {
    dialog->Open(std::string(kStartQuestion), true).onButtonYes +=
        [] { Online().StartGameRequest(); };
  }
}

void WaitingRoom::OnButtonExitRoom() {
  Enable(buttonExitRoom, false);
  if (table.exitGame) table.exitGame();
  if (table.finish) table.finish();
}

void WaitingRoom::OnButtonGoToGameResult() {
  Dialog* dialog = FreshDialog();
  if (!dialog) return;
  engine::Ref<WaitingRoom> self(this);
  // The result request is sent even if the room has gone by then; only finish depends on it.
  dialog->Open(std::string(kResultQuestion), true).onButtonYes += [self] {
    Online().GoToGameResult();
    if (WaitingRoom* room = self.get(); room && room->table.finish) room->table.finish();
  };
}

void WaitingRoom::OnButtonChange() {
  Enable(buttonChange, false);
  Online().ChangeToAudience();
}

void WaitingRoom::OnButtonRule() {
  // The rule comes from the room information, so nothing opens while that is unavailable.
  if (const std::optional<services::RoomSummary> room = Online().RoomInfo()) {
    services::Services::Screen().OpenRuleWindow(room->rule);
  }
}

// The first callback leaves the room exactly as the exit button does; the second returns an empty
// string when the room or its report hook is gone.
void WaitingRoom::OnButtonConfig() {
  engine::Ref<WaitingRoom> self(this);
  services::Services::Screen().OpenConfigWindow(
      [self] {
        if (WaitingRoom* room = self.get()) room->OnButtonExitRoom();
      },
      [self](const std::string& message) {
        WaitingRoom* room = self.get();
        return room && room->table.createBugReport ? room->table.createBugReport(message)
                                                   : std::string();
      });
}

}  // namespace daifugo
