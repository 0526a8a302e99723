#pragma once
// The players the user has blocked: a mirror of the game server's list that every answer
// carrying it replaces whole, cached in one binary file. Blocking and unblocking are one
// "exec_black" request each, run by a frame task that also drives the scene's connecting
// overlay and result dialog.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Event.h"
#include "engine/Task.h"
#include "foundation/storage/SingletonComponent.h"
#include "social/ConnectorExecBlack.h"

namespace daifugo {

class BinaryReader;
class BinaryWriter;
class Dialog;
class DialogConnecting;
class MessagePackData;

class BlockListManager : public SingletonComponent<BlockListManager> {
 public:
  struct PlayerInfo {
    static constexpr std::int32_t KEY = 0x5A3C7E19;
    std::string uniqueId;
    std::string name;
  };
  using Callback = std::function<void(bool)>;

  static constexpr int BLACKLIST_MAX = 99;
  static constexpr std::string_view KEY_BLOCK = "1qC11nx6p82";
  static constexpr std::string_view kBlockedText =
      "ブロックしました。\r\n解除はブロックリストから行えます。";
  static constexpr std::string_view kUnblockedText = "ブロックを解除しました。";

  std::vector<PlayerInfo> playerInfos;
  std::string timeStamp;
  engine::Event<> onUpdate;

  // Replaces the list when the answer carries "block_list"; a bad entry throws before
  // anything changes.
  void ParseResponse(const MessagePackData& answer);
  bool IsBlacking(const std::string& uniqueId) const;
  engine::Task Add(std::string uniqueId, ConnectorExecBlack::Reason reason, std::string gameId,
                   Callback callback, DialogConnecting* connecting, Dialog* dialog);
  engine::Task Remove(std::string uniqueId, Callback callback, DialogConnecting* connecting,
                      Dialog* dialog);
  // The blocked user ids as numbers (the player properties' list).
  std::vector<std::int32_t> Ids() const;

  void Delete();
  void Load();
  void Save() const;
  static void WriteFile(BinaryWriter& writer, const BlockListManager& list);

 protected:
  void OnCreate() override;

 private:
  engine::Task Exec(ConnectorExecBlack::Status status, std::string uniqueId,
                    ConnectorExecBlack::Reason reason, std::string gameId, Callback callback,
                    DialogConnecting* connecting, Dialog* dialog);
  void ReadFile(BinaryReader& reader);
};

}  // namespace daifugo
