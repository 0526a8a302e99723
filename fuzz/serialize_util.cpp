// Binary payloads carried as text (room properties, remote calls, records): the Base64 layer
// and the optional gzip layer of SerializeUtil over outside input. The first byte picks the
// layer and whether the payload is compressed. Failures are DataErrors; what was decoded
// encodes back to a form that decodes to the same bytes.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "foundation/storage/SerializeUtil.h"
#include "rules/ArrayUtil.h"
#include "rules/Base64.h"
#include "rules/DataError.h"

namespace daifugo::fuzz {
namespace {

void Gzip(std::span<const uint8_t> input) {
  Bytes plain;
  try {
    plain = SerializeUtil::Extract(input);
  } catch (const DataError&) {
    return;
  }
  FUZZ_CHECK(SerializeUtil::Extract(SerializeUtil::Compress(plain)) == plain);
}

void Text(std::string_view text, bool extract) {
  std::vector<std::string> items;
  try {
    SerializeUtil::Deserialize(
        text, [&](BinaryReader& r) { items = ArrayUtil::ReadList<std::string>(r); }, extract);
  } catch (const DataError&) {
    return;
  }
  const std::string again =
      SerializeUtil::Serialize([&](BinaryWriter& w) { ArrayUtil::Write(w, items); }, extract);
  std::vector<std::string> reread;
  SerializeUtil::Deserialize(
      again, [&](BinaryReader& r) { reread = ArrayUtil::ReadList<std::string>(r); }, extract);
  FUZZ_CHECK(reread == items);
}

void PlainBase64(std::string_view text) {
  Bytes bytes;
  try {
    bytes = Base64::Decode(text);
  } catch (const DataError&) {
    return;
  }
  FUZZ_CHECK(Base64::Decode(Base64::Encode(bytes)) == bytes);
}

void GenerateSeeds(Seeds& seeds) {
  const auto list = [](BinaryWriter& w) {
    ArrayUtil::Write(w, std::vector<std::string>{"EnqueueMeldRPC", "ペイロード", ""});
  };
  Bytes gzip{0};
  const Bytes compressed = SerializeUtil::ToByteArray(list, true);
  gzip.insert(gzip.end(), compressed.begin(), compressed.end());
  seeds.Add(gzip);
  seeds.Add(std::string(1, '\1') + SerializeUtil::Serialize(list, false));
  seeds.Add(std::string(1, '\2') + SerializeUtil::Serialize(list, true));
  seeds.Add(std::string(1, '\3') + "QUJDRA==");
}

}  // namespace
}  // namespace daifugo::fuzz

DAIFUGO_FUZZ_SEEDS(daifugo::fuzz::GenerateSeeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace daifugo::fuzz;
  if (size == 0) return 0;
  const std::span<const uint8_t> rest(data + 1, size - 1);
  switch (data[0] % 4) {
    case 0:
      Gzip(rest);
      break;
    case 1:
      Text(AsText(rest.data(), rest.size()), false);
      break;
    case 2:
      Text(AsText(rest.data(), rest.size()), true);
      break;
    default:
      PlainBase64(AsText(rest.data(), rest.size()));
      break;
  }
  return 0;
}
