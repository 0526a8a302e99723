/*
 * Turns the decoded configuration map into typed lists of banner, movie and interstitial networks.
 * Parse walks the three lists in turn: it maps each entry's code to an id, drops unknown codes,
 * then reads the priority and the parameters that id needs. The parameter helpers fix the order of
 * the values, and adapters later read them by index, so both sides must change together. Errors in
 * an entry travel out of Parse as exceptions, so no half-filled reply is returned.
 */
#include "ads/AdNetworkReply.h"

#include <string>

#include "ads/AdConfig.h"
#include "server/MessagePackData.h"

namespace kestrel::ad {
namespace {

using daifugo::MessagePackData;
using daifugo::MessagePackError;
using engine::net::wire::ProtocolValue;

// The entries of an optional list key; a value that is not a list gives none.
std::vector<MessagePackData> Entries(const ProtocolValue& map, std::string_view key) {
  std::vector<MessagePackData> entries;
  const ProtocolValue* list = map.Find(key);
  // A missing or mistyped list counts as empty, while a wrong item inside a real list throws
  // below.
  if (list == nullptr || !list->IsArray()) return entries;
  for (const ProtocolValue& item : *list->array()) {
    if (!item.IsMap()) throw MessagePackError("not a map: " + std::string(key));
    entries.emplace_back(item);
  }
  return entries;
}

KestrelAdInfo KestrelEntry(const ProtocolValue& item) {
  if (!item.IsMap()) throw MessagePackError("not a map: kestrel_ads");
  const MessagePackData entry(item);
  return {entry.GetString("image_url"), entry.GetString("click_url"), entry.GetString("url_scheme"),
          entry.GetInt("priority")};
}

AdParameterList BannerParameter(AdNetworkId id, const MessagePackData& entry) {
  switch (id) {
    case AdNetworkId::AdMobMediation:
      return {entry.GetString("mediation_id")};
    case AdNetworkId::Nend:
      // The banner spot id is read as an integer, unlike the interstitial and movie ones, which
      // stay text.
      return {entry.GetString("api_key"), entry.GetInt("spot_id")};
    case AdNetworkId::Kestrel: {
      const ProtocolValue& list = entry["kestrel_ads"];
      if (!list.IsArray()) throw MessagePackError("not a list: kestrel_ads");
      AdParameterList records;
      // Each in-house banner becomes one parameter, so this list's length is the number of
      // banners, not a fixed count.
      for (const ProtocolValue& item : *list.array()) records.emplace_back(KestrelEntry(item));
      return records;
    }
    case AdNetworkId::AdMob:
      return {entry.GetString("banner_ad_unit_id")};
    default:
      // Networks without a case carry no parameters; their entry is still kept with its id and
      // priority.
      return {};
  }
}

AdParameterList InterstitialParameter(InterstitialId id, const MessagePackData& entry) {
  switch (id) {
    case InterstitialId::AdMob:
      return {entry.GetString("ad_unit_id")};
    case InterstitialId::Nend:
    case InterstitialId::NendVideo:
    case InterstitialId::NendFullBoard:
      // Key first, spot id second: the three nend interstitial adapters read them at indexes 0 and
      // 1.
      return {entry.GetString("api_key"), entry.GetString("spot_id")};
    default:
      return {};
  }
}

AdParameterList MovieParameter(MovieId id, const MessagePackData& entry) {
  switch (id) {
    case MovieId::EngineAds:
      return {entry.GetString("game_id")};
    case MovieId::Nend:
      return {entry.GetString("api_key"), entry.GetString("spot_id")};
    default:
      return {};
  }
}

// Unlike a priority, a bad interval does not fail the reply: a missing key, a value without raw
// text and text that does not parse all give 0.
int ReloadTime(const ProtocolValue& map) {
  const ProtocolValue* value = map.Find("reload_time");
  if (value == nullptr || value->raw() == nullptr) return 0;
  try {
    return MessagePackData::ParseInt(*value->raw(), "reload_time");
  } catch (const MessagePackError&) {
    return 0;
  }
}

}  // namespace

AdNetworkReply AdNetworkReply::Parse(const ProtocolValue& map) {
  AdNetworkReply reply;
  for (const MessagePackData& entry : Entries(map, "adnetwork")) {
    const AdNetworkId id = AdConfig::Code2Id(entry.GetString("ad_code"));
    // The skip comes before the priority is read, so a bad priority under an unknown code does no
    // harm.
    if (id == AdNetworkId::None) continue;
    const int priority = entry.GetInt("priority");
    reply.adInfos.push_back({id, priority, BannerParameter(id, entry)});
  }
  reply.reloadTime = ReloadTime(map);
  for (const MessagePackData& entry : Entries(map, "movie")) {
    const MovieId id = AdConfig::Code2IdMovie(entry.GetString("movie_code"));
    if (id == MovieId::None) continue;
    const int priority = entry.GetInt("priority");
    reply.movieInfos.push_back({id, priority, MovieParameter(id, entry)});
  }
  for (const MessagePackData& entry : Entries(map, "interstitial")) {
    const InterstitialId id = AdConfig::Code2IdInterstitial(entry.GetString("ad_code"));
    if (id == InterstitialId::None) continue;
    const int priority = entry.GetInt("priority");
    reply.interstitialInfos.push_back({id, priority, InterstitialParameter(id, entry)});
  }
  return reply;
}

}  // namespace kestrel::ad
