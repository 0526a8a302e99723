/*
 * Parses ranking settings into a catalog and derives from it the masters valid for a given local
 * time. FromSettings groups the keys by ranking id and lets Apply check each field; MastersAt then
 * expands each ranking into monthly and all-time masters, and Block turns such a list into a
 * protocol map. Nothing changes in a catalog once it is built, so its masters depend only on the
 * time passed in.
 */
#include "RankingCatalog.h"

#include <cstdio>

namespace daifugo::gameserver {
namespace {

using namespace std::chrono;

constexpr int kMonthsShown = 3;  // the current month and the two before

const std::map<std::string, std::string>& Defaults() {
  static const std::map<std::string, std::string> defaults = {
      {"free.name", "フリールールランキング"},
      {"free.detail", "どのルールでも全国対戦のポイントを競います。"},
      {"free.period", "both"},
      {"event.name", "イベントランキング"},
      {"event.detail", "イベントルールの全国対戦のポイントを競います。"},
      {"event.rule", RankingCatalog::kDefaultRule},
      {"event.period", "monthly"},
  };
  return defaults;
}

std::string MonthText(year_month ym) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d%02u", static_cast<int>(ym.year()),
                static_cast<unsigned>(ym.month()));
  return text;
}

// Midnight on the first of the month.
DateTime MonthStart(year_month ym) {
  return DateTime(sys_days(ym / 1));
}

}  // namespace

std::optional<RankingCatalog> RankingCatalog::FromSettings(
    const std::map<std::string, std::string>& settings, std::string* error) {
  // The defaults stand in only when there are no settings at all; a single setting replaces both
  // default rankings.
  const std::map<std::string, std::string>& chosen = settings.empty() ? Defaults() : settings;
  RankingCatalog catalog;
  std::map<std::string, Ranking> byId;
  for (const auto& [key, value] : chosen) {
    // Splits at the first dot: "free.name" gives the id "free" and the field "name". A key without
    // a dot or with an empty id is refused.
    const std::size_t dot = key.find('.');
    if (dot == std::string::npos || dot == 0) {
      *error = "bad ranking setting " + key;
      return std::nullopt;
    }
    Ranking& ranking = byId[key.substr(0, dot)];
    ranking.id = key.substr(0, dot);
    if (!catalog.Apply(ranking, key.substr(dot + 1), value)) {
      *error = "bad ranking setting " + key;
      return std::nullopt;
    }
  }
  // The map's order leaves the rankings sorted by id, which MastersAt keeps.
  for (auto& [id, ranking] : byId) catalog.rankings_.push_back(std::move(ranking));
  return catalog;
}

// Stores one field and returns false for an unknown field or an unusable value, which makes
// FromSettings fail as a whole.
bool RankingCatalog::Apply(Ranking& ranking, const std::string& field, const std::string& value) {
  if (field == "name") return ranking.name = value, true;
  if (field == "detail") return ranking.detail = value, true;
  if (field == "rule") return ranking.rule = value, true;
  if (field == "period") {
    // "both" sets both flags; an unknown word clears both, and that is how it is detected.
    ranking.monthly = value == "monthly" || value == "both";
    ranking.total = value == "total" || value == "both";
    return ranking.monthly || ranking.total;
  }
  if (field == "start" || field == "end") {
    const std::optional<DateTime> date = engine::net::wire::GameServerDate::Parse(value);
    (field == "start" ? ranking.start : ranking.end) = date;
    return date.has_value();
  }
  return false;
}

// Adds a master per month, newest first, cut to the event's bounds. On 15 January 2024, an event
// from 10 December to 20 January gives January 1 to 20 and December 10 to January 1; November ends
// before the event starts and is left out.
void RankingCatalog::AddMonthly(const Ranking& r, DateTime localNow,
                                std::vector<Master>& out) const {
  const year_month_day today{floor<days>(localNow)};
  const year_month current = today.year() / today.month();
  for (int back = 0; back < kMonthsShown; ++back) {
    // Month arithmetic carries over the year: January 2024 less one month is December 2023.
    const year_month ym = current - months(back);
    DateTime start = MonthStart(ym);
    DateTime end = MonthStart(ym + months(1));
    // Ends are exclusive, so an event ending exactly as a month begins has no part in that month.
    if ((r.end && start >= *r.end) || (r.start && end <= *r.start)) continue;
    if (r.start && *r.start > start) start = *r.start;
    if (r.end && *r.end < end) end = *r.end;
    // The id carries the month, as in "free_202401", so each month is a ranking of its own.
    out.push_back({r.id + "_" + MonthText(ym), r.name, r.detail, start, end, r.rule});
  }
}

std::vector<RankingCatalog::Master> RankingCatalog::MastersAt(DateTime localNow) const {
  std::vector<Master> masters;
  for (const Ranking& r : rankings_) {
    if (r.monthly) AddMonthly(r, localNow, masters);
    // An all-time ranking has no start unless it is an event's: the event's start and end
    // bound it.
    if (r.total) masters.push_back({r.id + "_total", r.name, r.detail, r.start, r.end, r.rule});
  }
  return masters;
}

ProtocolValue RankingCatalog::Block(const std::vector<Master>& masters) {
  using engine::net::wire::GameServerDate;
  ProtocolValue block = ProtocolValue::MakeMap();
  for (const Master& m : masters) {
    ProtocolValue entry = ProtocolValue::MakeMap();
    entry.Set("ranking_id", ProtocolValue::Raw(m.rankingId));
    entry.Set("name", ProtocolValue::Raw(m.name));
    entry.Set("ditail", ProtocolValue::Raw(m.detail));
    // A missing bound leaves its key out of the entry, as does an empty rule below.
    if (m.startTime)
      entry.Set("start_time", ProtocolValue::Raw(GameServerDate::Format(*m.startTime, false)));
    if (m.endTime)
      entry.Set("end_time", ProtocolValue::Raw(GameServerDate::Format(*m.endTime, false)));
    if (!m.rule.empty()) entry.Set("rule", ProtocolValue::Raw(m.rule));
    block.Set(m.rankingId, std::move(entry));
  }
  return block;
}

}  // namespace daifugo::gameserver
