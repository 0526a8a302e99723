/*
 * Keeps the phrase lists ordered by use and stored on the device. ParseResponseDefaultMessages has
 * to run before Init, because Init reloads the file and then compares it with messagesServer.
 * InsertTop reorders the lists after a send, and both it and Init write the file when something
 * has changed.
 */
#include "social/ChatMessages.h"

#include <algorithm>

#include "engine/Log.h"
#include "foundation/storage/SaveManager.h"
#include "rules/ArrayUtil.h"
#include "server/MessagePackData.h"

namespace daifugo {
namespace {

bool Holds(const std::vector<std::string>& list, const std::string& text) {
  return std::find(list.begin(), list.end(), text) != list.end();
}

// Moves the first occurrence to the front; false when absent or already first.
bool MoveToFront(std::vector<std::string>& list, const std::string& text) {
  const auto found = std::find(list.begin(), list.end(), text);
  if (found == list.end() || found == list.begin()) return false;
  // Rotating keeps the order of the others: c in a, b, c gives c, a, b.
  std::rotate(list.begin(), found, found + 1);
  return true;
}

}  // namespace

void ChatMessages::ParseResponseDefaultMessages(const MessagePackData& answer) {
  // Cleared before the key is looked up, so an answer without the texts leaves the list empty.
  messagesServer.clear();
  if (!answer.ContainsKey("chat_messages")) return;
  const MessagePackData list = answer.GetData("chat_messages");
  for (const ProtocolValue::Entry& entry : list.entries()) {
    messagesServer.push_back(MessagePackData::ToText(entry.second, "chat_messages"));
  }
}

void ChatMessages::Init() {
  Load();
  const std::size_t before = messagesDefault.size();
  // Phrases still offered keep their stored order and new ones go to the end: stored b, a, x
  // against the server's a, b, c becomes b, a, c.
  std::erase_if(messagesDefault,
                [this](const std::string& m) { return !Holds(messagesServer, m); });
  bool changed = messagesDefault.size() != before;
  for (const std::string& m : messagesServer) {
    if (Holds(messagesDefault, m)) continue;
    messagesDefault.push_back(m);
    changed = true;
  }
  // The palette is filled up but not shortened here. With three entries against five defaults, it
  // takes the defaults at indexes 3 and 4.
  while (messages.size() < messagesDefault.size()) {
    messages.push_back(messagesDefault[messages.size()]);
    changed = true;
  }
  if (changed) Save();
}

void ChatMessages::Reset() {
  messagesDefault = messagesServer;
  messages = messagesServer;
}

void ChatMessages::Clear() {
  SaveManager::Delete(LABEL);
}

// A new text d turns the palette a, b, c into d, a, b.
void ChatMessages::InsertTop(const std::string& text) {
  bool changed = false;
  if (messages.empty() || messages.front() != text) {
    if (!MoveToFront(messages, text)) {
      // An empty palette only takes the text; a full one drops its last entry for it.
      if (!messages.empty()) messages.pop_back();
      messages.insert(messages.begin(), text);
    }
    changed = true;
  }
  // MoveToFront stands left of the || so that it runs even when changed is already true. A text
  // missing from the defaults is not added to them.
  changed = MoveToFront(messagesDefault, text) || changed;
  if (changed) Save();
}

void ChatMessages::Save() const {
  try {
    SaveManager::Save(LABEL, [this](BinaryWriter& w) {
      ArrayUtil::Write(w, messages);
      ArrayUtil::Write(w, messagesDefault);
    });
  } catch (const std::exception& e) {
    engine::LogException(e, "ChatMessages.Save");
  }
}

// The lists must be read in the order Save writes them.
void ChatMessages::ReadFile(BinaryReader& reader) {
  messages = ArrayUtil::ReadList<std::string>(reader);
  messagesDefault = ArrayUtil::ReadList<std::string>(reader);
}

void ChatMessages::Load() {
  SaveManager::Load(
      LABEL, [this](BinaryReader& r) { ReadFile(r); }, [this] { Reset(); });
}

}  // namespace daifugo
