// A tab of a pair: focused shows `on`, else `off`. A click focuses it, unfocuses the paired
// tab and raises onFocus (also when it was focused already).
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Ref.h"

namespace daifugo::lobby {

class TabLobby : public engine::Component {
 public:
  bool isFocus = false;
  engine::Ref<engine::Object> on;
  engine::Ref<engine::Object> off;
  engine::Ref<TabLobby> otherTab;
  engine::Event<> onFocus;

  void OnClick();
  // Changes the state only when it differs.
  void SetFocus(bool focus);

  // A tab button under parent with its caption on both faces.
  static TabLobby& Build(engine::Object& parent, const std::string& name,
                         const std::string& caption, float x, float y, bool focus);

 protected:
  void Start() override { Apply(); }

 private:
  void Apply();
};

}  // namespace daifugo::lobby
