// The nationwide rule list: one row per rule of the listed rooms (and the running event's
// rule), ordered by match or by players; join a rule or create a room with one's own rule.
#pragma once

#include "engine/Ref.h"
#include "rules/RuleInfo.h"
#include "screens/lobby/WindowLobby.h"

namespace daifugo {
class ScrollList;
class ScrollThumb;
class TabLobby;
}  // namespace daifugo

namespace daifugo::lobby {

class WindowRuleList : public WindowLobby {
 public:
  engine::Ref<engine::Object> rootEmpty;
  engine::Ref<TabLobby> tabSortMatching;
  engine::Ref<TabLobby> tabSortPlayerNum;
  engine::Ref<ScrollList> scrollList;
  engine::Ref<ScrollThumb> scrollBar;

  void Open() { object().SetActive(true); }
  void Close() { object().SetActive(false); }
  void SetRuleViews();
  void OnSetView(engine::Object& row, int index);
  void OnButtonBack();
  void OnButtonCreate();
  void OnButtonJoin(const RuleInfo& rule);
  void OnTab(int sort);

  static WindowRuleList& Build(engine::Object& root);

 protected:
  void OnStart() override;
  void OnEnable() override;
};

}  // namespace daifugo::lobby
