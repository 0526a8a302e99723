/*
 * Keeps the owed uploads in order and sends them one at a time. Put changes the list and saves it;
 * Flush takes the first upload that is not live, waits for Send and removes it once it is taken or
 * refused. liveId_ holds back at most one id, and onAccepted_ keeps callbacks by upload id in
 * memory only.
 */
#include "records/PendingUploads.h"

#include <algorithm>
#include <exception>

#include "engine/Log.h"
#include "foundation/storage/SaveManager.h"
#include "records/ConnectorExecGameReport.h"
#include "records/ConnectorExecRanking.h"
#include "rules/DataError.h"

namespace daifugo {
namespace {

std::string Describe(const PendingUpload& upload) {
  return upload.action + " " + upload.uploadId;
}

// Every action other than the ranking one is sent as a game report. The request becomes a
// component of the object, and Send destroys it.
ConnectorPendingUpload* RequestFor(engine::Object& object, const PendingUpload& upload) {
  if (upload.action == ConnectorExecRanking::kAction) {
    return object.AddComponent<ConnectorExecRanking>();
  }
  return object.AddComponent<ConnectorExecGameReport>();
}

}  // namespace

void PendingUploads::Put(PendingUpload upload, bool live, OnAccepted onAccepted) {
  // Copied now because the upload is moved into the list below, while the id is still needed.
  const std::string id = upload.uploadId;
  auto same = std::find_if(uploads_.begin(), uploads_.end(),
                           [&](const PendingUpload& u) { return u.uploadId == id; });
  // A replaced upload keeps its place in the sending order.
  if (same != uploads_.end()) {
    *same = std::move(upload);
  } else {
    uploads_.push_back(std::move(upload));
  }
  // There is one live id, so a second live upload makes the former one sendable. Putting the same
  // id again without live releases it.
  if (live) {
    liveId_ = id;
  } else if (liveId_ == id) {
    liveId_.clear();
  }
  // Without a new callback, one given earlier for this id stays in force.
  if (onAccepted) onAccepted_[id] = std::move(onAccepted);
  // Trimming comes before saving because Load refuses a count above kMaxUploads.
  DropOldest();
  Save();
}

// Another id is ignored. Nothing is saved, since the live mark is not part of the file.
void PendingUploads::Release(std::string_view uploadId) {
  if (IsLive(uploadId)) liveId_.clear();
}

void PendingUploads::DropOldest() {
  while (uploads_.size() > kMaxUploads) {
    auto oldest = std::find_if(uploads_.begin(), uploads_.end(),
                               [this](const PendingUpload& u) { return !IsLive(u.uploadId); });
    if (oldest == uploads_.end()) return;
    engine::LogWarning("pending uploads: too many kept; dropped " + Describe(*oldest));
    // The callback goes first, as its key is read from the upload erased next.
    onAccepted_.erase(oldest->uploadId);
    uploads_.erase(oldest);
  }
}

const PendingUpload* PendingUploads::NextToSend() const {
  for (const PendingUpload& upload : uploads_) {
    if (!IsLive(upload.uploadId)) return &upload;
  }
  return nullptr;
}

// The id must not refer to a string inside uploads_, because erase_if moves elements while it
// still compares.
void PendingUploads::Remove(std::string_view uploadId) {
  std::erase_if(uploads_, [&](const PendingUpload& u) { return u.uploadId == uploadId; });
  Save();
}

engine::Task PendingUploads::Flush() {
  if (flushing_) {
    engine::Until idle([this] { return !flushing_; });
    co_await idle;
    co_return;
  }
  flushing_ = true;
  // The list is searched anew each turn, so uploads put or released during a request are sent in
  // this flush too.
  for (const PendingUpload* next = NextToSend(); next != nullptr; next = NextToSend()) {
    // A copy: the list may change while the request is on its way.
    const PendingUpload upload = *next;
    // Starts as NotAnswered, so an exchange that fails or ends without an answer needs no handling
    // of its own.
    auto outcome = std::make_shared<Outcome>(Outcome::NotAnswered);
    engine::Task sending = Send(upload, outcome);
    co_await sending;
    // The upload keeps its place and is tried first next time.
    if (*outcome == Outcome::NotAnswered) break;
    Remove(upload.uploadId);
    OnAccepted onAccepted;
    if (auto found = onAccepted_.find(upload.uploadId); found != onAccepted_.end()) {
      // Taken out of the map before it runs, so it runs at most once and may itself call Put.
      onAccepted = std::move(found->second);
      onAccepted_.erase(found);
    }
    if (*outcome == Outcome::Refused) {
      engine::LogWarning("pending uploads: the server refused " + Describe(upload) + "; dropped");
    } else if (onAccepted) {
      onAccepted();
    }
  }
  flushing_ = false;
}

engine::Task PendingUploads::Send(PendingUpload upload, std::shared_ptr<Outcome> outcome) {
  ConnectorPendingUpload* request = RequestFor(object(), upload);
  engine::Task exchange = request->Connect(upload, [outcome] { *outcome = Outcome::Taken; });
  try {
    co_await exchange;
  } catch (const std::exception& e) {
    // An answer that could not be read: the upload waits for the next flush.
    engine::Log("pending uploads: " + Describe(upload) + " not sent: " + e.what());
  }
  // Checked last, so a refusal overrides any outcome set by the callback.
  if (request->refused()) *outcome = Outcome::Refused;
  engine::Object::Destroy(request);
}

// Reads into a local list, so uploads_ is replaced only after SaveManager::Load returns. The last
// callback empties that list, dropping records read before a failure.
void PendingUploads::Load() {
  std::vector<PendingUpload> loaded;
  SaveManager::Load(
      kLabel,
      [&loaded](BinaryReader& r) {
        const std::int32_t form = r.ReadInt32();
        if (form != kForm) {
          throw DataError(DataError::Kind::UnknownVersion,
                          "pending uploads: form " + std::to_string(form));
        }
        const std::int32_t count = r.ReadInt32();
        if (count < 0 || static_cast<std::size_t>(count) > kMaxUploads) {
          throw DataError(DataError::Kind::OutOfRange,
                          "pending uploads: count " + std::to_string(count));
        }
        for (std::int32_t i = 0; i < count; ++i) loaded.push_back(PendingUpload::Read(r));
      },
      [&loaded] { loaded.clear(); });
  uploads_ = std::move(loaded);
  liveId_.clear();
}

void PendingUploads::Save() {
  try {
    SaveManager::Save(kLabel, [this](BinaryWriter& w) {
      // Load expects this order: form, count, uploads. It refuses any other form number.
      w.WriteInt32(kForm);
      w.WriteInt32(static_cast<std::int32_t>(uploads_.size()));
      for (const PendingUpload& upload : uploads_) upload.Write(w);
    });
  } catch (const std::exception& e) {
    engine::LogException(e, "PendingUploads.Save");
  }
}

// A later Save writes the list in memory to the file again.
void PendingUploads::Clear() {
  SaveManager::Delete(kLabel);
}

}  // namespace daifugo
