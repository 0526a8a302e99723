// A drop-down choice: a title button showing the chosen entry; pressed, it unfolds the
// entries, which become touchable once fully out; choosing one selects it, rewrites the
// title and folds the list back. Presses during an animation are ignored. An object
// deactivated mid-animation folds its list at once, so the view can never stay locked.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Task.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Widget.h"
#include "foundation/ui/DropDownItem.h"

namespace daifugo {

class DropDownView : public engine::Component {
 public:
  int selected = 0;
  engine::Ref<engine::ui::Widget> buttonOpen;
  engine::Ref<engine::ui::Label> label;
  engine::Ref<engine::Object> dropDownRoot;
  engine::Ref<engine::Object> frameUnder;
  engine::Ref<engine::ui::Sprite> cursor;
  std::vector<engine::Ref<DropDownItem>> items;
  bool animating = false;

  void OnButtonTop();
  void Open(int currentParam);
  void Close();
  void OnButtonItem(int param);
  void SetCursor(int param);
  void UpdateTitle();
  DropDownItem* GetItem(int param) const;
  bool isOpen() const;

  // A drop-down on `root` with the entries (param, text) laid out below the title button.
  // The depth of the nearest panel above root (0 for none).
  static int EnclosingPanelDepth(const engine::Object& root);
  static DropDownView& Build(engine::Object& root,
                             const std::vector<std::pair<int, std::string>>& entries);

 protected:
  void Awake() override;
  void Start() override;
  void OnDisable() override;

 private:
  engine::Task OpenTask();
  engine::Task CloseTask();
  void SetCollisions(bool on);
  void Fold();
};

}  // namespace daifugo
