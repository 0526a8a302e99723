#pragma once
// A period button of the ranking window: a click while not selected asks the window for its
// period; the selected one shows the "on" sprite and its marker.

#include <functional>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Sprite.h"
#include "records/RankingData.h"

namespace daifugo {

class RankingToggleTime : public engine::Component {
 public:
  RankingData::TimeType timeType = RankingData::TimeType::CurrentMonth;
  bool selected = false;
  engine::Ref<engine::Object> addSelected;
  engine::Ref<engine::ui::Sprite> sprite;
  std::function<void(RankingData::TimeType)> onChange;  // the window's ChangeTimeType

  void OnClick();
  void SetFocus(bool selected);
};

}  // namespace daifugo
