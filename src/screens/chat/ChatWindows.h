#pragma once
// Puts the room chat on the table: the log and chat buttons on the left of the table, the chat
// log (with the spectator panel) and the chat input window that rise from below the screen, built
// under the scene's UI root on the first round's set-up and shown again at every later one.

namespace engine {
class Object;
}

namespace daifugo {

class WindowChatLog;
class WindowChatSelect;

class ChatWindows {
 public:
  ChatWindows() = delete;

  static constexpr const char* kLogName = "WindowChatLog";
  static constexpr const char* kSelectName = "WindowChatSelect";
  static constexpr const char* kButtonsName = "ChatButtons";

  // Builds the two windows when the scene has none yet, and shows the log.
  static void Show();
  // The chat setting changed: both windows show or hide what depends on it.
  static void UpdateEnableChat();
  static WindowChatLog* Log();
  static WindowChatSelect* Select();

 private:
  static WindowChatLog& BuildLog(engine::Object& uiRoot);
  static void BuildLines(engine::Object& window, WindowChatLog& log);
  static WindowChatSelect& BuildSelect(engine::Object& uiRoot);
};

}  // namespace daifugo
