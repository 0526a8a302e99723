/*
 * Drives the app's title screen. BuildScene assembles the object tree and hands its pieces to one
 * controller component, whose Start launches StartUp. That coroutine awaits its steps one after
 * another, so the first-run form, notices and requests come up one at a time. Navigation and the
 * back key are ignored until the chain ends and sets initlized; accepting an invitation leaves the
 * chain early, since the lobby is then loading. Shared boxes and windows come from the
 * TemplateCache on the controller's object, while one-off windows are created, awaited and
 * destroyed by their own step.
 */
#include "screens/title/TitleController.h"

#include <string_view>

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Templates.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/input/Input.h"
#include "engine/ui/BoxCollider.h"
#include "engine/ui/Button.h"
#include "engine/ui/DragObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiCamera.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiRoot.h"
#include "engine/ui/UiRootScaling.h"
#include "foundation/Utility.h"
#include "foundation/sound/SoundManager.h"
#include "foundation/storage/PreferenceKeys.h"
#include "foundation/storage/PreferenceValueBool.h"
#include "foundation/ui/CreateTemplate.h"
#include "foundation/ui/Dialog.h"
#include "foundation/ui/DialogConnecting.h"
#include "foundation/ui/PlayerView.h"
#include "foundation/ui/ScreenFitters.h"
#include "foundation/ui/TemplateCache.h"
#include "foundation/ui/UiBuild.h"
#include "online/CurrentLobbyMode.h"
#include "screens/WindowFriendMode.h"
#include "screens/boot/BootController.h"
#include "screens/title/DialogBadIcon.h"
#include "screens/title/DialogMannersPolicy.h"
#include "screens/title/DialogMessages.h"
#include "screens/title/DialogNews.h"
#include "screens/title/DialogPleaseReview.h"
#include "screens/title/FirstBootTitle.h"
#include "screens/title/GameModeWindow.h"
#include "screens/title/StartButtonTitle.h"
#include "server/AppServerData.h"
#include "server/ConnectorExecMessage.h"
#include "server/Life.h"
#include "server/LifeView.h"
#include "services/Ads.h"
#include "services/PushNotifications.h"
#include "services/Screens.h"
#include "services/Services.h"
#include "social/BadgeFriendNotification.h"

namespace daifugo {
namespace {

// The push notifications, as installed now.
services::PushNotifications& Push() {
  return services::Services::Notifications();
}

// Built anew on each call with the same key and arguments, so the getter and the setter below work
// on one stored value.
PreferenceValueBool MannersPreference() {
  return PreferenceValueBool(std::string(PreferenceKeys::kMannersAccepted), false, true);
}

PreferenceValueBool BadIconPreference() {
  return PreferenceValueBool(std::string(PreferenceKeys::kRejectedIconNoticeShown), false, true);
}

// Waits frame by frame until the object is gone or inactive.
engine::Task WaitInactive(engine::Ref<engine::Object> object) {
  {
    // The Ref is captured by value and tests false once the object is destroyed, so the wait ends
    // on destruction as well as on hiding.
    engine::Until ready([object] { return !object || !object->activeSelf(); });
    co_await ready;
  }
}

}  // namespace

bool TitleController::dispMannersPolicy() {
  return MannersPreference().value();
}

void TitleController::SetDispMannersPolicy(bool accepted) {
  MannersPreference().value(accepted);
}

bool TitleController::badIconNoticeShown() {
  return BadIconPreference().value();
}

// The cache sits on the controller's own object, where BuildScene puts it. Without one the result
// is null, which OnBackkey and ShowNgName test for.
Dialog* TitleController::dialog() {
  TemplateCache* cache = object().GetComponent<TemplateCache>();
  return cache ? cache->Get<Dialog>() : nullptr;
}

DialogConnecting* TitleController::connecting() {
  TemplateCache* cache = object().GetComponent<TemplateCache>();
  return cache ? cache->Get<DialogConnecting>() : nullptr;
}

GameModeWindow* TitleController::gameModeWindow() {
  TemplateCache* cache = object().GetComponent<TemplateCache>();
  return cache ? cache->Get<GameModeWindow>(GameModeWindow::kTemplate) : nullptr;
}

WindowFriendMode* TitleController::windowFriendMode() {
  TemplateCache* cache = object().GetComponent<TemplateCache>();
  return cache ? cache->Get<WindowFriendMode>(kFriendModeTemplate) : nullptr;
}

// The mode is set before the scene change so that the lobby finds it in place. There is no
// initlized check here, because AnswerInvitation calls this while the start-up is still running.
void TitleController::LoadLobby(services::LobbyMode mode) {
  CurrentLobbyMode::SetMode(mode);
  services::Services::Screen().LoadLevel(std::string(kLobbyScene), false, false);
}

void TitleController::LoadLevel(const std::string& levelName) {
  // Requests made before the start-up ends are dropped, not queued. After an accepted invitation
  // the flag stays false, so no second scene change can compete with the lobby's.
  if (!initlized) return;
  services::Services::Screen().LoadLevel(levelName, false, false);
}

bool TitleController::ModalOpen() {
  TemplateCache* cache = object().GetComponent<TemplateCache>();
  // Exists comes first, so Get is reached only when the cache already reports a Dialog.
  return cache && cache->Exists<Dialog>() && cache->Get<Dialog>()->isOpen();
}

void TitleController::OnBackkey() {
  // The ModalOpen test keeps a repeated press from opening the question again over a box that is
  // still up.
  if (!initlized || ModalOpen()) return;
  Dialog* box = dialog();
  if (!box) return;
  // The handler captures nothing of the controller, so it does not depend on the controller's
  // lifetime. With no current Application, Yes does nothing.
  box->Open(std::string(kQuitMessage), true).onButtonYes += [] {
    if (engine::Application* app = engine::Application::Current()) app->Quit();
  };
}

void TitleController::Start() {
  // The returned task is not kept, so nothing here waits for the chain; its completion shows only
  // in initlized.
  StartUp();
}

void TitleController::Update() {
  if (life != nullptr) life->Update();
  // The button's own checks decide what it shows; its checker always runs.
  if (buttonAdMovie && !buttonAdMovie->activeSelf()) buttonAdMovie->SetActive(true);
  if (engine::Input::GetKeyDown(engine::keys::Back)) OnBackkey();
}

engine::Task TitleController::StartUp() {
  life = &Life::instance();
  if (colliderOverlay) colliderOverlay->SetActive(true);
  SoundManager::PlayBGM(kBgm);
  // An empty user name is what marks a first run. The form comes before the other steps, so they
  // start only after it is done.
  if (AppServerData::instance().userName().empty()) co_await RunFirstBoot();
  bool accepted = false;
  co_await AnswerInvitation(&accepted);
  // The lobby is already loading: the remaining windows must not open, and colliderOverlay stays
  // active with initlized false.
  if (accepted) co_return;
  co_await ShowNews();
  co_await ShowMessages();
  co_await ShowReviewRequest();
  co_await ShowNgName();
  co_await ShowBadIcon();
  // No wait lies between here and the end, so the overlay, the boot counter and initlized change
  // together within one frame.
  if (colliderOverlay) colliderOverlay->SetActive(false);
  BootController::ClearBootCount();
  initlized = true;
}

engine::Task TitleController::RunFirstBoot() {
  auto* form = CreateTemplate::Create<FirstBootTitle>(FirstBootTitle::kTemplate);
  // The form may be destroyed while its task is awaited. The Ref then tests false and the Destroy
  // below is skipped.
  engine::Ref<FirstBootTitle> shown(form);
  engine::Task entered = form->Open(playerViewOwn);
  co_await entered;
  if (shown) engine::Object::Destroy(&shown->object());
}

// The outcome goes through the pointer, which refers to a local of StartUp; that local stays alive
// because StartUp awaits this task. It is left untouched unless the answer is Yes.
engine::Task TitleController::AnswerInvitation(bool* accepted) {
  if (!Push().HasRecieveData() || Push().IsDialogOpen()) co_return;
  // Callback and wait share the answer, so the callback can still write to it if this coroutine is
  // gone. The empty optional means "not answered yet", which no Result value could express.
  auto answer = std::make_shared<std::optional<services::PushNotifications::Result>>();
  Push().OpenDialog([answer](services::PushNotifications::Result result) { *answer = result; });
  {
    // Both conditions are needed: an answer alone could let the next step open its window while
    // this dialog is still on screen.
    engine::Until ready([answer] { return answer->has_value() && !Push().IsDialogOpen(); });
    co_await ready;
  }
  if (**answer != services::PushNotifications::Result::Yes) co_return;
  *accepted = true;
  LoadLobby(Push().GetLobbyMode());
}

engine::Task TitleController::ShowNews() {
  AppServerData& account = AppServerData::instance();
  if (!account.hasNews() || showNews) co_return;
  // The flag is static, so a return to the title, which builds a new controller, does not show the
  // news again. The news itself is not cleared here.
  showNews = true;
  auto* news = CreateTemplate::Create<DialogNews>(DialogNews::kTemplate);
  engine::Ref<DialogNews> shown(news);
  news->Open(account.news());
  {
    // The wait ends as soon as inOpend is false, so Open must have raised it before the first
    // check.
    engine::Until ready([shown] { return !shown || !shown->inOpend; });
    co_await ready;
  }
  if (shown) engine::Object::Destroy(&shown->object());
}

engine::Task TitleController::ShowMessages() {
  AppServerData& account = AppServerData::instance();
  if (!account.hasMessages()) co_return;
  // A copy, because the loop suspends between messages and the same list is needed again for the
  // read marks; a change to the account's list meanwhile affects neither.
  const std::vector<AppServerData::Message> messages = account.messages();
  auto* window = CreateTemplate::Create<DialogMessages>(DialogMessages::kTemplate);
  engine::Ref<DialogMessages> shown(window);
  for (const AppServerData::Message& message : messages) {
    if (!shown) break;
    // One window serves the whole list: with three messages it is opened three times, each time
    // after the previous task has finished.
    engine::Task open = shown->Open(message);
    co_await open;
  }
  if (shown) engine::Object::Destroy(&shown->object());
  // The connector is a component, so it needs an object to live on. It is added to the
  // controller's for the length of this request and removed right after.
  auto* readMarks = object().AddComponent<ConnectorExecMessage>();
  engine::Task marked = readMarks->Connect(messages);
  co_await marked;
  engine::Object::Destroy(readMarks);
  account.ClearMessages();
}

engine::Task TitleController::ShowReviewRequest() {
  if (!DialogPleaseReview::CanDisp()) co_return;
  auto* review = CreateTemplate::Create<DialogPleaseReview>(DialogPleaseReview::kTemplate);
  engine::Ref<DialogPleaseReview> shown(review);
  engine::Task open = review->Open();
  co_await open;
  if (shown) engine::Object::Destroy(&shown->object());
}

engine::Task TitleController::ShowNgName() {
  AppServerData& account = AppServerData::instance();
  if (!account.ngName()) co_return;
  if (Dialog* box = dialog()) {
    // OpenInternal gives a task to await, which suits a step of the chain; Open, used for the quit
    // question, gives an object to hang handlers on.
    engine::Task closed = box->OpenInternal(std::string(kNgNameMessage), false);
    co_await closed;
  }
  account.ClearNgName();
}

engine::Task TitleController::ShowBadIcon() {
  if (AppServerData::instance().iconStatus() != AppServerData::IconStatus::Bad) co_return;
  if (badIconNoticeShown()) co_return;
  auto* notice = CreateTemplate::Create<DialogBadIcon>(DialogBadIcon::kTemplate);
  // The Ref points at the object, not the component, because WaitInactive watches the active
  // state.
  engine::Ref<engine::Object> shown(&notice->object());
  notice->Open();
  co_await WaitInactive(shown);
  // Stored only after the notice has gone, so if the app is closed while it is still up, the
  // notice returns at the next start.
  BadIconPreference().value(true);
  if (shown) engine::Object::Destroy(shown.get());
}

void TitleController::RegisterTemplates() {
  DialogNews::RegisterTemplate();
  DialogMessages::RegisterTemplate();
  DialogMannersPolicy::RegisterTemplate();
  DialogBadIcon::RegisterTemplate();
  DialogPleaseReview::RegisterTemplate();
  GameModeWindow::RegisterTemplate();
  FirstBootTitle::RegisterTemplate();
  // BuildScene calls this each time it builds the scene, so the name may be registered already.
  if (!engine::Templates::Exists(kFriendModeTemplate)) {
    engine::Templates::Register(kFriendModeTemplate,
                                [](engine::Object& root) { WindowFriendMode::Build(root); });
  }
}

StartButtonTitle* TitleController::BuildLever(engine::Object& gui) {
  using namespace uibuild;
  // The lever slides along its track from rest (x 0) to limitX.
  engine::Object* track = Child(gui, "LeverTrack", -90, 80);
  // Centred at x 90 of a track that starts at -90, the slot lies in the middle of the screen and
  // spans -60 to 240 on the track. The 110-wide lever at rest spans -55 to 55, leaving 5 units at
  // the left end.
  SpriteChild(*track, "Slot", "ui", "black", 300, 96, 2, 90, 0)->SetAlpha(0.35f);
  LabelChild(*track, "Hint", "スタート", 30, 200, 50, 3, 110, 0)
      ->SetColor(engine::Color{1, 1, 1, 0.6f});
  // Same size and place as the lever but one depth lower, so the lever covers it at rest.
  engine::ui::Sprite* ghost = SpriteChild(*track, "Ghost", "ui", "button_orange", 110, 90, 3);
  ghost->SetAlpha(0.4f);
  engine::Object* lever =
      &SpriteChild(*track, "Lever", "ui", "button_orange", 110, 90, 4)->object();
  LabelChild(*lever, "Label", "▶▶", 30, 100, 60, 5);
  lever->AddComponent<engine::ui::BoxCollider>();
  auto* drag = lever->AddComponent<engine::ui::DragObject>();
  auto* start = lever->AddComponent<StartButtonTitle>();
  start->ghost = ghost;
  start->seLever = engine::SoundLibrary::Effect("se_lever");
  start->seStart = engine::SoundLibrary::Effect("se_start");
  // Both components sit on the lever's object, so the raw pointer lives as long as the events that
  // use it.
  drag->onDragStart += [start] { start->OnDragStart(); };
  drag->onDragEnd += [start] { start->OnDragEnd(); };
  return start;
}

void TitleController::BuildMovieButton(engine::Object& gui, TitleController& controller) {
  using namespace uibuild;
  engine::ui::Button* button = ButtonChild(gui, "ButtonMovie", "button_green", "動画でハート回復",
                                           250, 52, 2, -105, 170, [] {});
  services::Services::Ad().AttachMovieButton(button->object(), {});
  // The child is looked up by name, so this must follow the attach call. If it is not found, the
  // Ref stays empty and Update leaves it alone.
  controller.buttonAdMovie = gui.FindChild("ButtonAdMovie");
  // The hearts beside the button that gives them.
  engine::Object* hearts = Child(gui, "LifeView", 130, 170);
  hearts->SetLocalScale({0.8f, 0.8f, 1});
  LifeView::Build(*hearts);
}

void TitleController::BuildScene() {
  using namespace uibuild;
  RegisterTemplates();
  engine::Object* uiRoot = engine::Object::Create("UIRoot");
  uiRoot->SetTag("UIRoot");
  // The unqualified kDesignWidth is this class's 480. With a root design width of 640, for
  // example, kScale would be 4/3 and manualHeight 852 * 4/3 = 1136, so children of Gui can be
  // placed in 480 x 852 units.
  constexpr float kScale =
      static_cast<float>(engine::ui::UiRootScaling::kDesignWidth) / kDesignWidth;
  uiRoot->AddComponent<engine::ui::UiRoot>()->manualHeight =
      static_cast<int>(kDesignHeight * kScale);
  uiRoot->AddComponent<engine::ui::UiCamera>();
  uiRoot->AddComponent<engine::ui::UiEventSystem>();
  ScreenFitters::FitRoot(*uiRoot);
  engine::Object* gui = Child(*uiRoot, "Gui");
  gui->SetLocalScale({kScale, kScale, 1});
  engine::Object* controllerObject = engine::Object::Create("TitleController");
  controllerObject->SetTag("GameController");
  // The accessors such as dialog() look for the cache on the controller's own object, so it has to
  // be added here and not to the UI root.
  controllerObject->AddComponent<TemplateCache>();
  auto* controller = controllerObject->AddComponent<TitleController>();

  engine::ui::Sprite* background =
      SpriteChild(*gui, "Background", "ui", "white", kDesignWidth, kDesignHeight, 0);
  background->SetColor(engine::Color::FromBytes(24, 92, 60));
  LabelChild(*gui, "Logo", "大富豪", 72, 440, 100, 1, 0, 260);
  engine::Object* card = CreateTemplate::AddChild(gui, PlayerView::kTemplate, true);
  card->SetName("PlayerViewOwn");
  card->SetLocalPosition({0, 370, 0});
  controller->playerViewOwn = card->GetComponent<PlayerView>();
  if (controller->playerViewOwn) controller->playerViewOwn->autoSetOwn = true;
  controller->startButton = BuildLever(*gui);
  BuildMovieButton(*gui, *controller);
  struct Entry {
    const char* name;
    const char* caption;
    void (TitleController::*handler)();
  };
  const Entry entries[] = {{"ButtonKiroku", "履歴", &TitleController::OnButtonKiroku},
                           {"ButtonRanking", "ランキング", &TitleController::OnButtonRanking},
                           {"ButtonFriend", "フレンド", &TitleController::OnButtonFriend},
                           {"ButtonRule", "ルール", &TitleController::OnButtonRule},
                           {"ButtonOption", "オプション", &TitleController::OnButtonOption}};
  // Five buttons, 64 high with a pitch of 76, leave gaps of 12: their centres are at -60, -136,
  // -212, -288 and -364.
  float y = -60;
  for (const Entry& e : entries) {
    // The handler is copied into the closure because the entries table is a local that is gone
    // when a button is pressed.
    engine::ui::Button* button =
        ButtonChild(*gui, e.name, "button_blue", e.caption, 220, 64, 2, 0, y,
                    [controller, handler = e.handler] { (controller->*handler)(); });
    ScreenFitters::ButtonEffect(button->object(), 212, 56, 3);
    // The string_view makes this compare the text; two const char pointers would be compared by
    // address.
    if (std::string_view(e.name) == "ButtonFriend")
      BadgeFriendNotification::Build(button->object(), 100, 28, 4);
    y -= 76;
  }
  ScreenFitters::FitBelowBanner(*gui, &background->object(), kDesignHeight);
  // Added after FitBelowBanner has run, so that call does not find it among Gui's children. Its
  // alpha is 0 and its depth, 20, is above the other depths given in this function.
  engine::Object* overlay = Child(*gui, "ColliderOverlay");
  SpriteChild(*overlay, "Blocker", "ui", "white", kDesignWidth, kDesignHeight, 20)
      ->SetColor(engine::Color{0, 0, 0, 0});
  controller->colliderOverlay = overlay;
}

}  // namespace daifugo
