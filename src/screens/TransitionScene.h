#pragma once
// The fading scene change: a cover fades in over the old scene, the next scene loads, and the
// cover fades out over the new one. Starting one applies the rules of the target: whether the
// networked hub stays connected, whether the bottom cross-promotion banner survives, and which
// fetch mode the icon cache uses. One transition runs at a time; a request while one runs is
// dropped, and a request for a scene nobody registered is refused before the cover shows.
// The room's scene load is different: every member must follow it, so it waits behind a
// running transition instead of being dropped, and tells the networking service once the
// scene has loaded.

#include <functional>
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Task.h"
#include "engine/ui/Sprite.h"

namespace daifugo {

class TransitionScene : public engine::Component {
 public:
  static constexpr std::string_view kObjectName = "TransitionScene";
  static constexpr int kSortingOrder = 1000;

  float trasitionOutTime = 0.5f;
  float trasitionInTime = 0.5f;
  engine::Ref<engine::ui::Sprite> panel;
  engine::Ref<engine::Object> indicator;
  std::string nextScene;
  bool networked = false;
  // Runs once the next scene has loaded (the room's scene load).
  std::function<void()> onLoaded;

  // Starts a transition to nextScene; returns at once.
  static bool LoadLevel(const std::string& nextScene, bool networked);
  // The room's scene load: starts now, or as soon as the running transition has ended.
  static void LoadLevelForRoom(const std::string& nextScene, std::function<void()> onLoaded);
  // Room loads waiting for the running transition.
  static std::size_t queuedForRoom();
  // A transition object exists (from LoadLevel until the cover has faded out).
  static bool IsActive();

  // What a target does to the hub, the banner and the icon cache.
  static bool KeepsHub(std::string_view scene);
  static bool KeepsBanner(std::string_view scene);
  enum class IconMode { Unchanged, All, Zenkoku, Friend };
  static IconMode IconModeFor(std::string_view scene);

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  static void ApplyTargetRules(std::string_view scene);
  static bool Begin(const std::string& nextScene, bool networked, std::function<void()> onLoaded);
  static void StartQueued();
  engine::Task Run();
};

}  // namespace daifugo
