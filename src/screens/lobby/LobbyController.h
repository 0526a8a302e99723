// The controller of the "Lobby" scene (tagged "GameController"). It connects the networked
// hub to the lobby of the current mode, turns the lobby's room list into the rule list
// (nationwide) or the room list (friends and password rooms), chooses a nationwide rule for
// the leave-it-to-me button, moves between the lobby windows with their header and tip, and
// starts play per mode. The mode itself outlives the scene (the online layer keeps it).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Ref.h"
#include "engine/Task.h"
#include "engine/net/NetTypes.h"
#include "online/RoomInfoRv.h"
#include "rules/RuleInfo.h"
#include "services/LobbyMode.h"
#include "services/PushNotifications.h"
#include "social/FriendInfoRv.h"

namespace engine::ui {
class Label;
}

namespace daifugo {
class Dialog;
class DialogConnecting;
class MasterServerManager;
class RoomManager;
class TemplateCache;
}  // namespace daifugo

namespace daifugo::lobby {

class LobbyTopInfo;
class WindowChangeRule;
class WindowConfirmRule;
class WindowFriendList;
class WindowRoomList;
class WindowRoomPassword;
class WindowRuleList;
class WindowZenkoku;

class LobbyController : public engine::Component {
 public:
  using Mode = services::LobbyMode;
  enum class Sort { Matcing = 0, PlayersNum = 1 };
  enum class CustomEvent { on_button_auto = 0, on_button_manual = 1 };

  static constexpr std::string_view kSceneName = "Lobby";
  static constexpr double ROOM_LIST_UPDATE_TIME = 3;
  static constexpr std::string_view KEY_FRIENS_SELECTION = "2AE5tK1";
  // Mixed into every user id of the selection file.
  static constexpr std::int32_t KEY = 0x3A5C;
  static constexpr std::string_view kAnalyticsEvent = "evt_lobby";

  // ---- the mode (kept by the online layer for the whole run) ----
  static Mode mode();
  static void SetMode(Mode mode);
  static bool isZenkoku() { return mode() == Mode::Zenkoku; }
  static bool isFriends() { return mode() == Mode::Friends || mode() == Mode::Password; }
  static bool isStandalone() { return mode() == Mode::Standalone; }
  // The member name of a mode ("Zenkoku"...); the second half of the lobby's name.
  static std::string_view ModeName(Mode mode);
  static std::string_view EventName(CustomEvent evt);
  // A friend-match invitation waiting to be followed (the push notifications keep it).
  using Invitation = services::PushNotifications::Invitation;
  static std::optional<Invitation> pendingInvitation();
  static void ClearRecieveData();
  // A pending invitation that fits the mode: with a password for Password, without for
  // Friends.
  static bool HasRecieveData(Mode mode);

  // ---- lists ----
  std::vector<RoomInfoRv> rooms;
  std::vector<RuleInfo> rules;
  std::int32_t countOfPlayers = 0;
  engine::Event<> onReceivedRoomListUpdate;
  std::optional<RoomInfoRv> selectedRoomInfo;
  std::optional<RuleInfo> selectedRuleInfo;
  bool isOmakase = false;
  std::string inputedPassword;
  bool hasPassword() const { return !inputedPassword.empty(); }
  Sort ruleSort = Sort::Matcing;
  Sort roomSort = Sort::Matcing;
  bool receivedRoomList = false;
  double roomListUpdateTime = 0;
  std::vector<FriendInfoRv> friendsSelection;

  // ---- the scene's widgets ----
  engine::Ref<TemplateCache> cache;
  engine::Ref<engine::ui::Label> tips;
  engine::Ref<LobbyTopInfo> topInfo;
  engine::Ref<WindowZenkoku> windowZenkoku;
  engine::Ref<WindowRuleList> windowRuleList;
  engine::Ref<WindowRoomList> windowRoomList;
  engine::Ref<WindowRoomPassword> windowRoomPassword;
  engine::Ref<WindowFriendList> windowFriendList;
  engine::Ref<WindowConfirmRule> windowConfirmRule;
  engine::Ref<WindowChangeRule> windowChangeRule;
  engine::Ref<DialogConnecting> resuming;

  Dialog* dialog();
  DialogConnecting* connecting();

  // ---- starting play ----
  // The next lobby of the mode starts play with that rule as its start button would, once it
  // has reached its lobby (a start from the command line).
  static void RequestStart(const DfRule& rule);
  void StartGame(const DfRule& rule, bool isOwnRule);
  std::optional<RuleInfo> ChoseRule() const { return ChoseRule(rules); }
  // The leave-it-to-me choice among the nationwide rules (none for an empty list).
  static std::optional<RuleInfo> ChoseRule(const std::vector<RuleInfo>& rules);
  void CreateRules();
  void CreateRooms();
  void SortRule() { SortRules(rules, ruleSort); }
  void SortRoom() { SortRooms(rooms, roomSort); }
  void SortRoom(Sort sort);
  // Stable sorts: entries equal in both keys keep their order.
  static void SortRules(std::vector<RuleInfo>& list, Sort sort);
  static void SortRooms(std::vector<RoomInfoRv>& list, Sort sort);
  // Whether the user may enter a listed room: the own room; else the allowed-ids list when the
  // room has one; else whether the host is a friend.
  static bool CheckPermission(const engine::net::RoomListEntry& room, std::int32_t ownId,
                              const std::function<bool(std::int32_t)>& isFriend);
  // The listed room of that word (rooms are named by the word's hash), or none.
  std::optional<RoomInfoRv> SearchRoomByPassword(const std::string& password) const;
  std::optional<RoomInfoRv> SearchRoom(
      const std::function<bool(const engine::net::RoomListEntry&)>& predicate) const;
  void GoToTitle();
  void InvitePassword(const std::string& password);
  void InviteFriend();
  void SendCustomEvent(CustomEvent evt);
  // Rebuilds the list of the mode and tells the windows.
  void OnReceivedRoomListUpdate();

  // ---- windows ----
  void SetActiveTop();
  void OpenZenkoku();
  void CloseZenkoku();
  void OpenRuleList();
  void CloseRuleList();
  void OpenRoomList();
  void CloseRoomList();
  void OpenInputPassword();
  void CloseInputPassword();
  void OpenFriendList();
  void CloseFriendList();
  void OpenConfirmRule();
  void CloseConfirmRule();
  void OpenChangeRule(std::function<void()> onFinish);
  void SetTip(std::string_view text);

  // ---- friend selection ----
  bool IsSelection(const FriendInfoRv* friendInfo) const;
  void SetFriendsSelection(const FriendInfoRv& friendInfo, bool on);
  void SetFriendsSelectionAll(bool on);
  bool GetFriendsSelectionAll() const;
  void LoadFriendsSelection();
  void SaveFriendsSelection() const;
  static void DeleteFriendsSelection();
  // The selected friends' user ids, in selection order.
  std::vector<std::int32_t> SelectedIds() const;

  // Builds the scene (registered as "Lobby" by the app).
  static void BuildScene();

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  MasterServerManager* master() const;
  RoomManager* roomManager() const;
  const DfRule& currentRule() const;
  bool isOnline() const;
  void OpenConfirmRule(const DfRule& rule, bool isOwnRule);
  void ConfirmBack();
  void JoinSelectedRoom();
  void CreateRoomPassword(const DfRule& rule);
  engine::Task LobbyStart();
  engine::Task ConnectToLobby();
  engine::Task InvitationRejoin();
  engine::Task FaildStartGame(std::string message);
  engine::Task StartNextFrame(DfRule rule);
  engine::Task StartStandalone(DfRule rule);
  engine::Task SendInvitation(std::string text);

  engine::EventHandle headerRenewal_ = 0;
};

}  // namespace daifugo::lobby
