// The revolution question: "革命しますか？" in the table balloon with Yes and No buttons. Its
// close callback runs once per opening with the answer.
#pragma once

#include <functional>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace daifugo {

class DialogInfomation;

class DialogKakumeiSentaku : public engine::Component {
 public:
  static constexpr const char* kQuestion = "革命しますか？";

  engine::Ref<engine::Object> buttonYes;
  engine::Ref<engine::Object> buttonNo;
  engine::Ref<DialogInfomation> dialogInfomation;
  std::function<void(bool)> onCloseKakumeiSentaku;

  void Open(std::function<void(bool)> onClose);
  void OnButtonYes() { Close(true); }
  void OnButtonNo() { Close(false); }
  void Close(bool result);

  // The question's buttons under `root`, wired to this component, over the given balloon.
  static DialogKakumeiSentaku* Build(engine::Object& root, DialogInfomation* balloon);
};

}  // namespace daifugo
