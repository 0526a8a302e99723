// One of a pair of tabs: `on` shows while it has the focus, `off` while not. A click focuses
// it and takes the focus from its partner, then raises `onFocus` (also when it already had
// the focus). Used by the lobby lists, the ranking window and the friends screen.
#pragma once

#include <string>
#include <utility>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Ref.h"

namespace daifugo {

class TabLobby : public engine::Component {
 public:
  bool isFocus = false;
  engine::Ref<engine::Object> on;
  engine::Ref<engine::Object> off;
  engine::Ref<TabLobby> otherTab;
  engine::Event<> onFocus;

  // Changes the state (and what shows) only when it differs.
  void SetFocus(bool focus);
  void OnClick();

  // A tab on `root` at (x, y): a hit area, and the focused and unfocused faces with the caption.
  static TabLobby& Build(engine::Object& root, const std::string& caption, int width, int height,
                         int depth, float x, float y);
  // Makes the two tabs partners.
  static void Pair(TabLobby& a, TabLobby& b);
  // The lobby lists' pair of sort tabs under `root`, "一致率順" (focused) and "人数順".
  static std::pair<TabLobby*, TabLobby*> BuildSortTabs(engine::Object& root);

 protected:
  void Start() override { Show(); }

 private:
  void Show();
};

}  // namespace daifugo
