/*
 * Runs the invitation from the typed message to the push request, as one window with two parts
 * that take turns on screen: the message and the friend picker. OnButtonYes leads from the first
 * to the second, OnButtonBack returns, and OnButtonSend starts SendPN, a coroutine that has the
 * text checked, sends the notification and reports the outcome. The connecting overlay and the
 * message box are asked for through two caller-supplied functions whenever they are needed.
 * RegisterTemplate has to run before the window is created, which OpenForCurrentRoom sees to.
 */
#include "screens/push/WindowSendPN.h"

#include <memory>
#include <string>

#include "engine/Templates.h"
#include "engine/ui/BoxCollider.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "foundation/TextFormat.h"
#include "foundation/ui/CreateTemplate.h"
#include "foundation/ui/Dialog.h"
#include "foundation/ui/DialogConnecting.h"
#include "foundation/ui/ModalFrame.h"
#include "foundation/ui/UiBuild.h"
#include "online/RPCManager.h"
#include "online/RoomManager.h"
#include "screens/lobby/LobbyController.h"
#include "screens/push/PushNotificationManager.h"
#include "screens/push/WindowFriendListPN.h"
#include "server/AppServerData.h"
#include "social/ConnectorExexCheckWord.h"
#include "social/FriendsManager.h"

namespace daifugo {
namespace {}  // namespace

// Keeps the room and both functions for the later steps, since OnButtonYes and SendPN run after
// this call has returned. Either function may be empty; each use tests it first.
void WindowSendPN::Open(const RoomInfoRv& room, std::function<Dialog*()> dialog,
                        std::function<DialogConnecting*()> connecting) {
  roomInfo = room;
  getDialog = std::move(dialog);
  getDialogConnecting = std::move(connecting);
  object().SetActive(true);
  OpenInputDialog();
}

void WindowSendPN::OpenInputDialog() {
  if (WindowFriendListPN* picker = windowFriendListPN.get()) picker->Close();
  if (engine::Object* part = windowMessasge.get()) part->SetActive(true);
  // The default goes in only when the field is empty, so text already typed survives a return from
  // the picker or a rejected word check.
  if (engine::ui::InputField* input = messageInput.get(); input && input->value().empty()) {
    input->SetValue(std::string(kDefaultMessage));
  }
  if (engine::ui::Label* heading = messageLabel.get()) {
    heading->SetText(TextFormat::Fill(kHeadingFormat, {AppServerData::instance().userName()}));
  }
}

// An empty message does not reach the picker: the box is shown, its OK puts the default message
// back, and the user has to press the button again.
void WindowSendPN::OnButtonYes() {
  engine::ui::InputField* input = messageInput.get();
  if (input == nullptr) return;
  if (input->value().empty()) {
    Dialog* box = getDialog ? getDialog() : nullptr;
    if (box == nullptr) return;
    const engine::Ref<engine::ui::InputField> field(input);
    box->Open(std::string(kEmptyMessage), false).onButtonOk.Add([field] {
      if (field) field->SetValue(std::string(kDefaultMessage));
    });
    return;
  }
  if (engine::Object* part = windowMessasge.get()) part->SetActive(false);
  if (WindowFriendListPN* picker = windowFriendListPN.get(); picker && roomInfo) {
    picker->Open(*roomInfo, passwordRoom());
  }
}

void WindowSendPN::OnButtonNo() {
  object().SetActive(false);
}

// The selection is tested while the picker is still open, so a refusal leaves the user there to
// choose.
void WindowSendPN::OnButtonSend() {
  WindowFriendListPN* picker = windowFriendListPN.get();
  if (picker == nullptr) return;
  if (picker->GetSelectedPlayerId().empty()) {
    if (Dialog* box = getDialog ? getDialog() : nullptr) box->Open(std::string(kNoFriend), false);
    return;
  }
  // Close only deactivates the picker; the rows and their selection stay, and SendPN reads them
  // right after.
  picker->Close();
  SendPN();
}

bool WindowSendPN::passwordRoom() const {
  return lobby::LobbyController::mode() == services::LobbyMode::Password;
}

engine::Task WindowSendPN::SendPN() {
  const std::string password = passwordRoom() && roomInfo ? roomInfo->password() : std::string();
  const std::string message = messageInput ? messageInput->value() : std::string();
  std::vector<std::int32_t> targets =
      windowFriendListPN ? windowFriendListPN->GetSelectedPlayerId() : std::vector<std::int32_t>{};
  const FriendsManager* friends = FriendsManager::instance();
  // With every friend selected the list is emptied: 5 of 5 gives no ids, 3 of 5 gives three.
  // OnButtonSend has already turned away an empty selection, so an empty list made here does not
  // mean that nobody was chosen.
  if (friends != nullptr && targets.size() == friends->friends.size()) targets.clear();

  DialogConnecting* overlay = getDialogConnecting ? getDialogConnecting() : nullptr;
  if (overlay != nullptr) overlay->Open();
  // A send after a rejected message finds the component added by the earlier attempt, so repeated
  // attempts do not pile up checkers on the object.
  auto* check = object().GetComponent<ConnectorExexCheckWord>();
  if (check == nullptr) check = object().AddComponent<ConnectorExexCheckWord>();
  {
    engine::Task checking = check->Connect(message, nullptr, false);
    co_await checking;
  }
  // Asked for again because the overlay fetched before the wait may no longer exist by now.
  overlay = getDialogConnecting ? getDialogConnecting() : nullptr;
  if (!check->isResultOk()) {
    if (overlay != nullptr) overlay->Close(nullptr, true);
    if (Dialog* box = getDialog ? getDialog() : nullptr) {
      const engine::Ref<WindowSendPN> self(this);
      box->Open(std::string(kRejected), false).onButtonOk.Add([self] {
        if (self) self->OpenInputDialog();
      });
    }
    co_return;
  }
  const std::string accepted = check->resultText().value_or(message);
  // The flag is shared with the callback, so it stays valid whichever of the two ends last. It
  // starts false, so having no manager and an answer of false both lead to kNotSent.
  auto sent = std::make_shared<bool>(false);
  if (PushNotificationManager* manager = PushNotificationManager::instance()) {
    engine::Task sending = manager->SendNotify(accepted, std::move(targets), password,
                                               [sent](bool ok) { *sent = ok; });
    co_await sending;
  }
  if (DialogConnecting* shown = getDialogConnecting ? getDialogConnecting() : nullptr) {
    shown->Close();
  }
  if (Dialog* box = getDialog ? getDialog() : nullptr) {
    engine::Task telling = box->OpenInternal(std::string(*sent ? kSent : kNotSent), false);
    co_await telling;
  }
  object().SetActive(false);
}

void WindowSendPN::Update() {
  if (RPCManager::isInGame()) object().SetActive(false);
}

// Returns null when there is no room manager, no current room or no window from the template.
// Build leaves the window inactive, so it is Open that shows it.
engine::Object* WindowSendPN::OpenForCurrentRoom(std::function<Dialog*()> dialog,
                                                 std::function<DialogConnecting*()> connecting) {
  RoomManager* rooms = RPCManager::Rooms();
  if (rooms == nullptr || !rooms->roomInfo) return nullptr;
  RegisterTemplate();
  auto* window = CreateTemplate::Create<WindowSendPN>(kTemplate);
  if (window == nullptr) return nullptr;
  window->Open(*rooms->roomInfo, std::move(dialog), std::move(connecting));
  return &window->object();
}

void WindowSendPN::RegisterTemplate() {
  if (!engine::Templates::Exists(kTemplate)) engine::Templates::Register(kTemplate, &Build);
}

void WindowSendPN::Build(engine::Object& root) {
  using namespace uibuild;
  constexpr int kWidth = 620;
  constexpr int kHeight = 1040;
  const ModalFrame frame = ModalFrame::Build(
      root, {.depth = kDepth, .dimAlpha = 0.6f, .width = kWidth, .height = kHeight});
  auto* window = root.AddComponent<WindowSendPN>();
  engine::Object& body = *frame.window;
  engine::ui::Sprite* base = SpriteChild(body, "Base", "ui", "white", kWidth - 36, kHeight - 36, 2);
  base->SetColor(engine::Color{0.12f, 0.14f, 0.22f, 0.96f});
  // The button handlers capture this Ref by value; a press that arrives after the window is
  // destroyed then does nothing.
  const engine::Ref<WindowSendPN> self(window);

  engine::Object* message = Child(body, "WindowMessage");
  LabelChild(*message, "Title", "友達を招待する", 34, 560, 50, 3, 0, 380);
  window->messageLabel = LabelChild(*message, "Heading", "", 28, 560, 60, 3, 0, 260);
  LabelChild(*message, "Note", "招待メッセージ", 26, 560, 40, 3, 0, 150);
  SpriteChild(*message, "InputBase", "ui", "list_player_base", 540, 110, 3, 0, 70);
  engine::ui::Label* shown = LabelChild(*message, "MessageInput", "", 28, 500, 90, 4, 0, 70);
  shown->SetColor(kTextDark);
  // The whole base takes the tap that gives the input its focus.
  shown->object().AddComponent<engine::ui::BoxCollider>()->size = {540, 110};
  auto* input = shown->object().AddComponent<engine::ui::InputField>();
  input->label = shown;
  // The default message has 10 characters, so it fits well within the limit.
  input->characterLimit = 32;
  window->messageInput = input;
  ButtonChild(*message, "ButtonNo", "button_gray", "キャンセル", 220, 84, 3, -140, -200, [self] {
    if (self) self->OnButtonNo();
  });
  ButtonChild(*message, "ButtonYes", "button_orange", "次へ", 220, 84, 3, 140, -200, [self] {
    if (self) self->OnButtonYes();
  });
  window->windowMessasge = message;

  engine::Object* picker = Child(body, "WindowFriendListPN");
  window->windowFriendListPN = &WindowFriendListPN::Build(*picker, {[self] {
                                                                      if (self)
                                                                        self->OnButtonBack();
                                                                    },
                                                                    [self] {
                                                                      if (self)
                                                                        self->OnButtonSend();
                                                                    }});
  root.SetActive(false);
}

}  // namespace daifugo
