// The scene's connecting overlay. Once opened it keeps the caller in Wait until it has been
// visible for at least `minOfActive` after its open animation, so a quick answer does not
// make it flash. Closing an overlay that is not shown runs the callback at once.
#pragma once

#include <functional>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Task.h"

namespace daifugo {

class DialogAnime;

class DialogConnecting : public engine::Component {
 public:
  static constexpr const char* kTemplate = "DialogConnecting";

  float minOfActive = 0.5f;
  double acitiveTime = 0;  // game time from which Wait lets the caller go on
  engine::Ref<DialogAnime> daialogAnime;

  void Open(bool skipAnime = false);
  // An animated Open that ends once the overlay is fully shown (0.3 s).
  engine::Task OpenTask();
  // Waits until acitiveTime; ends within the call when that has passed.
  engine::Task Wait();
  void Close(std::function<void()> onFinish = nullptr, bool skipAnime = false);
  engine::Task CloseTask(std::function<void()> onFinish = nullptr, bool skipAnime = false);

  static void Build(engine::Object& root);

 protected:
  void Awake() override;

 private:
  DialogAnime* Anime();
  float TimeOfOpen();
  static engine::Task WaitFor(double seconds);
  static engine::Task WaitUntilInactive(engine::Ref<engine::Object> overlay);
};

}  // namespace daifugo
