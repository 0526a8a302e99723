#pragma once
// The base of every game-server request: the URL, the MessagePack body with the common "user"
// block, the answer's "system", "error" and "result" blocks, the device-clock check, the
// version-up stop, and the way of every failure to the error scene.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "server/HttpConnector.h"
#include "server/MessagePackData.h"

namespace daifugo {

class AppServerConnector : public HttpConnector {
 public:
  using ActionMsgPack = std::function<void(MessagePackData&)>;
  using ActionAnswer = std::function<void(const MessagePackData&)>;
  enum class ErrorStatus { Unset = 0, None = 1, Error = 2, Maintenance = 3, InvalidTime = 4 };

  static constexpr std::string_view kInvalidTimeMessage =
      "時刻が合いませんでした。\r\n時計を合わせてください。";

  // The request as a frame task; one made while this object's previous request runs waits
  // for it. Errors raised while reading the answer leave the task after the finish step.
  engine::Task Connect(std::string action, ActionMsgPack setFormExt, ActionAnswer parseResponseExt,
                       std::function<void()> onFinishExt);
  using HttpConnector::Connect;

  // Requests of this object whose failure the caller takes itself: no error scene, onFailure
  // runs instead (the version-up stop still wins). For uploads that may wait for a later try.
  void SetOwnFailure(std::function<void()> onFailure) { onOwnFailure_ = std::move(onFailure); }

  // A request of this object is between its start and its finish step.
  bool isRequesting() const { return requesting_; }

  bool isResultOk() const { return resultStatus_ == 1; }
  int resultStatus() const { return resultStatus_; }
  const std::optional<std::string>& resultText() const { return resultText_; }
  ErrorStatus errorStatus() const { return errorStatus_; }
  const std::optional<std::string>& errorMessage() const { return errorMessage_; }
  int versionUp() const { return versionUp_; }
  DateTime serverTime() const { return serverTime_; }

  // The device id the "user" block carries; the boot replaces it when the server hands out a
  // new one.
  static std::string termId();
  static void setTermId(std::string termId);
  // Forgets the process-wide body part (tests start each case as a new process would).
  static void ResetCommonForm();

  std::string CreatePostData();
  void ParseResponse(const engine::http::HttpRequest& www);
  void ParseResponseSystem(const MessagePackData& answer);
  void ParseResponseError(const MessagePackData& answer);
  void ParseResponseResult(const MessagePackData& answer);
  void OnFinish(bool success);

 private:
  bool requesting_ = false;
  ActionMsgPack setFormExt_;
  ActionAnswer parseResponseExt_;
  std::function<void()> onFinishExt_;
  std::function<void()> onOwnFailure_;
  std::string url_;
  int resultStatus_ = 0;
  std::optional<std::string> resultText_;
  ErrorStatus errorStatus_ = ErrorStatus::Unset;
  std::optional<std::string> errorMessage_;
  int versionUp_ = 0;
  DateTime serverTime_{};
};

}  // namespace daifugo
