/*
 * Runs the chat input window: it slides up, offers phrases, sends the text of the input field
 * through ChatManager and hears the result back. OnButtonChat opens it with a callback that puts a
 * picked phrase into the field; a sent text then moves to the front of the phrases. Open and Close
 * start tasks held in moving_. open_ stays true from the start of the opening to the end of the
 * closing, while animating marks the moves themselves.
 */
#include "screens/chat/WindowChatSelect.h"

#include <algorithm>

#include "engine/Object.h"
#include "engine/render/Screen.h"
#include "engine/ui/BoxCollider.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"
#include "foundation/TextFormat.h"
#include "foundation/storage/Config.h"
#include "foundation/tween/MyTween.h"
#include "foundation/ui/AdjustUIRoot.h"
#include "foundation/ui/Dialog.h"
#include "foundation/ui/TemplateCache.h"
#include "online/CurrentLobbyMode.h"
#include "screens/chat/ChatMessageSelect.h"
#include "screens/chat/WindowChatLog.h"
#include "server/AppServerData.h"
#include "services/Ads.h"
#include "services/Services.h"
#include "social/ChatMessages.h"

namespace daifugo {
namespace {

// A nationwide account the server locked out of chat.
bool IsLocked() {
  return CurrentLobbyMode::isZenkoku() && AppServerData::instance().isLockChat();
}

}  // namespace

// CreateMessages builds the widgets in the order of this list, and SortMessage relies on that to
// turn a position in it into a widget.
std::vector<std::string>& WindowChatSelect::ShownList() {
  ChatMessages& phrases = ChatMessages::instance();
  return CurrentLobbyMode::isZenkoku() ? phrases.messagesDefault : phrases.messages;
}

void WindowChatSelect::Start() {
  if (IsLocked() && disableLabel) disableLabel->SetText(std::string(kLockText));
  if (engine::ui::InputField* field = input.get(); field && CurrentLobbyMode::isZenkoku()) {
    field->defaultText = std::string(kNoKeyboard);
    field->SetValue("");
    // No typing in this mode: the validator returns nothing and the collider is off, so text
    // reaches the field through picked phrases.
    field->onValidate = [](const std::string&, int, std::string_view) {
      return std::optional<std::string>();
    };
    if (auto* collider = field->object().GetComponent<engine::ui::BoxCollider>()) {
      collider->SetEnabled(false);
    }
  }
  // Tall screens keep the closed window below the bottom edge.
  if (AdjustUIRoot::IsIPhoneXAspect(engine::Screen::width(), engine::Screen::height()))
    closePos.y -= 80;
}

void WindowChatSelect::OnButtonChat() {
  if (animating || open_) return;
  engine::Ref<WindowChatSelect> self(this);
  Open([self](const std::string& text) {
    if (self && self->input) self->input->SetValue(text);
  });
}

void WindowChatSelect::OnSelectMessage(const std::string& text) {
  if (onSelectMessage) onSelectMessage(text);
}

void WindowChatSelect::OnChangeInput() {
  engine::ui::InputField* field = input.get();
  if (field == nullptr) return;
  const std::string cut = checker.CheckMessageLength(field->value());
  if (cut != field->value()) field->SetValue(cut);
}

void WindowChatSelect::OnButtonClose() {
  if (animating || !open_) return;
  Close();
}

void WindowChatSelect::OnButtonConfirmYes() {
  Config& config = Config::instance();
  // The choice is stored first, because both windows read it from Config as they refresh.
  config.chat2 = CurrentLobbyMode::isFriends() ? Config::EnumChat::ON_Friend : Config::EnumChat::ON;
  Config::Save();
  UpdateEnableChat();
  if (windowChatLog) windowChatLog->UpdateEnableChat();
}

void WindowChatSelect::UpdateEnableChat() {
  const bool locked = IsLocked();
  const bool enabled = Config::instance().IsEnableChat() && !locked;
  for (const auto& o : enableObjects) {
    if (o) o->SetActive(enabled);
  }
  for (const auto& o : disableObjects) {
    if (o) o->SetActive(!enabled);
  }
  // Comes after the loops so that it has the last word: with chat off the question shows, but
  // under a lock it is hidden, since turning chat on would not enable anything.
  if (chatConfirmRoot && !enabled) chatConfirmRoot->SetActive(!locked);
}

void WindowChatSelect::SendMessage() {
  engine::ui::InputField* field = input.get();
  if (field == nullptr || field->value().empty()) return;
  std::string text = field->value();
  field->SetValue("");
  ChatManager* chat = ChatManager::instance();
  if (chat == nullptr) return;
  engine::Ref<WindowChatSelect> self(this);
  chat->EnqueueMessage(std::move(text),
                       [self](const std::string& sent, ChatManager::SendResult result) {
                         if (self) self->OnResultSendMessage(sent, result);
                       });
}

void WindowChatSelect::OnResultSendMessage(const std::string& text,
                                           ChatManager::SendResult result) {
  if (result == ChatManager::SendResult::Rejected) {
    if (Dialog* dialog = TableDialog()) dialog->Open(TextFormat::Fill(kRejected, {text}), false);
    return;
  }
  if (result == ChatManager::SendResult::Sent) SortMessage(text);
}

// Keeps the widgets in step with the phrase list without rebuilding them. With A, B, C shown,
// sending C moves widget 2 to the front, giving C, A, B; sending an unlisted D rewrites the last
// widget and moves it, giving D, A, B.
void WindowChatSelect::SortMessage(const std::string& text) {
  const std::vector<std::string>& shown = ShownList();
  const auto found = std::find(shown.begin(), shown.end(), text);
  // Already first, so there is nothing to move. In an empty list begin equals end, which the
  // second test tells apart from a match.
  if (found == shown.begin() && found != shown.end()) return;
  const bool absent = found == shown.end();
  // Taken before InsertTop, which can change the list and leave the iterator found out of date.
  const auto position = absent ? shown.size() : static_cast<std::size_t>(found - shown.begin());
  ChatMessages::instance().InsertTop(text);
  if (messages.empty()) return;
  std::size_t index = std::min(position, messages.size() - 1);
  if (absent) {
    index = messages.size() - 1;
    messages[index]->SetText(text);
  }
  ChatMessageSelect* widget = messages[index];
  messages.erase(messages.begin() + static_cast<std::ptrdiff_t>(index));
  messages.insert(messages.begin(), widget);
  // A closed window needs no layout here, as OpenTask lays the widgets out.
  if (open_) {
    LayOut();
    if (scrollView) scrollView->ResetPosition();
  }
}

void WindowChatSelect::Open(std::function<void(const std::string&)> onSelect) {
  onSelectMessage = std::move(onSelect);
  if (open_) return;
  object().SetActive(true);
  services::Services::Ad().SetVisible(false);
  moving_ = OpenTask();
}

engine::Task WindowChatSelect::OpenTask() {
  animating = true;
  open_ = true;
  SetChatButtons(false);
  UpdateEnableChat();
  if (uiRoot) uiRoot->SetActive(false);
  object().SetLocalPosition(closePos);
  MyTween& move = MyTween::Move(object(), openPos, kOpenTime);
  // The wait ends when the tween stops or is gone, so a destroyed tween cannot hold the task
  // forever.
  engine::Ref<MyTween> running(&move);
  engine::Until arrived([running] { return !running || !running->isRunning(); });
  co_await arrived;
  if (uiRoot) uiRoot->SetActive(true);
  // Widgets are made on the first opening and reused later, in the order SortMessage gave them.
  if (messages.empty()) CreateMessages();
  LayOut();
  if (scrollView) scrollView->ResetPosition();
  UpdateEnableChat();
  animating = false;
}

void WindowChatSelect::Close() {
  // Dropped before the slide, so a pick made while closing goes nowhere.
  onSelectMessage = nullptr;
  if (!open_) return;
  moving_ = CloseTask();
}

engine::Task WindowChatSelect::CloseTask() {
  animating = true;
  if (uiRoot) uiRoot->SetActive(false);
  MyTween& move = MyTween::Move(object(), closePos, kCloseTime);
  engine::Ref<MyTween> running(&move);
  engine::Until arrived([running] { return !running || !running->isRunning(); });
  co_await arrived;
  SetChatButtons(true);
  open_ = false;
  animating = false;
  const WindowChatLog* log = windowChatLog.get();
  // The ad returns when the log is closed too. WindowChatLog::Close makes the same test from its
  // side, so closing one window leaves the ad hidden while the other is open.
  if (log == nullptr || !log->isOpen) services::Services::Ad().SetVisibleDelay();
  object().SetActive(false);
}

void WindowChatSelect::CreateMessages() {
  if (!messageRoot) return;
  engine::Ref<WindowChatSelect> self(this);
  for (const std::string& text : ShownList()) {
    ChatMessageSelect& widget = ChatMessageSelect::Create(*messageRoot, text, 6);
    widget.onSelect = [self](const std::string& picked) {
      if (self) self->OnSelectMessage(picked);
    };
    messages.push_back(&widget);
  }
}

void WindowChatSelect::LayOut() {
  grid.Reposition(Widgets());
}

std::vector<ChatMessage*> WindowChatSelect::Widgets() const {
  return {messages.begin(), messages.end()};
}

// OpenTask turns the buttons off before the slide, and CloseTask turns them on again after its
// own.
void WindowChatSelect::SetChatButtons(bool enabled) {
  for (const auto& button : {buttonChat, buttonChat2}) {
    if (button) button->SetEnabled(enabled);
  }
}

Dialog* WindowChatSelect::TableDialog() const {
  TemplateCache* cache = TemplateCache::OfScene();
  return cache != nullptr ? cache->Get<Dialog>(Dialog::kTemplate) : nullptr;
}

}  // namespace daifugo
