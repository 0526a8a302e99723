// The base of the lobby's sorted list windows (the nationwide rules and the friend rooms): an
// empty note, two sort tabs, a scroll list of rows with its scroll bar, and the row refresh on
// every room-list update. A concrete list says how many entries there are, fills a row from
// one entry, and keeps the sort order in the controller.
#pragma once

#include "engine/Ref.h"
#include "screens/lobby/LobbyController.h"
#include "screens/lobby/WindowLobby.h"

namespace daifugo {
class ScrollList;
class ScrollThumb;
class TabLobby;
}  // namespace daifugo

namespace daifugo::lobby {

class WindowLobbyList : public WindowLobby {
 public:
  engine::Ref<engine::Object> rootEmpty;
  engine::Ref<TabLobby> tabSortMatching;
  engine::Ref<TabLobby> tabSortPlayerNum;
  engine::Ref<ScrollList> scrollList;
  engine::Ref<ScrollThumb> scrollBar;

  void Open() { object().SetActive(true); }
  void Close() { object().SetActive(false); }
  void SetViews();
  void OnSetView(engine::Object& row, int index);
  void OnTab(int sort);
  virtual void OnButtonBack() = 0;

 protected:
  void OnStart() override;
  void OnEnable() override;

  // Runs before the rows are shown again after the window is re-enabled.
  virtual void Rebuild(LobbyController&) {}
  // Runs each time before the rows are shown.
  virtual void PrepareEntries(LobbyController&) {}
  virtual int EntryCount(const LobbyController& c) const = 0;
  virtual void FillRow(engine::Object& row, const LobbyController& c, int index) = 0;
  virtual LobbyController::Sort CurrentSort(const LobbyController& c) const = 0;
  virtual void ApplySort(LobbyController& c, LobbyController::Sort order) = 0;

  // The sort tabs, the list of `rowTemplate` rows with its bar, and the hidden empty note.
  static ScrollList& BuildList(WindowLobbyList& window, engine::Object& root,
                               const char* rowTemplate, const char* emptyText);
  // The back button (bound to the back key), the last of the window's buttons.
  static void BuildBackButton(WindowLobbyList& window, engine::Object& root);
};

}  // namespace daifugo::lobby
