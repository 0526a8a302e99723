/*
 * Lets the command line walk straight into a lobby and replace voice chat's microphone and output.
 * The voice options act during parsing. The lobby mode is kept in g_mode until Install wraps the
 * title scene's builder; the wrapped builder adds a LobbyStarter, which waits for the title and
 * then uses the mode up. Install therefore has to follow parsing.
 */
#include "app/LobbyCommandLine.h"

#include <optional>

#include "cli/OneOf.h"
#include "engine/Object.h"
#include "engine/SceneManager.h"
#include "engine/Task.h"
#include "engine/sdk/VoiceMicrophone.h"
#include "engine/sdk/VoiceOutput.h"
#include "screens/TransitionScene.h"
#include "screens/title/TitleController.h"
#include "services/LobbyMode.h"

namespace daifugo::app {
namespace {

// Empty when --lobby was not given or has already been acted on.
std::optional<services::LobbyMode> g_mode;

std::optional<services::LobbyMode> ParseMode(std::string_view text) {
  if (text == "zenkoku") return services::LobbyMode::Zenkoku;
  if (text == "friends") return services::LobbyMode::Friends;
  if (text == "password") return services::LobbyMode::Password;
  // The option's word "practice" stands for the mode named Standalone.
  if (text == "practice") return services::LobbyMode::Standalone;
  return std::nullopt;
}

// Waits until the title's buttons work, then enters the lobby once.
class LobbyStarter : public engine::Component {
 protected:
  void Start() override { Run(); }

 private:
  engine::Task Run() {
    auto* title = object().GetComponent<TitleController>();
    // The starter looks for the title on its own object, and does nothing once the mode has been
    // used.
    if (title == nullptr || !g_mode) co_return;
    // The change to the title must have ended too, or the next change is refused.
    {
      engine::Until ready([title] { return title->initlized && !TransitionScene::IsActive(); });
      co_await ready;
    }
    // Copied and cleared before the lobby loads, so a later return to the title, which adds a new
    // starter, doesn't enter the lobby again.
    const services::LobbyMode mode = *g_mode;
    g_mode.reset();
    title->LoadLobby(mode);
  }
};

}  // namespace

void LobbyCommandLine::AddOptions(CLI::App& app) {
  constexpr const char* kGroup = "Lobby and voice chat";
  g_mode.reset();
  app.add_option_function<std::string>(
         "--lobby", [](const std::string& name) { g_mode = ParseMode(name); },
         "once the title is ready, enter the lobby")
      ->check(cli::OneOf({"zenkoku", "friends", "password", "practice"}))
      ->group(kGroup);
  app.add_option_function<std::string>(
         "--voice-source",
         [](const std::string& text) {
           // CLI11 runs the check below before this callback, so Parse has already accepted the
           // text.
           engine::sdk::VoiceMicrophone::SetToneSource(engine::sdk::VoiceToneSource::Parse(text));
         },
         "voice chat's microphone is a tone (1 s on, 1 s off)")
      ->check(CLI::Validator(
          [](std::string& text) {
            // An empty string tells CLI11 the value is valid; other text becomes the error
            // message.
            return engine::sdk::VoiceToneSource::Parse(text)
                       ? std::string()
                       : "'" + text + "' is not tone or tone:HZ (20 to 20000)";
          },
          "tone[:HZ]"))
      ->group(kGroup);
  app.add_option_function<std::string>(
         "--voice-record",
         [](const std::string& file) { engine::sdk::VoiceOutput::SetRecordFile(file); },
         "write what voice chat played to FILE.wav (mixed, and FILE.ID.wav per speaker) when "
         "the session ends")
      ->group(kGroup);
}

void LobbyCommandLine::Install() {
  // Without --lobby the title keeps its plain builder.
  if (!g_mode) return;
  engine::SceneManager::Register(std::string(TitleController::kSceneName), [] {
    TitleController::BuildScene();
    // The objects exist only after BuildScene, so the lookup has to follow it.
    if (engine::Object* controller = engine::Object::FindWithTag("GameController")) {
      controller->AddComponent<LobbyStarter>();
    }
  });
}

}  // namespace daifugo::app
