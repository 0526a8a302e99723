/*
 * Carries out scene changes under one cover object that outlives the scene load. LoadLevel and
 * LoadLevelForRoom both go through Begin, which builds the cover, records it in Running and
 * applies the target's rules; Start then launches Run, which fades, loads, reports and fades back.
 * Run ends by destroying the cover, and OnDestroy frees the slot and starts the next queued room
 * load. Running and Queued are process-wide, so the order of clearing one and reading the other
 * matters.
 */
#include "screens/TransitionScene.h"

#include <algorithm>
#include <deque>

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiCamera.h"
#include "engine/ui/UiRoot.h"
#include "foundation/ui/UiArt.h"
#include "foundation/ui/UiBuild.h"
#include "server/IconCache.h"
#include "services/Ads.h"
#include "services/LobbyMode.h"
#include "services/OnlinePlay.h"
#include "services/Services.h"

namespace daifugo {
namespace {

using services::Services;

engine::Ref<engine::Object>& Running() {
  static engine::Ref<engine::Object> running;
  return running;
}

struct RoomLoad {
  std::string scene;
  std::function<void()> onLoaded;
};

std::deque<RoomLoad>& Queued() {
  static std::deque<RoomLoad> queued;
  return queued;
}

bool IsOneOf(std::string_view scene, std::initializer_list<std::string_view> names) {
  return std::find(names.begin(), names.end(), scene) != names.end();
}

// Builds the cover fully transparent, so that Run can fade it in from alpha 0. The indicator hangs
// under the panel, and the new component is handed back through controller.
engine::Object* BuildCover(TransitionScene*& controller) {
  using namespace uibuild;
  engine::Object* root = engine::Object::Create(std::string(TransitionScene::kObjectName));
  root->AddComponent<engine::ui::UiRoot>()->sortingOrder = TransitionScene::kSortingOrder;
  root->AddComponent<engine::ui::UiCamera>();
  controller = root->AddComponent<TransitionScene>();
  engine::ui::Sprite* cover = SpriteChild(*root, "Panel", "ui", "white", 4000, 4000, 0);
  cover->SetColor(engine::Color{0, 0, 0, 0});
  controller->panel = cover;
  controller->indicator =
      &LabelChild(*root->FindChild("Panel"), "Indicator", "Loading...", 24, 300, 40, 1, 0, 0)
           ->object();
  return root;
}

}  // namespace

bool TransitionScene::KeepsHub(std::string_view scene) {
  return IsOneOf(scene, {"Lobby", "Game", "GameResult"});
}

bool TransitionScene::KeepsBanner(std::string_view scene) {
  return scene == "GameResult";
}

// For the hub scenes the answer depends on the current lobby mode: "Game" in Password mode gives
// Zenkoku, in Friends mode Friend. A scene named nowhere here, such as "Boot", leaves the cache as
// it is.
TransitionScene::IconMode TransitionScene::IconModeFor(std::string_view scene) {
  if (IsOneOf(scene, {"Title", "Config"})) return IconMode::All;
  if (scene == "Ranking") return IconMode::Zenkoku;
  if (scene == "Friends") return IconMode::Friend;
  if (KeepsHub(scene)) {
    const services::LobbyMode mode = Services::Online().Mode();
    return mode == services::LobbyMode::Zenkoku || mode == services::LobbyMode::Password
               ? IconMode::Zenkoku
               : IconMode::Friend;
  }
  return IconMode::Unchanged;
}

bool TransitionScene::IsActive() {
  return Running().get() != nullptr;
}

bool TransitionScene::LoadLevel(const std::string& nextScene, bool networked) {
  if (IsActive()) return false;
  return Begin(nextScene, networked, nullptr);
}

void TransitionScene::LoadLevelForRoom(const std::string& nextScene,
                                       std::function<void()> onLoaded) {
  if (IsActive()) {
    Queued().push_back({nextScene, std::move(onLoaded)});
    return;
  }
  // onLoaded is passed as a copy, so it can still be called here when Begin refuses the scene.
  if (!Begin(nextScene, true, onLoaded) && onLoaded) onLoaded();
}

std::size_t TransitionScene::queuedForRoom() {
  return Queued().size();
}

// Does not look at IsActive itself; callers must have checked that no transition runs. The
// registration check comes before anything is built, so a refusal leaves no cover and no changed
// state.
bool TransitionScene::Begin(const std::string& nextScene, bool networked,
                            std::function<void()> onLoaded) {
  if (!engine::SceneManager::IsRegistered(nextScene)) {
    engine::LogError("scene change refused: no scene \"" + nextScene + "\"");
    return false;
  }
  TransitionScene* controller = nullptr;
  engine::Object* root = BuildCover(controller);
  controller->nextScene = nextScene;
  controller->networked = networked;
  controller->onLoaded = std::move(onLoaded);
  root->KeepAcrossSceneLoads();
  // Set before the rules run, so a request made from inside them already finds a transition
  // active.
  Running() = root;
  ApplyTargetRules(nextScene);
  return true;
}

void TransitionScene::StartQueued() {
  // A successful Begin fills Running and ends the loop; a refused scene leaves it empty, so the
  // next entry gets its turn.
  while (!IsActive() && !Queued().empty()) {
    RoomLoad next = std::move(Queued().front());
    Queued().pop_front();
    // A refused scene still lets the service go on delivering.
    if (!Begin(next.scene, true, next.onLoaded) && next.onLoaded) next.onLoaded();
  }
}

void TransitionScene::ApplyTargetRules(std::string_view scene) {
  if (!KeepsHub(scene)) Services::Online().DestroyInstance();
  if (!KeepsBanner(scene)) Services::Ad().DestroyBannerKestrel();
  IconCache* icons = IconCache::instance();
  if (!icons) return;
  switch (IconModeFor(scene)) {
    case IconMode::All:
      icons->SetModeAll();
      break;
    case IconMode::Zenkoku:
      icons->SetModeZenkoku();
      break;
    case IconMode::Friend:
      icons->SetModeFriend();
      break;
    case IconMode::Unchanged:
      break;
  }
}

void TransitionScene::Start() {
  Run();
}

void TransitionScene::OnDestroy() {
  // The reference may already read as null while this object goes.
  if (Running().get() != nullptr && Running().get() != &object()) return;
  // Must be cleared first, because StartQueued does nothing while a transition counts as active.
  Running() = nullptr;
  StartQueued();
}

engine::Task TransitionScene::Run() {
  float t = 0;
  // Each frame adds its share of the fade time: at 0.5 s, a frame of 0.05 s adds 0.1. The loop
  // also ends if the panel is gone.
  while (panel && panel->alpha() < 1) {
    t += static_cast<float>(engine::Time::deltaTime()) / trasitionOutTime;
    panel->SetAlpha(std::min(1.0f, t));
    co_await engine::NextFrame();
  }
  // The room's load goes through the same engine load on every member.
  co_await engine::SceneManager::LoadSceneAsync(nextScene);
  // The exchange empties the field before the call, so the callback runs at most once, while the
  // cover is still up.
  if (std::function<void()> loaded = std::exchange(onLoaded, nullptr)) loaded();
  // The art only the scene just left used is released; the next frame goes on.
  UiArt::UnloadUnused();
  co_await engine::NextFrame();
  if (indicator) indicator->SetActive(false);
  t = 0;
  while (panel && panel->alpha() > 0) {
    t += static_cast<float>(engine::Time::deltaTime()) / trasitionInTime;
    panel->SetAlpha(std::max(0.0f, 1.0f - t));
    co_await engine::NextFrame();
  }
  engine::Object::Destroy(&object());
}

}  // namespace daifugo
