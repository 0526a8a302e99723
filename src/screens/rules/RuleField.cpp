/*
 * Rows form a tree over the options of one rule. Children are added first, Start then binds the
 * options and links the parents, and Click leads to SetValue, which writes to the rule and redraws
 * the titles below and, where needed, above. The links are plain pointers, so the rows, the view
 * and the title buttons must outlive their use here.
 */
#include "screens/rules/RuleField.h"

#include <stdexcept>

#include "screens/rules/ButtonRule.h"
#include "screens/rules/RuleFieldAllottedTime.h"
#include "screens/rules/RuleFieldBool.h"
#include "screens/rules/RuleFieldPopup.h"
#include "screens/rules/RuleFieldPopupKaidanTuyosa.h"
#include "screens/rules/RuleView.h"

namespace daifugo {

RuleField::RuleField(std::string paramName, Kind kind, ParamType paramType)
    : paramName_(std::move(paramName)), kind_(kind), paramType_(paramType) {}

std::unique_ptr<RuleField> RuleField::Make(std::string paramName, Kind kind) {
  switch (kind) {
    case Kind::Bool:
      return std::make_unique<RuleFieldBool>(std::move(paramName));
    case Kind::Popup:
      return std::make_unique<RuleFieldPopup>(std::move(paramName));
    case Kind::AllottedTime:
      return std::make_unique<RuleFieldAllottedTime>(std::move(paramName));
    case Kind::PopupKaidanTuyosa:
      return std::make_unique<RuleFieldPopupKaidanTuyosa>(std::move(paramName));
  }
  // Reached only with a value outside the enumeration, as each named kind returns above.
  throw std::logic_error("row kind=" + std::to_string(static_cast<int>(kind)));
}

void RuleField::Start(RuleView* view) {
  view_ = view;
  param_ = ReflectionParam(view->rule(), paramName_);
  paramCompare_ = ReflectionParam(view->ruleCompare(), paramName_);
  // A child learns its parent here, so a parent should start before its children. A child started
  // first draws its title as a top row would.
  for (RuleField* child : children_) child->parent_ = this;
  UpdateTitle();
}

bool RuleField::isEnabled() const {
  // For an Int row 0 and negative values count as off. An unbound option reads as 0 and is off
  // too.
  return paramType_ == ParamType::Bool ? param_.Get() != 0 : param_.Get() > 0;
}

bool RuleField::isShownEnabled() const {
  return isEnabled() && (parent_ == nullptr || parent_->isShownEnabled());
}

void RuleField::UpdateTitle() {
  if (title_ != nullptr) title_->SetValue(isShownEnabled(), isEqual());
}

// A child's look depends on its ancestors, so it is redrawn although its own value has not
// changed.
void RuleField::UpdateTitleChildren() {
  for (RuleField* child : children_) {
    child->UpdateTitle();
    child->UpdateTitleChildren();
  }
}

void RuleField::SetValue(int32_t value) {
  param_.Set(value);
  UpdateTitle();
  UpdateTitleChildren();
  // Climbs while the row is on and its parent off. With a parent at 0 and its child set to 1, the
  // parent becomes 1 and all its children are redrawn. The climb ends at the first parent already
  // on, and a value that leaves the row off never starts it.
  for (RuleField* row = this;
       row->parent_ != nullptr && row->isEnabled() && !row->parent_->isEnabled();
       row = row->parent_) {
    RuleField* p = row->parent_;
    p->param_.Set(p->Int2Obj(1));
    p->UpdateTitle();
    p->UpdateTitleChildren();
  }
}

bool RuleField::Click(int32_t value) {
  // Before Start there is no view, so a click is refused then as well.
  if (view_ == nullptr || !view_->changable()) return false;
  SetValue(value);
  return true;
}

int32_t RuleField::Int2Obj(int32_t i) const {
  switch (paramType_) {
    case ParamType::Bool:
      // Everything but 1 becomes 0 for a Bool row, so 2 gives 0, while an Int row keeps 2.
      return i == 1 ? 1 : 0;
    case ParamType::Int:
      return i;
  }
  throw std::logic_error("paramType=" + std::to_string(static_cast<int>(paramType_)));
}

}  // namespace daifugo
