// Game-server answers as the client reads them: MessagePackData::FromBytes, its typed readers
// over every key, the request base's "system", "error" and "result" blocks, the status
// answer's account and "define" blocks, protocol dates and online tickets. Every failure is a
// MessagePackError; a date read formats to text that reads to the same date.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "server/AppServerConnector.h"
#include "server/AppServerData.h"
#include "server/MessagePackData.h"
#include "server/TemporaryData.h"
#include "wire/GameServerDate.h"
#include "wire/OnlineTicket.h"

namespace daifugo::fuzz {
namespace {

namespace wire = engine::net::wire;

// Swallows MessagePackError alone; any other exception escapes and stops the run. Each reader gets
// its own call so that one refusal does not keep the next from running.
template <class Fn>
void Tolerate(Fn&& read) {
  try {
    read();
  } catch (const MessagePackError&) {
  }
}

void CheckDate(std::string_view text) {
  const std::optional<DateTime> date = wire::GameServerDate::Parse(text);
  if (!date) return;
  // Compares the dates, not the texts, so the input may be spelled differently from what Format
  // writes. If Parse refuses the formatted text, the empty result is unequal to the date and the
  // check fails too.
  FUZZ_CHECK(wire::GameServerDate::Parse(wire::GameServerDate::Format(*date, true)) == date);
}

// Every reader over every key, one level down into nested maps.
void ReadAll(const MessagePackData& data, int depth) {
  for (const ProtocolValue::Entry& entry : data.entries()) {
    const std::string& key = entry.first;
    Tolerate([&] { (void)data.GetString(key); });
    Tolerate([&] { (void)data.GetInt(key); });
    Tolerate([&] { (void)data.GetLong(key); });
    Tolerate([&] { (void)data.GetBool(key); });
    Tolerate([&] { (void)data.GetDate(key); });
    Tolerate([&] { (void)data.GetIntIf(key, 0); });
    // The pointer is null for an entry without raw bytes, which then skips the date and ticket
    // checks.
    if (const std::string* raw = entry.second.raw()) {
      CheckDate(*raw);
      (void)wire::OnlineTicket::Verify(*raw, "fuzz-secret");
    }
    // The depth bounds the recursion whatever the nesting of the input. Starting from 2, the maps
    // at depths 2, 1 and 0 are read and nothing below them. A MessagePackError from GetData drops
    // only this key's descent.
    if (depth > 0) Tolerate([&] { ReadAll(data.GetData(key), depth - 1); });
  }
}

void GenerateSeeds(Seeds& seeds) {
  MessagePackData system;
  system.Set("vup_app", "0");
  system.Set("utc_date", "2026-01-02 03:04:05.678");
  MessagePackData switches;
  switches.Set("movie_cap_heart", "3");
  system.Set("switch", switches);
  MessagePackData backward;
  backward.Set("choose_shuffle", "2026-02-01 00:00:00");
  system.Set("backward", backward);
  MessagePackData result;
  result.Set("status", "1");
  result.Set("text", "ok");
  MessagePackData user;
  user.Set("user_id", "12");
  user.Set("user_code", "abc");
  user.Set("friend_id", "777");
  // Signed with the same key text that ReadAll verifies with, so that mutation starts from a
  // ticket that matches; change both together.
  user.Set("online_ticket", wire::OnlineTicket::Sign("12", "fuzz-secret"));
  MessagePackData game;
  game.Set("nickname", "なまえ");
  game.Set("inherit_code", "X1");
  MessagePackData define;
  define.Set("version", "1");
  define.Set("relay_version", "1");
  define.Set("relay_timeout", "30");
  define.Set("relay_protocol", "0");
  define.Set("apple_judge_version", "1");
  define.Set("review_version_android", "1");
  define.Set("review_version_ios", "1");
  MessagePackData answer;
  answer.Set("system", system);
  answer.Set("result", result);
  answer.Set("user", user);
  answer.Set("game", game);
  answer.Set("define", define);
  answer.Set("ccu_limit", "100");
  seeds.Add(answer.Pack());
  MessagePackData error;
  error.Set("status", "3");
  error.Set("text", "メンテナンス中");
  // The failure shape: "system" and "error" with no "result", where the answer above has "result"
  // and no "error".
  MessagePackData failed;
  failed.Set("system", system);
  failed.Set("error", error);
  seeds.Add(failed.Pack());
}

}  // namespace
}  // namespace daifugo::fuzz

DAIFUGO_FUZZ_SEEDS(daifugo::fuzz::GenerateSeeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace daifugo;
  using namespace daifugo::fuzz;
  MessagePackData answer;
  try {
    // Only bytes that form an answer go further; a refusal here is a normal end.
    answer = MessagePackData::FromBytes(AsText(data, size));
  } catch (const MessagePackError&) {
    return 0;
  }
  ReadAll(answer, 2);
  // The connector is new for every input, while the two objects reached through their instance
  // functions below are not reset here between inputs.
  AppServerConnector connector;
  Tolerate([&] { connector.ParseResponseSystem(answer); });
  Tolerate([&] { connector.ParseResponseError(answer); });
  Tolerate([&] { connector.ParseResponseResult(answer); });
  Tolerate([&] { AppServerData::instance().ParseResponse(answer); });
  // GetData is called inside the lambda so that an answer without a usable "define" block is
  // tolerated as well.
  Tolerate([&] { TemporaryData::Instance().Read(answer.GetData("define")); });
  return 0;
}
