// The ad server's replies: strict decoding and the configuration reply's entries.
#include <gtest/gtest.h>

#include <msgpack.hpp>
#include <string>

#include "ads/AdConfig.h"
#include "ads/AdNetworkReply.h"
#include "ads/AdReplyDecoder.h"

namespace kestrel::ad {
namespace {

using engine::net::wire::ProtocolValue;

// Packs a reply written with msgpack-cxx's own packer, so the tests can send integers too.
template <class Fill>
std::string Pack(Fill fill) {
  // The packer only keeps a reference to the buffer, so the buffer is declared first. The result
  // is built from pointer and size because packed bytes may contain zeros, which a plain C string
  // would cut short.
  msgpack::sbuffer buffer;
  msgpack::packer<msgpack::sbuffer> packer(buffer);
  fill(packer);
  return std::string(buffer.data(), buffer.size());
}

using Packer = msgpack::packer<msgpack::sbuffer>;

// The view is copied into a std::string so that the packer writes a MessagePack string with its
// length. The caller's enclosing map or array header has to count it.
void Str(Packer& p, std::string_view s) {
  p.pack(std::string(s));
}

// Writes one map whose keys and values are all strings. The header is taken from the list's size,
// so it cannot disagree with the pairs that follow. An entry with an integer or a nested array has
// to be packed by hand, as two tests below do.
void Entry(Packer& p, std::initializer_list<std::pair<std::string_view, std::string_view>> kv) {
  p.pack_map(static_cast<std::uint32_t>(kv.size()));
  for (const auto& [k, v] : kv) {
    Str(p, k);
    Str(p, v);
  }
}

// Each row packs a small body and says whether Decode should accept it. Strings and nil pass as
// values, while integers, booleans and floats are refused, even as a key. The top level has to be
// a map.
TEST(AdReplyDecoder, ScalarsOtherThanStringsMakeTheReplyUnreadable) {
  struct Case {
    const char* name;
    std::string body;
    bool readable;
  };
  const Case cases[] = {
      {"text values", Pack([](Packer& p) {
         p.pack_map(1);
         Str(p, "a");
         Str(p, "1");
       }),
       true},
      {"nil becomes null", Pack([](Packer& p) {
         p.pack_map(1);
         Str(p, "a");
         p.pack_nil();
       }),
       true},
      {"integer value", Pack([](Packer& p) {
         p.pack_map(1);
         Str(p, "a");
         p.pack(7);
       }),
       false},
      {"boolean value", Pack([](Packer& p) {
         p.pack_map(1);
         Str(p, "a");
         p.pack(true);
       }),
       false},
      {"float value", Pack([](Packer& p) {
         p.pack_map(1);
         Str(p, "a");
         p.pack(1.5);
       }),
       false},
      {"integer key", Pack([](Packer& p) {
         p.pack_map(1);
         p.pack(1);
         Str(p, "a");
       }),
       false},
      {"not a map", Pack([](Packer& p) { Str(p, "a"); }), false},
      {"empty body", "", false},
      {"truncated", Pack([](Packer& p) {
         // The header promises two pairs but a single string follows, so the input ends in the
         // middle of the first pair.
         p.pack_map(2);
         Str(p, "a");
       }),
       false},
      {"broken bytes", "\xc1\xc1", false},
  };
  for (const Case& c : cases) {
    // Starts as true and is cleared only by AdReplyError. An exception of another type leaves the
    // loop and fails the test, so the decoder has to report each bad body with that one type.
    bool readable = true;
    try {
      const ProtocolValue map = AdReplyDecoder::Decode(c.body);
      // The name is a char pointer, so it is wrapped in a std::string to compare text and not
      // addresses. The literal must stay equal to the row's name, otherwise the null check is
      // silently skipped.
      if (std::string(c.name) == "nil becomes null") {
        EXPECT_EQ(*map.Find("a")->raw(), "null");
      }
    } catch (const AdReplyError&) {
      readable = false;
    }
    EXPECT_EQ(readable, c.readable) << c.name;
  }
}

ProtocolValue Decoded(const std::string& body) {
  return AdReplyDecoder::Decode(body);
}

// One reply with all four top-level keys. Of the three banner entries two survive, in the order
// sent, because "nobody" is not a known code.
TEST(AdNetworkReply, ReadsKnownEntriesAndSkipsUnknownCodes) {
  const std::string body = Pack([](Packer& p) {
    // The counts given to pack_map and pack_array are written before the contents, so adding a key
    // or an entry below means raising the matching count too.
    p.pack_map(4);
    Str(p, "adnetwork");
    p.pack_array(3);
    Entry(p, {{"ad_code", "admob"}, {"priority", "5"}, {"banner_ad_unit_id", "unit-1"}});
    // The priority "x" is deliberate: it could not be read as a number, so the entry must be
    // dropped on its code before its priority is looked at.
    Entry(p, {{"ad_code", "nobody"}, {"priority", "x"}});
    Entry(p, {{"ad_code", "nend"}, {"priority", "2"}, {"api_key", "K"}, {"spot_id", "12345"}});
    Str(p, "reload_time");
    Str(p, "30");
    Str(p, "interstitial");
    p.pack_array(1);
    Entry(p, {{"ad_code", "nend_full"}, {"priority", "1"}, {"api_key", "K2"}, {"spot_id", "9"}});
    Str(p, "movie");
    p.pack_array(2);
    Entry(p, {{"movie_code", "nend"}, {"priority", "3"}, {"api_key", "K3"}, {"spot_id", "8"}});
    // The pair holds only a view of this temporary string. That works because the temporary lives
    // until the whole Entry call has finished.
    Entry(p, {{"movie_code", std::string(AdConfig::ENGINE_ADS_CODE)},
              {"priority", "7"},
              {"game_id", "g"}});
  });
  const AdNetworkReply reply = AdNetworkReply::Parse(Decoded(body));
  ASSERT_EQ(reply.adInfos.size(), 2u);
  EXPECT_EQ(reply.adInfos[0].id, AdNetworkId::AdMob);
  EXPECT_EQ(reply.adInfos[0].parameter, AdParameterList{std::string("unit-1")});
  EXPECT_EQ(reply.adInfos[1].id, AdNetworkId::Nend);
  // A banner's spot_id "12345" becomes the integer 12345, while the interstitial's "9" and the
  // movie's "8" below stay strings. The outer parentheses are needed because the preprocessor
  // would take the comma inside the braces as a separator between macro arguments.
  EXPECT_EQ(reply.adInfos[1].parameter, (AdParameterList{std::string("K"), 12345}));
  EXPECT_EQ(reply.reloadTime, 30);
  ASSERT_EQ(reply.interstitialInfos.size(), 1u);
  EXPECT_EQ(reply.interstitialInfos[0].parameter,
            (AdParameterList{std::string("K2"), std::string("9")}));
  ASSERT_EQ(reply.movieInfos.size(), 2u);
  EXPECT_EQ(reply.movieInfos[0].parameter, (AdParameterList{std::string("K3"), std::string("8")}));
  EXPECT_EQ(reply.movieInfos[1].id, MovieId::EngineAds);
}

// Unlike an unknown code, a known one with a bad or missing field is not skipped: Parse throws and
// no entry is returned. The values are all strings, so these bodies pass the decoder's rule on
// scalars and fail on their meaning.
TEST(AdNetworkReply, KnownEntriesThatCannotBeReadFailTheWholeReply) {
  struct Case {
    const char* name;
    std::string body;
  };
  const Case cases[] = {
      {"priority not a number", Pack([](Packer& p) {
         p.pack_map(1);
         Str(p, "adnetwork");
         p.pack_array(1);
         Entry(p, {{"ad_code", "admob"}, {"priority", "high"}, {"banner_ad_unit_id", "u"}});
       })},
      {"missing unit id", Pack([](Packer& p) {
         p.pack_map(1);
         Str(p, "adnetwork");
         p.pack_array(1);
         Entry(p, {{"ad_code", "admob"}, {"priority", "1"}});
       })},
      {"nend banner spot id not a number", Pack([](Packer& p) {
         p.pack_map(1);
         Str(p, "adnetwork");
         p.pack_array(1);
         Entry(p, {{"ad_code", "nend"}, {"priority", "1"}, {"api_key", "K"}, {"spot_id", "s"}});
       })},
  };
  for (const Case& c : cases) {
    // Any exception type is accepted here, and the row's name tells which body was let through.
    EXPECT_ANY_THROW(AdNetworkReply::Parse(Decoded(c.body))) << c.name;
  }
}

// The same priority that is fine as the text "5" is refused as the integer 5. Only Decode is
// called, which shows that the reply never gets as far as Parse.
TEST(AdNetworkReply, PriorityAsIntegerFailsAtDecoding) {
  const std::string body = Pack([](Packer& p) {
    p.pack_map(1);
    Str(p, "adnetwork");
    p.pack_array(1);
    p.pack_map(3);
    Str(p, "ad_code");
    Str(p, "admob");
    Str(p, "priority");
    p.pack(5);
    Str(p, "banner_ad_unit_id");
    Str(p, "u");
  });
  EXPECT_THROW(AdReplyDecoder::Decode(body), AdReplyError);
}

TEST(AdNetworkReply, KestrelEntryCarriesThePromotedApps) {
  const std::string body = Pack([](Packer& p) {
    p.pack_map(2);
    Str(p, "adnetwork");
    p.pack_array(1);
    // Packed by hand because the value of kestrel_ads is an array of maps, which Entry cannot
    // write.
    p.pack_map(3);
    Str(p, "ad_code");
    Str(p, "kestrel");
    Str(p, "priority");
    Str(p, "1");
    Str(p, "kestrel_ads");
    p.pack_array(1);
    Entry(p, {{"image_url", "http://a/b.png"},
              {"click_url", "https://c"},
              {"url_scheme", "app"},
              {"priority", "4"}});
    Str(p, "reload_time");
    Str(p, "soon");
  });
  const AdNetworkReply reply = AdNetworkReply::Parse(Decoded(body));
  ASSERT_EQ(reply.adInfos.size(), 1u);
  // The promoted app becomes a single parameter holding a KestrelAdInfo, with its priority "4"
  // turned into the number 4.
  EXPECT_EQ(reply.adInfos[0].parameter,
            AdParameterList{(KestrelAdInfo{"http://a/b.png", "https://c", "app", 4})});
  // The reload_time "soon" is not a number and gives 0 without failing the reply, whereas an
  // unreadable priority in a known entry does fail it.
  EXPECT_EQ(reply.reloadTime, 0);
}

// Codes are looked up through a separate function for each ad type, since a code such as "nend" is
// used by more than one and the text alone cannot tell them apart. The way back is one overloaded
// name chosen by the enum's type. An unknown code gives None instead of an error, but an
// environment out of range throws.
TEST(AdConfig, CodesAndIdsMapBothWays) {
  EXPECT_EQ(AdConfig::Code2Id("admob_mediation"), AdNetworkId::AdMobMediation);
  EXPECT_EQ(AdConfig::Code2Id("imobile"), AdNetworkId::None);
  EXPECT_EQ(AdConfig::Id2Code(AdNetworkId::iAd), "iAd");
  EXPECT_EQ(AdConfig::Id2Code(AdNetworkId::None), "None");
  EXPECT_EQ(AdConfig::Code2IdInterstitial("nend_full"), InterstitialId::NendFullBoard);
  EXPECT_EQ(AdConfig::Id2Code(InterstitialId::NendVideo), "nend_video");
  EXPECT_EQ(AdConfig::Id2Code(MovieId::Maio), "Maio");
  EXPECT_EQ(AdConfig::Code2IdMovie(AdConfig::ENGINE_ADS_CODE), MovieId::EngineAds);
  EXPECT_THROW(AdConfig::SetEnv(3), std::invalid_argument);
}

}  // namespace
}  // namespace kestrel::ad
