#include "screens/rules/RuleFieldDropdown.h"

#include "engine/Object.h"
#include "engine/ui/Button.h"
#include "foundation/ui/UiBuild.h"

namespace daifugo {

void RuleFieldDropdown::Open(int32_t currentParam, std::function<void(int32_t)> onResult) {
  onResult_ = std::move(onResult);
  cursor_ = currentParam;
  object().SetActive(true);
}

void RuleFieldDropdown::Close() {
  onResult_ = nullptr;
  object().SetActive(false);
}

bool RuleFieldDropdown::isOpen() const {
  return object().activeSelf();
}

std::string RuleFieldDropdown::GetCaption(int32_t param) const {
  for (const Item& i : items_)
    if (i.param == param) return i.caption;
  return {};
}

bool RuleFieldDropdown::Choose(int32_t param) {
  if (!isOpen()) return false;
  for (const Item& i : items_) {
    if (i.param != param) continue;
    cursor_ = param;
    auto answer = std::move(onResult_);
    Close();
    if (answer) answer(param);
    return true;
  }
  return false;
}

RuleFieldDropdown* RuleFieldDropdown::Build(engine::Object& parent, std::vector<Item> items,
                                            int depth) {
  engine::Object* list = uibuild::Child(parent, "DropdownList");
  constexpr float kPitch = 56;
  const float top = -kPitch * 0.5f - 16;
  uibuild::SpriteChild(*list, "Frame", "ui", "list_player_base", 210,
                       static_cast<int>(kPitch * static_cast<float>(items.size()) + 12), depth, 0,
                       top - kPitch * (static_cast<float>(items.size()) - 1) / 2);
  auto* dropdown = list->AddComponent<RuleFieldDropdown>();
  for (size_t i = 0; i < items.size(); ++i) {
    const int32_t param = items[i].param;
    uibuild::ButtonChild(*list, "Item" + std::to_string(i), "button_blue", items[i].caption, 196,
                         52, depth + 1, 0, top - kPitch * static_cast<float>(i),
                         [dropdown, param] { dropdown->Choose(param); });
  }
  dropdown->items_ = std::move(items);
  list->SetActive(false);
  return dropdown;
}

}  // namespace daifugo
