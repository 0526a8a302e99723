#pragma once
// The controller of the "Title" scene, the hub of the app. Its start-up runs under a touch
// blocker: the first-boot profile form, a pending friend-match invitation, the operator's
// news and messages, the review request and the rejected-name and bad-icon notices; then the
// blocker goes, the boot counter is cleared and the buttons work. The start lever opens the
// game-mode carousel; the other buttons lead to the history, ranking, friends, rules and
// options scenes.

#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Task.h"
#include "services/LobbyMode.h"

namespace daifugo {

class Dialog;
class Life;
class DialogConnecting;
class GameModeWindow;
class PlayerView;
class StartButtonTitle;
class WindowFriendMode;

class TitleController : public engine::Component {
 public:
  static constexpr std::string_view kSceneName = "Title";
  static constexpr std::string_view kLobbyScene = "Lobby";
  static constexpr std::string_view kBgm = "bgm_title_menu";
  static constexpr const char* kFriendModeTemplate = "WindowFriendMode";
  static constexpr std::string_view kNgNameMessage =
      "使用できない文字が検出されたため\r\nユーザー名が変更されました。\r\n\r\nユーザー名の変更は「オプション」\r\nより行なってください。";
  static constexpr std::string_view kQuitMessage = "アプリを終了しますか？";
  static constexpr int kDesignWidth = 480;
  static constexpr int kDesignHeight = 852;

  engine::Ref<engine::Object> colliderOverlay;
  engine::Ref<StartButtonTitle> startButton;
  engine::Ref<PlayerView> playerViewOwn;
  // The rewarded-video button's checker (beside the button): kept active on every frame.
  engine::Ref<engine::Object> buttonAdMovie;
  bool initlized = false;
  // The heart record, refilled by time on every frame once the start-up has begun.
  Life* life = nullptr;
  // The news window has been shown in this process.
  static inline bool showNews = false;

  // The manners policy has been accepted (kept across runs).
  static bool dispMannersPolicy();
  static void SetDispMannersPolicy(bool accepted);
  // The bad-icon notice has been shown on this installation.
  static bool badIconNoticeShown();

  // The scene's one message box and connecting overlay.
  Dialog* dialog();
  DialogConnecting* connecting();
  // The scene's one game-mode window and friends-mode window.
  GameModeWindow* gameModeWindow();
  WindowFriendMode* windowFriendMode();

  // Sets the lobby mode and changes to "Lobby".
  static void LoadLobby(services::LobbyMode mode);
  // Changes to levelName once the start-up has finished.
  void LoadLevel(const std::string& levelName);
  void OnButtonKiroku() { LoadLevel("History"); }
  void OnButtonRanking() { LoadLevel("Ranking"); }
  void OnButtonFriend() { LoadLevel("Friends"); }
  void OnButtonRule() { LoadLevel("Rule"); }
  void OnButtonOption() { LoadLevel("Config"); }
  // The back key: once started, asks whether to quit the app.
  void OnBackkey();

  // The templates of the title's dialogs and windows.
  static void RegisterTemplates();
  // Builds the scene: the UI root, the title, the buttons, the touch blocker and the
  // controller tagged "GameController" (registered as "Title" by the app).
  static void BuildScene();

 protected:
  void Start() override;
  void Update() override;

 private:
  engine::Task StartUp();
  engine::Task RunFirstBoot();
  engine::Task AnswerInvitation(bool* accepted);
  engine::Task ShowNews();
  engine::Task ShowMessages();
  engine::Task ShowReviewRequest();
  engine::Task ShowNgName();
  engine::Task ShowBadIcon();
  bool ModalOpen();
  static StartButtonTitle* BuildLever(engine::Object& gui);
  static void BuildMovieButton(engine::Object& gui, TitleController& controller);
};

}  // namespace daifugo
