// What a seat panel asks of the table controller when the user touches it: show that seat at
// the bottom, and show every seat's points while the finger is down. The controller on the
// object tagged "GameController" implements it; without one the touches do nothing.
#pragma once

namespace daifugo {

class PlayerInfoView;

class PlayerInfoViewListener {
 public:
  virtual ~PlayerInfoViewListener() = default;
  // Shows the panel's seat at the bottom of the screen.
  virtual void ChangeUserView(PlayerInfoView& view) = 0;
  // Every panel shows its member's points (true) or names again (false).
  virtual void DispScores(bool disp) = 0;
};

}  // namespace daifugo
