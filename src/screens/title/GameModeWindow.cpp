/*
 * Runs a carousel with just two page objects: one carries the current mode, the other stands in
 * for the outgoing one during a slide. Arrow presses and released drags end in Move, which wraps
 * and stores the cursor before UpdateCursorPos sets the pages and starts the spring. FinishSlide
 * brings the hidden buttons and colliders back after a fixed wait. The start button leads to
 * RunAction, which picks the lobby, window or dialog for the cursor. Open and Close frame this
 * with background fades.
 */
#include "screens/title/GameModeWindow.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/DragObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "foundation/Utility.h"
#include "foundation/storage/PreferenceKeys.h"
#include "foundation/storage/PreferenceValueInt.h"
#include "foundation/tween/MyTween.h"
#include "foundation/ui/Dialog.h"
#include "foundation/ui/ScreenMetrics.h"
#include "foundation/ui/TemplateCache.h"
#include "foundation/ui/UiBuild.h"
#include "screens/WindowFriendMode.h"
#include "screens/title/DialogMannersPolicy.h"
#include "screens/title/TitleController.h"
#include "server/AppServerData.h"

namespace daifugo {
namespace {

constexpr float kSpringStrength = 12;
constexpr float kFadeInShown = 0.2f;

PreferenceValueInt CursorPreference() {
  return PreferenceValueInt(std::string(PreferenceKeys::kGameModeCursor), 0, true);
}

void FadeTo(engine::Object& object, float alpha, float seconds, std::function<void()> done) {
  MyTween& tween = MyTween::Add(object, seconds);
  tween.Fade(alpha);
  if (done) tween.OnFinish += std::move(done);
}

}  // namespace

// A distance exactly at the threshold already turns the page. With a threshold of 200, 150 gives
// 0, 230 gives +1 and -230 gives -1.
int GameModeWindow::DragDirection(float distance, float threshold) {
  if (std::abs(distance) < threshold) return 0;
  return distance < 0 ? -1 : +1;
}

int GameModeWindow::storedCursor() {
  return CursorPreference().value();
}

void GameModeWindow::Awake() {
  // A step of 0 only wraps the stored number into the page range: a stored 3 becomes (3 + 0 + 3) %
  // 3 = 0.
  cursorPos = Step(storedCursor(), 0);
}

void GameModeWindow::Start() {
  const ScreenMetrics metrics = ScreenMetrics::For(object());
  screenWidth = metrics.pixelSizeAdjustment * static_cast<float>(metrics.width);
}

void GameModeWindow::Open(std::function<void()> closed) {
  onClose = std::move(closed);
  object().SetActive(true);
  // The window stays hidden until the background has faded in; the fade's last step then places
  // the stored page without a slide.
  if (window) window->SetActive(false);
  if (!bg) return;
  bg->SetAlpha(0);
  // The fade can outlast this component, so the callback holds a Ref and checks it before use.
  engine::Ref<GameModeWindow> self(this);
  FadeTo(bg->object(), bgAlpha, timeOfOpen, [self] {
    if (!self) return;
    if (self->window) self->window->SetActive(true);
    self->UpdateCursorPos(0, self->cursorPos);
  });
}

void GameModeWindow::Close() {
  // Emptying onClose before the call means the callback runs once per Open, even if Close is
  // called again.
  if (std::function<void()> closed = std::exchange(onClose, nullptr)) closed();
  if (window) window->SetActive(false);
  engine::Ref<GameModeWindow> self(this);
  if (!bg) {
    object().SetActive(false);
    return;
  }
  FadeTo(bg->object(), 0, timeOfClose, [self] {
    if (self) self->object().SetActive(false);
  });
}

void GameModeWindow::OnButtonStart() {
  if (buttonEffectCenter) {
    buttonEffectCenter->object().SetActive(true);
    buttonEffectCenter->SetAlpha(1);
    // The flash fades on its own; the action below doesn't wait for it.
    FadeTo(buttonEffectCenter->object(), 0, 0.3f, nullptr);
  }
  RunAction();
}

void GameModeWindow::OnReleaseDragItem() {
  if (!pagesSpring) return;
  engine::Object& container = pagesSpring->object();
  // Dragging left makes the container's x smaller, so the distance is positive and the next page
  // follows: at x -230 with a target of 0 it is 230, direction +1.
  const float distance = pagesSpring->target.x - container.localPosition().x;
  const int direction = DragDirection(distance, thresholdToMove);
  // Dragging switched the spring off. Enabling it again pulls the container back when the drag was
  // too short to turn the page.
  pagesSpring->SetEnabled(true);
  if (direction != 0) Move(direction);
}

void GameModeWindow::Move(int add) {
  const int before = cursorPos;
  cursorPos = Step(cursorPos, add);
  if (cursorPos == before) return;
  CursorPreference().value(cursorPos);
  UpdateCursorPos(add, before);
}

// A negative hidden means that only the visible marker stays lit. With hidden set to a page, that
// marker goes dark and the others keep their alpha, which is how a slide starts with none lit.
void GameModeWindow::ShowMarkers(int visible, int hidden) {
  for (int i = 0; i < static_cast<int>(pageIcons.size()); ++i) {
    engine::ui::Sprite* icon = pageIcons[i].get();
    if (!icon) continue;
    if (i == visible) icon->SetAlpha(1);
    if (i == hidden || (hidden < 0 && i != visible)) icon->SetAlpha(0);
  }
}

void GameModeWindow::UpdateCursorPos(int add, int before) {
  if (page) page->SetPage(static_cast<GameModePage::Page>(cursorPos));
  if (!pagesSpring) return;
  engine::Object& container = pagesSpring->object();
  // A step of 0 just snaps the container to rest, as Open needs.
  if (add == 0) {
    container.SetLocalPosition(pagesSpring->target);
    ShowMarkers(cursorPos, -1);
    return;
  }
  sliding_ = true;
  for (auto& hidden : hideInMove)
    if (hidden) hidden->SetActive(false);
  // Without their colliders the arrows, the start button and the drag area can't begin a second
  // turn while this one runs.
  for (auto& collider : disableCollidersInMove)
    if (collider) collider->SetEnabled(false);
  ShowMarkers(-1, before);
  const float side = add > 0 ? 1.0f : -1.0f;
  if (pageScrollWork) {
    pageScrollWork->object().SetActive(true);
    pageScrollWork->SetPage(static_cast<GameModePage::Page>(before));
  }
  // The container jumps one screen to the side the new page comes from, and the outgoing copy is
  // offset the other way so that it appears at rest. For +1 and a width of 640 the container
  // stands at 640 and the copy at -640 inside it, so 640 - 640 = 0. The spring then moves both
  // left together.
  engine::Vec3 at = pagesSpring->target;
  at.x += side * screenWidth;
  container.SetLocalPosition(at);
  if (pageScrollWork) pageScrollWork->object().SetLocalPosition({-side * screenWidth, 0, 0});
  engine::ui::SpringPosition::Begin(container, pagesSpring->target, pagesSpring->strength);
  FinishSlide();
}

engine::Task GameModeWindow::FinishSlide() {
  co_await engine::Seconds(kSlideSeconds);
  for (auto& hidden : hideInMove) {
    if (!hidden) continue;
    hidden->SetActive(true);
    if (auto* widget = hidden->GetComponent<engine::ui::Widget>()) {
      widget->SetAlpha(0);
      FadeTo(*hidden, 1, kFadeInShown, nullptr);
    }
  }
  for (auto& collider : disableCollidersInMove)
    if (collider) collider->SetEnabled(true);
  ShowMarkers(cursorPos, -1);
  if (pageScrollWork) pageScrollWork->object().SetActive(false);
  sliding_ = false;
}

void GameModeWindow::RunAction() {
  switch (static_cast<GameModePage::Page>(cursorPos)) {
    case GameModePage::Page::Zenkoku: {
      TemplateCache* cache = TemplateCache::OfScene();
      // The bar is checked first, so a barred account gets its message whatever its policy state
      // is.
      if (AppServerData::instance().isLockZenkoku()) {
        if (cache) cache->Get<Dialog>()->Open(std::string(kLockZenkokuMessage), false);
      } else if (TitleController::dispMannersPolicy()) {
        TitleController::LoadLobby(services::LobbyMode::Zenkoku);
      } else if (cache) {
        cache->Get<DialogMannersPolicy>(DialogMannersPolicy::kTemplate)->Open();
      }
      return;
    }
    case GameModePage::Page::Friend:
      // The title's friends-mode window; a carousel without the title opens the lobby.
      if (TitleController* title = Utility::FindWithTag<TitleController>()) {
        if (WindowFriendMode* window = title->windowFriendMode()) window->Open();
      } else {
        TitleController::LoadLobby(services::LobbyMode::Friends);
      }
      return;
    case GameModePage::Page::Standalone:
      TitleController::LoadLobby(services::LobbyMode::Standalone);
      return;
  }
  // Reached only when the cursor matches none of the pages, since each case returns.
  throw std::out_of_range("pageIndex=" + std::to_string(cursorPos));
}

void GameModeWindow::RegisterTemplate() {
  if (!engine::Templates::Exists(kTemplate)) engine::Templates::Register(kTemplate, &Build);
}

void GameModeWindow::Build(engine::Object& root) {
  using namespace uibuild;
  root.AddComponent<engine::ui::Panel>()->depth = 80;
  auto* modes = root.AddComponent<GameModeWindow>();
  engine::ui::Sprite* dim = SpriteChild(root, "Bg", "ui", "black", 640, 2400, 0);
  dim->object().AddComponent<engine::ui::BoxCollider>();
  modes->bg = dim;
  modes->bgAlpha = 0.7f;
  engine::Object* window = Child(root, "Window");
  modes->window = window;
  LabelChild(*window, "Title", "ゲームモード", 40, 500, 60, 2, 0, 400);

  // The pages slide inside a clipped strip; the drag area moves the container along x.
  engine::Object* strip = Child(*window, "Pages", 0, 40);
  auto* clip = strip->AddComponent<engine::ui::Panel>();
  clip->depth = 81;
  clip->clipping = true;
  clip->SetClipRegionCentered(0, -40, 640, 560);
  engine::Object* container = Child(*strip, "Container");
  auto* spring = container->AddComponent<engine::ui::SpringPosition>();
  spring->target = {0, 0, 0};
  spring->strength = kSpringStrength;
  spring->SetEnabled(false);
  modes->pagesSpring = spring;
  modes->page = GameModePage::Build(*container, "Page");
  modes->pageScrollWork = GameModePage::Build(*container, "PageScrollWork");
  modes->pageScrollWork->object().SetActive(false);
  engine::ui::Sprite* dragArea =
      SpriteChild(*strip, "DragArea", "ui", "white", 420, 560, 0, 0, -40);
  dragArea->SetAlpha(0);
  dragArea->object().AddComponent<engine::ui::BoxCollider>();
  auto* drag = dragArea->object().AddComponent<engine::ui::DragObject>();
  drag->target = container;
  // The spring would pull against the finger, so it stays off for the length of the drag.
  drag->onDragStart += [spring] { spring->SetEnabled(false); };
  drag->onDragEnd += [modes] { modes->OnReleaseDragItem(); };

  engine::ui::Button* left = ButtonChild(*window, "ButtonLeft", "button_gray", "◀", 90, 110, 5,
                                         -262, 40, [modes] { modes->OnButtonLeft(); });
  engine::ui::Button* right = ButtonChild(*window, "ButtonRight", "button_gray", "▶", 90, 110, 5,
                                          262, 40, [modes] { modes->OnButtonRight(); });
  engine::ui::Button* start = ButtonChild(*window, "ButtonStart", "button_orange", "スタート", 300,
                                          100, 5, 0, -300, [modes] { modes->OnButtonStart(); });
  engine::ui::Sprite* flash = SpriteChild(start->object(), "Effect", "ui", "white", 300, 100, 7);
  flash->SetColor(engine::Color{1, 1, 1, 0});
  flash->object().SetActive(false);
  modes->buttonEffectCenter = flash;
  // The three buttons vanish during a slide and lose their colliders; the drag area is already
  // invisible, so only its collider is listed after them.
  for (engine::ui::Button* b : {left, right, start}) {
    modes->hideInMove.emplace_back(&b->object());
    modes->disableCollidersInMove.emplace_back(b->object().GetComponent<engine::ui::BoxCollider>());
  }
  modes->disableCollidersInMove.emplace_back(
      dragArea->object().GetComponent<engine::ui::BoxCollider>());
  for (int i = 0; i < CURSOR_MAX; ++i) {
    // Places the markers at x -40, 0 and 40. The lit icon lies one depth above its unlit base, so
    // ShowMarkers only has to change the upper one's alpha.
    const float x = static_cast<float>(i - 1) * 40;
    SpriteChild(*window, "PageIconBase" + std::to_string(i), "title", "page_icon_off", 18, 18, 5, x,
                -200);
    modes->pageIcons.emplace_back(SpriteChild(*window, "PageIcon" + std::to_string(i), "title",
                                              "page_icon_on", 18, 18, 6, x, -200));
  }
  ButtonChild(*window, "ButtonClose", "button_gray", "閉じる", 200, 72, 5, 0, -420,
              [modes] { modes->Close(); });
  root.SetActive(false);
}

}  // namespace daifugo
