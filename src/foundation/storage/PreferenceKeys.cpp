/*
 * Holds two compile-time tables, one for keys used through handles and one for keys used on the
 * store directly, and hands them out as spans over static data, which stay valid for the whole
 * run. Lookup by key is a linear scan of the handle table.
 */
#include "foundation/storage/PreferenceKeys.h"

namespace daifugo {
namespace {

using K = PreferenceKeys;
using Kind = PreferenceKeys::Kind;

// Columns are key, kind, default, auto-save, owner and debug-only. Defaults are text whatever the
// kind: kAgingPlayerNum is an Int with "4". The two ranking rows have auto-save off, so their
// values wait for a later save of the store, such as the one at pause.
constexpr PreferenceKeys::Entry kHandles[] = {
    {K::kTapToSeeHandsTipShown, Kind::Bool, "false", true, "GameControl", false},
    {K::kLastRoundEntered, Kind::Text, "", true, "GameControl", false},
    {K::kTimeBankLeft, Kind::Float, "0", true, "ActionTimer", false},
    {K::kEscapeBonusNoticeShown, Kind::Bool, "false", true, "RoundResult", false},
    {K::kDealSeed, Kind::Int, "0", true, "GameControl", false},
    {K::kAgingPlayerNum, Kind::Int, "4", true, "GameControlDebug", true},
    {K::kRoomPassword, Kind::TextBase64, "", true, "RoomPassword", false},
    {K::kFirstStatusPending, Kind::Bool, "true", true, "BootController", false},
    {K::kBootCount, Kind::Int, "0", true, "BootController", false},
    {K::kMannersAccepted, Kind::Bool, "false", true, "TitleController", false},
    {K::kShowFirstBootFormAgain, Kind::Bool, "false", true, "TitleController", true},
    {K::kRejectedIconNoticeShown, Kind::Bool, "false", true, "TitleController", false},
    {K::kTutorialStarted, Kind::Bool, "false", true, "TutorialController", false},
    {K::kGameModeCursor, Kind::Int, "0", true, "GameModeWindow", false},
    {K::kNextReviewRequest, Kind::Text, "", true, "DialogPleaseReview", false},
    {K::kReviewAnsweredYes, Kind::Int, "0", true, "DialogPleaseReview", false},
    {K::kRankingFilter, Kind::Int, "0", false, "WindowRanking", false},
    {K::kRankingPeriod, Kind::Int, "0", false, "WindowRanking", false},
    {K::kPushPromptDone, Kind::Bool, "false", true, "PushNotificationManager", false},
    {K::kRewardedVideoRunning, Kind::Bool, "false", true, "AdManagerRv", false},
    {K::kServerEnvironment, Kind::Int, "2", true, "WindowServerSelect", true},
};

// These rows have no default or auto-save column because the owner handles both itself:
// PushNotificationPlugin, for one, passes its own fallback when reading kPushToken and calls
// Save() after writing it.
constexpr PreferenceKeys::DirectEntry kDirect[] = {
    {K::kDeviceId, Kind::Text, "UtilityPlugin", false},
    {K::kPushToken, Kind::Text, "PushNotificationPlugin", false},
    {K::kLastMediationId, Kind::Text, "AdManager", false},
    {K::kAdServerEnvironment, Kind::Int, "KestrelAdSample", true},
};

}  // namespace

std::span<const PreferenceKeys::Entry> PreferenceKeys::Handles() {
  return kHandles;
}

std::span<const PreferenceKeys::DirectEntry> PreferenceKeys::Direct() {
  return kDirect;
}

// Matches the stored key text, not the constant's name: "seed" finds the kDealSeed row. A direct
// key such as kDeviceId gives nullptr, since only the handle table is searched.
const PreferenceKeys::Entry* PreferenceKeys::Find(std::string_view key) {
  for (const Entry& entry : kHandles) {
    if (entry.key == key) return &entry;
  }
  return nullptr;
}

}  // namespace daifugo
