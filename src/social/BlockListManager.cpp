/*
 * Keeps the user's block list in memory and in a save file, and sends block and unblock requests.
 * OnCreate loads the file; ParseResponse later replaces the list and its stamp together from a
 * server answer, saves them and raises onUpdate. Add and Remove both run Exec, which sends the
 * request, updates the icon cache and shows the outcome, but does not edit the list itself.
 */
#include "social/BlockListManager.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Object.h"
#include "foundation/storage/SaveManager.h"
#include "foundation/ui/Dialog.h"
#include "foundation/ui/DialogConnecting.h"
#include "rules/ArrayUtil.h"
#include "server/MessagePackData.h"
#include "services/GameServer.h"
#include "services/Services.h"
#include "social/FriendInfoRv.h"

namespace daifugo {
namespace {

using Status = ConnectorExecBlack::Status;

// An entry that is not a map throws with its key in the message, which ends the whole parse.
BlockListManager::PlayerInfo ReadEntry(const std::string& key, const ProtocolValue& value) {
  if (!value.IsMap()) throw MessagePackError("not a map: block_list." + key);
  const MessagePackData entry(value);
  BlockListManager::PlayerInfo info{entry.GetString("user_id"), entry.GetString("nickname")};
  ParseStoredUserId(info.uniqueId, "block_list.user_id");
  return info;
}

}  // namespace

void BlockListManager::OnCreate() {
  onUpdate += [] {};
  Load();
}

void BlockListManager::ParseResponse(const MessagePackData& answer) {
  // An answer without the block leaves the current list alone, whereas an empty block clears it.
  if (!answer.ContainsKey("block_list")) return;
  const std::string stamp = answer.GetStringIf("block_list_stamp", "");
  // Entries gather in a local list, so a throw on a bad one leaves the fields, the file and the
  // subscribers untouched.
  std::vector<PlayerInfo> list;
  const MessagePackData entries = answer.GetData("block_list");
  for (const ProtocolValue::Entry& item : entries.entries()) {
    list.push_back(ReadEntry(item.first, item.second));
  }
  timeStamp = stamp;
  playerInfos = std::move(list);
  // Save comes after both fields are set because it writes them from this object, and before the
  // event, so subscribers find the new list.
  Save();
  onUpdate.Raise();
}

bool BlockListManager::IsBlacking(const std::string& uniqueId) const {
  return std::any_of(playerInfos.begin(), playerInfos.end(),
                     [&](const PlayerInfo& p) { return p.uniqueId == uniqueId; });
}

std::vector<std::int32_t> BlockListManager::Ids() const {
  std::vector<std::int32_t> ids;
  for (const PlayerInfo& p : playerInfos) ids.push_back(ParseStoredUserId(p.uniqueId, "block"));
  return ids;
}

engine::Task BlockListManager::Add(std::string uniqueId, ConnectorExecBlack::Reason reason,
                                   std::string gameId, Callback callback,
                                   DialogConnecting* connecting, Dialog* dialog) {
  engine::Task exec = Exec(Status::On, std::move(uniqueId), reason, std::move(gameId),
                           std::move(callback), connecting, dialog);
  co_await exec;
}

engine::Task BlockListManager::Remove(std::string uniqueId, Callback callback,
                                      DialogConnecting* connecting, Dialog* dialog) {
  engine::Task exec = Exec(Status::Off, std::move(uniqueId), ConnectorExecBlack::Reason::Other, "",
                           std::move(callback), connecting, dialog);
  co_await exec;
}

// Runs one request from start to finish. The passed dialog is hidden while the request is pending,
// then reopened with the outcome; callback gets the success flag last, after the dialog has
// closed. Dialog, connecting display and callback may each be null or empty.
engine::Task BlockListManager::Exec(Status status, std::string uniqueId,
                                    ConnectorExecBlack::Reason reason, std::string gameId,
                                    Callback callback, DialogConnecting* connecting,
                                    Dialog* dialog) {
  // The dialog can be destroyed during the awaits, so it is held by a reference that can be tested
  // again afterwards.
  engine::Ref<Dialog> shownDialog(dialog);
  if (dialog) dialog->object().SetActive(false);
  if (connecting) connecting->Open();
  auto* request = object().AddComponent<ConnectorExecBlack>();
  // uniqueId is passed without a move because the icon cache needs it after the answer.
  engine::Task send = request->Connect(status, uniqueId, reason, std::move(gameId));
  co_await send;
  // Both results are copied out before the request component is destroyed.
  const bool success = request->isResultOk();
  const std::string text = request->resultText().value_or("");
  engine::Object::Destroy(request);
  if (success) services::Services::Server().IconCacheSetBlock(uniqueId, status == Status::On);
  if (connecting) connecting->Close(nullptr, true);
  if (shownDialog) {
    // A failure shows the request's own text, empty if it has none; a success shows the fixed
    // blocked or unblocked text.
    const std::string message = !success               ? text
                                : status == Status::On ? std::string(kBlockedText)
                                                       : std::string(kUnblockedText);
    Dialog& open = shownDialog->Open(message, false, true);
    open.skipAnimeOk = success && status == Status::On;
    while (shownDialog && shownDialog->isOpen()) co_await engine::NextFrame();
  }
  if (callback) callback(success);
}

// Clears file and memory together; onUpdate is not raised.
void BlockListManager::Delete() {
  SaveManager::Delete(KEY_BLOCK);
  playerInfos.clear();
  timeStamp.clear();
}

void BlockListManager::WriteFile(BinaryWriter& writer, const BlockListManager& list) {
  writer.WriteString(list.timeStamp);
  ArrayUtil::Write(writer, list.playerInfos, [](BinaryWriter& w, const PlayerInfo& p) {
    // The id is stored as a number XORed with KEY; applying the same KEY again restores it, so
    // changing KEY would make existing files read as other ids.
    w.WriteInt32(ParseStoredUserId(p.uniqueId, "block") ^ PlayerInfo::KEY);
    w.WriteString(p.name);
  });
}

// A failed write is logged and not passed on, so ParseResponse still raises onUpdate with the list
// in memory.
void BlockListManager::Save() const {
  try {
    SaveManager::Save(KEY_BLOCK, [this](BinaryWriter& w) { WriteFile(w, *this); });
  } catch (const std::exception& e) {
    engine::LogException(e, "BlockListManager.Save");
  }
}

// The reads must follow WriteFile's order: the stamp, then for each entry the id and the name.
void BlockListManager::ReadFile(BinaryReader& reader) {
  timeStamp = reader.ReadString();
  playerInfos = ArrayUtil::ReadList(reader, [](BinaryReader& r) {
    PlayerInfo info;
    info.uniqueId = ReadStoredUserId(r, PlayerInfo::KEY);
    info.name = r.ReadString();
    return info;
  });
}

void BlockListManager::Load() {
  // The second callback empties both fields, since ReadFile sets the stamp before the list and
  // could stop between them.
  SaveManager::Load(
      KEY_BLOCK, [this](BinaryReader& r) { ReadFile(r); },
      [this] {
        playerInfos.clear();
        timeStamp.clear();
      });
}

}  // namespace daifugo
