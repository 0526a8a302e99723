// The registry of every preference key of the system: kind, default, auto-save flag and the
// one owning class. Owners take their key from the named constants here, so two owners
// never share a key by accident.
#pragma once

#include <span>
#include <string_view>

namespace daifugo {

class PreferenceKeys {
 public:
  enum class Kind { Bool, Int, Float, Text, TextBase64, Date };

  // A key read and written through a PreferenceValue handle. The default is kept as the
  // handle's constructor argument would be written: "true"/"false", digits, or the text.
  struct Entry {
    std::string_view key;
    Kind kind;
    std::string_view defaultValue;
    bool autoSave;
    std::string_view owner;
    bool debugOnly;
  };

  // A key the owner uses on the store directly, without a handle.
  struct DirectEntry {
    std::string_view key;
    Kind kind;
    std::string_view owner;
    bool debugOnly;
  };

  PreferenceKeys() = delete;

  static constexpr std::string_view kTapToSeeHandsTipShown = "PDqsmm5Aw4D0";
  static constexpr std::string_view kLastRoundEntered = "xzhGEByi1X51";
  static constexpr std::string_view kTimeBankLeft = "5rtxY69Ab8M0";
  static constexpr std::string_view kEscapeBonusNoticeShown = "P85M3a4XAVQh7fv0";
  static constexpr std::string_view kDealSeed = "seed";
  static constexpr std::string_view kAgingPlayerNum = "playerNumAging";
  static constexpr std::string_view kRoomPassword = "RoomPassword0";
  static constexpr std::string_view kFirstStatusPending = "v13iycw92lnx8str";
  static constexpr std::string_view kBootCount = "5UynUk27XN5HhPu0";
  static constexpr std::string_view kMannersAccepted = "cwTK95LY";
  static constexpr std::string_view kShowFirstBootFormAgain = "j7UVqPPw1VAJ";
  static constexpr std::string_view kRejectedIconNoticeShown = "7GqFjNepD9v0";
  static constexpr std::string_view kTutorialStarted = "Gw749yko0";
  static constexpr std::string_view kGameModeCursor = "GameModeCursor02";
  static constexpr std::string_view kNextReviewRequest = "VW67OPxwGtEl2Nw0";
  static constexpr std::string_view kReviewAnsweredYes = "j6h8aLuWFM2jeTt4";
  static constexpr std::string_view kRankingFilter = "vLGSuQBo56";
  static constexpr std::string_view kRankingPeriod = "wWmRNDCd97";
  static constexpr std::string_view kPushPromptDone = "X14Tpf2";
  static constexpr std::string_view kRewardedVideoRunning = "Q3h5nG8CNt0";
  static constexpr std::string_view kServerEnvironment = "EVWA8dbEqOo8";

  static constexpr std::string_view kDeviceId = "nbv48DBz";
  static constexpr std::string_view kPushToken = "Vo2S9t1";
  static constexpr std::string_view kLastMediationId = "SHIPg69dNCo0";
  static constexpr std::string_view kAdServerEnvironment = "B8vIRAV0GZ";

  // Every handle key, in registry order.
  static std::span<const Entry> Handles();
  // Every key used on the store directly.
  static std::span<const DirectEntry> Direct();
  // The handle entry of a key, or nullptr.
  static const Entry* Find(std::string_view key);
};

}  // namespace daifugo
