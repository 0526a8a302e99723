/*
 * Switches the lobby header between two parts under one root: a plain message, and a message with
 * a host's player card. Each open call activates the root, hides one part, shows the other and
 * fills in its label, so one part shows at a time. Reading the text back relies on that same
 * switch to choose the label.
 */
#include "screens/lobby/LobbyTopInfo.h"

#include "engine/ui/Label.h"
#include "foundation/ui/CreateTemplate.h"
#include "foundation/ui/PlayerView.h"
#include "foundation/ui/UiBuild.h"

namespace daifugo::lobby {

void LobbyTopInfo::Open(const std::string& text) {
  object().SetActive(true);
  if (engine::Object* o = roomInfoRoot.get()) o->SetActive(false);
  if (engine::Object* o = messageRoot.get()) o->SetActive(true);
  if (engine::ui::Label* l = message.get()) l->SetText(text);
}

void LobbyTopInfo::OpenWithRoomInfo(const std::string& text, std::int32_t userId,
                                    const std::string& userName) {
  object().SetActive(true);
  if (engine::Object* o = messageRoot.get()) o->SetActive(false);
  if (engine::Object* o = roomInfoRoot.get()) o->SetActive(true);
  if (engine::ui::Label* l = messageRoomInfo.get()) l->SetText(text);
  if (PlayerView* card = playerView.get()) card->SetPlayer(std::to_string(userId), userName, "");
}

void LobbyTopInfo::Close() {
  // Only the root is switched off. The parts and their labels stay as they were, so text() still
  // returns the last header after closing.
  object().SetActive(false);
}

std::string LobbyTopInfo::text() const {
  const engine::Object* room = roomInfoRoot.get();
  const engine::ui::Label* l =
      room != nullptr && room->activeSelf() ? messageRoomInfo.get() : message.get();
  return l != nullptr ? l->text() : std::string();
}

LobbyTopInfo& LobbyTopInfo::Build(engine::Object& root) {
  using namespace uibuild;
  auto* info = root.AddComponent<LobbyTopInfo>();
  SpriteChild(root, "Base", "ui", "list_player_base", 620, 190, 2);
  engine::Object* messageRoot = Child(root, "Message");
  engine::ui::Label* message = LabelChild(*messageRoot, "Label", "", 24, 590, 170, 3);
  message->SetColor(kTextDark);
  info->messageRoot = messageRoot;
  info->message = message;
  engine::Object* roomRoot = Child(root, "RoomInfo");
  engine::ui::Label* roomText = LabelChild(*roomRoot, "Label", "", 22, 590, 110, 3, 0, 35);
  roomText->SetColor(kTextDark);
  info->roomInfoRoot = roomRoot;
  info->messageRoomInfo = roomText;
  engine::Object* cardRoot = Child(*roomRoot, "Host", 0, -50);
  cardRoot->SetLocalScale({0.8f, 0.8f, 1});
  info->playerView = CreateTemplate::Create<PlayerView>(cardRoot, PlayerView::kTemplate);
  // Leaves the message part as the one showing, the same state that Open sets, until a host is
  // given.
  roomRoot->SetActive(false);
  return *info;
}

}  // namespace daifugo::lobby
