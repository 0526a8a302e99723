#include "app/OnlineEntry.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/SceneManager.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTestDriver.h"
#include "online/CurrentLobbyMode.h"
#include "online/RPCManager.h"
#include "screens/lobby/LobbyController.h"
#include "server/ConnectorGetStatus.h"
#include "server/ErrorController.h"
#include "services/Records.h"
#include "services/Screens.h"
#include "services/Services.h"
#include "table/GameControl.h"
#include "table/OnlineTable.h"

namespace daifugo::app {

namespace {

std::function<bool()> IsActive(std::string_view scene) {
  return [scene] { return engine::SceneManager::activeSceneName() == scene; };
}

}  // namespace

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
  // The lobby of the mode starts as its start button would: it sends what earlier runs still
  // owe the server, rejoins the unfinished game's room after a restart, else joins a room of
  // the mode with the rule.
  lobby::LobbyController::RequestStart(GameControl::settings().rule);
  services::Services::Screen().LoadLevel(std::string(lobby::LobbyController::kSceneName), false,
                                         false);
}

engine::Task OnlineEntry::WatchForError() {
  {
    engine::Until error(IsActive(ErrorController::kSceneName));
    co_await error;
  }
  // The mode and the message, on one line, for whoever watches the run.
  const std::string what = "the error scene took over: mode " +
                           std::to_string(static_cast<int>(ErrorController::mode())) + " \"" +
                           ErrorController::errorMessage() + "\"";
  // A robot left idle does not come back for its game either.
  if (ErrorController::mode() != ErrorController::Mode::TitleOrResume ||
      OnlineTable::settings().robotIdleFromRound > 0) {
    Fail(what.c_str());
    co_return;
  }
  engine::Logger::Write(engine::LogType::Log, "online start: " + what + "; resume");
  engine::Task resume = PressResume();
  co_await resume;
  Fail(resumeEnd_.c_str());
}

// Back to the lobby as a player wanting the game back: the lobby's start sends the game's
// report and asks for the room again. The run ends once that is decided: the room is gone
// (the resume flag cleared), the table is back, or another error took over.
engine::Task OnlineEntry::PressResume() {
  for (;;) {
    const std::string now = engine::SceneManager::activeSceneName();
    if (!now.empty() && now != ErrorController::kSceneName) break;
    engine::Object* controller = engine::Object::FindWithTag("GameController");
    ErrorController* scene = controller ? controller->GetComponent<ErrorController>() : nullptr;
    engine::ui::UiSystem* ui = engine::ui::UiSystem::Current();
    const engine::Object* button = scene ? scene->buttonResume.get() : nullptr;
    if (ui != nullptr && button != nullptr && button->activeInHierarchy()) {
      if (const std::optional<engine::Vec2f> point =
              engine::ui::UiTestDriver::ScreenPointOf(*button)) {
        ui->input().InjectDown(*point);
        co_await engine::NextFrame();
        ui->input().InjectUp(*point);
      }
    }
    co_await engine::Seconds(0.5);
  }
  {
    engine::Until decided([] {
      const std::string scene = engine::SceneManager::activeSceneName();
      return scene == ErrorController::kSceneName || scene == "Game" ||
             (scene == "Lobby" && !services::Services::Record().HasResumeData());
    });
    co_await decided;
  }
  const std::string scene = engine::SceneManager::activeSceneName();
  resumeEnd_ = scene == "Lobby" ? "back in the lobby, the room is gone and the resume flag cleared"
                                : "after the resume: scene " + scene;
}

}  // namespace daifugo::app
