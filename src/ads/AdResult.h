#pragma once
// Records every ad outcome in the queue file "Zc604vCYd5" and uploads the queue to the ad
// server: after every result, in batches from the start and on return to the foreground, or
// not at all, as the ad server's replies decide. One recorder per process, on a kept object.
// Every result has a serial number within its kind, counted from a random id of this install
// (kept in "Zc604vCYd5.serial"); an upload names its first result's, so that a batch sent again
// after a lost answer is stored once by the server.

#include <array>
#include <cstdint>
#include <string>

#include "ads/AdNetworkIds.h"
#include "ads/AdResultQueue.h"
#include "engine/Component.h"
#include "engine/Task.h"

namespace kestrel::ad {

class AdResult : public engine::Component {
 public:
  static constexpr std::string_view kFileName = "Zc604vCYd5";
  static constexpr std::string_view kSerialFileName = "Zc604vCYd5.serial";
  static constexpr std::size_t kBootBatch = 100;

  static AdResult& instance();
  // Whether the recorder exists (tests).
  static bool exists();

  void AddResult(ResultType resultType, AdNetworkId adNetworkId);
  void AddResult(ResultTypeMovie resultType, MovieId movieId);
  void AddResultInterstitial(ResultType resultType, InterstitialId adNetworkId);
  void OnFinishReloadBanner(AdNetworkId id, bool result);
  void OnClickBanner(AdNetworkId id);
  void SendResult();

  void SetResultSendMode(ResultSendMode mode) { queue_.resultSendMode = mode; }
  void SetEnableAnalytics(bool on) { queue_.enableAnalytics = on; }
  const AdResultQueue& queue() const { return queue_; }
  bool connecting() const { return connecting_; }

  void Load();
  void Save();

 protected:
  void Start() override;
  void OnApplicationPause(bool paused) override;

 private:
  enum Kind { kBanner, kMovie, kInterstitial };

  void Record(Kind kind, AdResultRecord record, std::string eventName, std::string parameter,
              std::string value);
  std::vector<AdResultRecord>& List(Kind kind);
  engine::Task _SendResult();
  // Removes the first `count` records of a kind still queued after an upload of them.
  void RemoveUploaded(Kind kind, std::size_t count, std::uint64_t droppedBefore);
  // The install's result source and the serial of each list's first record.
  void LoadSerials();
  void SaveSerials();
  std::string BatchId(std::uint64_t firstSerial) const;

  AdResultQueue queue_;
  bool connecting_ = false;
  std::array<std::uint64_t, 3> dropped_{};  // records dropped from the front, per kind
  std::string source_;                      // 32 hexadecimal digits
  std::array<std::uint64_t, 3> firstSerial_{};
};

}  // namespace kestrel::ad
