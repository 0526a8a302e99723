// One number chosen by the 12-bomber, shown as a card with the number on it that fades in,
// stays and fades out; the caller learns the number once it is fully shown.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Task.h"
#include "engine/render/Atlas.h"
#include "engine/ui/Sprite.h"
#include "rules/DfCard.h"

namespace daifugo {

class Anime12Bomber : public engine::Component {
 public:
  static constexpr std::string_view kTemplate = "Anime12Bomber";

  engine::Ref<engine::ui::Sprite> cardSp;
  engine::Ref<engine::ui::Sprite> numberSp;
  float inTime = 0.3f;
  float idleTime = 0.5f;
  float outTime = 0.3f;
  DfCard::Number number = DfCard::Number::_03;

  // "Q_bomber_number_L_" and the face text ("03".."10", "J", "Q", "K", "A", "02", "Joker");
  // throws std::invalid_argument("nuknown number=...") for the sentinels.
  static std::string GetNumberStr(DfCard::Number number);
  // The display template: the card face and the number on it.
  static void Build(engine::Object& root);

  // Takes the number and the atlas; the card and the number draw at depth and depth + 1.
  void Init(DfCard::Number number, std::shared_ptr<engine::Atlas> atlas, int& depth);
  engine::Task Anime(std::function<void(DfCard::Number)> onNumber);
  void Clear();

 private:
  engine::Task Play(std::function<void(DfCard::Number)> onNumber);
  static bool Fading(const engine::Ref<engine::ui::Sprite>& sprite);
};

}  // namespace daifugo
