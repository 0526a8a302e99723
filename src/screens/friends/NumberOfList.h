// A counter label "{0}/{1}": the number of people in one of the user's lists against its
// capacity 99, set at start and again at every update of that list until destroyed.
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Ref.h"
#include "engine/ui/Label.h"

namespace daifugo {

class NumberOfList : public engine::Component {
 public:
  engine::Ref<engine::ui::Label> label;

  // "{0}/{1}" with the count and the capacity.
  static std::string Format(int count, int capacity);
  void Show();

 protected:
  // The list's size and capacity, and the event raised when it was replaced.
  virtual int Count() const = 0;
  virtual int Capacity() const = 0;
  virtual engine::Event<>* Updates() const = 0;

  void Start() override;
  void OnDestroy() override;

 private:
  engine::Event<>* subscribed_ = nullptr;
  engine::EventHandle handle_ = 0;
};

}  // namespace daifugo
