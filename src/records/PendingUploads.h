#pragma once
// What a round owes the game server, kept on disk until the server has taken it: the ranking
// points of each nationwide round and the game report with its action log. Every upload is
// written to the record file before it is sent and removed once the server has answered it,
// so a server that is down, or a process that ends, loses nothing; it is sent again when the
// server answers, under the same "upload_id", which the server stores once.
//
// The game report of the game being played is kept as a draft (written at every round end)
// that is not sent while it still grows; it is released when the game is reported or left,
// and a draft left by an ended process is an ordinary owed upload at the next start.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Task.h"
#include "foundation/storage/RecordLabels.h"
#include "foundation/storage/SingletonComponent.h"
#include "records/PendingUpload.h"

namespace daifugo {

class PendingUploads : public SingletonComponent<PendingUploads> {
 public:
  using OnAccepted = std::function<void()>;

  static constexpr std::string_view kLabel = RecordLabels::kPendingUploads;
  static constexpr std::int32_t kForm = 1;
  // The most uploads kept; beyond it the oldest go (a server gone for that long).
  static constexpr std::size_t kMaxUploads = 100;

  // Adds the upload, or replaces the one with its id, and saves. A live upload (the draft of
  // the game report being written) is not sent until it is released; onAccepted runs once
  // the server has taken it in this process.
  void Put(PendingUpload upload, bool live = false, OnAccepted onAccepted = nullptr);
  // The upload of that id no longer grows: the next flush sends it.
  void Release(std::string_view uploadId);
  // Sends the owed uploads, oldest first, until none is left or the server does not answer
  // (the request's own failure handling runs: the error scene). A refused upload is dropped.
  // A flush started while another runs waits for that one.
  engine::Task Flush();

  const std::vector<PendingUpload>& uploads() const { return uploads_; }
  bool IsLive(std::string_view uploadId) const { return !uploadId.empty() && liveId_ == uploadId; }

  void Load();
  // A failed write is logged; the uploads stay in memory.
  void Save();
  // Deletes the record file; what is in memory stays until the next run.
  static void Clear();

 protected:
  void OnCreate() override { Load(); }

 private:
  enum class Outcome { NotAnswered, Taken, Refused };

  engine::Task Send(PendingUpload upload, std::shared_ptr<Outcome> outcome);
  const PendingUpload* NextToSend() const;
  void Remove(std::string_view uploadId);
  void DropOldest();

  std::vector<PendingUpload> uploads_;
  std::string liveId_;
  std::map<std::string, OnAccepted, std::less<>> onAccepted_;
  bool flushing_ = false;
};

}  // namespace daifugo
