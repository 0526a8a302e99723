// What one input provider of the hand input decides: the buttons for the current selection,
// whether the selection may be played (and so dragged), which cards may be touched, and the
// answers to a drop, a time-up and a decision of the seat that arrived from elsewhere.
#pragma once

namespace daifugo {

class UserInputIProvider {
 public:
  virtual ~UserInputIProvider() = default;
  virtual void UpdateButtons() = 0;
  virtual bool CanDasu() = 0;
  virtual void UpdateCardsState() = 0;
  virtual void OnDrop() = 0;
  virtual void OnTimeup() = 0;
  virtual void OnRecieve() = 0;
};

}  // namespace daifugo
