// The relay's screen of datagrams that may open a connection: any bytes are read without
// going past their end, and what is taken for a connect request is one by ENet's own form.
// The seeds are connect requests with and without the sent-time field.
#include <arpa/inet.h>
#include <enet/enet.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "FuzzSupport.h"
#include "PendingPeers.h"

namespace daifugo::fuzz {
namespace {

Bytes ConnectRequest(bool sentTime) {
  const std::uint16_t field =
      htons(ENET_PROTOCOL_MAXIMUM_PEER_ID | (sentTime ? ENET_PROTOCOL_HEADER_FLAG_SENT_TIME : 0));
  Bytes bytes(sizeof field);
  std::memcpy(bytes.data(), &field, sizeof field);
  if (sentTime) bytes.resize(bytes.size() + 2);
  ENetProtocolConnect connect{};
  connect.header.command = static_cast<std::uint8_t>(ENET_PROTOCOL_COMMAND_CONNECT) |
                           static_cast<std::uint8_t>(ENET_PROTOCOL_COMMAND_FLAG_ACKNOWLEDGE);
  connect.connectID = 0x12345678;
  const auto* raw = reinterpret_cast<const std::uint8_t*>(&connect);
  bytes.insert(bytes.end(), raw, raw + sizeof connect);
  return bytes;
}

void GenerateSeeds(Seeds& seeds) {
  seeds.Add(ConnectRequest(false));
  seeds.Add(ConnectRequest(true));
}

}  // namespace
}  // namespace daifugo::fuzz

DAIFUGO_FUZZ_SEEDS(daifugo::fuzz::GenerateSeeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A copy of exactly `size` bytes, so that the sanitizer sees any read past the end.
  const daifugo::fuzz::Bytes copy(data, data + size);
  std::uint32_t connectId = 0;
  if (!daifugo::relay::IsConnectRequest(copy.data(), copy.size(), &connectId)) return 0;
  FUZZ_CHECK(size >= 2 + sizeof(ENetProtocolConnect));
  std::uint16_t field = 0;
  std::memcpy(&field, copy.data(), sizeof field);
  FUZZ_CHECK((ntohs(field) & 0x0FFF) == ENET_PROTOCOL_MAXIMUM_PEER_ID);
  return 0;
}
