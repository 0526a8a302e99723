/*
 * Runs the first-start form as one frame task: the backdrop fades in, the user entry form is
 * awaited, the player's view is refreshed and the form hides itself. Build creates the backdrop,
 * the entry form and the friend search window under one panel and leaves the whole hidden until
 * Open.
 */
#include "screens/title/FirstBootTitle.h"

#include "engine/Object.h"
#include "engine/Templates.h"
#include "engine/ui/BoxCollider.h"
#include "engine/ui/Panel.h"
#include "foundation/tween/MyTween.h"
#include "foundation/ui/PlayerView.h"
#include "foundation/ui/UiBuild.h"
#include "screens/friends/WindowSearchFriendTitle.h"
#include "screens/title/InputUserInfo.h"

namespace daifugo {

engine::Task FirstBootTitle::Open(engine::Ref<PlayerView> playerViewOwn) {
  // The task starts once the form is active, so it belongs to the shown form.
  object().SetActive(true);
  return Run(std::move(playerViewOwn));
}

engine::Task FirstBootTitle::Run(engine::Ref<PlayerView> playerViewOwn) {
  // Both sub-windows are closed first, so only the backdrop is there during the delay and the
  // fade.
  if (inputUserInfo) inputUserInfo->Close();
  if (searchFriend) searchFriend->Close();
  // Remembers the built opacity, 0.6 from Build, as the fade's target before setting it to 0.
  const float alpha = bg ? bg->alpha() : 1.0f;
  if (bg) bg->SetAlpha(0);
  co_await engine::Seconds(1);
  // Tested again, since the backdrop may have gone during the second of waiting.
  if (bg) MyTween::Add(bg->object(), 0.2f).Fade(alpha);
  // As long as the fade, so the entry form opens on a finished backdrop.
  co_await engine::Seconds(0.2);
  if (inputUserInfo) {
    engine::Task entry = inputUserInfo->Open();
    co_await entry;
  }
  // Comes after the entry has ended, so the view is set with the form already completed.
  if (playerViewOwn) playerViewOwn->SetPlayerOwn();
  object().SetActive(false);
}

void FirstBootTitle::RegisterTemplate() {
  if (!engine::Templates::Exists(kTemplate)) engine::Templates::Register(kTemplate, &Build);
}

void FirstBootTitle::Build(engine::Object& root) {
  using namespace uibuild;
  root.AddComponent<engine::ui::Panel>()->depth = 90;
  auto* form = root.AddComponent<FirstBootTitle>();
  engine::ui::Sprite* bg = SpriteChild(root, "Bg", "ui", "black", 640, 2400, 0);
  bg->SetAlpha(0.6f);
  // Gives the backdrop a collider of its own, separate from those of the windows above it.
  bg->object().AddComponent<engine::ui::BoxCollider>();
  form->bg = bg;
  form->inputUserInfo = InputUserInfo::Build(root);
  engine::Object* search = Child(root, "WindowSearchFriendTitle");
  WindowSearchFriendTitle::Build(*search);
  form->searchFriend = search->GetComponent<WindowSearchFriendTitle>();
  root.SetActive(false);
}

}  // namespace daifugo
