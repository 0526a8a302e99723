// The round pop-up of the result screen: the round's date, mode and number, and one result
// card per player in the record's order. While it is open the cross-promotion banner is
// hidden; back shows it again and destroys the pop-up. The replay button does nothing.
#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "records/PlayData.h"

namespace engine::ui {
class Label;
}

namespace daifugo {

class PlayerViewResult;

class WindowPlayDataDetail : public engine::Component {
 public:
  static constexpr int kCards = 5;

  engine::ui::Label* header = nullptr;
  std::vector<PlayerViewResult*> cards;

  void Open(const PlayData& playData);
  void OnButtonBack();
  void OnButtonReplay() {}

  // "yyyy年MM月dd日 HH:mm\r\n{mode} ROUND:{n}\r\n".
  static std::string HeaderText(const PlayData& playData);
  // Throws std::invalid_argument("mode=...") for a mode without a text.
  static std::string ModeText(PlayData::Mode mode);

  // A new, closed pop-up under parent.
  static WindowPlayDataDetail* Create(engine::Object& parent);
};

}  // namespace daifugo
