/*
 * Takes an upload from raw body to stored rows, or to a ready-made error reply. Store first has
 * Checked decode and validate the body, then charges the sender's address, then hands the batch to
 * the result store. The check comes first because the charge is the number of results in the
 * batch. Each failing step returns its own HTTP status, and no refusal means the batch was
 * accepted.
 */
#include "AdResultUpload.h"

#include <exception>
#include <iostream>

#include "wire/ProtocolCodec.h"

namespace daifugo::adserver {
namespace {

using engine::net::wire::ProtocolValue;

constexpr int kBadBatch = 400;
constexpr int kTooMany = 429;
constexpr int kNotStored = 503;

}  // namespace

AdResultUpload::AdResultUpload(AdResultStore& store)
    : store_(store), perAddress_(kResultsPerSecond, kResultBurst) {}

std::string AdResultUpload::KindOf(const std::string& action) {
  if (action == "exec_ad_result") return "banner";
  if (action == "exec_ad_result_movie") return "movie";
  if (action == "exec_ad_result_interstitial") return "interstitial";
  // The empty string marks an action that is not an upload; AdServerFront then answers it without
  // storing anything.
  return "";
}

AdResultUpload::Refusal AdResultUpload::Refuse(int httpStatus, const std::string& text) {
  ProtocolValue error = ProtocolValue::MakeMap();
  // The status travels twice, as the HTTP code and as text inside the map.
  error.Set("status", ProtocolValue::Raw(std::to_string(httpStatus)));
  error.Set("text", ProtocolValue::Raw(text));
  ProtocolValue reply = ProtocolValue::MakeMap();
  reply.Set("error", std::move(error));
  return {httpStatus, engine::net::wire::ProtocolCodec::Encode(reply)};
}

std::optional<AdResultBatch> AdResultUpload::Checked(const std::string& kind,
                                                     const std::string& body) {
  const std::optional<AdRequest> request = AdRequest::Decode(body);
  if (!request) return std::nullopt;
  std::optional<std::vector<AdResultEntry>> entries = request->Results();
  const std::optional<std::string> appCode = request->CheckedText("app_code", 64);
  const std::optional<std::int64_t> osCode = request->CheckedInteger("os_code");
  // The checked readers return nothing for an absent or overlong field, so such a batch is refused
  // here instead of being stored with an empty code or a zero.
  if (!entries || !appCode || !IsAppCode(*appCode) || !osCode || !IsOsCode(*osCode)) {
    return std::nullopt;
  }
  AdResultBatch batch{kind, *appCode, *osCode, std::move(*entries), std::nullopt};
  if (request->HasBatchId()) {
    batch.id = request->BatchId();
    // A malformed id refuses the batch. Storing it without an id would leave its rows outside the
    // duplicate check, and a resend would count twice.
    if (!batch.id) return std::nullopt;
  }
  return batch;
}

std::optional<AdResultUpload::Refusal> AdResultUpload::Store(const std::string& kind,
                                                             const std::string& body,
                                                             const std::string& address) {
  const std::optional<AdResultBatch> batch = Checked(kind, body);
  if (!batch) return Refuse(kBadBatch, "bad result batch");
  // The cost is the number of results, not one per request, so splitting a queue into many small
  // uploads gains nothing.
  if (!perAddress_.Take(address, static_cast<double>(batch->entries.size()),
                        gameserver::RateLimiter::Clock::now())) {
    return Refuse(kTooMany, "too many results");
  }
  try {
    store_.AddBatch(*batch);
  } catch (const std::exception& e) {
    // The cause goes to the server's log only; the client gets a fixed text.
    std::cerr << "daifugo-adserver: results not stored: " << e.what() << "\n";
    return Refuse(kNotStored, "results not stored");
  }
  return std::nullopt;
}

}  // namespace daifugo::adserver
