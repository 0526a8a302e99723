/*
 * Tests WireCodec with frames that Encode made and with frames written by hand through Pack. A
 * frame is a msgpack array holding the message type first and the fields after it. Encoded samples
 * must decode and encode again to the same bytes; cut, oversized or wrongly typed frames must be
 * refused. The samples also serve as the starting point for random damage.
 */
#include <gtest/gtest.h>

#include <msgpack.hpp>
#include <random>

#include "WireSamples.h"
#include "wire/WireCodec.h"
#include "wire/WireLimits.h"

namespace {

using namespace engine::net::wire;

// Copies the packed bytes out because the buffer frees its memory when this function returns.
Bytes Pack(const std::function<void(msgpack::packer<msgpack::sbuffer>&)>& write) {
  msgpack::sbuffer buffer;
  msgpack::packer<msgpack::sbuffer> packer(buffer);
  write(packer);
  const auto* p = reinterpret_cast<const std::uint8_t*>(buffer.data());
  return Bytes(p, p + buffer.size());
}

TEST(WireCodec, EveryMessageRoundTrips) {
  const auto samples = wiretest::SampleMessages();
  // Ties the sample count to the number of alternatives in Message, so a message type added
  // without a sample stops the test here.
  ASSERT_EQ(samples.size(), std::variant_size_v<Message>);
  for (const auto& message : samples) {
    const Bytes frame = WireCodec::Encode(message);
    const auto decoded = WireCodec::Decode(frame);
    ASSERT_TRUE(decoded.has_value()) << "type index " << message.index();
    EXPECT_EQ(decoded->index(), message.index());
    // Comparing bytes covers the fields without comparing messages one by one: a field that Decode
    // lost or swapped changes the second frame.
    EXPECT_EQ(WireCodec::Encode(*decoded), frame) << "type index " << message.index();
  }
}

TEST(WireCodec, EveryTruncationIsRejected) {
  for (const auto& message : wiretest::SampleMessages()) {
    const Bytes frame = WireCodec::Encode(message);
    // Stops one short of the full size, so each proper prefix is tried, beginning with the empty
    // frame.
    for (std::size_t n = 0; n < frame.size(); ++n) {
      EXPECT_FALSE(WireCodec::Decode({frame.data(), n})) << message.index() << " at " << n;
    }
    // A complete message with one more value behind it must be refused as well.
    Bytes longer = frame;
    longer.push_back(0xc0);  // trailing nil
    EXPECT_FALSE(WireCodec::Decode(longer));
  }
}

TEST(WireCodec, MutatedAndRandomFramesNeverCrash) {
  // The fixed seed repeats the same sequence on each run, so a failure can be reproduced.
  std::mt19937 random(12345);
  const auto samples = wiretest::SampleMessages();
  int accepted = 0;
  for (int round = 0; round < 20000; ++round) {
    Bytes frame = WireCodec::Encode(samples[round % samples.size()]);
    const int flips = 1 + static_cast<int>(random() % 4);
    // Overwrites one to four bytes. A position may be hit twice, and a new byte may equal the old
    // one, so some frames remain valid.
    for (int i = 0; i < flips; ++i)
      frame[random() % frame.size()] = static_cast<std::uint8_t>(random());
    if (const auto decoded = WireCodec::Decode(frame)) {
      ++accepted;
      // What Decode lets through must survive another encode and decode, or a received message
      // could not be passed on.
      EXPECT_TRUE(WireCodec::Decode(WireCodec::Encode(*decoded)).has_value());
    }
    // Sizes run from 0 to 299. The result is ignored because noise could happen to form a valid
    // frame; what matters is that the call returns.
    Bytes noise(random() % 300);
    for (auto& b : noise) b = static_cast<std::uint8_t>(random());
    WireCodec::Decode(noise);
  }
  EXPECT_GT(accepted, 0);  // some mutations stay valid, and those re-encode cleanly
}

TEST(WireCodec, HugeDeclaredLengthsAreRefusedWithoutAllocating) {
  // Each of these headers carries a 32-bit length of 0xffffffff, or 4,294,967,295, with at most
  // one byte behind it. The leading 0x92 opens a two-element array, which puts the huge length in
  // a field instead of the outer array.
  const Bytes cases[] = {
      {0xdd, 0xff, 0xff, 0xff, 0xff},                    // array of 4 G elements
      {0x92, 0x41, 0xdf, 0xff, 0xff, 0xff, 0xff},        // map of 4 G pairs
      {0x92, 0x02, 0xdb, 0xff, 0xff, 0xff, 0xff, 0x41},  // string of 4 GB
      {0x92, 0x02, 0xc6, 0xff, 0xff, 0xff, 0xff, 0x41},  // bin of 4 GB
  };
  for (const auto& frame : cases) EXPECT_FALSE(WireCodec::Decode(frame));
  // Exactly one byte above the packet limit.
  const Bytes oversized(WireLimits::kMaxPacketBytes + 1, 0x90);
  EXPECT_FALSE(WireCodec::Decode(oversized));
}

TEST(WireCodec, PropertyValuesAreCheckedByTypeAndSize) {
  // Wraps the map written by the caller in an otherwise correct SetRoomProperties frame.
  auto setProps = [](const std::function<void(msgpack::packer<msgpack::sbuffer>&)>& map) {
    return Pack([&](auto& p) {
      p.pack_array(2);
      p.pack_uint8(static_cast<std::uint8_t>(MessageType::SetRoomProperties));
      map(p);
    });
  };
  const Bytes good = setProps([](auto& p) {
    p.pack_map(1);
    p.pack(std::string("k"));
    p.pack_int32(-5);
  });
  // Proves that the wrapper itself is accepted, so the refusals below are down to the map.
  ASSERT_TRUE(WireCodec::Decode(good));
  const Bytes rejected[] = {
      setProps([](auto& p) {  // beyond int32
        p.pack_map(1);
        p.pack(std::string("k"));
        // 2^40 is 1,099,511,627,776, while an int32 ends at 2,147,483,647.
        p.pack_int64(1LL << 40);
      }),
      setProps([](auto& p) {  // a float is no property type
        p.pack_map(1);
        p.pack(std::string("k"));
        p.pack_double(1.5);
      }),
      setProps([](auto& p) {  // nested array
        p.pack_map(1);
        p.pack(std::string("k"));
        p.pack_array(0);
      }),
      setProps([](auto& p) {  // duplicate key
        // Msgpack itself can carry the same key twice, so the decoder has to look for it.
        p.pack_map(2);
        p.pack(std::string("k"));
        p.pack_int32(1);
        p.pack(std::string("k"));
        p.pack_int32(2);
      }),
      setProps([](auto& p) {  // key not a string
        p.pack_map(1);
        p.pack_int32(1);
        p.pack_int32(1);
      }),
      setProps([](auto& p) {  // value too long
        p.pack_map(1);
        p.pack(std::string("k"));
        p.pack(std::string(WireLimits::kMaxPropertyValueBytes + 1, 'x'));
      }),
  };
  for (const auto& frame : rejected) EXPECT_FALSE(WireCodec::Decode(frame));
}

TEST(WireCodec, VoiceFramesAreOpusBytesOfAtMostOnePacket) {
  // Takes a writer for the third element, so a case can put a string where the binary value
  // belongs.
  auto voice = [](auto&& opus) {
    return Pack([&](auto& p) {
      p.pack_array(3);
      p.pack_uint8(static_cast<std::uint8_t>(MessageType::SendVoice));
      p.pack_uint32(9);
      opus(p);
    });
  };
  auto bin = [](std::size_t size) {
    // The size is captured by value because the returned lambda outlives this call.
    return [size](auto& p) {
      const std::string body(size, 'x');
      p.pack_bin(static_cast<std::uint32_t>(size));
      p.pack_bin_body(body.data(), static_cast<std::uint32_t>(size));
    };
  };
  const struct {
    const char* what;
    Bytes frame;
    bool accepted;
  } cases[] = {
      {"largest Opus packet", voice(bin(WireLimits::kMaxVoiceFrameBytes)), true},
      {"one byte too many", voice(bin(WireLimits::kMaxVoiceFrameBytes + 1)), false},
      {"a string is no Opus packet", voice([](auto& p) { p.pack(std::string("abc")); }), false},
      {"negative sequence", Pack([](auto& p) {
         p.pack_array(3);
         p.pack_uint8(static_cast<std::uint8_t>(MessageType::SendVoice));
         // The sequence is written as unsigned in the other cases; -1 goes out as a negative
         // msgpack integer.
         p.pack_int32(-1);
         p.pack_bin(0);
       }),
       false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WireCodec::Decode(c.frame).has_value(), c.accepted) << c.what;
  }
}

TEST(WireCodec, UnknownTypesAndWrongArityAreRejected) {
  EXPECT_FALSE(WireCodec::Decode(Pack([](auto& p) {
    p.pack_array(1);
    p.pack_uint8(200);
  })));
  EXPECT_FALSE(WireCodec::Decode(Pack([](auto& p) {  // LeaveRoom with an extra field
    p.pack_array(2);
    p.pack_uint8(static_cast<std::uint8_t>(MessageType::LeaveRoom));
    p.pack_int32(1);
  })));
  EXPECT_FALSE(WireCodec::Decode(Pack([](auto& p) {  // call target out of range
    // The fields are the type, the target 9, the actor 0, the method name "M" and an empty
    // argument list.
    p.pack_array(5);
    p.pack_uint8(static_cast<std::uint8_t>(MessageType::SendCall));
    p.pack_uint8(9);
    p.pack_int32(0);
    p.pack(std::string("M"));
    p.pack_array(0);
  })));
}

TEST(WireCodec, PropertyTableLimits) {
  PropertyTable table;
  // The keys "0", "1" and so on are distinct, so the table ends up exactly at the limit and the
  // next entry exceeds it.
  for (std::size_t i = 0; i < WireLimits::kMaxPropertiesPerTable; ++i) {
    table[std::to_string(i)] = static_cast<std::int32_t>(i);
  }
  EXPECT_TRUE(IsValidPropertyTable(table));
  table["extra"] = 1;
  EXPECT_FALSE(IsValidPropertyTable(table));
  // One entry is well within the count, so here the key decides: first empty, then 33 characters
  // long.
  EXPECT_FALSE(IsValidPropertyTable({{"", 1}}));
  EXPECT_FALSE(IsValidPropertyTable({{std::string(33, 'k'), 1}}));
}

}  // namespace
