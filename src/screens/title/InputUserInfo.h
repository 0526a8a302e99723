#pragma once
// The name and icon entry of the title's first-boot form: it waits for its OK button, then
// uploads the icon and the name under the title's connecting overlay and saves the settings.
// The name field checks its words itself when its text is submitted; OK uploads whatever the
// field holds.

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Task.h"

namespace daifugo {

class TitleController;
class UserIconInput;
class UserNameInput;

class InputUserInfo : public engine::Component {
 public:
  engine::Ref<UserIconInput> userIconInput;
  engine::Ref<UserNameInput> userNameInput;
  bool pressButtonOk = false;
  engine::Ref<TitleController> ctl;

  // Shows the entry and ends once OK was pressed and both uploads are done.
  engine::Task Open();
  void OnButtonOk() { pressButtonOk = true; }
  void Close() { object().SetActive(false); }

  // Builds the entry (icon, name field, OK) under the parent, hidden.
  static InputUserInfo* Build(engine::Object& parent);

 protected:
  void Awake() override;

 private:
  engine::Task Run();
};

}  // namespace daifugo
