// The list a drop-down row opens: one button per value under its object, the cursor on the
// current value. Choosing an item answers once with its value and closes the list.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"

namespace daifugo {

class RuleFieldDropdown : public engine::Component {
 public:
  // Items of the list: value and caption.
  struct Item {
    int32_t param;
    std::string caption;
  };

  void Open(int32_t currentParam, std::function<void(int32_t)> onResult);
  void Close();
  bool isOpen() const;
  // The caption of the item whose value is param ("" when none has it).
  std::string GetCaption(int32_t param) const;
  // Answers as if the item of that value were clicked; false when no item has it.
  bool Choose(int32_t param);
  int32_t cursor() const { return cursor_; }

  // Builds the (closed) list under parent.
  static RuleFieldDropdown* Build(engine::Object& parent, std::vector<Item> items, int depth);

 private:
  std::vector<Item> items_;
  std::function<void(int32_t)> onResult_;
  int32_t cursor_ = 0;
};

}  // namespace daifugo
