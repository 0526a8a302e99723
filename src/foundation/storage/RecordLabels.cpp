/*
 * Lists the record files in one constant table. All() returns a view of static storage, so the
 * span stays valid for the whole run.
 */
#include "foundation/storage/RecordLabels.h"

namespace daifugo {
namespace {

using L = RecordLabels;
using Kind = RecordLabels::Kind;

// Nothing derives these rows from the label constants: a label added to the class appears in All()
// only once it has a row here.
constexpr RecordLabels::Entry kAll[] = {
    {L::kRuleSets, Kind::Binary, "RuleSet"},
    {L::kFriendSelection, Kind::Binary, "LobbyController"},
    {L::kHistory, Kind::Binary, "HistoryManager"},
    {L::kFriends, Kind::Binary, "FriendsManager"},
    {L::kBlockList, Kind::Binary, "BlockListManager"},
    {L::kFriendNotifications, Kind::Binary, "FriendNotificationManager"},
    {L::kChatPhrases, Kind::Binary, "ChatMessages"},
    {L::kConfig, Kind::Xml, "Config"},
    {L::kLife, Kind::Xml, "Life"},
    {L::kBugReport, Kind::Other, "BugReporter"},
    {L::kAdResults, Kind::Other, "the ad layer"},
    {L::kUserIcon, Kind::Other, "DialogPlugin"},
    {L::kPendingUploads, Kind::Binary, "PendingUploads"},
};

}  // namespace

std::span<const RecordLabels::Entry> RecordLabels::All() {
  return kAll;
}

}  // namespace daifugo
