/*
 * Turns a fatal failure into one scene change. The static entry points pick a text and a mode and
 * pass them to LoadLevel, which stores them in a process-wide record before the scene exists. When
 * the scene starts, the component reads that record to fill the label and choose its buttons, and
 * its destruction clears the loaded flag so that a new request is accepted. Going on to the title
 * or the lobby needs a network; the other buttons quit, open the store page or start a mail.
 */
#include "server/ErrorController.h"

#include "engine/Application.h"
#include "engine/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiCamera.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiRoot.h"
#include "foundation/Utility.h"
#include "foundation/ui/Dialog.h"
#include "foundation/ui/TemplateCache.h"
#include "foundation/ui/UiBuild.h"
#include "server/BugReporter.h"
#include "server/ClientDevice.h"
#include "server/ConnectorExecBugreport.h"
#include "server/ServerLog.h"
#include "server/URLDefinition.h"
#include "services/Ads.h"
#include "services/OnlinePlay.h"
#include "services/Records.h"
#include "services/Screens.h"
#include "services/Services.h"

namespace daifugo {
namespace {

using services::Services;

// Leave clears loaded alone, so message and mode keep their last values until the next accepted
// request overwrites them.
struct ErrorState {
  bool loaded = false;
  std::string message;
  ErrorController::Mode mode = ErrorController::Mode::TitleOrResume;
};

// A function-local static is built at first use and outlives scenes, which lets the static entry
// points hand data to a component not created yet.
ErrorState& State() {
  static ErrorState state;
  return state;
}

constexpr std::string_view kGeneric = "通信エラーが発生しました。";
constexpr std::string_view kCarrierHint =
    "\n通信状態をご確認ください。\r\n通信速度が制限されている場合は\r\nWi-Fiをご利用ください。";

bool OnCarrierNetwork() {
  return ClientDevice::Read().reachability == "ReachableViaCarrierDataNetwork";
}

// Every value but NotReachable counts as a network, an empty or unknown one too.
bool HasNetwork() {
  return ClientDevice::Read().reachability != "NotReachable";
}

std::string OrGeneric(std::string_view message) {
  return message.empty() ? ErrorController::CreateErrorMessage() : std::string(message);
}

// Which buttons a mode shows: title, resume, exit, update, support mail.
struct ModeButtons {
  bool title, resume, exit, update, mail;
};

// The title and exit buttons share one place in the window, as do resume and mail, so a mode must
// not show both of a pair.
ModeButtons ButtonsOf(ErrorController::Mode mode) {
  switch (mode) {
    case ErrorController::Mode::TitleOrResume:
      return {true, true, false, false, false};
    case ErrorController::Mode::Title:
      return {true, false, false, false, false};
    case ErrorController::Mode::ExitGameAndSupport:
      return {false, false, true, false, true};
    case ErrorController::Mode::ExitGame:
      return {false, false, true, false, false};
    case ErrorController::Mode::Versionup:
      return {false, false, false, true, false};
  }
  // Reached only by a value outside the enum, which still gets a way out to the title.
  return {true, false, false, false, false};
}

void QuitApp() {
  if (engine::Application* app = engine::Application::Current()) app->Quit();
}

}  // namespace

std::string ErrorController::CreateErrorMessage() {
  std::string message(kGeneric);
  if (OnCarrierNetwork()) message += kCarrierHint;
  return message;
}

// The cause goes on its own line in brackets, before the hint: 1040 gives the generic sentence,
// then [1040].
std::string ErrorController::CreateErrorMessage(int disconnectCause) {
  std::string message(kGeneric);
  message += "\n[" + std::to_string(disconnectCause) + "]";
  if (OnCarrierNetwork()) message += kCarrierHint;
  return message;
}

void ErrorController::LoadLevelInGame(std::string_view message) {
  LoadLevel(OrGeneric(message), Mode::TitleOrResume);
}

void ErrorController::LoadLevelInLobby(int disconnectCause) {
  LoadLevel(CreateErrorMessage(disconnectCause), Mode::Title);
}

void ErrorController::LoadLevelInLobby(std::string_view message) {
  LoadLevel(OrGeneric(message), Mode::Title);
}

// The exit sentence is added to the generic text alone; a message from the caller is shown as it
// stands, so it has to say itself that the app ends.
void ErrorController::LoadLevelExit(std::string_view message, bool support) {
  const std::string text =
      message.empty() ? CreateErrorMessage() + std::string(kExitSentence) : std::string(message);
  LoadLevel(text, support ? Mode::ExitGameAndSupport : Mode::ExitGame);
}

void ErrorController::LoadLevelVersionup() {
  LoadLevel(kVersionupMessage, Mode::Versionup);
}

// Sets the record first and tears down after it: a request raised during the disconnect finds
// loaded set and is dropped, and the scene finds its text and mode ready when it starts. The view
// is copied because the caller's text may be gone by then.
void ErrorController::LoadLevel(std::string_view message, Mode mode) {
  ErrorState& state = State();
  if (state.loaded) return;  // the first failure's message and mode win
  state.loaded = true;
  state.message = std::string(message);
  state.mode = mode;
  ServerLog::Write("ErrorController: mode=" + std::to_string(static_cast<int>(mode)));
  Services::Ad().DestroyBannerKestrel();
  Services::Online().Disconnect();
  if (engine::SceneManager::IsRegistered(kSceneName)) {
    engine::SceneManager::LoadScene(kSceneName);
  }
}

bool ErrorController::loaded() {
  return State().loaded;
}
// Refers to the shared record, so the text changes under the caller at the next accepted request;
// copy it to keep it.
const std::string& ErrorController::errorMessage() {
  return State().message;
}
ErrorController::Mode ErrorController::mode() {
  return State().mode;
}
void ErrorController::Leave() {
  State().loaded = false;
}

// A plain substring search: 禁止行為 anywhere in the text gives Ban, and an empty text gives Error.
std::string ErrorController::MailKind(std::string_view message) {
  return message.find(kBanWord) != std::string_view::npos ? "Ban" : "Error";
}

// With an empty message the label keeps the text BuildScene gave it. The buttons are switched both
// ways, so those the mode leaves out are hidden.
void ErrorController::Start() {
  const ErrorState& state = State();
  if (!state.message.empty()) {
    if (engine::ui::Label* label = messageLabel.get()) label->SetText(state.message);
  }
  if (engine::Object* w = window.get()) w->SetActive(true);
  const ModeButtons shown = ButtonsOf(state.mode);
  const std::pair<engine::Object*, bool> buttons[] = {{buttonTitle.get(), shown.title},
                                                      {buttonResume.get(), shown.resume},
                                                      {buttonExit.get(), shown.exit},
                                                      {buttonVersionup.get(), shown.update},
                                                      {buttonMail.get(), shown.mail}};
  for (const auto& [button, visible] : buttons) {
    if (button != nullptr) button->SetActive(visible);
  }
  Services::Online().DestroyInstance();
  // LoadNextLevelIf takes its no-network dialog from this cache.
  if (object().GetComponent<TemplateCache>() == nullptr) object().AddComponent<TemplateCache>();
  if (BugReporter::instance().hasReport()) SendBugReport();
}

void ErrorController::OnDestroy() {
  Leave();
}

engine::Task ErrorController::SendBugReport() {
  auto* connector = object().AddComponent<ConnectorExecBugreport>();
  engine::Task upload = connector->Connect();
  co_await upload;
}

void ErrorController::OnButtonResume() {
  LoadNextLevelIf("Lobby");
}

void ErrorController::OnButtonTitle() {
  // TitleOrResume is the mode that also offers the lobby, so choosing the title there gives up the
  // game that could be resumed; in Title mode the resume data is left alone.
  if (State().mode == Mode::TitleOrResume) Services::Record().ClearResumeData();
  Services::Online().Disconnect();
  LoadNextLevelIf("Title");
}

// Without a network the scene stays, with its record intact, and a dialog tells why; the player
// can press again once connected.
void ErrorController::LoadNextLevelIf(const std::string& levelName) {
  if (HasNetwork()) {
    Services::Screen().LoadLevel(levelName, false, false);
    return;
  }
  if (TemplateCache* cache = object().GetComponent<TemplateCache>()) {
    if (Dialog* dialog = cache->Get<Dialog>()) dialog->Open(std::string(kNoNetworkMessage), false);
  }
}

void ErrorController::OnButtonExit() {
  QuitApp();
}

void ErrorController::OnButtonVersionup() {
  QuitAfterStorePage();
}

engine::Task ErrorController::QuitAfterStorePage() {
  Utility::OpenURL(URLDefinition::VERSIONUP());
  engine::NextFrame frame;
  co_await frame;
  QuitApp();
}

void ErrorController::OnButtonMail() {
  Services::Screen().MailToSupport(MailKind(State().message));
}

// The controller sits on an object of its own, outside the window, so that hiding the window at
// the end does not deactivate the controller, whose Start shows it again.
void ErrorController::BuildScene() {
  using namespace uibuild;
  engine::Object* uiRoot = engine::Object::Create("UIRoot");
  uiRoot->SetTag("UIRoot");
  uiRoot->AddComponent<engine::ui::UiRoot>()->SetScreenSize(640, 1136);
  uiRoot->AddComponent<engine::ui::UiCamera>();
  uiRoot->AddComponent<engine::ui::UiEventSystem>();
  engine::Object* controllerObject = engine::Object::Create("ErrorController");
  controllerObject->SetTag("GameController");
  auto* controller = controllerObject->AddComponent<ErrorController>();

  SpriteChild(*uiRoot, "Background", "ui", "white", 640, 1136, 0)
      ->SetColor(engine::Color::FromBytes(38, 50, 64));
  engine::Object* win = Child(*uiRoot, "Window", 0, 40);
  SpriteChild(*win, "Frame", "ui", "dialog_window", 560, 520, 1);
  LabelChild(*win, "Title", "エラー", 36, 480, 56, 2, 0, 200)->SetColor(kTextDark);
  engine::ui::Label* label =
      LabelChild(*win, "Message", "エラーが発生しました。", 28, 500, 300, 2, 0, 40);
  label->SetColor(kTextDark);
  // Builds a button whose press calls the given member on the controller. The places at -120 and
  // 120 are 240 apart and each button is 220 wide, which leaves a gap of 20.
  auto button = [&](const char* name, const char* sprite, const char* caption, float x,
                    void (ErrorController::*press)()) {
    engine::ui::Button* b = ButtonChild(*win, name, sprite, caption, 220, 84, 3, x, -170,
                                        [controller, press] { (controller->*press)(); });
    return &b->object();
  };
  controller->buttonTitle =
      button("ButtonTitle", "button_blue", "タイトルへ", -120, &ErrorController::OnButtonTitle);
  controller->buttonResume =
      button("ButtonResume", "button_green", "ロビーへ", 120, &ErrorController::OnButtonResume);
  controller->buttonExit =
      button("ButtonExit", "button_gray", "終了する", -120, &ErrorController::OnButtonExit);
  controller->buttonVersionup = button("ButtonVersionup", "button_orange", "アップデート", 0,
                                       &ErrorController::OnButtonVersionup);
  controller->buttonMail =
      button("ButtonMail", "button_blue", "お問い合わせ", 120, &ErrorController::OnButtonMail);
  controller->messageLabel = label;
  controller->window = win;
  win->SetActive(false);
}

}  // namespace daifugo
