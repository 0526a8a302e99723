/*
 * Runs the account transfer as five pages under one root, of which SetState activates just the
 * current one. Button handlers switch pages or start one of three coroutines: issue a code, look
 * up the account behind an entered code, or carry out the transfer. Each coroutine sets busy_,
 * opens the connecting overlay, awaits one request through RunOnce, closes the overlay and clears
 * busy_ before showing the outcome. The account name and the issued code come from AppServerData,
 * while the entered code stays in codeInput from the lookup to the confirmation.
 */
#include "server/WindowHikitugiCode.h"

#include "engine/Application.h"
#include "engine/Templates.h"
#include "engine/ui/BoxCollider.h"
#include "engine/ui/Button.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Sprite.h"
#include "foundation/TextFormat.h"
#include "foundation/Utility.h"
#include "foundation/ui/Dialog.h"
#include "foundation/ui/DialogConnecting.h"
#include "foundation/ui/TemplateCache.h"
#include "foundation/ui/UiBuild.h"
#include "server/AppServerData.h"
#include "server/ConnectorExecInherit.h"
#include "server/ConnectorGetInheritCode.h"
#include "server/ConnectorGetUserList.h"
#include "services/OnlinePlay.h"
#include "services/Records.h"
#include "services/Screens.h"
#include "services/Services.h"
#include "services/Social.h"

namespace daifugo {
namespace {

using services::Services;

// Runs one request on a request object made for it, then destroys that object's component.
template <class Connector, class Start>
engine::Task RunOnce(engine::Object& owner, Start start, std::function<void(Connector&)> read) {
  Connector* connector = owner.AddComponent<Connector>();
  // The callers' lambdas capture their locals by reference. That works because each caller awaits
  // this task, so its coroutine frame outlives the request.
  engine::Task request = start(*connector);
  co_await request;
  // Results must be copied out here, since the connector is destroyed right after. A null read
  // means the caller needs nothing from it.
  if (read) read(*connector);
  engine::Object::Destroy(connector);
}

void QuitApp() {
  if (engine::Application* app = engine::Application::Current()) app->Quit();
}

}  // namespace

Dialog* WindowHikitugiCode::dialog() const {
  // Looked up on each use instead of being stored, so the coroutines hold no overlay or dialog
  // pointer across a co_await. Null when the scene has no template cache.
  TemplateCache* cache = TemplateCache::OfScene();
  return cache != nullptr ? cache->Get<Dialog>() : nullptr;
}

DialogConnecting* WindowHikitugiCode::connecting() const {
  TemplateCache* cache = TemplateCache::OfScene();
  return cache != nullptr ? cache->Get<DialogConnecting>() : nullptr;
}

void WindowHikitugiCode::ShowDialog(const std::string& text) {
  // Without a dialog in the scene the message is dropped and the caller carries on.
  if (Dialog* d = dialog()) d->Open(text, false, true);
}

void WindowHikitugiCode::Open() {
  object().SetActive(true);
  if (engine::ui::InputField* name = codeName.get()) {
    // Only prefills the field for display: the lookup and the transfer take the name from
    // AppServerData. The code field is left as it was, so a code typed earlier is still there.
    name->SetValue(AppServerData::instance().userName());
  }
  // Reopening starts at the top page, whichever page was showing when the window was closed.
  SetState(State::Top);
}

void WindowHikitugiCode::SetState(State state) {
  state_ = state;
  const std::pair<engine::Object*, State> roots[] = {
      {rootTop.get(), State::Top},
      {rootRequest.get(), State::RequestCode},
      {rootDispCode.get(), State::DispCode},
      {rootInput.get(), State::InputCode},
      {rootDispInheritUserInfo.get(), State::DispInheritUserInfo}};
  for (const auto& [root, of] : roots) {
    // Exactly one entry can match, so showing a page also hides the other four. Unset references
    // are skipped and their objects keep their active state.
    if (root != nullptr) root->SetActive(of == state);
  }
  // The label is filled on every entry to this page, so it follows the code AppServerData holds at
  // that moment. A code "AB12" replaces {0} and reads 「AB12」.
  if (state == State::DispCode) {
    if (engine::ui::Label* label = codeLabelDisp.get()) {
      label->SetText(TextFormat::Fill(kDispCodeFormat, {AppServerData::instance().inheritCode()}));
    }
  }
}

void WindowHikitugiCode::OnButtonRequest() {
  if (busy_) return;
  // A code that was already issued is shown again without a request; the page that asks whether to
  // issue one appears only while there is none.
  SetState(AppServerData::instance().inheritCode().empty() ? State::RequestCode : State::DispCode);
}

void WindowHikitugiCode::OnButtonInput() {
  if (!busy_) SetState(State::InputCode);
}

void WindowHikitugiCode::OnButtonGuide() {
  if (!busy_) Services::Screen().OpenRuleHelp("hikitugi", "op_inherit");
}

void WindowHikitugiCode::OnButtonClose() {
  if (!busy_) object().SetActive(false);
}

void WindowHikitugiCode::OnButtonYesRequest() {
  if (!busy_) RequestInheritCode();
}

void WindowHikitugiCode::OnButtonMail() {
  // Same source as the label on the code page, so the mail and the screen carry the same code.
  const std::string code = AppServerData::instance().inheritCode();
  Utility::OpenMail("", kMailSubject, TextFormat::Fill(kMailBody, {code}));
}

void WindowHikitugiCode::OnButtonYesInput() {
  if (!busy_) GetInheritUserInfo();
}

void WindowHikitugiCode::OnButtonYesUserInfo() {
  if (!busy_) ExcuteInherit();
}

engine::Task WindowHikitugiCode::RequestInheritCode() {
  busy_ = true;
  if (DialogConnecting* overlay = connecting()) overlay->Open();
  // No read callback: the page opened at the end takes the code from AppServerData, not from the
  // connector.
  engine::Task request = RunOnce<ConnectorGetInheritCode>(
      object(), [](ConnectorGetInheritCode& c) { return c.Connect(); }, nullptr);
  co_await request;
  if (DialogConnecting* overlay = connecting()) {
    // Awaited, unlike the plain Close of the other two tasks, so the code page appears only after
    // the overlay's close task has finished.
    engine::Task close = overlay->CloseTask();
    co_await close;
  }
  busy_ = false;
  SetState(State::DispCode);
}

engine::Task WindowHikitugiCode::GetInheritUserInfo() {
  const std::string code = codeInput ? codeInput->value() : std::string();
  // The lookup names the current account, not the text of the name field.
  const std::string name = AppServerData::instance().userName();
  // Both input checks come before busy_ is set and the overlay opens, so these early returns have
  // nothing to undo.
  if (name.empty()) {
    ShowDialog(std::string(kEnterName));
    co_return;
  }
  if (code.empty()) {
    ShowDialog(std::string(kEnterCode));
    co_return;
  }
  busy_ = true;
  if (DialogConnecting* overlay = connecting()) overlay->Open();
  // Holds a copy of the player, because the connector that owns the original is gone once the
  // request task ends. Stays empty when the lookup finds nobody.
  std::optional<ConnectorGetUserList::Player> found;
  std::string resultText;
  engine::Task request = RunOnce<ConnectorGetUserList>(
      object(),
      [&](ConnectorGetUserList& c) { return c.ConnectByInheritCode(name, code, nullptr); },
      [&](ConnectorGetUserList& c) {
        if (c.found() != nullptr) found = *c.found();
        resultText = c.resultText().value_or(std::string());
      });
  co_await request;
  if (DialogConnecting* overlay = connecting()) overlay->Close(nullptr, true);
  busy_ = false;
  // Three outcomes: if this device's account is A, a code that leads to B opens the confirmation
  // page, one that leads to A itself brings the own-code message, and no match shows the server's
  // text followed by the entered code.
  if (found && found->uniqueId != AppServerData::instance().userId()) {
    if (PlayerView* card = playerInherit.get()) card->SetPlayer(found->uniqueId, found->name, "");
    SetState(State::DispInheritUserInfo);
  } else if (found) {
    ShowDialog(TextFormat::Fill(kOwnCode, {code}));
  } else {
    ShowDialog(TextFormat::Fill(kNotFound, {resultText, code}));
  }
}

engine::Task WindowHikitugiCode::ExcuteInherit() {
  busy_ = true;
  if (DialogConnecting* overlay = connecting()) overlay->Open();
  const std::string name = AppServerData::instance().userName();
  // Read again from the field on the input page, which is hidden by now but keeps its text.
  // Nothing else carries the code over from the lookup.
  const std::string code = codeInput ? codeInput->value() : std::string();
  // Starts as false, so the local data is cleared only after the connector has reported success.
  bool moved = false;
  std::string resultText;
  engine::Task request = RunOnce<ConnectorExecInherit>(
      object(), [&](ConnectorExecInherit& c) { return c.Connect(name, code); },
      [&](ConnectorExecInherit& c) {
        moved = c.isResultOk();
        resultText = c.resultText().value_or(std::string());
      });
  co_await request;
  if (DialogConnecting* overlay = connecting()) overlay->Close(nullptr, true);
  busy_ = false;
  if (!moved) {
    // Refused: the server's reason, and nothing is deleted.
    ShowDialog(resultText);
    co_return;
  }
  // Clears before the dialog opens, so the old account's copies are gone even if the app is ended
  // without pressing OK.
  ClearAppCache();
  if (Dialog* d = dialog()) {
    // Quitting waits for the OK button so the message can be read; with no dialog to press, the
    // app quits at once.
    d->Open(std::string(kDone), false, true).onButtonOk += [] { QuitApp(); };
  } else {
    QuitApp();
  }
}

void WindowHikitugiCode::ClearAppCache() {
  Services::Friends().FriendsDelete();
  Services::Friends().BlockListDelete();
  Services::Record().HistoryClear();
  Services::Screen().DeleteFriendsSelection();
}

void WindowHikitugiCode::RegisterTemplate() {
  // The check makes repeated calls harmless: the first registration stays.
  if (!engine::Templates::Exists(kTemplate)) engine::Templates::Register(kTemplate, &Build);
}

void WindowHikitugiCode::Build(engine::Object& root) {
  using namespace uibuild;
  root.AddComponent<engine::ui::Panel>()->depth = 90;
  auto* window = root.AddComponent<WindowHikitugiCode>();
  engine::ui::Sprite* dim = SpriteChild(root, "Dim", "ui", "black", 640, 1136, 0);
  dim->SetAlpha(0.5f);
  // Gives the dim layer a touch area of its own, beneath the window's buttons.
  dim->object().AddComponent<engine::ui::BoxCollider>();
  SpriteChild(root, "Frame", "ui", "dialog_window", 580, 700, 1);
  SpriteChild(root, "Title", "screens", "op_inherit", 300, 50, 2, 0, 300);
  // Captures the component pointer and the member function by value, since the stored callback
  // outlives this function's locals.
  auto button = [window](engine::Object& parent, const char* name, const char* sprite,
                         const char* caption, float x, float y,
                         void (WindowHikitugiCode::*press)()) {
    ButtonChild(parent, name, sprite, caption, 230, 80, 4, x, y,
                [window, press] { (window->*press)(); });
  };
  auto text = [](engine::Object& parent, const char* name, const char* value, float y) {
    engine::ui::Label* label = LabelChild(parent, name, value, 28, 500, 200, 3, 0, y);
    label->SetColor(kTextDark);
    return label;
  };
  auto input = [](engine::Object& parent, const char* name, const char* hint, float y) {
    std::string base(name);
    base.append("Base");
    SpriteChild(parent, base, "ui", "list_player_base", 440, 72, 3, 0, y);
    engine::ui::Label* shown = LabelChild(parent, name, "", 30, 420, 60, 4, 0, y);
    shown->SetColor(kTextDark);
    // The input field sits on the same object as the label that displays its text; the sprite
    // named with the suffix "Base", such as "CodeBase", is only the background.
    auto* field = shown->object().AddComponent<engine::ui::InputField>();
    field->label = shown;
    field->defaultText = hint;
    field->characterLimit = 32;
    return field;
  };
  using W = WindowHikitugiCode;

  engine::Object* top = Child(root, "Top");
  text(*top, "Text", "機種変更などの際に、\r\nデータを別の端末へ引き継げます。", 150);
  button(*top, "ButtonRequest", "button_green", "コードを発行", 0, 30, &W::OnButtonRequest);
  button(*top, "ButtonInput", "button_blue", "コードを入力", 0, -70, &W::OnButtonInput);
  button(*top, "ButtonGuide", "button_yellow", "説明", -125, -200, &W::OnButtonGuide);
  button(*top, "ButtonClose", "button_gray", "閉じる", 125, -200, &W::OnButtonClose);

  engine::Object* request = Child(root, "Request");
  text(*request, "Text", "引き継ぎコードを発行しますか？", 80);
  button(*request, "ButtonYes", "button_green", "はい", -125, -150, &W::OnButtonYesRequest);
  button(*request, "ButtonNo", "button_red", "いいえ", 125, -150, &W::OnButtonNoRequest);

  engine::Object* disp = Child(root, "DispCode");
  // Created empty and kept, because SetState writes the text once a code is to be shown.
  engine::ui::Label* code = text(*disp, "Code", "", 80);
  button(*disp, "ButtonMail", "button_blue", "メールで送る", -125, -150, &W::OnButtonMail);
  button(*disp, "ButtonBack", "button_gray", "戻る", 125, -150, &W::OnButtonBackDispCode);

  engine::Object* enter = Child(root, "Input");
  text(*enter, "Text", "引き継ぎコードを入力してください。", 170);
  engine::ui::InputField* nameField = input(*enter, "Name", "ユーザー名", 70);
  engine::ui::InputField* codeField = input(*enter, "Code", "引き継ぎコード", -30);
  button(*enter, "ButtonYes", "button_green", "はい", -125, -150, &W::OnButtonYesInput);
  button(*enter, "ButtonNo", "button_red", "いいえ", 125, -150, &W::OnButtonNoInput);

  engine::Object* info = Child(root, "UserInfo");
  text(*info, "Text", "このアカウントを引き継ぎますか？", 170);
  engine::Object* cardObject = Child(*info, "Player", 0, 40);
  // Must run before the PlayerView is fetched from cardObject below.
  PlayerView::Build(*cardObject);
  button(*info, "ButtonYes", "button_green", "はい", -125, -150, &W::OnButtonYesUserInfo);
  button(*info, "ButtonNo", "button_red", "いいえ", 125, -150, &W::OnButtonNoUserInfo);

  window->rootTop = top;
  window->rootRequest = request;
  window->rootDispCode = disp;
  window->rootInput = enter;
  window->rootDispInheritUserInfo = info;
  window->codeLabelDisp = code;
  window->codeName = nameField;
  window->codeInput = codeField;
  window->playerInherit = cardObject->GetComponent<PlayerView>();
  // Has to follow the assignments above: SetState skips unset roots, so an earlier call would
  // leave all five pages active on top of each other.
  window->SetState(State::Top);
}

}  // namespace daifugo
