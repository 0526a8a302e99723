#pragma once
// "get_icon": the icons of several users at once, by fetch type. The answer's "icon_list" maps
// "_" + user id to the PNG bytes, or nil for a user without an icon. The server takes at most
// kMaxIds ids a request, and leaves out the ids whose icons did not fit in one answer.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "server/AppServerConnector.h"

namespace daifugo {

class ConnectorGetIcon : public AppServerConnector {
 public:
  enum class Type { All = 0, Friend = 1, Zenkoku = 2 };
  static constexpr std::size_t kMaxIds = 200;

  engine::Task Connect(std::vector<std::string> userIds, Type getType,
                       std::function<void()> onFinish);
  // The bytes of that user's icon, or none when the answer had no such key or a nil value.
  std::optional<std::string> GetIconBytes(const std::string& userId) const;
  // Whether the answer had the user's key (with bytes or nil): false for an id left out.
  bool HasEntry(const std::string& userId) const;
  // Whether the answer had any key at all.
  bool HasEntries() const;
  void Clear() { icon_list_.reset(); }
  bool hasIconList() const { return icon_list_.has_value(); }

 private:
  void ReadAnswer(const MessagePackData& answer);

  std::optional<MessagePackData> icon_list_;
};

}  // namespace daifugo
