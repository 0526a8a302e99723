/*
 * Runs a game-server request from posted body to final outcome. Connect stores the caller's
 * callbacks, has CreatePostData build the body and gives ConnectPost two hooks: ParseResponse
 * turns the answer into status members, and OnFinish reads those members to pick the caller's
 * callback, the own-failure callback or an error scene. The common part of the body and the device
 * id are shared by the whole process, while callbacks and statuses belong to each connector.
 */
#include "server/AppServerConnector.h"

#include <openssl/evp.h>

#include <stdexcept>
#include <vector>

#include "server/BuildConst.h"
#include "server/ClientDevice.h"
#include "server/ErrorController.h"
#include "server/ServerLog.h"
#include "server/ServerSwitch.h"
#include "server/TimeChecker.h"
#include "server/URLDefinition.h"
#include "services/Screens.h"
#include "services/Services.h"

namespace daifugo {
namespace {

// termIdInForm records the id last written into formDataCommon, so CreatePostData can tell when
// the two have drifted apart. An empty termId means the device has not been asked yet.
struct CommonForm {
  std::optional<MessagePackData> formDataCommon;
  std::optional<std::string> termId;
  std::string termIdInForm;
};

CommonForm& Common() {
  static CommonForm common;
  return common;
}

// EVP_EncodeBlock writes four characters for each started group of three bytes, plus a terminating
// NUL. Four input bytes therefore need 4 * ((4 + 2) / 3) + 1 = 9 bytes of room, and the returned
// length of 8 leaves the NUL out of the string.
std::string Base64(const std::string& bytes) {
  std::vector<unsigned char> out(4 * ((bytes.size() + 2) / 3) + 1);
  const int length =
      EVP_EncodeBlock(out.data(), reinterpret_cast<const unsigned char*>(bytes.data()),
                      static_cast<int>(bytes.size()));
  return std::string(reinterpret_cast<const char*>(out.data()), static_cast<std::size_t>(length));
}

// The answer failed to decode, so its raw bytes go into the message as Base64, which keeps binary
// data intact in a text log.
std::string DecodeFailure(const std::string& reason, const engine::http::HttpRequest& www) {
  return "e.Message=" + reason + ",\ne.StackTrace=,\n" + "www.url=" + www.url() + ",\n" +
         "www.bytes=" + Base64(www.bytes()) + ",\n" +
         "internetReachability=" + ClientDevice::Read().reachability;
}

}  // namespace

// The stored id is read on the first call only. If setTermId ran earlier, its value is used and
// the device is not asked.
std::string AppServerConnector::termId() {
  CommonForm& common = Common();
  if (!common.termId) common.termId = ClientDevice::Read().storedDeviceId;
  return *common.termId;
}

void AppServerConnector::setTermId(std::string termId) {
  Common().termId = std::move(termId);
}

void AppServerConnector::ResetCommonForm() {
  Common() = CommonForm{};
}

engine::Task AppServerConnector::Connect(std::string action, ActionMsgPack setFormExt,
                                         ActionAnswer parseResponseExt,
                                         std::function<void()> onFinishExt) {
  // A named awaiter: g++ 12 mishandles non-trivial temporaries in co_await.
  engine::Until idle([this] { return !requesting_ && !isConnecting(); });
  // The members below may be overwritten only after this wait, because the previous request's
  // parse and finish steps still use them.
  co_await idle;
  requesting_ = true;
  setFormExt_ = std::move(setFormExt);
  parseResponseExt_ = std::move(parseResponseExt);
  onFinishExt_ = std::move(onFinishExt);
  url_ = URLDefinition::APP_SETVER_DOMAIN() + "/index.php/" + action;
  if (BuildConst::APP_DEBUG()) ServerLog::Write(url_);
  std::string body = CreatePostData();
  engine::Task post = ConnectPost(
      url_, std::move(body), [this](const engine::http::HttpRequest& www) { ParseResponse(www); },
      [this](bool success) {
        // Lowered before OnFinish, so a callback that asks isRequesting() already gets false.
        requesting_ = false;
        OnFinish(success);
      });
  co_await post;
}

// The OS code and app version are read once and reused by later requests; only term_id is
// refreshed when it changes. The caller's fields go into a copy rather than into the shared form.
std::string AppServerConnector::CreatePostData() {
  CommonForm& common = Common();
  const std::string currentTermId = termId();
  if (!common.formDataCommon) {
    const ClientDevice device = ClientDevice::Read();
    MessagePackData user;
    user.Set("term_id", currentTermId);
    user.Set("user_os", static_cast<std::int32_t>(device.OsCode()));
    user.Set("ver_app", device.appVersion);
    common.formDataCommon.emplace();
    common.formDataCommon->Set("user", user);
    common.termIdInForm = currentTermId;
  } else if (common.termIdInForm != currentTermId) {
    // The device id was replaced: the next body carries the new one.
    MessagePackData user = common.formDataCommon->GetData("user");
    user.Set("term_id", currentTermId);
    common.formDataCommon->Set("user", user);
    common.termIdInForm = currentTermId;
  }
  MessagePackData form = *common.formDataCommon;
  if (setFormExt_) setFormExt_(form);
  if (BuildConst::APP_DEBUG()) ServerLog::Write("formData=" + form.ToString());
  return form.Pack();
}

// The order decides which outcome wins: version-up, then the clock check, then the server's error,
// then the result. parseResponseExt_ sees the answer only when the first three raise no objection.
// An empty or undecodable answer throws before any status member changes.
void AppServerConnector::ParseResponse(const engine::http::HttpRequest& www) {
  if (www.bytes().empty()) throw std::runtime_error("www.bytesDownloaded=0");
  MessagePackData answer;
  try {
    answer = MessagePackData::FromBytes(www.bytes());
  } catch (const MessagePackError& e) {
    throw std::runtime_error(DecodeFailure(e.what(), www));
  }
  if (BuildConst::APP_DEBUG()) ServerLog::Write("responseData=" + answer.ToString());
  ParseResponseSystem(answer);
  if (versionUp_ > 0) return;  // the update screen wins over everything else
  if (!TimeChecker::Check(serverTime_)) {
    errorStatus_ = ErrorStatus::InvalidTime;
    errorMessage_ = std::string(kInvalidTimeMessage);
    return;
  }
  ParseResponseError(answer);
  if (errorStatus_ != ErrorStatus::None) return;
  ParseResponseResult(answer);
  if (parseResponseExt_) parseResponseExt_(answer);
}

// Runs ahead of the error check, so the server switches are updated even by an answer that reports
// an error.
void AppServerConnector::ParseResponseSystem(const MessagePackData& answer) {
  const MessagePackData system = answer.GetData("system");
  versionUp_ = system.GetInt("vup_app");
  serverTime_ = system.GetDate("utc_date");
  ServerSwitch::instance().ParseResponseSwitch(system);
  ServerSwitch::instance().ParseResponseBackward(system);
}

// A missing "error" block is what marks success, stored as None (1), not as Unset (0). A status
// number is cast directly, so the enum values must match the server's: 3 becomes Maintenance.
void AppServerConnector::ParseResponseError(const MessagePackData& answer) {
  if (!answer.ContainsKey("error")) {
    errorStatus_ = ErrorStatus::None;
    errorMessage_ = std::string();
    return;
  }
  const MessagePackData error = answer.GetData("error");
  errorStatus_ = static_cast<ErrorStatus>(error.GetInt("status"));
  errorMessage_ = error.GetString("text");
}

void AppServerConnector::ParseResponseResult(const MessagePackData& answer) {
  if (!answer.ContainsKey("result")) return;
  const MessagePackData result = answer.GetData("result");
  resultStatus_ = result.GetInt("status");
  resultText_ = result.GetString("text");
}

// A version-up ends here whatever success says, even for a connector that has its own failure
// callback.
void AppServerConnector::OnFinish(bool success) {
  if (versionUp_ > 0) {
    services::Services::Screen().ClearBootCount();
    ErrorController::LoadLevelVersionup();
    return;
  }
  if (success && errorStatus_ == ErrorStatus::None) {
    // The callback is moved out and the members emptied before it runs. Emptying them afterwards
    // could wipe the callbacks of a new request started from inside it.
    std::function<void()> onFinishExt = std::move(onFinishExt_);
    setFormExt_ = nullptr;
    parseResponseExt_ = nullptr;
    onFinishExt_ = nullptr;
    if (onFinishExt) onFinishExt();
    return;
  }
  if (BuildConst::APP_DEBUG()) {
    ServerLog::Write(std::string("success=") + (success ? "True" : "False") +
                     ",errorStatus=" + std::to_string(static_cast<int>(errorStatus_)));
  }
  // Taken for a failed transfer as well as for an error status. The callback is not cleared, so it
  // also covers later requests of this object.
  if (onOwnFailure_) {
    onOwnFailure_();
    return;
  }
  bool support = true;
  if (errorStatus_ == ErrorStatus::Maintenance) {
    services::Services::Screen().ClearBootCount();
    support = false;
  }
  // errorMessage_ has no value until an answer has been judged, so a first request that fails in
  // transfer passes an empty text.
  ErrorController::LoadLevelExit(errorMessage_.value_or(std::string()), support);
}

}  // namespace daifugo
