/*
 * Gives the phrase widgets their local positions in list order, taking the first widget's height
 * as the height of the rows.
 */
#include "screens/chat/GridChatMessage.h"

#include "engine/Object.h"
#include "screens/chat/ChatMessage.h"

namespace daifugo {

void GridChatMessage::Reposition(const std::vector<ChatMessage*>& list) const {
  if (list.empty() || list.front() == nullptr) return;
  const float rowHeight = list.front()->GetHeight();
  float x = 0;
  float y = 0;
  for (ChatMessage* widget : list) {
    if (widget == nullptr) continue;
    const float w = widget->GetWidth();
    // Widths 300 and 280 with the default sizes: x is 330, and 330 + 280 = 610 passes 600, so the
    // second starts a row.
    if (x + w > messageMaxW) {
      y -= rowHeight + messageSpaceH;
      x = 0;
    }
    widget->object().SetLocalPosition({x, y, 0});
    x += w + massageSpaceW;
  }
}

}  // namespace daifugo
