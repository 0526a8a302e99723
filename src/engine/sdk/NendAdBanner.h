// Desktop stand-in of the nend SDK's banner component. It reads its parameter text (callback
// object, api key, spot id, size flags, gravity, margins, colour) when created, shows a
// banner of the 320 × 50 shape at the gravity's edge and loads an ad into it at once. Its
// events are raised on the main thread.
#pragma once

#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/Event.h"

namespace engine::sdk {

class NendAdBanner : public Component {
 public:
  Event<> onLoaded;
  Event<> onFailedToReceive;
  Event<> onReceived;
  Event<> onClicked;
  Event<> onBacked;
  Event<> onInformationClicked;

  // Creates the banner from the parameter text; false when the text is malformed.
  bool Create(std::string_view params);
  void Resume() { paused_ = false; }
  void Pause() { paused_ = true; }
  void Show();
  void Hide();
  bool paused() const { return paused_; }
  int bannerId() const { return banner_; }
  const std::string& apiKey() const { return apiKey_; }

 protected:
  void OnDestroy() override;

 private:
  int banner_ = 0;
  bool paused_ = false;
  std::string apiKey_;
};

}  // namespace engine::sdk
