/*
 * Answers the record and ranking requests by checking the body's fields, calling the record store
 * and filling the answer. A field that is missing or out of range ends the action with an error
 * before anything is read or written. Scores are credited to the rankings open at the local time,
 * which comes from the injected clock, and the rankings on offer come from a catalog built once
 * from the settings. Ranking answers carry the block of ranking masters, which the read actions
 * take from a cache kept per month.
 */
#include "RecordActions.h"

#include <algorithm>
#include <ctime>
#include <stdexcept>

#include "RuleSeats.h"
#include "wire/GameServerStatus.h"

namespace daifugo::gameserver {
namespace {

namespace status = engine::net::wire::GameServerStatus;

constexpr std::string_view kBadRequest = "リクエストが不正です。";
constexpr std::string_view kBadScore = "スコアが不正です。";
constexpr std::size_t kMaxIdLength = 128;
constexpr std::size_t kMaxRuleLength = 256;
constexpr std::size_t kMaxRankingIds = 32;
constexpr long long kMaxRecordNum = 100;
constexpr long long kMaxRoundCount = 1000000;

// A ranking or game id: short printable ASCII without blanks.
bool IsPlainId(std::string_view id) {
  if (id.empty() || id.size() > kMaxIdLength) return false;
  for (char c : id) {
    // Bytes of non-ASCII text are refused whether char is signed or not: they are either negative,
    // so below the blank, or above '~'.
    if (c <= ' ' || c > '~') return false;
  }
  return true;
}

// The client's id of an upload it may send again: absent, or short printable ASCII.
bool IsUploadId(const std::optional<std::string>& id) {
  // An id that is present but empty is refused, so the "" handed to the store stands for an absent
  // id alone.
  return !id || IsPlainId(*id);
}

bool IsGameMode(long long mode) {
  return mode >= 1 && mode <= 4;
}

ProtocolValue RowEntry(const RecordStore::Row& row) {
  ProtocolValue entry = ProtocolValue::MakeMap();
  entry.Set("user_id", Answer::Number(row.userId));
  entry.Set("nickname", Answer::Text(row.nickname));
  entry.Set("rank", Answer::Number(row.rank));
  entry.Set("score", Answer::Number(row.score));
  return entry;
}

}  // namespace

// The settings are held by reference and read again by LocalNow, so they must outlive this object.
// A catalog that cannot be built throws here, after the store has been opened.
RecordActions::RecordActions(const ServerSettings& settings, Clock clock)
    : settings_(settings), clock_(std::move(clock)), store_(settings.dbPath) {
  std::string error;
  std::optional<RankingCatalog> catalog = RankingCatalog::FromSettings(settings.rankings, &error);
  if (!catalog) throw std::runtime_error(error);
  catalog_ = std::move(*catalog);
}

// Gives the wall clock time of the host's time zone: the clock is shifted by the configured
// offset, then by the zone's distance from UTC at that moment. In a zone nine hours ahead, 15:00
// UTC becomes 00:00 of the next day, so months turn at local midnight.
DateTime RecordActions::LocalNow() const {
  using namespace std::chrono;
  const auto utc = time_point_cast<milliseconds>(clock_()) + seconds(settings_.clockOffsetSeconds);
  const std::time_t t = system_clock::to_time_t(utc);
  std::tm local{};
  localtime_r(&t, &local);
  return DateTime(utc.time_since_epoch()) + seconds(local.tm_gmtoff);
}

std::vector<RankingCatalog::Master> RecordActions::MastersNow() const {
  return catalog_.MastersAt(LocalNow());
}

// Rebuilds the block when the local year and month differ from the cached ones. Threads that find
// it stale together may each build one; the blocks cover the same month, so it does not matter
// whose is stored last. The shared pointer keeps an old block alive for a thread still copying it.
Answer::Packed RecordActions::MasterBlock() const {
  const DateTime now = LocalNow();
  const std::chrono::year_month_day day{std::chrono::floor<std::chrono::days>(now)};
  const std::chrono::year_month month = day.year() / day.month();
  const std::shared_ptr<const MonthBlock> cached = masterBlock_.load();
  if (cached && cached->month == month) return cached->block;
  auto made = std::make_shared<const MonthBlock>(
      MonthBlock{month, Answer::Pack(RankingCatalog::Block(catalog_.MastersAt(now)))});
  masterBlock_.store(made);
  return made->block;
}

void RecordActions::ExecGameReport(const Account& account, const RequestBody& body,
                                   Answer& answer) {
  const std::optional<long long> mode = body.Integer("game_mode");
  const std::optional<std::string> gameId = body.Text("game_id");
  const std::optional<long long> rounds = body.Integer("round_cnt");
  const std::optional<std::string> rule = body.Text("rule");
  const std::optional<std::string> date = body.Text("action_date");
  const std::optional<std::string> action = body.Text("action");
  const std::optional<std::string> uploadId = body.Text("upload_id");
  // Each optional is tested before it is read, so the order of the conditions matters. The date
  // and the action text must come together or not at all.
  if (!IsUploadId(uploadId) || !mode || !IsGameMode(*mode) || !gameId ||
      gameId->size() > kMaxIdLength || !rounds || *rounds < 0 || *rounds > kMaxRoundCount ||
      !rule || rule->size() > kMaxRuleLength || date.has_value() != action.has_value() ||
      (date && date->size() > 32)) {
    answer.SetError(status::kErrorError, kBadRequest);
    return;
  }
  // The result is not looked at: a repeated upload stores nothing but gets the same OK answer, so
  // a client that missed the first answer can stop sending.
  store_.AddGameReport({account.userId, static_cast<int>(*mode), *gameId, *rounds, *rule,
                        date.value_or(""), action.value_or("")},
                       uploadId.value_or(""));
  answer.SetResult(status::kResultOk, "");
}

// Player type 0 lists the whole ranking and 1 the user with the friends. The record number is
// clamped instead of refused: 0 gives one row, 500 gives 100, and a missing one also gives 100.
void RecordActions::GetRanking(const Account& account, const RequestBody& body, Answer& answer,
                               const std::vector<std::int64_t>& friendIds) {
  const std::optional<std::string> rankingId = body.Text("ranking_id");
  const std::optional<long long> playerType = body.Integer("player_type");
  const long long recordNum = body.Integer("record_num").value_or(kMaxRecordNum);
  if (!rankingId || !IsPlainId(*rankingId) || !playerType ||
      (*playerType != 0 && *playerType != 1)) {
    answer.SetError(status::kErrorError, kBadRequest);
    return;
  }
  std::vector<RecordStore::Row> rows;
  const std::optional<RecordStore::Row> own = store_.RowOf(*rankingId, account.userId);
  if (*playerType == 1) {
    rows = AmongFriends(*rankingId, own, friendIds, std::clamp(recordNum, 1LL, kMaxRecordNum));
  } else {
    rows = store_.Top(*rankingId, std::clamp(recordNum, 1LL, kMaxRecordNum));
    // The user's row may already be among the top ones; without this check it would be listed
    // twice. When added, it makes the list one longer than the limit and keeps its overall rank,
    // such as 250 after row 100.
    const bool listed = std::any_of(rows.begin(), rows.end(), [&](const RecordStore::Row& r) {
      return r.userId == account.userId;
    });
    if (own && !listed) rows.push_back(*own);  // the user's own row comes last
  }
  ProtocolValue records = ProtocolValue::MakeMap();
  // Rows are keyed by their position as text, "0", "1" and so on, in listing order.
  for (std::size_t i = 0; i < rows.size(); ++i) records.Set(std::to_string(i), RowEntry(rows[i]));
  ProtocolValue ranking = ProtocolValue::MakeMap();
  ranking.Set("records", std::move(records));
  answer.Set("ranking", std::move(ranking));
  answer.SetPacked("ranking_master", MasterBlock());
  answer.SetResult(status::kResultOk, "");
}

std::vector<RecordStore::Row> RecordActions::AmongFriends(
    std::string_view rankingId, const std::optional<RecordStore::Row>& own,
    const std::vector<std::int64_t>& friendIds, long long limit) {
  std::vector<RecordStore::Row> rows;
  if (own) rows.push_back(*own);
  for (const std::int64_t id : friendIds) {
    if (std::optional<RecordStore::Row> row = store_.RowOf(rankingId, id)) rows.push_back(*row);
  }
  // Best score first; equal scores keep the order of their overall ranks and share a number.
  std::stable_sort(rows.begin(), rows.end(),
                   [](const RecordStore::Row& a, const RecordStore::Row& b) {
                     return a.score != b.score ? a.score > b.score : a.rank < b.rank;
                   });
  // Replaces the overall ranks, which the sort above still needed, with dense ones: scores 50, 50,
  // 30 get 1, 1, 2, where the overall ranking would give 1, 1, 3.
  std::int64_t rank = 0;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (i == 0 || rows[i].score != rows[i - 1].score) ++rank;
    rows[i].rank = rank;
  }
  if (rows.size() <= static_cast<std::size_t>(limit)) return rows;
  const auto ownRow = std::find_if(rows.begin(), rows.end(), [&](const RecordStore::Row& r) {
    return own && r.userId == own->userId;
  });
  const bool ownCut = ownRow - rows.begin() >= limit;
  const std::optional<RecordStore::Row> kept =
      ownCut ? std::optional<RecordStore::Row>(*ownRow) : std::nullopt;
  rows.resize(static_cast<std::size_t>(limit));
  if (kept) rows.push_back(*kept);
  return rows;
}

// Looks up the user's own row in each ranking asked for and answers in the order of the request,
// keyed by position, so a ranking named twice gets two entries. An empty list is valid and gives
// an empty map.
void RecordActions::GetRankingResult(const Account& account, const RequestBody& body,
                                     Answer& answer) {
  const std::optional<std::vector<std::string>> ids = body.TextArray("ranking_ids");
  if (!ids || ids->size() > kMaxRankingIds ||
      !std::all_of(ids->begin(), ids->end(), [](const std::string& id) { return IsPlainId(id); })) {
    answer.SetError(status::kErrorError, kBadRequest);
    return;
  }
  ProtocolValue ranking = ProtocolValue::MakeMap();
  for (std::size_t i = 0; i < ids->size(); ++i) {
    const std::optional<RecordStore::Row> own = store_.RowOf((*ids)[i], account.userId);
    ProtocolValue entry = ProtocolValue::MakeMap();
    entry.Set("ranking_id", Answer::Text((*ids)[i]));
    // Real ranks start at 1, so rank 0 tells the client that the user has no score there.
    entry.Set("rank", Answer::Number(own ? own->rank : 0));
    entry.Set("score", Answer::Number(own ? own->score : 0));
    ranking.Set(std::to_string(i), std::move(entry));
  }
  answer.Set("ranking", std::move(ranking));
  answer.SetPacked("ranking_master", MasterBlock());
  answer.SetResult(status::kResultOk, "");
}

// Adds the points of one round to each ranking that is open now and accepts the rule. The seat
// count read from the rule bounds the score, so an unreadable rule is refused before the score is
// judged.
void RecordActions::ExecRanking(const Account& account, const RequestBody& body, Answer& answer) {
  const std::optional<std::string> rule = body.Text("rule");
  const std::optional<long long> score = body.Integer("score");
  const std::optional<int> seats = rule ? RuleSeats::Read(*rule) : std::nullopt;
  const std::optional<std::string> uploadId = body.Text("upload_id");
  if (!rule || !score || !seats || !IsUploadId(uploadId)) {
    answer.SetError(status::kErrorError, kBadRequest);
    return;
  }
  // A nationwide round gives at least the lowest rank's point and at most the best rank's
  // points with the rising bonus.
  if (*score < 1 || *score > MaxRoundScore(*seats)) {
    // With 5 seats the most is 10, so both 0 and 11 end here.
    answer.SetError(status::kErrorError, kBadScore);
    return;
  }
  const std::vector<RankingCatalog::Master> masters = MastersNow();
  const DateTime now = LocalNow();
  std::vector<std::string> credited;
  for (const RankingCatalog::Master& m : masters) {
    // A master with an empty rule accepts any rule; the others need exactly the same text.
    if (m.IsOpen(now) && (m.rule.empty() || m.rule == *rule)) credited.push_back(m.rankingId);
  }
  // Called even when no ranking matched: the upload id is then still recorded, so sending it again
  // later credits nothing.
  store_.AddScore(credited, account.userId, *score, now.time_since_epoch().count(),
                  uploadId.value_or(""));
  answer.Set("ranking_master", RankingCatalog::Block(masters));
  answer.SetResult(status::kResultOk, "");
}

}  // namespace daifugo::gameserver
