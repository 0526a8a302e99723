/*
 * Queues ad outcomes by kind, saves the queue and uploads it when the send mode allows. The Add
 * and On calls end in Record, which appends, saves and may call SendResult; _SendResult then
 * uploads copies of the three lists one after another and removes what was accepted. firstSerial_
 * has to match the front record of each list, so Record and RemoveUploaded move it along when they
 * take records off the front. dropped_ tells an upload in progress how many records left
 * meanwhile.
 */
#include "ads/AdResult.h"

#include <algorithm>
#include <cctype>
#include <random>
#include <sstream>

#include "ads/AdConfig.h"
#include "ads/ConnectorExecAdResult.h"
#include "ads/ConnectorExecAdResultInterstitial.h"
#include "ads/ConnectorExecAdResultMovie.h"
#include "engine/DataFolder.h"
#include "engine/Device.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/sdk/Analytics.h"

namespace kestrel::ad {
namespace {

engine::Ref<AdResult>& current() {
  static engine::Ref<AdResult> recorder;
  return recorder;
}

std::string Lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

std::string_view KindName(ResultType type) {
  switch (type) {
    case ResultType::Success:
      return "success";
    case ResultType::Failed:
      return "failed";
    default:
      return "click";
  }
}

std::string_view KindName(ResultTypeMovie type) {
  switch (type) {
    case ResultTypeMovie::Success:
      return "success";
    case ResultTypeMovie::Failed:
      return "failed";
    default:
      return "show";
  }
}

std::string NewSource() {
  std::random_device random;
  static constexpr char kHex[] = "0123456789abcdef";
  std::string source;
  for (int i = 0; i < 32; ++i) source.push_back(kHex[random() % 16]);
  return source;
}

bool IsSource(const std::string& source) {
  return source.size() == 32 && source.find_first_not_of("0123456789abcdef") == std::string::npos;
}

}  // namespace

// Creates the recorder on first use and loads its files at once, so that a result recorded right
// after joins the saved queue instead of being overwritten by it.
AdResult& AdResult::instance() {
  if (AdResult* recorder = current().get()) return *recorder;
  engine::Object* object = engine::Object::Create("AdResult");
  object->KeepAcrossSceneLoads();
  AdResult* recorder = object->AddComponent<AdResult>();
  current() = recorder;
  recorder->Load();
  return *recorder;
}

bool AdResult::exists() {
  return static_cast<bool>(current());
}

void AdResult::Start() {
  // Sends what an earlier run left in the queue, in the batch mode only.
  if (queue_.resultSendMode == ResultSendMode::InBoot) SendResult();
}

void AdResult::OnApplicationPause(bool paused) {
  if (paused || AdConfig::isDevelopmentEnvironment()) return;
  if (queue_.resultSendMode == ResultSendMode::InBoot) SendResult();
}

// Reads a line of 32 digits and three serials; with 5 2 0 the oldest queued banner result has
// serial 5. A missing, unreadable or malformed file starts a new source with all serials at 0.
void AdResult::LoadSerials() {
  source_.clear();
  firstSerial_ = {};
  std::optional<std::string> text;
  try {
    text = engine::DataFolder::ReadText(kSerialFileName);
  } catch (const std::exception& e) {
    engine::LogException(e, "AdResult.LoadSerials");
  }
  if (text) {
    std::istringstream in(*text);
    std::string source;
    std::array<std::uint64_t, 3> first{};
    if (in >> source >> first[kBanner] >> first[kMovie] >> first[kInterstitial] &&
        IsSource(source)) {
      source_ = source;
      firstSerial_ = first;
      return;
    }
  }
  // A new source: no serial of it can have reached the server yet.
  source_ = NewSource();
  SaveSerials();
}

void AdResult::SaveSerials() {
  try {
    engine::DataFolder::WriteText(kSerialFileName,
                                  source_ + " " + std::to_string(firstSerial_[kBanner]) + " " +
                                      std::to_string(firstSerial_[kMovie]) + " " +
                                      std::to_string(firstSerial_[kInterstitial]) + "\n");
  } catch (const std::exception& e) {
    engine::LogException(e, "AdResult.SaveSerials");
  }
}

// With firstSerial 5 the id is the source followed by "-5"; a retry with the same front record
// therefore gets the same id.
std::string AdResult::BatchId(std::uint64_t firstSerial) const {
  return source_ + "-" + std::to_string(firstSerial);
}

// The queue falls back to an empty one with default settings when its file is missing, cannot be
// read or is damaged; a damaged file is also deleted.
void AdResult::Load() {
  LoadSerials();
  queue_ = AdResultQueue{};
  std::optional<std::vector<std::byte>> bytes;
  try {
    bytes = engine::DataFolder::Read(kFileName);
  } catch (const std::exception& e) {
    engine::LogException(e, "AdResult.Load");
  }
  if (!bytes) return;
  if (std::optional<AdResultQueue> read = AdResultQueue::Read(*bytes)) {
    queue_ = std::move(*read);
    return;
  }
  engine::LogException(std::runtime_error("damaged ad result file"), "AdResult.Load");
  engine::DataFolder::Delete(kFileName);
}

// A failed write is only logged; the queue in memory stays in use and the next Save tries again.
void AdResult::Save() {
  try {
    engine::DataFolder::Write(kFileName, queue_.Write());
  } catch (const std::exception& e) {
    engine::LogException(e, "AdResult.Save");
  }
}

std::vector<AdResultRecord>& AdResult::List(Kind kind) {
  if (kind == kBanner) return queue_.results;
  if (kind == kMovie) return queue_.resultsMovie;
  return queue_.resultsInterstitial;
}

// Stop discards the result before analytics sees it. In the other modes the analytics event does
// not depend on whether the upload succeeds.
void AdResult::Record(Kind kind, AdResultRecord record, std::string eventName,
                      std::string parameter, std::string value) {
  if (queue_.resultSendMode == ResultSendMode::Stop) return;
  if (queue_.enableAnalytics) {
    engine::sdk::Analytics::LogEvent(eventName, {{parameter, value}});
    if (engine::Device::isDebugBuild()) {
      engine::Log(eventName + ",{" + parameter + "=" + value + ",}");
    }
  }
  std::vector<AdResultRecord>& list = List(kind);
  if (AdResultQueue::Append(list, record)) {
    // An upload in progress compares this count with its earlier value to see how many records are
    // already gone.
    dropped_[kind]++;
    // The serials move on before the queue is saved: a crash in between sends a result
    // twice, never loses one to a serial the server already holds.
    firstSerial_[kind]++;
    SaveSerials();
    engine::LogWarning("ad results: the queue is full, the oldest result is dropped");
  }
  Save();
  // In batch mode one kind must hold 100 records to trigger an upload, which then carries all
  // three kinds. If it fails, the list stays at 100 or more and the next result of that kind tries
  // again.
  if (queue_.resultSendMode != ResultSendMode::InBoot || list.size() >= kBootBatch) SendResult();
}

void AdResult::AddResult(ResultType resultType, AdNetworkId adNetworkId) {
  Record(kBanner, {static_cast<std::uint8_t>(resultType), static_cast<std::uint8_t>(adNetworkId)},
         "banner_" + std::string(KindName(resultType)), "ad_network",
         Lower(AdConfig::Name(adNetworkId)));
}

void AdResult::AddResult(ResultTypeMovie resultType, MovieId movieId) {
  Record(kMovie, {static_cast<std::uint8_t>(resultType), static_cast<std::uint8_t>(movieId)},
         "movie_" + std::string(KindName(resultType)), "movie_network",
         Lower(AdConfig::Name(movieId)));
}

void AdResult::AddResultInterstitial(ResultType resultType, InterstitialId adNetworkId) {
  Record(kInterstitial,
         {static_cast<std::uint8_t>(resultType), static_cast<std::uint8_t>(adNetworkId)},
         "interstitial_" + std::string(KindName(resultType)), "ad_network",
         Lower(AdConfig::Name(adNetworkId)));
}

void AdResult::OnFinishReloadBanner(AdNetworkId id, bool result) {
  AddResult(result ? ResultType::Success : ResultType::Failed, id);
}

void AdResult::OnClickBanner(AdNetworkId id) {
  AddResult(ResultType::Click, id);
}

void AdResult::SendResult() {
  // One upload runs at a time; results recorded meanwhile stay queued until a later call.
  if (connecting_) return;
  if (queue_.results.empty() && queue_.resultsMovie.empty() && queue_.resultsInterstitial.empty()) {
    return;
  }
  _SendResult();
}

// Uploads the kinds in order and stops at the first failure. Records are removed only if all
// uploads succeed, so a banner batch accepted before a failed movie batch is sent again.
engine::Task AdResult::_SendResult() {
  connecting_ = true;
  // Copies, counters and serials are taken before the first co_await, because Record may append to
  // the lists or drop from them while an upload waits.
  const std::array<std::vector<AdResultRecord>, 3> copies{queue_.results, queue_.resultsMovie,
                                                          queue_.resultsInterstitial};
  const std::array<std::uint64_t, 3> droppedBefore = dropped_;
  const std::array<std::uint64_t, 3> serials = firstSerial_;
  bool ok = true;
  if (!copies[kBanner].empty()) {
    engine::Ref<ConnectorExecAdResult> c = object().AddComponent<ConnectorExecAdResult>();
    c->batchId = BatchId(serials[kBanner]);
    engine::Task upload = c->Connect(copies[kBanner]);
    co_await upload;
    // c is empty if the component was destroyed during the wait, which counts as a failure.
    ok = c && c->success;
    if (c) engine::Object::Destroy(c.get());
  }
  if (ok && !copies[kMovie].empty()) {
    engine::Ref<ConnectorExecAdResultMovie> c = object().AddComponent<ConnectorExecAdResultMovie>();
    c->batchId = BatchId(serials[kMovie]);
    engine::Task upload = c->Connect(copies[kMovie]);
    co_await upload;
    ok = c && c->success;
    if (c) engine::Object::Destroy(c.get());
  }
  if (ok && !copies[kInterstitial].empty()) {
    engine::Ref<ConnectorExecAdResultInterstitial> c =
        object().AddComponent<ConnectorExecAdResultInterstitial>();
    c->batchId = BatchId(serials[kInterstitial]);
    engine::Task upload = c->Connect(copies[kInterstitial]);
    co_await upload;
    ok = c && c->success;
    if (c) engine::Object::Destroy(c.get());
  }
  if (ok) {
    for (Kind kind : {kBanner, kMovie, kInterstitial}) {
      RemoveUploaded(kind, copies[kind].size(), droppedBefore[kind]);
    }
    SaveSerials();
    Save();
  }
  connecting_ = false;
}

// Records dropped during the upload came off the front, the uploaded ones first. With 100 uploaded
// and 30 dropped since, 70 are removed and the serial moves by 70, as Record already moved it by
// 30; with 100 or more dropped, no uploaded record is left to remove.
void AdResult::RemoveUploaded(Kind kind, std::size_t count, std::uint64_t droppedBefore) {
  const std::uint64_t droppedSince = dropped_[kind] - droppedBefore;
  if (droppedSince >= count) return;
  std::vector<AdResultRecord>& list = List(kind);
  const std::size_t remove = std::min(list.size(), count - static_cast<std::size_t>(droppedSince));
  list.erase(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(remove));
  firstSerial_[kind] += remove;
}

}  // namespace kestrel::ad
