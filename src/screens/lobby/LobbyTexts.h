// The texts of the lobby: the header and tip of each window and of the confirm step, the
// dialogs of the lobby's failures and the share-sheet invitations.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "services/LobbyMode.h"

namespace daifugo::lobby {

// Keeps the lobby's wording in one place with no state and no instances, since the constructor is
// deleted. Fixed texts are string_view constants over literals, so they stay valid for the whole
// run and can be handed out without copying. Texts that carry a count, a name, a password or a
// link come from functions that return a new std::string, which the caller owns. The row functions
// at the end feed the labels of the list rows and the match percent of the confirm step.
class LobbyTexts {
 public:
  LobbyTexts() = delete;

  static constexpr std::string_view kTipZenkoku =
      "皆が楽しめるように、マナーを守って対戦しましょう。";
  // The line breaks are part of the text: each header is wrapped by hand, so a reworded line has
  // to be broken again to suit its label.
  static constexpr std::string_view kHeaderRuleList =
      "全国対戦では、全国のプレイヤーと\r\nオンラインで対戦します。\r\n対戦したいルールを選択するか\r\n新しいルールを作成してください。";
  static constexpr std::string_view kTipRuleList = "タブでルールの並び方を変更できます。";
  static constexpr std::string_view kHeaderRoomList =
      "友達と対戦では、友達登録を行った\r\nプレイヤー同士が対戦を行います。\r\n友達の部屋を選択するか\r\n新しい部屋を作成してください。";
  static constexpr std::string_view kTipRoomList = "タブで友達の部屋の並び方を変更できます。";
  static constexpr std::string_view kHeaderPassword =
      "同じ合言葉を入力したプレイヤーが\r\nオンラインで対戦します。";
  static constexpr std::string_view kTipFriendList = "接続を許可する友達を選択してください。";
  // A question, not just a notice: it says that no room met the conditions and asks whether to
  // create one with the rule shown.
  static constexpr std::string_view kHeaderOmakase =
      "条件の部屋は見つかりませんでした。\n新しい部屋を作成します。\nこのルールで作成しますか？";
  // Tells the user that creating can end in joining: an open room with the same rule is entered
  // instead of a new one being made.
  static constexpr std::string_view kHeaderZenkokuCreate =
      "全国対戦の部屋を作成します。\nこのルールで作成しますか？\n同じルールの参加可能な部屋が\r\nある場合は参加します。";
  static constexpr std::string_view kHeaderStandalone =
      "「一人で練習」では\nコンピューターを相手に\nオフラインで練習を行います。\r\nこのルールで開始しますか？";
  static constexpr std::string_view kTipStandalone =
      "コンピュータの強さは「ゲームの進行」で確認できます。";
  // Explains the blue panels, which mark where the shown rule differs from the user's own.
  static constexpr std::string_view kTipOtherRule =
      "あなたのルールと違うルールはパネルが青色になります。";
  static constexpr std::string_view kTipOwnRule = "ルールを変更できます。";

  // Announces a penalty for confirmed nuisance behaviour: this account gets less time to play in
  // nationwide matches.
  static constexpr std::string_view kLockTime =
      "迷惑行為が確認されたため\r\nこのアカウントでは、全国対戦で\r\n持ち時間が少なくなります。";
  static constexpr std::string_view kCrowded =
      "申し訳ございません。\r\n現在サーバーが混み合っています。\r\n時間をおいて接続してください。";
  static constexpr std::string_view kRoomGone =
      "すでに部屋がなかったため\r\n参加できませんでした。";
  // Refers to creating a room, unlike the text above, which is about joining one: the password is
  // already taken by another room.
  static constexpr std::string_view kDuplicatePassword =
      "すでに同じ合言葉の\r\n部屋が作られていたため\r\n部屋を作成できませんでした。";
  static constexpr std::string_view kEmptyPassword = "合言葉を入力してください。";
  static constexpr std::string_view kNoFriendSelected = "参加可能な友達が\n選択されていません";

  static std::string HeaderZenkoku(std::int32_t countOfPlayers);
  static std::string HeaderZenkokuJoin(std::int32_t connectedPlayers);
  static std::string HeaderFriendsJoin(const std::string& hostName, std::int32_t playerCount);
  static std::string HeaderFriendsCreate(const std::string& userName);
  static std::string HeaderPasswordJoin(const std::string& password, std::int32_t playerCount);
  static std::string HeaderPasswordCreate(const std::string& password);
  // The tip of the confirm step: practice, another's rule, or the user's own rule.
  static std::string_view TipConfirm(services::LobbyMode mode, bool isOwnRule);

  static std::string InvitePassword(const std::string& password, const std::string& link);
  static std::string InviteFriend(const std::string& userName, const std::string& spacedFriendId,
                                  const std::string& link);

  // The rows of the lists.
  static std::string Percent(std::int32_t percent);
  // The flag changes the wording for the running event's rule; the count is the number of players
  // connected on that rule.
  static std::string RulePlayers(bool isEventRule, std::int32_t connectedPlayers);
  static std::string RoomPlayers(std::int32_t playerCount);
};

}  // namespace daifugo::lobby
