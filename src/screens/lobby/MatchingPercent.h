// The match percent of a rule against the user's current rule: "{0}%".
#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "rules/DfRule.h"

namespace engine::ui {
class Label;
}

namespace daifugo::lobby {

class MatchingPercent : public engine::Component {
 public:
  engine::Ref<engine::ui::Label> percentLabel;

  void SetPercent(const DfRule& rule);
};

}  // namespace daifugo::lobby
