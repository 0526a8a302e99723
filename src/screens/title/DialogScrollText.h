#pragma once
// The base of the title's text dialogs on a TextWindow frame: shows a text in the scrolling
// area with the open animation, runs the close animation (inOpend holds from the opening
// until it has ended), and adds the one button that closes the dialog.

#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"
#include "screens/title/TextWindow.h"

namespace daifugo {

class DialogScrollText : public engine::Component {
 public:
  engine::Ref<engine::ui::ScrollView> scrollView;
  bool inOpend = false;

  virtual void Close() = 0;

 protected:
  // Shows the dialog with that text in `label`, back at the top of the scroll area.
  void ShowText(engine::ui::Label* label, const std::string& text);
  // Starts the close animation; false when the dialog has none.
  bool CloseAnimated();
  // Takes the frame's scroll view and adds the closing button to its window.
  void AddCloseButton(const TextWindow& frame, const TextWindow::Options& options, const char* name,
                      const char* sprite, const char* caption);
};

}  // namespace daifugo
