// Press, release, click and drag notifications that picking sends to the object under the
// finger. Components that want them implement UiMessageReceiver; UiHandlers binds handler
// names to functions, the way buttons are wired to their screens' handler operations.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/render/Affine2.h"

namespace engine {
class Object;
}

namespace engine::ui {

inline constexpr std::string_view kOnPress = "OnPress";
inline constexpr std::string_view kOnClick = "OnClick";
inline constexpr std::string_view kOnDrag = "OnDrag";
inline constexpr std::string_view kOnSelect = "OnSelect";
inline constexpr std::string_view kOnLongPress = "OnLongPress";

struct UiMessage {
  std::string_view name;
  bool pressed = false;  // OnPress: down (true) or up (false); OnSelect: gained (true)
  Vec2f delta;           // OnDrag: finger movement in screen points
  Vec2f world;           // the finger in UI world space
};

class UiMessageReceiver {
 public:
  virtual ~UiMessageReceiver() = default;
  virtual void OnUiMessage(const UiMessage& message) = 0;
};

// Delivers the message to every enabled receiver on the object.
void SendUiMessage(Object& target, const UiMessage& message);

class UiHandlers : public Component, public UiMessageReceiver {
 public:
  using Handler = std::function<void(const UiMessage&)>;
  // Runs `handler` for every message of that name ("OnClick", "OnPress", ...).
  void On(std::string_view messageName, Handler handler);
  void OnUiMessage(const UiMessage& message) override;

 private:
  std::multimap<std::string, Handler, std::less<>> handlers_;
};

}  // namespace engine::ui
