/*
 * Writes the label at start and again on each update event, asking the subclass afresh for both
 * numbers.
 */
#include "screens/friends/NumberOfList.h"

namespace daifugo {

std::string NumberOfList::Format(int count, int capacity) {
  return std::to_string(count) + "/" + std::to_string(capacity);
}

void NumberOfList::Show() {
  if (engine::ui::Label* l = label.get()) l->SetText(Format(Count(), Capacity()));
}

void NumberOfList::Start() {
  Show();
  // Kept so that OnDestroy removes the handle from the same event, whatever Updates() would return
  // by then.
  subscribed_ = Updates();
  if (subscribed_ == nullptr) return;
  engine::Ref<NumberOfList> self(this);
  handle_ = subscribed_->Add([self] {
    if (NumberOfList* counter = self.get()) counter->Show();
  });
}

void NumberOfList::OnDestroy() {
  if (subscribed_ != nullptr) subscribed_->Remove(handle_);
  subscribed_ = nullptr;
}

}  // namespace daifugo
