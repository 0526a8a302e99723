/*
 * Builds, sends and reads one ad-server request. _Connect lets the caller extend the common map,
 * posts it, then decodes the reply, rejects an error, applies the common switches and hands the
 * reply to the caller's parser. The success member turns true only after the exchange has ended
 * and those steps have all passed, so read it after awaiting the task. Upload wraps this for
 * queued result records.
 */
#include "ads/Connector.h"

#include "ads/AdConfig.h"
#include "ads/AdReplyDecoder.h"
#include "ads/AdResult.h"
#include "engine/Log.h"
#include "engine/sdk/UtilityClass.h"
#include "server/ClientDevice.h"

namespace kestrel::ad {

using daifugo::MessagePackData;
using engine::net::wire::ProtocolValue;

int Connector::OS_CODE() {
  return daifugo::ClientDevice::Read().OsCode() == 2 ? AdConfig::OS_CODE_IOS
                                                     : AdConfig::OS_CODE_ANDROID;
}

MessagePackData Connector::CreatePostDataCommon() {
  MessagePackData map;
  map.Set("app_code", AdConfig::appCode());
  map.Set("ver_lib", std::string(AdConfig::LIBRARY_VERSION));
  map.Set("os_code", OS_CODE());
  map.Set("ver_app", AdConfig::appVersion());
  map.Set(AdConfig::ENGINE_VERSION_KEY, engine::sdk::UtilityClass::getVersionName());
  return map;
}

void Connector::ApplyCommonSwitches(const ProtocolValue& reply) {
  // A switch that is absent or holds no raw value leaves the recorder's setting as it is.
  if (const ProtocolValue* mode = reply.Find("result_send_mode"); mode && mode->raw()) {
    const int value = MessagePackData::ParseInt(*mode->raw(), "result_send_mode");
    // Modes 0 to 2 are accepted; a 3 throws before the cast, and _Connect then counts the request
    // as failed.
    if (value < 0 || value > 2) throw AdReplyError("result_send_mode=" + *mode->raw());
    AdResult::instance().SetResultSendMode(static_cast<ResultSendMode>(value));
  }
  if (const ProtocolValue* flag = reply.Find(AdConfig::ANALYTICS_SWITCH_KEY); flag && flag->raw()) {
    AdResult::instance().SetEnableAnalytics(*flag->raw() == "1");
  }
}

engine::Task Connector::_Connect(std::string url, CreatePostData onCreatePostData,
                                 ParseReply onParseResponse) {
  success = false;
  MessagePackData map = CreatePostDataCommon();
  if (onCreatePostData) onCreatePostData(map);
  bool parsed = false;
  // Capturing parsed by reference works because it lives in this coroutine, which is suspended,
  // not finished, while the exchange runs.
  auto parse = [&parsed, onParseResponse](const engine::http::HttpRequest& www) {
    try {
      const ProtocolValue reply = AdReplyDecoder::Decode(www.bytes());
      if (reply.Find("error") != nullptr) throw AdReplyError("the ad server refused the request");
      // Applied before the caller's parser, so the switches stay in force even if that parser
      // throws.
      ApplyCommonSwitches(reply);
      if (onParseResponse) onParseResponse(reply);
      // Reached only when nothing threw; an exception is logged below and leaves the flag false.
      parsed = true;
    } catch (const std::exception& e) {
      engine::LogException(e, "Kestrel.Ad.Connector");
    }
  };
  engine::Task exchange = ConnectPost(std::move(url), map.Pack(), parse, nullptr);
  co_await exchange;
  // If the exchange ends without the parser being run, this is still false.
  success = parsed;
}

}  // namespace kestrel::ad

namespace kestrel::ad {

// Keeps the order of the records; an empty list gives an empty array.
ProtocolValue ResultArray(const std::vector<AdResultRecord>& records,
                          std::string (*codeOf)(std::uint8_t id)) {
  ProtocolValue::Array items;
  for (const AdResultRecord& record : records) {
    ProtocolValue entry = ProtocolValue::MakeMap();
    entry.Set("result_type", ProtocolValue::Int(record.resultType));
    entry.Set("ad_code", ProtocolValue::Raw(codeOf(record.networkId)));
    items.push_back(std::move(entry));
  }
  return ProtocolValue::MakeArray(std::move(items));
}

engine::Task Connector::Upload(std::string path, std::vector<AdResultRecord> records,
                               CodeOf codeOf) {
  // The lambda takes its own copy of the batch id, so batchId must be set before Upload is called.
  auto fill = [records = std::move(records), codeOf, batch = batchId](MessagePackData& map) {
    map.SetValue("result", ResultArray(records, codeOf));
    // An empty id leaves the field out of the map instead of sending it blank.
    if (!batch.empty()) map.Set("batch_id", batch);
  };
  engine::Task request = _Connect(AdConfig::AD_SERVER_URL() + path, fill, nullptr);
  co_await request;
}

}  // namespace kestrel::ad
