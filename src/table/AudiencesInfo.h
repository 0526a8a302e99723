// The spectator panel: how many people watch the table and their icons. It follows the
// room's roster by itself.
#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Ref.h"
#include "engine/ui/Label.h"
#include "engine/ui/TextureWidget.h"
#include "services/RoomMember.h"

namespace daifugo {

class AudiencesInfo : public engine::Component {
 public:
  engine::Ref<engine::ui::Label> label;
  std::vector<engine::Ref<engine::ui::TextureWidget>> icons;

  // The label and `slots` icon slots in a row under root.
  static AudiencesInfo& Build(engine::Object& root, int slots);

  void UpdateAudiences();
  void LoadIcon(engine::ui::TextureWidget& slot, const services::RoomMember& member);

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  engine::EventHandle roster_ = 0;
  bool subscribed_ = false;
};

}  // namespace daifugo
