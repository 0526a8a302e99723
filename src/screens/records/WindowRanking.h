#pragma once
// The ranking window: one ranking (free-rule or event) for one period, among everybody or
// among friends. It shows the top rows and the user's own row, and fetches up to 100 rows on
// the get-more button. The chosen filter and period are kept in the preferences.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Task.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "foundation/storage/PreferenceKeys.h"
#include "records/RankingData.h"
#include "records/RankingMasterData.h"
#include "records/RankingPlayer.h"
#include "screens/records/RankingToggleTime.h"

namespace daifugo {

class RankingController;
class ScrollList;

class WindowRanking : public engine::Component {
 public:
  using RuleType = RankingData::RuleType;
  using FilteringType = RankingData::FilteringType;
  using TimeType = RankingData::TimeType;

  static constexpr std::string_view kKeyFilteringType = PreferenceKeys::kRankingFilter;
  static constexpr std::string_view kKeyTimeType = PreferenceKeys::kRankingPeriod;
  static constexpr int kTopRows = 5;
  static constexpr int kMoreRows = 100;

  struct ViewData {
    enum class Type { Player = 0, Separator = 1, More = 2 };
    Type type = Type::Player;
    RankingPlayer player;
    int rank = 0;
    bool operator==(const ViewData&) const = default;
  };

  RuleType ruleType = RuleType::Free;
  FilteringType filteringType = FilteringType::All;
  TimeType timeType = TimeType::CurrentMonth;
  int requestDataNum = kTopRows;
  bool loading = false;
  std::vector<ViewData> viewDatas;

  engine::Ref<engine::ui::Sprite> tabFriend;
  engine::Ref<engine::ui::Sprite> tabAll;
  std::vector<engine::Ref<RankingToggleTime>> toggles;  // the first one is the all-time toggle
  engine::Ref<engine::ui::Label> rankingName;
  engine::Ref<engine::Object> noRanking;
  engine::Ref<ScrollList> scrollList;
  engine::Ref<RankingController> ctl;

  // Opens on that master's kind and period; a master with no period is loaded as it is.
  void Open(RankingController* controller, const RankingMasterData& master);
  // Opens on that kind with the stored filter and period (event rankings have no all-time).
  void Open(RankingController* controller, RuleType rule);
  void ChangeTimeType(TimeType time);
  void SetRanking(RuleType rule, FilteringType filter, TimeType time);
  void OnTabFriend();
  void OnTabAll();
  void OnGetMore();
  void OnBack();

  // The rows to show for a received ranking, when requestedRows were wanted (one more was
  // asked for, to learn whether more exist).
  static std::vector<ViewData> BuildViewDatas(const RankingData& data, int requestedRows,
                                              FilteringType filter, const std::string& ownId);
  // The stored filter and period (out-of-range values read as the defaults).
  static FilteringType StoredFilteringType();
  static TimeType StoredTimeType();

  // The window's widgets under root.
  static WindowRanking& Build(engine::Object& root);

 private:
  void Show();
  // SetRanking, loading `direct` as it is when given (kept by the tabs and get-more).
  void Apply(RuleType rule, FilteringType filter, TimeType time,
             std::optional<RankingMasterData> direct);
  void StorePreferences() const;
  void ShowFocus();
  void UpdateViewDatas(const RankingData& data);
  void OnSetView(engine::Object& row, int index);
  engine::Task Load(int dataNum);
  std::optional<RankingMasterData> Target() const;

  std::optional<RankingMasterData> directMaster_;  // a master loaded without a period
};

}  // namespace daifugo
