// One row of a rule detail window, bound by name to an option of the view's rule and of the
// rule it is compared with. A row counts as enabled when its option is on (a boolean true,
// an integer above 0) and its parent row is enabled too; switching a row on switches its
// parents on up the chain, switching a parent off leaves its children's values alone.
// The kinds (RuleFieldBool, RuleFieldPopup, RuleFieldAllottedTime, RuleFieldPopupKaidanTuyosa)
// draw their own parts after the title.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "screens/rules/ReflectionParam.h"

namespace daifugo {

class ButtonRule;
class RuleView;

class RuleField {
 public:
  enum class ParamType { Int = 0, Bool = 1 };
  enum class Kind { Bool, Popup, AllottedTime, PopupKaidanTuyosa };

  virtual ~RuleField() = default;
  RuleField(const RuleField&) = delete;
  RuleField& operator=(const RuleField&) = delete;

  // A row of that kind: RuleFieldBool, RuleFieldPopup, RuleFieldAllottedTime or
  // RuleFieldPopupKaidanTuyosa.
  static std::unique_ptr<RuleField> Make(std::string paramName, Kind kind);

  const std::string& paramName() const { return paramName_; }
  ParamType paramType() const { return paramType_; }
  Kind kind() const { return kind_; }
  RuleField* parent() const { return parent_; }
  const std::vector<RuleField*>& children() const { return children_; }
  ButtonRule* title() const { return title_; }
  void SetTitle(ButtonRule* title) { title_ = title; }
  void AddChild(RuleField* child) { children_.push_back(child); }

  // Binds to the view's rule and compared rule, adopts the children, draws the title.
  void Start(RuleView* view);
  int32_t value() const { return param_.Get(); }
  std::string valueText() const { return param_.Text(); }
  bool isEqual() const { return param_.Text() == paramCompare_.Text(); }

  virtual bool isEnabled() const;
  // Enabled and every parent enabled.
  bool isShownEnabled() const;
  void SetValue(int32_t value);
  // Marks the title (and, in the kinds, the row's own parts) after the value.
  virtual void UpdateTitle();
  void UpdateTitleChildren();
  // A click on the row: ignored unless the view is changeable.
  bool Click(int32_t value);

  // The stored form of "1 means on": true (1) for a Bool row, the integer itself otherwise.
  int32_t Int2Obj(int32_t i) const;

 protected:
  RuleField(std::string paramName, Kind kind, ParamType paramType);
  RuleView* view() const { return view_; }

 private:
  std::string paramName_;
  Kind kind_;
  ParamType paramType_;
  RuleView* view_ = nullptr;
  ReflectionParam param_;
  ReflectionParam paramCompare_;
  RuleField* parent_ = nullptr;
  std::vector<RuleField*> children_;
  ButtonRule* title_ = nullptr;
};

}  // namespace daifugo
