#include "app/OnlineEntry.h"

#include <string>

#include "app/RobotErrorWatch.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "screens/lobby/LobbyController.h"
#include "server/ConnectorGetStatus.h"
#include "services/Screens.h"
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
  if (GameControl::settings().robot) RobotErrorWatch::Install(true);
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
  // The lobby of the mode starts as its start button would: it sends what earlier runs still
  // owe the server, rejoins the unfinished game's room after a restart, else joins a room of
  // the mode with the rule.
  lobby::LobbyController::RequestStart(GameControl::settings().rule);
  services::Services::Screen().LoadLevel(std::string(lobby::LobbyController::kSceneName), false,
                                         false);
}

}  // namespace daifugo::app
