// The request decoder against the wire codec: the same value, or the same refusal, for bodies
// made to reach every MessagePack form and limit, and for random mutations of them.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "RequestDecoder.h"
#include "wire/ProtocolCodec.h"

namespace daifugo::gameserver {
namespace {

using engine::net::wire::DecodeLimits;
using engine::net::wire::ProtocolCodec;

// Takes ints rather than chars, so tags above 0x7f and letters can stand in one list without a
// narrowing error; the cast keeps the low byte. Zero bytes are kept, as the string is built by
// length and not by a terminator.
std::string Bytes(std::initializer_list<int> bytes) {
  std::string out;
  for (const int b : bytes) out.push_back(static_cast<char>(b));
  return out;
}

// `depth` maps nested in one another around a nil.
std::string Nested(int depth) {
  // Each level is three bytes: 0x81 opens a map of one entry and 0xa1 'k' is its key, with the
  // next level as the value. Nested(2) is 81 a1 6b 81 a1 6b c0.
  std::string out;
  for (int i = 0; i < depth; ++i) out += Bytes({0x81, 0xa1, 'k'});
  return out + Bytes({0xc0});
}

// `depth` arrays nested in one another around a nil.
std::string NestedArrays(int depth) {
  // 0x91 is an array of one element, so a level costs one byte and the depth equals the number of
  // 0x91 bytes before the nil.
  return std::string(static_cast<std::size_t>(depth), static_cast<char>(0x91)) + Bytes({0xc0});
}

// Array16 form: tag 0xdc, then the count in two bytes, high byte first, so 4097 gives 0x10 0x01.
// The count must stay below 65536, or the header would no longer match the nils that follow.
std::string ArrayOfNils(std::size_t count) {
  return Bytes({0xdc, static_cast<int>(count >> 8), static_cast<int>(count & 0xff)}) +
         std::string(count, static_cast<char>(0xc0));
}

// The codec is the reference: both must accept or both refuse, and only accepted bodies have
// values to compare. A fatal assertion in here leaves only this helper, so a caller that wants to
// stop has to ask for the failure itself.
void ExpectSameAsCodec(const std::string& body, const DecodeLimits& limits,
                       const std::string& name) {
  const auto codec = ProtocolCodec::Decode(body, limits, nullptr);
  const auto decoded = RequestDecoder::Decode(body, limits);
  // Has to be fatal: it returns before `*decoded` is read when the codec accepted a body and the
  // decoder did not.
  ASSERT_EQ(decoded.has_value(), codec.has_value()) << name;
  if (codec) {
    EXPECT_TRUE(*decoded == *codec) << name;
  }
}

TEST(RequestDecoderTest, EveryFormAndLimitDecodesOrIsRefusedAsByTheCodec) {
  struct Case {
    std::string name;
    std::string body;
    bool decodes;
  };
  // `decodes` is written by hand for each body. Some edges: "integers" ends with 5 and 7 in signed
  // forms, where a positive value is still legal; "scalars at the deepest level" cuts the nil off
  // the 46 bytes of Nested(15) and puts an array there as level 16; "a count beyond the bytes"
  // claims 0x1000 = 4096 map entries with a single byte behind the header.
  const std::vector<Case> bodies = {
      {"status body",
       Bytes({0x82, 0xa4, 'u', 's', 'e', 'r',  0x83, 0xa7, 't',  'e', 'r',  'm', '_', 'i',
              'd',  0xa3, 'a', 'b', 'c', 0xa7, 'u',  's',  'e',  'r', '_',  'o', 's', 0x01,
              0xa7, 'v',  'e', 'r', '_', 'a',  'p',  'p',  0xa1, '1', 0xa1, 'n', 0xc0}),
       true},
      {"integers",
       Bytes({0x9d, 0x7f, 0xe0, 0xff, 0xcc, 0xff, 0xcd, 0xff, 0xff, 0xce, 0xff, 0xff, 0xff, 0xff,
              0xcf, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xd0, 0x80, 0xd1, 0x80, 0x00,
              0xd2, 0x80, 0,    0,    0,    0xd3, 0x80, 0,    0,    0,    0,    0,    0,    0,
              0xd0, 0x05, 0xd3, 0,    0,    0,    0,    0,    0,    0,    7}),
       true},
      {"floats and flags",
       Bytes({0x94, 0xca, 0x3f, 0xc0, 0, 0, 0xcb, 0xc0, 0x09, 0x21, 0xfb, 0x54, 0x44, 0x2d, 0x18,
              0xc2, 0xc3}),
       true},
      {"raw forms",
       Bytes({0x94, 0xd9, 0x01, 'a', 0xda, 0x00, 0x01, 'b', 0xdb, 0, 0, 0, 1, 'c', 0xc4, 0x02, 0x00,
              0x01}),
       true},
      {"bin16 and bin32", Bytes({0x92, 0xc5, 0x00, 0x01, 'x', 0xc6, 0, 0, 0, 0}), true},
      {"scalar keys",
       Bytes({0x85, 0x05, 0xc0, 0xff, 0xc0, 0xc3, 0xc0, 0xca, 0, 0, 0, 0, 0xc0, 0xc4, 0x01, 'b',
              0xc0}),
       true},
      {"a repeated key keeps its place",
       Bytes({0x83, 0xa1, 'a', 0x01, 0xa1, 'b', 0x02, 0xa1, 'a', 0x03}), true},
      {"map16 and array32", Bytes({0xde, 0x00, 0x01, 0xa1, 'k', 0xdd, 0, 0, 0, 1, 0xc0}), true},
      {"a nil key", Bytes({0x81, 0xc0, 0x01}), false},
      {"an array key", Bytes({0x81, 0x90, 0x01}), false},
      {"a map key", Bytes({0x81, 0x80, 0x01}), false},
      {"an extension", Bytes({0x91, 0xd4, 0x01, 0x02}), false},
      {"an ext8", Bytes({0xc7, 0x01, 0x05, 0x00}), false},
      {"an extension key", Bytes({0x81, 0xd5, 0x01, 0x02, 0x03, 0x01}), false},
      {"the unused tag", Bytes({0xc1}), false},
      {"a truncated map", Bytes({0x82, 0xa1, 'a', 0x01}), false},
      {"a truncated raw", Bytes({0xa5, 'a', 'b'}), false},
      {"a truncated length", Bytes({0xda, 0x00}), false},
      {"a truncated float", Bytes({0xcb, 0x00, 0x01}), false},
      {"trailing bytes", Bytes({0x80, 0x00}), false},
      {"a nil alone", Bytes({0xc0}), true},
      {"empty", "", false},
      {"deepest allowed", Nested(16), true},
      {"one too deep", Nested(17), false},
      {"scalars at the deepest level", Nested(15).substr(0, 45) + Bytes({0x92, 0x01, 0x02}), true},
      {"most entries allowed", ArrayOfNils(4096), true},
      {"one entry too many", ArrayOfNils(4097), false},
      {"deepest arrays allowed", NestedArrays(16), true},
      {"arrays one too deep", NestedArrays(17), false},
      {"a count beyond the bytes", Bytes({0xdf, 0x00, 0x00, 0x10, 0x00, 0xc0}), false},
  };
  for (const Case& c : bodies) {
    // Checked against the table as well as the codec, so a mistake that both decoders share still
    // fails.
    EXPECT_EQ(RequestDecoder::Decode(c.body, DecodeLimits{}).has_value(), c.decodes) << c.name;
    ExpectSameAsCodec(c.body, DecodeLimits{}, c.name);
  }
  // A body exactly at the byte limit and one past it: 0xa8 with eight letters is nine bytes, 0xa7
  // with seven is eight.
  DecodeLimits small;
  small.maxBytes = 8;
  ExpectSameAsCodec(Bytes({0xa8, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'}), small, "over the bytes");
  ExpectSameAsCodec(Bytes({0xa7, 'a', 'b', 'c', 'd', 'e', 'f', 'g'}), small, "within the bytes");
}

TEST(RequestDecoderTest, MutatedBodiesDecodeOrAreRefusedAsByTheCodec) {
  // A map of four entries: a nested "user" map of three, "ids" as [1, 256, "3"], "f" as 1.0 and
  // "n" as nil. It mixes containers, raws, integers and a float, so a changed byte can land in a
  // tag, a length or a payload.
  const std::string seed =
      Bytes({0x84, 0xa4, 'u',  's', 'e',  'r',  0x83, 0xa7, 't',  'e',  'r',  'm', '_',  'i',
             'd',  0xa8, 'd',  'e', 'v',  'i',  'c',  'e',  '-',  '1',  0xa7, 'u', 's',  'e',
             'r',  '_',  'o',  's', 0x01, 0xa7, 'v',  'e',  'r',  '_',  'a',  'p', 'p',  0xa1,
             '1',  0xa3, 'i',  'd', 's',  0x93, 0x01, 0xcd, 0x01, 0x00, 0xa1, '3', 0xa1, 'f',
             0xcb, 0x3f, 0xf0, 0,   0,    0,    0,    0,    0,    0xa1, 'n',  0xc0});
  ExpectSameAsCodec(seed, DecodeLimits{}, "seed");
  // A fixed seed gives the same bodies on every run, so the mutation number in a failure message
  // is enough to find the body again.
  std::mt19937 random(7);
  // The seed nests two deep, which fits this depth, but its outer map has four entries against a
  // container limit of three. A mutation therefore meets these limits far sooner than the default
  // ones.
  DecodeLimits shallow;
  shallow.maxDepth = 2;
  shallow.maxContainer = 3;
  for (int i = 0; i < 20000; ++i) {
    std::string body = seed;
    // One to three changes, each made to the result of the one before, so lengths and tags can go
    // wrong together.
    const int changes = 1 + static_cast<int>(random() % 3);
    for (int c = 0; c < changes; ++c) {
      const std::size_t at = random() % body.size();
      switch (random() % 3) {
        case 0:
          body[at] = static_cast<char>(random() % 256);
          break;
        case 1:
          // Removes one to four bytes; near the end `erase` stops at the last byte.
          body.erase(at, 1 + random() % 4);
          break;
        default:
          body.insert(at, 1, static_cast<char>(random() % 256));
      }
      // Keeps the size above zero for the modulus that picks the next position.
      if (body.empty()) body = seed;
    }
    ExpectSameAsCodec(body, i % 2 == 0 ? DecodeLimits{} : shallow, "mutation " + std::to_string(i));
    // Without this stop, one disagreement could be reported again for thousands of later bodies.
    if (HasFatalFailure() || HasFailure()) return;
  }
}

}  // namespace
}  // namespace daifugo::gameserver
