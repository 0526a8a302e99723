#pragma once
// The base of every ad-server request: one POST of a MessagePack map (the common fields plus
// the request's own) as the raw body, the reply read strictly, and the two switches every
// reply may carry (result send mode, analytics) handed to the result recorder. A reply with an
// "error" map (the server refused or could not store the request) is a failure. One component
// serves one request; its owner destroys it afterwards. A request that makes no progress for
// 30 s fails, so a stalled ad server never holds its caller.

#include <functional>
#include <string>

#include "ads/AdResultQueue.h"
#include "server/HttpConnector.h"
#include "server/MessagePackData.h"
#include "wire/ProtocolValue.h"

namespace kestrel::ad {

class Connector : public daifugo::HttpConnector {
 public:
  using CreatePostData = std::function<void(daifugo::MessagePackData&)>;
  using ParseReply = std::function<void(const engine::net::wire::ProtocolValue&)>;

  bool success = false;
  // The "batch_id" of a result upload ("" none): the install's result source and the serial
  // number of the first result, so that the server stores a resent result once.
  std::string batchId;

  // "os_code": the platform's code the game-server client sends too (ClientDevice::OsCode):
  // 2 on the iPhone, 1 elsewhere.
  static int OS_CODE();
  // The common map every request starts from.
  static daifugo::MessagePackData CreatePostDataCommon();
  // Applies the switches of any reply to the result recorder.
  static void ApplyCommonSwitches(const engine::net::wire::ProtocolValue& reply);

  engine::Task _Connect(std::string url, CreatePostData onCreatePostData,
                        ParseReply onParseResponse);

 protected:
  using CodeOf = std::string (*)(std::uint8_t id);
  // A result upload to the path after the server base: the common fields and "result".
  engine::Task Upload(std::string path, std::vector<AdResultRecord> records, CodeOf codeOf);
};

// The "result" array of an upload: one map of "result_type" and "ad_code" per record.
engine::net::wire::ProtocolValue ResultArray(const std::vector<AdResultRecord>& records,
                                             std::string (*codeOf)(std::uint8_t id));

}  // namespace kestrel::ad
