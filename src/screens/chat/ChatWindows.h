#pragma once
// Puts the room chat on the table: the chat log strip with its chat button along the bottom
// and the chat input window above it, built under the scene's UI root on the first round's
// set-up and shown again at every later one.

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

  // Builds the two windows when the scene has none yet, and shows the log.
  static void Show();
  static WindowChatLog* Log();
  static WindowChatSelect* Select();

 private:
  static WindowChatLog& BuildLog(engine::Object& uiRoot);
  static WindowChatSelect& BuildSelect(engine::Object& uiRoot);
};

}  // namespace daifugo
