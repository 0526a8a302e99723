#include "app/OnlineEntry.h"

#include <memory>
#include <string>

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/SceneManager.h"
#include "online/LobbyController.h"
#include "online/MasterServerManager.h"
#include "online/RPCManager.h"
#include "online/RoomManager.h"
#include "server/ConnectorGetStatus.h"
#include "server/ErrorController.h"
#include "server/URLDefinition.h"
#include "services/Records.h"
#include "services/Services.h"
#include "table/GameControl.h"

namespace daifugo::app {

void OnlineEntry::BuildScene() {
  engine::Object* o = engine::Object::Create("OnlineEntry");
  o->KeepAcrossSceneLoads();
  o->AddComponent<OnlineEntry>();
}

void OnlineEntry::Start() {
  run_ = Run();
  if (GameControl::settings().robot) watch_ = WatchForError();
}

void OnlineEntry::Fail(const char* what) {
  engine::Logger::Write(engine::LogType::Error, std::string("online start: ") + what);
  if (engine::Application* app = engine::Application::Current()) app->Quit(1);
}

engine::Task OnlineEntry::Run() {
  auto* status = object().AddComponent<ConnectorGetStatus>();
  engine::Task request = status->Connect({}, false);
  co_await request;
  const bool ok = status->isResultOk();
  engine::Object::Destroy(status);
  if (!ok) {
    Fail("the status request failed");
    co_return;
  }
  // The table plays on the hub's match component, which the room flow feeds.
  GameControl::SetGameManagerSource([] {
    return RPCManager::HasInstance() ? RPCManager::instance()->tableGameManager : nullptr;
  });
  RoomManager* rooms = RPCManager::Rooms();
  if (rooms == nullptr) {
    Fail("no online hub");
    co_return;
  }
  engine::Task lobby = rooms->ConnectToLobby(
      RoomManager::LobbyName(URLDefinition::SERVER_MODE(), LobbyController::mode()), nullptr);
  co_await lobby;
  if (RPCManager::instance()->masterServerManager->state() != MasterServerManager::State::InLobby) {
    Fail("the lobby cannot be reached");
    co_return;
  }
  engine::Task join = JoinRoom();
  co_await join;
}

engine::Task OnlineEntry::JoinRoom() {
  services::Records& records = services::Services::Record();
  RoomManager* rooms = RPCManager::Rooms();
  const DfRule rule = GameControl::settings().rule;
  if (records.HasResumeData() && records.LastMode() == LobbyController::mode()) {
    // Outside the nationwide mode the room is found by id in the lobby's list.
    co_await engine::Seconds(kRoomListSeconds);
    auto rejoined = std::make_shared<std::optional<bool>>();
    engine::Task resume =
        rooms->ResumeRoom(records.GameId(), [rejoined](bool ok) { *rejoined = ok; });
    co_await resume;
    {
      engine::Until ready([rejoined] { return rejoined->has_value(); });
      co_await ready;
    }
    if (**rejoined) co_return;
    records.ClearResumeData();
  }
  rooms->ConnectToRoomRandom(rule);
}

engine::Task OnlineEntry::WatchForError() {
  co_await engine::Until(
      [] { return engine::SceneManager::activeSceneName() == ErrorController::kSceneName; });
  Fail("the error scene took over");
}

}  // namespace daifugo::app
