/*
 * Builds the lobby's texts that depend on a name, a word or a number; fixed texts are constants
 * used directly. The functions keep no state and look nothing up, so the callers must pass current
 * values. The windows code puts the headers into LobbyTopInfo and the result of TipConfirm into
 * the tip line.
 */
#include "screens/lobby/LobbyTexts.h"

namespace daifugo::lobby {

std::string LobbyTexts::HeaderZenkoku(std::int32_t countOfPlayers) {
  return "全国対戦では、全国のプレイヤーと\r\nオンラインで対戦します。\r\n" +
         std::to_string(countOfPlayers) + "人が接続中です。";
}

std::string LobbyTexts::HeaderZenkokuJoin(std::int32_t connectedPlayers) {
  return "このルールに参加します。\r\n" + std::to_string(connectedPlayers) +
         "人が接続中です。\r\nルールを確認してください。\r\nルールの変更は出来ません。";
}

std::string LobbyTexts::HeaderFriendsJoin(const std::string& hostName, std::int32_t playerCount) {
  // The bracketed hex codes are colour markup: ffff00 turns the name yellow and ffffff returns to
  // white, so what follows isn't coloured too.
  return "[ffff00]「" + hostName + "」の部屋[ffffff]\r\n" + std::to_string(playerCount) +
         "人が接続中に参加します。\r\nルールを確認してください。\r\nルールの変更は出来ません。";
}

std::string LobbyTexts::HeaderFriendsCreate(const std::string& userName) {
  return "[ffff00]「" + userName +
         "」の部屋[ffffff]\r\nを作成します。\r\nこのルールで作成しますか？";
}

std::string LobbyTexts::HeaderPasswordJoin(const std::string& password, std::int32_t playerCount) {
  return "合言葉[ffff00]「" + password + "」[ffffff]の部屋[ffffff]\r\n" +
         std::to_string(playerCount) +
         "人が接続中に参加します。\r\nルールを確認してください。\r\nルールの変更は出来ません。";
}

std::string LobbyTexts::HeaderPasswordCreate(const std::string& password) {
  return "合言葉[ffff00]「" + password +
         "」[ffffff]の部屋[ffffff]\r\nを作成します。\r\nこのルールで作成しますか？";
}

// Standalone is tested first, so isOwnRule makes no difference there.
std::string_view LobbyTexts::TipConfirm(services::LobbyMode mode, bool isOwnRule) {
  if (mode == services::LobbyMode::Standalone) return kTipStandalone;
  return isOwnRule ? kTipOwnRule : kTipOtherRule;
}

// The link closes the message, with no text after it that could be taken as part of it.
std::string LobbyTexts::InvitePassword(const std::string& password, const std::string& link) {
  return "大富豪で対戦しよう！\r\n合言葉は「" + password +
         "」で検索してね。\r\n部屋をつくって待ってるよ。\r\n【Tessaly】" + link;
}

// The friend id is inserted as given, so the caller has to space its digits beforehand.
std::string LobbyTexts::InviteFriend(const std::string& userName, const std::string& spacedFriendId,
                                     const std::string& link) {
  return "大富豪で対戦しよう！\r\n「友達登録済みのプレイヤーと対戦」で部屋をつくって待ってるよ。\r\nユーザー名は「" +
         userName + "」です。\r\nID:「" + spacedFriendId + "」で友達検索してね。\r\n【Tessaly】" +
         link;
}

std::string LobbyTexts::Percent(std::int32_t percent) {
  return std::to_string(percent) + "%";
}

// For 5 players an event rule reads "イベント中 5人" with the first word in yellow, any other "接続中 5人".
std::string LobbyTexts::RulePlayers(bool isEventRule, std::int32_t connectedPlayers) {
  const std::string count = std::to_string(connectedPlayers) + "人";
  return isEventRule ? "[FFFF00]イベント中[FFFFFF] " + count : "接続中 " + count;
}

std::string LobbyTexts::RoomPlayers(std::int32_t playerCount) {
  return "接続中" + std::to_string(playerCount) + "人";
}

}  // namespace daifugo::lobby
