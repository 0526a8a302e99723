// The panel of marks that tells which special states hold on the table: revolution (with the
// table background in the revolution colour), J-back or J-return, suit lock, number lock or
// both, reverse order and 666. Shown marks stack downwards without gaps.
#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/render/Color.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Sprite.h"
#include "rules/DfGame.h"
#include "table/FieldStatusOffset.h"

namespace daifugo {

class FieldStatusView : public engine::Component {
 public:
  using FieldStatus = DfGame::FieldStatus;

  static constexpr float kBgSeconds = 0.5f;

  engine::Ref<engine::ui::Sprite> jback;
  engine::Ref<engine::ui::Sprite> kakumei;
  engine::Ref<engine::ui::Sprite> shibari;
  engine::Ref<engine::ui::Sprite> reverse;
  engine::Ref<engine::ui::Sprite> _666;
  engine::Ref<engine::Object> suitS, suitC, suitH, suitD;
  engine::Ref<engine::ui::Sprite> bg;
  engine::Color colorBgKakumei{1, 0, 0, 1};
  engine::Ref<engine::ui::Grid> suitsGrid;
  engine::Color colorBgNormal = engine::Color::White();
  engine::Ref<engine::Object> suitsGridT;
  float suitsGridY = 0;
  std::vector<engine::Ref<FieldStatusOffset>> fieldStatusOffsets;

  // The marks, suit row and stacking entries under root, top first; `background` is the
  // table's background sprite (may be none).
  static FieldStatusView& Build(engine::Object& root, engine::ui::Sprite* background);

  // Shows or hides the mark of one state; values without a mark change nothing.
  void Active(FieldStatus status, const DfGame& game, bool active, bool skip);
  void Clear();
  void ClearShibari();
  void ClearOnTurn(const DfGame& game);
  void ChangeBgColor(bool isKakumei);
  void OnLoad(const DfGame& game);
  // Re-stacks the shown entries from y = 0 downwards.
  void AdjustPosition();

 protected:
  void Start() override;

 private:
  void ShowMark(const engine::Ref<engine::ui::Sprite>& mark, bool active, bool skip);
  void ShowSuits(const DfGame& game);
  engine::Object* SuitIcon(DfCard::Suit suit) const;
};

}  // namespace daifugo
