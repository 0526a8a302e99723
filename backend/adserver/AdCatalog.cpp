/*
 * Turns the ad settings into reply maps. Reply starts from the map of Switches, adds the reload
 * time, then adds either the promoted apps or the three network lists that Entries builds. Both
 * branches send priorities through Priority, so one setting decides their type throughout a reply.
 * The settings are held by reference and read again for each reply, so they must outlive the
 * catalog.
 */
#include "AdCatalog.h"

namespace daifugo::adserver {

using engine::net::wire::ProtocolValue;

ProtocolValue AdCatalog::Priority(const std::string& priority) const {
  // std::stoll throws on text that is not a number. Priorities from a config line have already
  // passed ParseEntry, which admits whole numbers from -1000 to 1000000 and keeps their text.
  if (settings_.priorityAsInteger) return ProtocolValue::Int(std::stoll(priority));
  return ProtocolValue::Raw(priority);
}

ProtocolValue AdCatalog::Entries(const std::vector<AdNetworkEntry>& entries,
                                 const char* codeKey) const {
  ProtocolValue::Array list;
  for (const AdNetworkEntry& entry : entries) {
    ProtocolValue map = ProtocolValue::MakeMap();
    map.Set(codeKey, ProtocolValue::Raw(entry.code));
    map.Set("priority", Priority(entry.priority));
    for (const auto& [key, value] : entry.fields) map.Set(key, ProtocolValue::Raw(value));
    list.push_back(std::move(map));
  }
  return ProtocolValue::MakeArray(std::move(list));
}

ProtocolValue AdCatalog::Switches() const {
  ProtocolValue map = ProtocolValue::MakeMap();
  map.Set("result_send_mode", ProtocolValue::Raw(settings_.resultSendMode));
  map.Set("engine_analytics", ProtocolValue::Raw(settings_.analytics));
  return map;
}

ProtocolValue AdCatalog::Reply(const std::string& adType, const std::string& base) const {
  ProtocolValue reply = Switches();
  reply.Set("reload_time", ProtocolValue::Raw(settings_.reloadTime));
  if (adType == "kestrel") {
    ProtocolValue::Array apps;
    for (const PromoEntry& promo : settings_.promos) {
      ProtocolValue app = ProtocolValue::MakeMap();
      app.Set("image_url", ProtocolValue::Raw(base + "/promo/" + promo.name + ".png"));
      app.Set("click_url", ProtocolValue::Raw(promo.clickUrl));
      app.Set("url_scheme", ProtocolValue::Raw(promo.urlScheme));
      app.Set("priority", Priority(promo.priority));
      apps.push_back(std::move(app));
    }
    ProtocolValue entry = ProtocolValue::MakeMap();
    entry.Set("ad_code", ProtocolValue::Raw("kestrel"));
    // This is the one network in the list; the apps' own priorities sit a level lower, inside
    // "kestrel_ads".
    entry.Set("priority", Priority("1"));
    entry.Set("kestrel_ads", ProtocolValue::MakeArray(std::move(apps)));
    reply.Set("adnetwork", ProtocolValue::MakeArray({entry}));
    return reply;
  }
  reply.Set("adnetwork", Entries(settings_.banners, "ad_code"));
  reply.Set("interstitial", Entries(settings_.interstitials, "ad_code"));
  // Movies carry their code under a different key from the other two lists, which is why Entries
  // takes codeKey.
  reply.Set("movie", Entries(settings_.movies, "movie_code"));
  return reply;
}

}  // namespace daifugo::adserver
