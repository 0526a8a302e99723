/*
 * Fills the engine's tables of templates and scenes, so that the rest of the client can refer to
 * both by name. Templates go in first, then one builder per scene. The builders are passed as
 * functions and not called here, so registering a scene doesn't build it. CompositionRoot runs
 * this in its constructor, and its Missing method later compares the registered names with
 * kSceneNames.
 */
#include "app/AppScenes.h"

#include "app/OnlineCommandLine.h"
#include "app/OnlineEntry.h"
#include "app/SceneEntry.h"
#include "engine/SceneManager.h"
#include "foundation/sound/SoundManager.h"
#include "foundation/ui/FoundationTemplates.h"
#include "screens/boot/BootController.h"
#include "screens/config/ConfigController.h"
#include "screens/friends/FriendsController.h"
#include "screens/lobby/LobbyController.h"
#include "screens/records/GameResultController.h"
#include "screens/records/HistoryController.h"
#include "screens/records/PlayerViewRanking.h"
#include "screens/records/RankingController.h"
#include "screens/rules/RuleController.h"
#include "screens/title/TitleController.h"
#include "screens/tutorial/TutorialController.h"
#include "server/DialogInherited.h"
#include "server/ErrorController.h"
#include "server/IconCache.h"
#include "server/WindowHikitugiCode.h"
#include "table/GameControl.h"

namespace daifugo::app {

// Runs after the services are installed and before the networked calls are registered. A new scene
// that people reach by taps needs its line here and its name in kSceneNames; with the name alone,
// Missing reports the scene as absent.
void AppScenes::RegisterAll() {
  // Templates: the shared windows and widgets, then the process-wide sound component.
  FoundationTemplates::EnsureRegistered();
  SoundManager::RegisterTemplate();
  IconCache::RegisterTemplate();
  WindowHikitugiCode::RegisterTemplate();
  DialogInherited::RegisterTemplate();
  PlayerViewRanking::RegisterTemplate();
  GameResultController::RegisterTemplates();
  FriendsController::RegisterTemplates();
  // Scenes: one engine::SceneManager::Register(name, builder) line per scene, in the order of
  // the boot and title flows, as the screens that build them land.
  engine::SceneManager::Register(std::string(BootController::kSceneName),
                                 BootController::BuildScene);
  // LobbyCommandLine::Install registers a builder of its own under this same name, one that calls
  // BuildScene and then adds a component. It has to run after RegisterAll for that builder to be
  // the later of the two.
  engine::SceneManager::Register(std::string(TitleController::kSceneName),
                                 TitleController::BuildScene);
  engine::SceneManager::Register(std::string(ErrorController::kSceneName),
                                 ErrorController::BuildScene);
  engine::SceneManager::Register(std::string(GameControl::kSceneName), GameControl::BuildScene);
  engine::SceneManager::Register(std::string(HistoryController::kSceneName),
                                 HistoryController::BuildScene);
  engine::SceneManager::Register(std::string(RankingController::kSceneName),
                                 RankingController::BuildScene);
  engine::SceneManager::Register(std::string(GameResultController::kSceneName),
                                 GameResultController::BuildScene);
  engine::SceneManager::Register(std::string(RuleController::kSceneName),
                                 RuleController::BuildScene);
  engine::SceneManager::Register(std::string(FriendsController::kSceneName),
                                 FriendsController::BuildScene);
  engine::SceneManager::Register(std::string(lobby::LobbyController::kSceneName),
                                 lobby::LobbyController::BuildScene);
  engine::SceneManager::Register(std::string(ConfigController::kSceneName),
                                 ConfigController::BuildScene);
  // The last scene that kSceneNames covers. The two command line entries below are not in that
  // list, so Missing doesn't notice if they are left out.
  engine::SceneManager::Register(std::string(TutorialController::kSceneName),
                                 TutorialController::BuildScene);
  // The command line's way to an online table until the lobby screens lead there.
  engine::SceneManager::Register(OnlineCommandLine::kEntryScene, OnlineEntry::BuildScene);
  // The command line's scene start against a game server.
  engine::SceneManager::Register(SceneEntry::kSceneName, SceneEntry::BuildScene);
}

}  // namespace daifugo::app
