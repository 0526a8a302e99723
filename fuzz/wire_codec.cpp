// Relay frames from the network: WireCodec::Decode accepts a frame or answers nothing, never
// throws; an accepted message encodes to a frame that decodes to a message of the same form
// (the encoding of a decoded message is a fixed point), and its property tables are valid.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <variant>

#include "FuzzSupport.h"
#include "wire/WireCodec.h"
#include "wire/WireLimits.h"

namespace daifugo::fuzz {
namespace {

namespace wire = engine::net::wire;

// Visits whichever message type was decoded and looks for members called properties and filter on
// the message itself. A type with neither passes without a check.
void CheckTables(const wire::Message& message) {
  std::visit(
      [](const auto& m) {
        // The requires test is settled at compile time for each message type, so the branch is
        // dropped for types lacking the member and the one lambda compiles for them all.
        if constexpr (requires { m.properties; })
          FUZZ_CHECK(wire::IsValidPropertyTable(m.properties));
        if constexpr (requires { m.filter; }) FUZZ_CHECK(wire::IsValidPropertyTable(m.filter));
      },
      message);
}

void GenerateSeeds(Seeds& seeds) {
  wire::HelloMsg hello;
  hello.version = wire::WireLimits::kProtocolVersion;
  hello.appId = "daifugo";
  hello.region = "jp";
  hello.protocol = "1";
  hello.nickname = "プレイヤー";
  hello.ticket = "42.00ff";
  // This table mixes an integer, a string and a boolean; the room seed below adds a byte array, so
  // mutation has several value kinds to start from.
  hello.properties = {{"0", std::int32_t{3}}, {"1", std::string("x")}, {"2", true}};
  seeds.Add(wire::WireCodec::Encode(hello));

  wire::CreateRoomMsg create;
  create.name = "room";
  create.options.maxPlayers = 5;
  create.options.properties = {{"3", wire::Bytes{1, 2, 3}}};
  // Key "0" is listed for the lobby though the room sets only property "3", so the seed includes a
  // listed key without a value.
  create.options.lobbyKeys = {"0", "3"};
  seeds.Add(wire::WireCodec::Encode(create));

  wire::SendCallMsg call;
  call.target = wire::CallTarget::Actor;
  call.actor = 2;
  call.method = "EnqueueMeldRPC";
  call.args = {std::int32_t{7}, wire::Bytes{0, 1}, std::string("s"), false};
  seeds.Add(wire::WireCodec::Encode(call));

  wire::RoomListMsg list;
  list.complete = true;
  wire::RoomListEntry entry;
  entry.name = "r1";
  entry.playerCount = 2;
  entry.maxPlayers = 4;
  entry.properties = {{"0", std::int32_t{1}}};
  // Both entries start as copies, and only the second is then renamed and marked removed. The list
  // thus carries a present room and a removed one that still has its counts and properties.
  list.entries = {entry, entry};
  list.entries[1].name = "r2";
  list.entries[1].removed = true;
  seeds.Add(wire::WireCodec::Encode(list));

  wire::RoomJoinedMsg joined;
  joined.created = true;
  joined.localActor = 1;
  joined.room.name = "r1";
  joined.room.scene = "Game";
  joined.room.masterActor = 1;
  // The member has a property table of its own, nested inside the joined message.
  joined.members = {wire::MemberInfo{1, "a", {{"5", std::string("p")}}}};
  seeds.Add(wire::WireCodec::Encode(joined));

  wire::RequestFailedMsg failed;
  failed.request = wire::MessageType::JoinRoom;
  failed.code = wire::ErrorCode::Full;
  seeds.Add(wire::WireCodec::Encode(failed));
  // A message with no fields filled in gives the fuzzer a minimal frame.
  seeds.Add(wire::WireCodec::Encode(wire::LeaveRoomMsg{}));
  seeds.Add(wire::WireCodec::Encode(wire::SendVoiceMsg{3, wire::Bytes{0x78, 1, 2}}));
  seeds.Add(wire::WireCodec::Encode(wire::VoiceDeliveredMsg{2, 3, wire::Bytes{0x78, 1, 2}}));
}

}  // namespace
}  // namespace daifugo::fuzz

DAIFUGO_FUZZ_SEEDS(daifugo::fuzz::GenerateSeeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace daifugo::fuzz;
  const std::optional<wire::Message> message =
      wire::WireCodec::Decode(std::span<const uint8_t>(data, size));
  // A refused frame is a valid outcome, so the checks below apply only to accepted ones.
  if (!message) return 0;
  CheckTables(*message);
  // The input is not compared with this encoding. What must hold is that encoding settles after
  // one decode: first, decoded and encoded again, gives the same bytes.
  const wire::Bytes first = wire::WireCodec::Encode(*message);
  const std::optional<wire::Message> again = wire::WireCodec::Decode(first);
  FUZZ_CHECK(again.has_value());
  // The index tells which message type the variant holds, so a frame that came back as another
  // type fails here, before the contents are compared.
  FUZZ_CHECK(again->index() == message->index());
  FUZZ_CHECK(wire::WireCodec::Encode(*again) == first);
  return 0;
}
