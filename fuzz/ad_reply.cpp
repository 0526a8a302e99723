// The ad layer's outside input: an ad-server reply either decodes strictly into a map (every
// scalar a string) or is refused, and a decoded map either reads as a configuration or is
// refused; the result queue file either reads and writes back to the same bytes' queue or is
// refused. The seeds are replies and queue files written here.
#include <cstddef>
#include <cstdint>
#include <msgpack.hpp>
#include <string>

#include "FuzzSupport.h"
#include "ads/AdNetworkReply.h"
#include "ads/AdReplyDecoder.h"
#include "ads/AdResultQueue.h"

namespace daifugo::fuzz {
namespace {

std::string Reply() {
  msgpack::sbuffer buffer;
  msgpack::packer<msgpack::sbuffer> p(buffer);
  p.pack_map(3);
  p.pack(std::string("adnetwork"));
  p.pack_array(2);
  p.pack_map(3);
  for (const char* s : {"ad_code", "admob", "priority", "5", "banner_ad_unit_id", "u"})
    p.pack(std::string(s));
  p.pack_map(4);
  for (const char* s : {"ad_code", "nend", "priority", "2", "api_key", "K", "spot_id", "12"})
    p.pack(std::string(s));
  p.pack(std::string("reload_time"));
  p.pack(std::string("30"));
  p.pack(std::string("result_send_mode"));
  p.pack(std::string("1"));
  return std::string(buffer.data(), buffer.size());
}

void GenerateSeeds(Seeds& seeds) {
  seeds.Add(Reply());
  kestrel::ad::AdResultQueue queue;
  queue.results = {{1, 4}, {3, 2}};
  queue.resultsMovie = {{3, 1}};
  queue.resultSendMode = kestrel::ad::ResultSendMode::InBoot;
  const auto bytes = queue.Write();
  seeds.Add(Bytes(reinterpret_cast<const uint8_t*>(bytes.data()),
                  reinterpret_cast<const uint8_t*>(bytes.data()) + bytes.size()));
}

}  // namespace
}  // namespace daifugo::fuzz

DAIFUGO_FUZZ_SEEDS(daifugo::fuzz::GenerateSeeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kestrel::ad;
  try {
    const auto map = AdReplyDecoder::Decode(daifugo::fuzz::AsText(data, size));
    FUZZ_CHECK(map.IsMap());
    try {
      AdNetworkReply::Parse(map);
    } catch (const std::exception&) {
      // a known entry that cannot be read refuses the whole reply
    }
  } catch (const AdReplyError&) {
  }
  const std::span<const std::byte> bytes(reinterpret_cast<const std::byte*>(data), size);
  if (const auto queue = AdResultQueue::Read(bytes)) {
    FUZZ_CHECK(AdResultQueue::Read(queue->Write()) == queue);
  }
  return 0;
}
