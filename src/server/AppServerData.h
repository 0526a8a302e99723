#pragma once
// The in-memory account record of the process, filled by the status answer and read by the
// whole system. Never stored on the device.

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/storage/Singleton.h"
#include "server/MessagePackData.h"

namespace daifugo {

class AppServerData : public Singleton<AppServerData> {
 public:
  enum class IconStatus { None = -1, Pending = 0, Ok = 1, NoGood = 2, Bad = 3, Lock = 4 };

  struct Message {
    std::int32_t id = 0;
    DateTime date{};
    std::string title;
    std::string text;
  };

  struct HartEvent {
    std::string title;
    DateTime startDate = DateTime::min();
    DateTime endDate = DateTime::min();
  };

  const std::string& userId() const { return userId_; }
  const std::string& userIdHashed() const { return userIdHashed_; }
  const std::string& friendId() const { return friendId_; }
  const std::string& userName() const { return userName_; }
  const std::string& inheritCode() const { return inheritCode_; }
  // The relay's admission ticket for this user, handed out with the status answer.
  const std::string& onlineTicket() const { return onlineTicket_; }
  std::int32_t ccuLimit() const { return ccuLimit_; }
  const std::string& news() const { return news_; }
  const std::vector<Message>& messages() const { return messages_; }
  bool ngName() const { return ngName_; }
  // The title has told the user about the rejected name.
  void ClearNgName() { ngName_ = false; }
  // The title has shown the operator messages and marked them read.
  void ClearMessages() { messages_.clear(); }
  IconStatus iconStatus() const { return iconStatus_; }
  bool isLockChat() const { return isLockChat_; }
  bool isLockTime() const { return isLockTime_; }
  bool isLockName() const { return isLockName_; }
  bool isLockZenkoku() const { return isLockZenkoku_; }
  const std::string& pnToken() const { return pnToken_; }
  const HartEvent& hartEvent() const { return hartEvent_; }
  std::int32_t chatChainInterval() const { return chatChainInterval_; }
  std::int32_t chatChainMax() const { return chatChainMax_; }

  bool initialized() const { return !userId_.empty(); }
  bool hasNews() const { return !news_.empty(); }
  bool hasMessages() const { return !messages_.empty(); }
  bool isLockIcon() const { return iconStatus_ == IconStatus::Lock; }
  bool CheckHartEvent() const;
  void SetBlockIconIfBad(bool block) const;

  // The whole status answer; a missing required key raises MessagePackError.
  void ParseResponse(const MessagePackData& answer);
  void ParseResponseUserName(const MessagePackData& answer);
  void ParseResponseInheritCode(const MessagePackData& answer);
  void ParseResponsePNToken(const MessagePackData& answer);
  // Written by the icon upload and the push registration when they succeed.
  void SetIconStatus(IconStatus status) { iconStatus_ = status; }
  void SetPnToken(std::string token) { pnToken_ = std::move(token); }

  // Forgets everything (a new process).
  void Clear();

 private:
  std::string userId_;
  std::string userIdHashed_;
  std::string friendId_;
  std::string userName_;
  std::string inheritCode_;
  std::string onlineTicket_;
  std::int32_t ccuLimit_ = 0;
  std::string news_;
  std::vector<Message> messages_;
  bool ngName_ = false;
  IconStatus iconStatus_ = IconStatus::None;
  bool isLockChat_ = false;
  bool isLockTime_ = false;
  bool isLockName_ = false;
  bool isLockZenkoku_ = false;
  std::string pnToken_;
  HartEvent hartEvent_;
  std::int32_t chatChainInterval_ = 3;
  std::int32_t chatChainMax_ = 5;
};

}  // namespace daifugo
