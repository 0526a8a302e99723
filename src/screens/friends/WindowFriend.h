// The base of every friends-screen window that shows one person: the person's card, the
// scene's controller (found by its tag on first use) and its dialog and connecting overlay.
// Windows are made once per scene and only shown and hidden.
#pragma once

#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/ui/Label.h"
#include "foundation/ui/PlayerView.h"

namespace daifugo {

class Dialog;
class DialogConnecting;
class FriendsController;

class WindowFriend : public engine::Component {
 public:
  // Over the scene and its lists, under the dialog (100) and the connecting overlay (200).
  static constexpr int kDepth = 60;

  engine::Ref<PlayerView> playerView;
  engine::Ref<engine::ui::Label> messageLabel;  // the window's message line

  // Shows the window with that person on the card.
  virtual void Open(const std::string& uniqueId, const std::string& userName,
                    const std::string& friendId);
  virtual void Close();
  bool isOpen() const { return object().activeSelf(); }

  const std::string& uniqueId() const;
  const std::string& userName() const;
  const std::string& friendId() const;
  FriendsController* ctl();
  Dialog* dialog();
  DialogConnecting* connecting();

 protected:
  // The shared frame on a window's root: the dimmed background, the window with a message
  // line and the card; returns the window for the buttons. The root starts hidden.
  static engine::Object& BuildFrame(engine::Object& root, WindowFriend& window,
                                    const std::string& message, int height);
  // A button of the window at (x, y).
  static void AddButton(engine::Object& window, const std::string& name, const std::string& sprite,
                        const std::string& caption, float x, float y, std::function<void()> onClick,
                        bool backKey = false);

 private:
  engine::Ref<FriendsController> ctl_;
};

}  // namespace daifugo
