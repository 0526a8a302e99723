#pragma once
// The chooser between the free-rule and the event ranking: back goes to "Title", either rule
// button opens that ranking and closes the chooser.

#include "engine/Component.h"
#include "engine/Ref.h"

namespace daifugo {

class RankingController;

class WindowRankingTop : public engine::Component {
 public:
  engine::Ref<RankingController> ctl;

  void OnBack();
  void OnFreeRule();
  void OnEventRule();

  // The chooser's widgets under root, hidden.
  static WindowRankingTop& Build(engine::Object& root);

 protected:
  void Start() override;
};

}  // namespace daifugo
