#pragma once
// The game-mode carousel the start lever opens: nationwide play, play with friends and
// practice against the computer, paged with the arrow buttons or by dragging and started
// with the centre button. The page shown last is kept across runs. Nationwide play is
// refused for a barred account and needs the manners policy accepted once.

#include <functional>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Task.h"
#include "engine/ui/BoxCollider.h"
#include "engine/ui/SpringPosition.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Widget.h"
#include "screens/title/GameModePage.h"

namespace daifugo {

class GameModeWindow : public engine::Component {
 public:
  static constexpr const char* kTemplate = "GameModeWindow";
  static constexpr int CURSOR_MAX = 3;
  static constexpr float kSlideSeconds = 0.6f;
  static constexpr std::string_view kLockZenkokuMessage =
      "迷惑行為が確認されたため\r\nこのアカウントでは\r\n全国対戦を行えません。";

  engine::Ref<engine::ui::SpringPosition> pagesSpring;
  float thresholdToMove = 200;
  engine::Ref<GameModePage> page;
  engine::Ref<GameModePage> pageScrollWork;
  std::vector<engine::Ref<engine::Object>> hideInMove;
  std::vector<engine::Ref<engine::ui::BoxCollider>> disableCollidersInMove;
  float timeOfOpen = 0.3f;
  float timeOfClose = 0.2f;
  engine::Ref<engine::ui::Widget> bg;
  float bgAlpha = 0.7f;
  engine::Ref<engine::Object> window;
  std::vector<engine::Ref<engine::ui::Sprite>> pageIcons;
  engine::Ref<engine::ui::Sprite> buttonEffectCenter;
  float screenWidth = 640;
  std::function<void()> onClose;
  int cursorPos = 0;

  // The page a step of `add` from `cursor` leads to: every page is enabled, so it wraps.
  static int Step(int cursor, int add) { return (cursor + add + CURSOR_MAX) % CURSOR_MAX; }
  // The page turn of a released drag: -1, 0 or +1 for the distance left to the spring's target.
  static int DragDirection(float distance, float threshold);
  // The stored cursor.
  static int storedCursor();

  void Open(std::function<void()> onClose);
  void Close();
  void OnButtonLeft() { Move(-1); }
  void OnButtonRight() { Move(+1); }
  void OnButtonStart();
  void OnButtonCenter() { RunAction(); }
  void OnReleaseDragItem();
  void Move(int add);
  bool sliding() const { return sliding_; }

  static void Build(engine::Object& root);
  static void RegisterTemplate();

 protected:
  void Awake() override;
  void Start() override;

 private:
  void UpdateCursorPos(int add, int before);
  void ShowMarkers(int visible, int hidden);
  engine::Task FinishSlide();
  void RunAction();
  bool sliding_ = false;
};

}  // namespace daifugo
