// A history row of the result screen: the round's time, its number and one icon per player
// of the round in the record's order (spare slots hidden); an icon that arrives later
// replaces the default one unless the row shows another round by then.
#pragma once

#include <array>
#include <string>

#include "engine/Component.h"
#include "records/PlayData.h"

namespace engine::ui {
class TextureWidget;
}

namespace daifugo {

class PlayDataView : public engine::Component {
 public:
  static constexpr int kIcons = 5;

  std::array<engine::ui::TextureWidget*, kIcons> icons{};

  void SetPlayData(const PlayData& playData);
  const std::string& shownId(int slot) const { return ids_[static_cast<size_t>(slot)]; }

  // The row's parts under root (the row template's builder).
  static void Build(engine::Object& root);

 private:
  std::array<std::string, kIcons> ids_;
};

}  // namespace daifugo
