// Game-server bodies (requests at the server, answers at the client): ProtocolCodec::Decode
// answers a value or nothing with a reason, never throws and never goes past its limits. A
// value decoded encodes to a body that decodes to the same value, and tighter limits refuse a
// body or give the same value.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "FuzzSupport.h"
#include "wire/ProtocolCodec.h"

namespace daifugo::fuzz {
namespace {

namespace wire = engine::net::wire;
using wire::ProtocolValue;

constexpr wire::DecodeLimits kTight{256, 4, 8};

void GenerateSeeds(Seeds& seeds) {
  ProtocolValue user = ProtocolValue::MakeMap();
  user.Set("term_id", ProtocolValue::Raw("device-1"));
  user.Set("user_os", ProtocolValue::Int(1));
  user.Set("ver_app", ProtocolValue::Raw("1.0.0"));
  ProtocolValue request = ProtocolValue::MakeMap();
  request.Set("user", user);
  request.Set("ids", ProtocolValue::MakeArray({ProtocolValue::Int(-5), ProtocolValue::Int(70000),
                                               ProtocolValue::Raw("名前")}));
  seeds.Add(wire::ProtocolCodec::Encode(request));

  ProtocolValue system = ProtocolValue::MakeMap();
  system.Set("vup_app", ProtocolValue::Raw("0"));
  system.Set("utc_date", ProtocolValue::Raw("2026-01-02 03:04:05.678"));
  system.Set("switch", ProtocolValue::MakeMap({{"choose_shuffle", ProtocolValue::Raw("1")}}));
  ProtocolValue answer = ProtocolValue::MakeMap();
  answer.Set("system", system);
  answer.Set("result", ProtocolValue::MakeMap(
                           {{"status", ProtocolValue::Raw("1")}, {"text", ProtocolValue()}}));
  seeds.Add(wire::ProtocolCodec::Encode(answer));
  // The liberal forms: str8, bin, a float, a boolean and a negative integer.
  seeds.Add(
      std::string("\x85\xa1s\xd9\x02hi\xa1"
                  "b\xc4\x02ok\xa1"
                  "f\xcb\x3f\xf0\0\0\0\0\0\0"
                  "\xa1t\xc3\xa1n\xd0\x80",
                  31));
}

}  // namespace
}  // namespace daifugo::fuzz

DAIFUGO_FUZZ_SEEDS(daifugo::fuzz::GenerateSeeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace daifugo::fuzz;
  const std::span<const uint8_t> bytes(data, size);
  std::string error;
  const std::optional<ProtocolValue> value =
      wire::ProtocolCodec::Decode(bytes, wire::DecodeLimits{}, &error);
  std::string tightError;
  const std::optional<ProtocolValue> tight =
      wire::ProtocolCodec::Decode(bytes, kTight, &tightError);
  if (!value) {
    FUZZ_CHECK(!error.empty());
    FUZZ_CHECK(!tight);
    return 0;
  }
  if (tight) FUZZ_CHECK(*tight == *value);
  const std::string encoded = wire::ProtocolCodec::Encode(*value);
  const std::optional<ProtocolValue> again =
      wire::ProtocolCodec::Decode(encoded, wire::DecodeLimits{}, &error);
  FUZZ_CHECK(again && *again == *value);
  return 0;
}
