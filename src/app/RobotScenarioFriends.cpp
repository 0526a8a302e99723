// The friends scenario's roles: friends made in the friends scene, push turned on there, a
// friends room opened by the host with its invitation sent from the table, and the guests'
// way in by the invitation's dialog.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "app/RobotScenario.h"
#include "app/RobotSight.h"
#include "engine/Object.h"
#include "engine/SceneManager.h"
#include "engine/TestDriver.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "foundation/Utility.h"
#include "foundation/ui/Dialog.h"
#include "screens/WindowFriendMode.h"
#include "screens/chat/ChatMessageSelect.h"
#include "screens/chat/ChatMessageView.h"
#include "screens/chat/ChatWindows.h"
#include "screens/chat/WindowChatLog.h"
#include "screens/chat/WindowChatSelect.h"
#include "screens/friends/FriendsController.h"
#include "screens/title/GameModePage.h"
#include "screens/title/TitleController.h"
#include "server/AppServerData.h"
#include "social/FriendsManager.h"

namespace daifugo::app {
namespace {

constexpr std::string_view kInvitationYes = "UIRoot/DialogPushNotification/Window/ButtonYes";
constexpr std::string_view kSendMessage = "UIRoot/WindowSendPN/Window/WindowMessage";
constexpr std::string_view kSendPicker = "UIRoot/WindowSendPN/Window/WindowFriendListPN";
constexpr std::string_view kChatSelect = "UIRoot/WindowChatSelect";
constexpr std::string_view kChatEnabled = "UIRoot/WindowChatSelect/Content/Enabled";
constexpr std::string_view kChatSwitchOn =
    "UIRoot/WindowChatSelect/Content/Disabled/Confirm/ButtonYes";
constexpr int kChatTaps = 10;
constexpr std::string_view kTypedLine = "いい勝負にしよう";
constexpr std::string_view kRoundStart = "ラウンドを開始しました。";
// Visits of the friends scene while waiting for the other side of a request.
constexpr int kFriendVisits = 60;
// An invitation may come after the others' boots, friend requests and the host's lobby.
constexpr double kInvitationSeconds = 180;

// The log's member lines, oldest first.
std::vector<const ChatMessageView*> MemberLines() {
  std::vector<const ChatMessageView*> lines;
  if (WindowChatLog* log = ChatWindows::Log()) {
    for (const auto& view : log->messageViews) {
      if (view && !view->isSystemMessage) lines.insert(lines.begin(), view.get());
    }
  }
  return lines;
}

bool RoundStarted() {
  WindowChatLog* log = ChatWindows::Log();
  if (!log) return false;
  return std::any_of(log->messageViews.begin(), log->messageViews.end(), [](const auto& view) {
    return view && view->isSystemMessage && view->message &&
           view->message->text().ends_with(kRoundStart);
  });
}

bool ChatOpen() {
  WindowChatSelect* select = ChatWindows::Select();
  return select && select->isOpen() && !select->animating;
}

std::size_t FriendCount() {
  FriendsManager* friends = FriendsManager::instance();
  return friends ? friends->friends.size() : 0;
}

}  // namespace

void RobotScenario::FriendsByInvitation() {
  const std::string& role = options_.role;
  // A line each in the round: the host and a friend of old pick phrases, a new friend types.
  if (role == "host") chat_ = ChatLine{0, {}};
  if (role == "guest") {
    chat_ = options_.friendIds.empty() ? ChatLine{1, {}} : ChatLine{-1, std::string(kTypedLine)};
  }
  if (role == "guest" && options_.friendIds.empty()) {
    // Already a friend: the invitation may open the app, before any title.
    JoinByInvitation();
    return;
  }
  ReachTitle();
  LogAccount();
  const int wanted = role == "host" ? options_.friends : 1;
  Befriend(options_.friendIds, std::max(wanted, 1));
  if (role == "host") {
    HostFriendsRoom();
  } else if (role == "guest") {
    JoinByInvitation();
  }
}

// Who this device is, as a friend sees it: the ids others search for and invite.
void RobotScenario::LogAccount() {
  const AppServerData& own = AppServerData::instance();
  log_.Write("account", {{"userId", own.userId()}, {"friendId", own.friendId()}});
}

void RobotScenario::Befriend(const std::vector<std::string>& ids, int wanted) {
  for (int visit = 0;; ++visit) {
    if (visit >= kFriendVisits) {
      throw Stuck{std::to_string(wanted) + " friends (have " + std::to_string(FriendCount()) + ")"};
    }
    EnterFriends();
    AnswerFriendNotices();
    if (visit == 0) {
      for (const std::string& id : ids) RequestFriend(id);
    }
    const bool done = FriendCount() >= static_cast<std::size_t>(wanted);
    if (done) Step("friends-made");
    LeaveFriends();
    if (done) break;
    Frames(30);
  }
  log_.Write("friends", {{"count", std::to_string(FriendCount())}});
}

void RobotScenario::EnterFriends() {
  TapPathWhenReachable("UIRoot/Gui/ButtonFriend");
  WaitForScene("Friends");
}

// The scene's notices one after another: requests accepted, new friends acknowledged, the
// push question answered Yes and its confirmation closed.
void RobotScenario::AnswerFriendNotices() {
  const auto loopDone = [] {
    auto* ctl = Utility::FindWithTag<FriendsController>();
    return ctl != nullptr && ctl->noticeLoop.isDone() && SceneDialog() == nullptr;
  };
  while (!loopDone()) {
    WaitFor("a friend notice or its end", [&loopDone] {
      return loopDone() || ShownAt("UIRoot/WindowRequestedFrom/Window/ButtonAccept") ||
             ShownAt("UIRoot/WindowNewFriend/Window/ButtonOk") || SceneDialog() != nullptr;
    });
    Frames(15);
    if (ShownAt("UIRoot/WindowRequestedFrom/Window/ButtonAccept")) {
      TapPathWhenReachable("UIRoot/WindowRequestedFrom/Window/ButtonAccept");
    } else if (ShownAt("UIRoot/WindowNewFriend/Window/ButtonOk")) {
      TapPathWhenReachable("UIRoot/WindowNewFriend/Window/ButtonOk");
    } else if (Dialog* dialog = SceneDialog()) {
      const bool question = Shown(dialog->buttonYes.get());
      TapWhenReachable(question ? dialog->buttonYes.get() : dialog->buttonOk.get(),
                       question ? "Yes to the question" : "the message's OK");
    }
  }
}

void RobotScenario::RequestFriend(const std::string& friendId) {
  TapPathWhenReachable("UIRoot/ButtonSearch");
  TapPathWhenReachable("UIRoot/WindowSearch/Window/IdInput");
  // Key by key, as the input spaces the digits while they are typed.
  for (char digit : friendId) {
    driver_->TypeText(std::string(1, digit));
    Frames(1);
  }
  Frames(2);
  engine::Object* input = engine::Object::Find("UIRoot/WindowSearch/Window/IdInput");
  auto* field = input ? input->GetComponent<engine::ui::InputField>() : nullptr;
  if (!field || field->value().empty()) throw Stuck{"the friend id in the search"};
  TapPathWhenReachable("UIRoot/WindowSearch/Window/ButtonSearch");
  TapPathWhenReachable("UIRoot/WindowFriendRequest/Window/ButtonRequest");
  WaitFor("the request's message", [] { return SceneDialog() != nullptr; });
  Frames(10);
  TapWhenReachable(SceneDialog()->buttonOk.get(), "the request's message");
  WaitFor("the end of the request", [] { return SceneDialog() == nullptr; });
  log_.Write("requested", {{"friendId", friendId}});
}

void RobotScenario::LeaveFriends() {
  TapPathWhenReachable("UIRoot/ButtonBack");
  ReachTitle("title-back");
}

// The title's friends page, the friends room of the own rule for every friend, and the table.
void RobotScenario::HostFriendsRoom() {
  PullLever(false);
  TurnCarouselTo(static_cast<int>(GameModePage::Page::Friend));
  TapPath("UIRoot/GameModeWindow/Window/ButtonStart");
  TitleController* title = Utility::FindWithTag<TitleController>();
  WindowFriendMode* modes = title ? title->windowFriendMode() : nullptr;
  if (!modes) throw Stuck{"no choice of the friends mode"};
  TapWhenReachable(modes->object().FindChild("ButtonFriends"), "the friends room");
  WaitForScene("Lobby");
  TapPathWhenReachable("UIRoot/Gui/WindowRoomList/ButtonCreate");
  Frames(15);
  Step("lobby-friend-list");
  TapPathWhenReachable("UIRoot/Gui/WindowFriendList/ButtonNext");
  TapPathWhenReachable("UIRoot/Gui/WindowConfirmRule/ButtonStart");
  WaitForScene("Game", 120);
  InviteFromTheTable();
  PlayTable(OnlineRounds());
  LeaveGameResult();
}

// The first game's invitation window: the default message, every friend, sent.
void RobotScenario::InviteFromTheTable() {
  const std::string next = std::string(kSendMessage) + "/ButtonYes";
  TapPathWhenReachable(next);
  Frames(15);
  Step("game-invitation-picker");
  TapPathWhenReachable(std::string(kSendPicker) + "/ButtonSend");
  // The outcome's message may already have been answered on the table (the journal keeps its
  // text); the window closes after it.
  const auto closed = [] { return !ShownAt("UIRoot/WindowSendPN"); };
  WaitFor(
      "the invitation's outcome", [&closed] { return closed() || SceneDialog() != nullptr; },
      kInvitationSeconds);
  if (Dialog* outcome = SceneDialog(); outcome && !closed()) {
    TapWhenReachable(outcome->buttonOk.get(), "the invitation's outcome");
  }
  WaitFor("the invitation window's end", closed);
  log_.Write("invited");
}

// The invitation's dialog, Yes, and the lobby's way into the invited room.
void RobotScenario::JoinByInvitation() {
  WaitFor(
      "an invitation", [] { return ShownAt(kInvitationYes); }, kInvitationSeconds);
  Frames(15);
  log_.Write("invitation", {{"scene", engine::SceneManager::activeSceneName()}});
  Step("invitation");
  TapPathWhenReachable(kInvitationYes);
  WaitForScene("Lobby");
  PlayTable(OnlineRounds());
  LeaveGameResult();
}

// The round has begun with everybody in the room: the line goes out by the chat button.
void RobotScenario::ChatOnceTheRoundStarts() {
  WaitFor("the round's start in the chat log", RoundStarted, kInvitationSeconds);
  SendChat();
}

// The chat window: switched on when it asks, the phrase picked or the text typed, sent, closed.
// The table's own taps may take the same moments, so each tap is made again until it took.
void RobotScenario::SendChat() {
  TapUntil("UIRoot/ChatButtons/ButtonChat", "the chat window", ChatOpen);
  if (ShownAt(kChatSwitchOn)) TapPathWhenReachable(kChatSwitchOn);
  WindowChatSelect* select = ChatWindows::Select();
  const auto written = [select] { return select->input && !select->input->value().empty(); };
  if (chat_->phrase >= 0) {
    if (static_cast<std::size_t>(chat_->phrase) >= select->messages.size()) {
      throw Stuck{"a chat phrase at " + std::to_string(chat_->phrase)};
    }
    engine::Ref<engine::Object> phrase(&select->messages[chat_->phrase]->fukidashi->object());
    for (int tap = 0; !written(); ++tap) {
      if (tap >= kChatTaps || !phrase) throw Stuck{"the chat phrase in the input"};
      TapWhenReachable(phrase.get(), "the chat phrase");
      Frames(10);
    }
  } else {
    engine::Object* input = engine::Object::Find(std::string(kChatEnabled) + "/Input");
    for (int tap = 0; !written(); ++tap) {
      if (tap >= kChatTaps) throw Stuck{"the chat text in the input"};
      TapWhenReachable(input, "the chat input");
      Frames(2);
      driver_->TypeText(chat_->typed);
      Frames(2);
    }
  }
  const std::string text = select->input->value();
  Frames(10);
  Step("game-chat");
  TapUntil(std::string(kChatEnabled) + "/ButtonSend", "the chat's send",
           [&written] { return !written(); });
  TapUntil(std::string(kChatSelect) + "/ButtonClose", "the chat window's end",
           [select] { return !select->isOpen() && !select->animating; });
  log_.Write("chat-sent", {{"text", text}});
}

// Every member's line of the round as this table's log shows it, once all have spoken.
void RobotScenario::LogChatLines() {
  const std::size_t members = static_cast<std::size_t>(std::max(options_.humans, 1));
  WaitFor("every member's chat line", [members] { return MemberLines().size() >= members; });
  for (const ChatMessageView* line : MemberLines()) {
    log_.Write("chat", {{"userId", std::to_string(line->uniqueId)},
                        {"text", line->message ? line->message->text() : std::string()}});
  }
}

}  // namespace daifugo::app
