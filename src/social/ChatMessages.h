#pragma once
// The ready-made chat phrases: the game server's list (memory only), the default phrases of
// nationwide rooms and the user's own palette of friends and password rooms, both kept in one
// file and brought into line with the server's list after each status request. A sent phrase
// moves to the top of its list.

#include <string>
#include <string_view>
#include <vector>

#include "foundation/storage/Singleton.h"

namespace daifugo {

class BinaryReader;
class BinaryWriter;
class MessagePackData;

class ChatMessages : public Singleton<ChatMessages> {
 public:
  static constexpr std::string_view LABEL = "lGr3NPyo81o5";

  std::vector<std::string> messagesServer;
  std::vector<std::string> messagesDefault;
  std::vector<std::string> messages;

  // The texts of the answer's "chat_messages", in its order.
  void ParseResponseDefaultMessages(const MessagePackData& answer);
  // Reloads the file and brings both lists into line with the server's; saves on a change.
  void Init();
  void Load();
  void Save() const;
  // Both lists become copies of the server's.
  void Reset();
  // Deletes the file; the lists in memory stay.
  void Clear();
  // The phrase just sent goes first; the palette keeps its length.
  void InsertTop(const std::string& text);

 private:
  void ReadFile(BinaryReader& reader);
};

}  // namespace daifugo
