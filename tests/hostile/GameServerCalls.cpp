/*
 * Encodes requests as protocol maps, posts them from a chosen source address and decodes the
 * answers for the tests to inspect. CallBody's output goes into Call, whose result the small
 * readers search for its blocks; NewAccount chains these steps to set up a user. The picture
 * helpers fill plain pixel buffers and leave the PNG encoding to PngBytes. Nothing is kept between
 * calls, so threads may use them side by side.
 */
#include "GameServerCalls.h"

#include <png.h>

#include <random>
#include <vector>

#include "PngBytes.h"
#include "RawHttp.h"
#include "wire/ProtocolCodec.h"

namespace daifugo::hostile {
namespace {

using engine::net::wire::ProtocolCodec;

std::string Field(const ProtocolValue& answer, const char* block, const char* key) {
  const ProtocolValue* found = answer.Find(block);
  const ProtocolValue* value = found != nullptr ? found->Find(key) : nullptr;
  return value != nullptr && value->raw() != nullptr ? *value->raw() : std::string();
}

std::string PngOf(int side, const std::vector<png_byte>& pixels) {
  return daifugo::testing::PngBytes(side, pixels);
}

}  // namespace

std::string CallBody(const std::string& termId, ProtocolValue::Map fields) {
  ProtocolValue body = ProtocolValue::MakeMap(std::move(fields));
  body.Set("user", ProtocolValue::MakeMap({{"term_id", ProtocolValue::Raw(termId)},
                                           {"ver_app", ProtocolValue::Raw("1.0.0")},
                                           {"user_os", ProtocolValue::Raw("1")}}));
  return ProtocolCodec::Encode(body);
}

ProtocolValue Call(const std::string& source, int port, const std::string& action,
                   const std::string& body) {
  const HttpAnswer answer = Post(source, port, action, body);
  engine::net::wire::DecodeLimits limits;
  // 64 MiB leaves room for answers that carry many icons.
  limits.maxBytes = 64 * 1024 * 1024;
  std::string error;
  std::optional<ProtocolValue> decoded = ProtocolCodec::Decode(answer.body, limits, &error);
  // An undecodable answer becomes an array, which HasError reports because it is not a map.
  return decoded ? std::move(*decoded) : ProtocolValue::MakeArray();
}

std::string ResultText(const ProtocolValue& answer) {
  return Field(answer, "result", "text");
}

int ResultStatus(const ProtocolValue& answer) {
  const std::string status = Field(answer, "result", "status");
  // The status arrives as text; -1 for a missing one cannot equal kResultOk.
  return status.empty() ? -1 : std::stoi(status);
}

bool HasError(const ProtocolValue& answer) {
  return !answer.IsMap() || answer.Find("error") != nullptr;
}

std::string NewAccount(const std::string& source, int port, const std::string& termId,
                       const std::string& nickname) {
  // The device's first get_status comes before the naming, and the returned id is taken from its
  // answer.
  const ProtocolValue status = Call(source, port, "get_status", CallBody(termId));
  if (!nickname.empty()) {
    Call(
        source, port, "exec_status",
        CallBody(termId,
                 {{"game", ProtocolValue::MakeMap({{"nickname", ProtocolValue::Raw(nickname)}})}}));
  }
  return Field(status, "user", "user_id");
}

std::string NoisePng(int side, unsigned seed) {
  std::mt19937 random(seed);
  // Four bytes a pixel: side 250 gives 250000 bytes, which noise keeps from shrinking much.
  std::vector<png_byte> pixels(static_cast<std::size_t>(side) * side * 4);
  for (png_byte& b : pixels) b = static_cast<png_byte>(random());
  return PngOf(side, pixels);
}

std::string PlainPng(int side) {
  return PngOf(side, std::vector<png_byte>(static_cast<std::size_t>(side) * side * 4, 0x80));
}

}  // namespace daifugo::hostile
