#include "screens/chat/WindowChatLog.h"

#include "engine/Object.h"
#include "engine/ui/BoxCollider.h"
#include "engine/ui/Button.h"
#include "engine/ui/ColorTween.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Widget.h"
#include "foundation/Utility.h"
#include "foundation/storage/Config.h"
#include "foundation/tween/MyTween.h"
#include "online/RPCManager.h"
#include "screens/chat/ChatMessageView.h"
#include "screens/chat/WindowChatSelect.h"
#include "services/Ads.h"
#include "services/Records.h"
#include "services/Services.h"
#include "table/GameControl.h"

namespace daifugo {

void WindowChatLog::Start() {
  windowClosePos = object().localPosition();
  if (messageRoot) messageClosePos = messageRoot->localPosition();
  delivery_ = DeliveryTask();
}

engine::Task WindowChatLog::DeliveryTask() {
  for (;;) {
    co_await engine::Seconds(kDeliverySeconds);
    ChatManager* chat = ChatManager::instance();
    if (chat == nullptr || !chat->hasMessage()) continue;
    engine::Task deliver = Deliver(chat->DequeueMessage());
    co_await deliver;
  }
}

engine::Task WindowChatLog::Deliver(ChatManager::MessageInfo line) {
  if (!line.isSystemMessage) services::Services::Record().AddChat(line.uniqueId, line.message);
  services::Services::Ad().SetVisibleDelay();
  if (ShowBalloon(line)) co_await engine::Seconds(kBalloonSeconds);
  AddView(line);
}

bool WindowChatLog::ShowBalloon(const ChatManager::MessageInfo& line) const {
  if (line.isSystemMessage || !Config::instance().IsEnableChat()) return false;
  GameControl* table = Table();
  if (table == nullptr) return false;
  for (const auto& panel : table->panels) {
    if (!panel || panel->playerInfo() == nullptr) continue;
    if (panel->playerInfo()->uniqueId() != line.uniqueId) continue;
    panel->SetChatMessageView(line.message);
    return true;
  }
  return false;
}

void WindowChatLog::AddView(const ChatManager::MessageInfo& line) {
  if (!messageRoot) return;
  const bool own = line.uniqueId == RPCManager::GetUniqueId();
  ChatMessageView& view = ChatMessageView::Create(*messageRoot, own);
  view.SetMessage(line);
  messageViews.insert(messageViews.begin(), &view);
  while (messageViews.size() > kLinesMax) {
    if (ChatMessageView* oldest = messageViews.back().get()) {
      engine::Object::Destroy(&oldest->object());
    }
    messageViews.pop_back();
  }
  const bool shown = IsShown(view);
  view.object().SetActive(shown);
  if (shown) {
    // The new line slides in from its side while it fades in; the others move up.
    view.object().SetLocalPosition({own ? kSlideIn : -kSlideIn, 0, 0});
    for (auto* widget : view.object().GetComponentsInChildren<engine::ui::Widget>()) {
      widget->SetAlpha(0);
    }
    for (auto* widget : view.object().GetComponentsInChildren<engine::ui::Widget>()) {
      MyTween::Add(widget->object(), ChatMessageView::kFadeSeconds).FadeIn();
    }
  }
  ResetPosition();
}

bool WindowChatLog::IsShown(const ChatMessageView& view) {
  return view.isSystemMessage || Config::instance().IsEnableChat();
}

void WindowChatLog::UpdateEnableChat() {
  for (const auto& view : messageViews) {
    if (view) view->object().SetActive(IsShown(*view));
  }
  ResetPosition();
}

void WindowChatLog::ResetPosition() {
  int k = 0;
  for (const auto& view : messageViews) {
    if (!view) continue;
    engine::Object& o = view->object();
    const engine::Vec3 place{0, kLineHeight * static_cast<float>(k), 0};
    if (!o.activeSelf()) {
      o.SetLocalPosition(place);
      continue;
    }
    MyTween::Move(o, place, kMoveSeconds);
    ++k;
  }
}

void WindowChatLog::Open() {
  isOpen = true;
  services::Services::Ad().SetVisible(false);
  if (buttonsRoot) buttonsRoot->SetActive(true);
  if (audienceRoot) audienceRoot->SetActive(true);
  UpdateButtonColor();
  MyTween::Move(object(), windowOpenPos, kMoveSeconds);
  if (messageRoot) MyTween::Move(*messageRoot, messageOpenPos, kMoveSeconds);
  opening_ = EnableScrollAfterMove();
}

engine::Task WindowChatLog::EnableScrollAfterMove() {
  co_await engine::Seconds(kMoveSeconds);
  // Closed again while it moved: the scroll stays off.
  if (!isOpen) co_return;
  SetScrollActive(true);
  ResetScroll();
}

void WindowChatLog::Close() {
  isOpen = false;
  opening_.Stop();
  const WindowChatSelect* input = windowChatSelect.get();
  if (input == nullptr || !input->isOpen()) services::Services::Ad().SetVisibleDelay();
  if (buttonsRoot) buttonsRoot->SetActive(false);
  if (audienceRoot) audienceRoot->SetActive(false);
  ResetScroll();
  SetScrollActive(false);
  MyTween::Move(object(), windowClosePos, kMoveSeconds);
  if (messageRoot) MyTween::Move(*messageRoot, messageClosePos, kMoveSeconds);
}

void WindowChatLog::ResetScroll() {
  // The content rests on an area the size of the clip, so the far end of the drag range is
  // the place where the newest line sits at the bottom.
  if (engine::ui::ScrollView* view = scrollView.get()) view->SetDragAmount(0, 1);
}

// Open: the lines are clipped to the background and can be dragged; closed: the clip only
// bounds the content (nothing is cut) and neither the lines nor the background take touches.
void WindowChatLog::SetScrollActive(bool active) {
  if (engine::ui::ScrollView* view = scrollView.get()) {
    if (engine::ui::Panel* panel = view->panel()) panel->clipping = active;
    view->SetEnabled(active);
  }
  if (back) back->SetEnabled(active);
}

// A colour left over while the buttons were hidden (a press, an enabling) gives way to the
// button's colour for its state as the log opens.
void WindowChatLog::UpdateButtonColor() {
  engine::ui::Button* button = buttonChatOnWindow.get();
  if (button == nullptr) return;
  engine::ui::Widget* target = button->tweenTarget.get();
  if (target == nullptr) target = button->object().GetComponent<engine::ui::Widget>();
  if (target == nullptr) return;
  engine::Color color = button->isEnabled() ? button->defaultColor : button->disabledColor;
  color.a = target->alpha();
  engine::ui::ColorTween::Begin(target->object(), 0, color);
}

GameControl* WindowChatLog::Table() const {
  return Utility::FindWithTag<GameControl>();
}

}  // namespace daifugo
