// The event panel of the nationwide menu: the running event ranking's name, description and
// end ("1/31 15:00まで"), or a line saying that no event is running.
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "wire/GameServerDate.h"

namespace engine::ui {
class Label;
}  // namespace engine::ui

namespace daifugo::lobby {

class WindowEventInfo : public engine::Component {
 public:
  static constexpr const char* kNoEvent = "開催中のイベントはありません。";

  engine::Ref<engine::Object> noEventRoot;
  engine::Ref<engine::Object> eventInfoRoot;
  engine::Ref<engine::ui::Label> title;
  engine::Ref<engine::ui::Label> detail;
  engine::Ref<engine::ui::Label> endTime;

  // Shows the running event of the ranking masters, or the no-event part.
  void Refresh();
  // "M/D HH:MMまで": month and day without leading zeros, a 24-hour clock.
  static std::string EndTimeText(engine::net::wire::DateTime end);

  static WindowEventInfo& Build(engine::Object& parent, float x, float y);

 protected:
  void Start() override { Refresh(); }
};

}  // namespace daifugo::lobby
