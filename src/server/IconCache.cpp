/*
 * Serves icons from a memory map and fills it by batched requests. GetIcon answers from the map or
 * a fixed picture; otherwise Queue files the caller under a fetch type and starts a short timer,
 * RunBatch starts a Fetch for each type with ids waiting, and Deliver stores the pictures and
 * calls the callers back. An id stays in requestDic_ until it is delivered or cancelled, and Fetch
 * relies on that to drop ids settled meanwhile. In the map, null means fetch again, while
 * icon_default means settled without a picture.
 */
#include "server/IconCache.h"

#include <algorithm>
#include <charconv>

#include "engine/Log.h"
#include "engine/Templates.h"
#include "foundation/ui/UiArt.h"
#include "server/AppServerData.h"
#include "server/BuildConst.h"
#include "server/IconPicture.h"
#include "services/Services.h"
#include "services/Social.h"

namespace daifugo {
namespace {

using Type = ConnectorGetIcon::Type;
constexpr Type kTypes[] = {Type::All, Type::Friend, Type::Zenkoku};
constexpr std::int64_t kNpcIdFloor = 0x7FFFFFFA;  // ids above it are computer players
constexpr std::string_view kNoAccountId = "0";    // a user before his first status answer
constexpr std::int64_t kNpcIdTop = 0x7FFFFFFF;

}  // namespace

void IconCache::RegisterTemplate() {
  if (engine::Templates::Exists(TemplateName())) return;
  engine::Templates::Register(TemplateName(), [](engine::Object& root) {
    IconCache* cache = root.AddComponent<IconCache>();
    cache->icon_default = UiArt::Icon("icon_default");
    cache->icon_block = UiArt::Icon("icon_block");
    cache->icon_empty = UiArt::Icon("icon_empty");
    for (int i = 0; i < kNpcCount; ++i) {
      cache->icon_npc.push_back(UiArt::Icon("icon_npc" + std::to_string(i)));
    }
  });
}

void IconCache::Awake() {
  SingletonFromResource<IconCache>::Awake();
  // A duplicate must not get a request object or a sweep timer.
  if (IsDuplicate()) return;
  connectorGetIcon_ = object().AddComponent<ConnectorGetIcon>();
  InvokeRepeating("Sweep", kSweepSeconds, kSweepSeconds, [this] { Sweep(); });
}

// The whole text must be a number: an empty one, 12a or an overflow gives false and leaves *index
// alone. The index counts down from the top, so 2147483647 gives 0 and 2147483645 gives 2.
bool IconCache::IsNpc(const std::string& uniqueId, int* index) {
  std::int64_t id = 0;
  const auto [end, error] = std::from_chars(uniqueId.data(), uniqueId.data() + uniqueId.size(), id);
  if (error != std::errc() || end != uniqueId.data() + uniqueId.size()) return false;
  if (id <= kNpcIdFloor || id > kNpcIdTop) return false;
  *index = static_cast<int>(kNpcIdTop - id);
  return true;
}

// The time is stamped even when nothing is found, which keeps ids in use out of the sweep.
IconCache::Icon IconCache::GetIcon(const std::string& uniqueId) {
  timeStamps_[uniqueId] = DeviceClock::LocalNow();
  if (const auto found = cache_.find(uniqueId); found != cache_.end()) return found->second;
  int npc = 0;
  if (IsNpc(uniqueId, &npc)) {
    return npc < static_cast<int>(icon_npc.size()) ? icon_npc[npc] : icon_default;
  }
  // A user who has no account yet (id 0) has no icon on the server.
  if (uniqueId == kNoAccountId) return icon_default;
  if (services::Services::Friends().IsBlocking(uniqueId)) {
    // Kept in the map, so later lookups do not ask the friend service; SetBlock replaces it when
    // the block ends.
    cache_[uniqueId] = icon_block;
    return icon_block;
  }
  return nullptr;
}

IconCache::Icon IconCache::GetIcon(const std::string& uniqueId, OnUpdate onUpdate, Ticket* ticket) {
  if (ticket != nullptr) *ticket = 0;
  if (Icon known = GetIcon(uniqueId)) return known;
  // Counting starts at 1, so ticket 0 can stand for nothing queued.
  const Ticket issued = ++lastTicket_;
  if (ticket != nullptr) *ticket = issued;
  Queue(uniqueId, std::move(onUpdate), issued);
  return icon_default;
}

void IconCache::Queue(const std::string& uniqueId, OnUpdate onUpdate, Ticket ticket) {
  Type type = currentGetType;
  if (type == Type::Zenkoku && services::Services::Friends().IsFriend(uniqueId)) {
    type = Type::Friend;
  }
  PendingOf(type)[uniqueId].push_back({ticket, std::move(onUpdate)});
  // A running timer is not restarted: ids queued at 0 s and 0.08 s both go out at 0.1 s.
  if (!IsInvoking("RunBatch")) Invoke("RunBatch", kBatchSeconds, [this] { RunBatch(); });
}

void IconCache::RunBatch() {
  for (Type type : kTypes) {
    if (!PendingOf(type).empty()) Fetch(type);
  }
}

engine::Task IconCache::Fetch(Type type) {
  // The ids pending when the request object is first free, sent at most kMaxIds a request;
  // ids the server left out of an answer go into a later request of this fetch.
  std::vector<std::string> left;
  bool first = true;
  while (first || !left.empty()) {
    ConnectorGetIcon* connector = connectorGetIcon_.get();
    if (connector == nullptr) co_return;
    while (connector->isRequesting() || connector->isConnecting()) {
      engine::NextFrame frame;
      co_await frame;
    }
    if (first) {
      for (const auto& entry : PendingOf(type)) left.push_back(entry.first);
      first = false;
    }
    // While this fetch waited, another one may have delivered some of these ids, or a caller may
    // have cancelled them.
    std::erase_if(left,
                  [this, type](const std::string& id) { return !PendingOf(type).contains(id); });
    if (left.empty()) co_return;
    const auto cut = left.begin() +
                     static_cast<std::ptrdiff_t>(std::min(left.size(), ConnectorGetIcon::kMaxIds));
    std::vector<std::string> ids(left.begin(), cut);
    left.erase(left.begin(), cut);
    bool delivered = false;
    std::vector<std::string> leftOut;
    // The callback writes to locals of this coroutine, which stay alive while it is suspended in
    // the await below.
    engine::Task request = connector->Connect(ids, type, [this, type, ids, &leftOut, &delivered] {
      leftOut = Deliver(type, ids);
      delivered = true;
    });
    co_await request;
    // A failed request ends on the error scene; its ids stay pending.
    if (!delivered) co_return;
    left.insert(left.begin(), leftOut.begin(), leftOut.end());
  }
}

// Sorts the ids by the answer. With entries for A and C but not B, B is returned for a later
// request; with no entries at all, A, B and C are cached as icon_default, so that they are not
// asked for forever.
std::vector<std::string> IconCache::Deliver(Type type, const std::vector<std::string>& ids) {
  ConnectorGetIcon* connector = connectorGetIcon_.get();
  Pending& pending = PendingOf(type);
  std::vector<std::string> leftOut;
  // An answer with no entry at all made no progress: its ids count as answered without icon.
  const bool partial = connector->HasEntries();
  for (const std::string& id : ids) {
    if (partial && !connector->HasEntry(id)) {
      leftOut.push_back(id);
      continue;
    }
    Icon picture;
    if (const std::optional<std::string> bytes = connector->GetIconBytes(id)) {
      picture = IconPicture::Decode(*bytes);
    }
    cache_[id] = picture ? picture : icon_default;
    const auto waiting = pending.find(id);
    if (waiting == pending.end()) continue;
    // Moved out and erased before the calls, because a callback may look up or cancel icons and so
    // change this map.
    const std::vector<Waiting> callbacks = std::move(waiting->second);
    pending.erase(waiting);
    // The waiting callers already hold the default from GetIcon, so there is nothing new to tell
    // them.
    if (!picture) continue;
    for (const Waiting& w : callbacks) {
      try {
        if (w.onUpdate) w.onUpdate(picture);
      } catch (const std::exception& e) {
        if (BuildConst::APP_DEBUG()) engine::LogException(e, "IconCache callback");
      }
    }
  }
  connector->Clear();
  return leftOut;
}

void IconCache::CancelIcon(const std::string& uniqueId) {
  for (auto& [type, pending] : requestDic_) pending.erase(uniqueId);
}

// Unlike the cancel by id, this leaves the id pending even with no caller left, so its picture is
// still fetched and cached.
void IconCache::CancelIcon(Ticket ticket) {
  if (ticket == 0) return;
  for (auto& [type, pending] : requestDic_) {
    for (auto& [id, waiting] : pending) {
      std::erase_if(waiting, [ticket](const Waiting& w) { return w.ticket == ticket; });
    }
  }
}

std::size_t IconCache::pendingCount(Type type) const {
  const auto found = requestDic_.find(static_cast<int>(type));
  return found == requestDic_.end() ? 0 : found->second.size();
}

// Unblocking stores null, so the next lookup with a callback fetches the real picture.
void IconCache::SetBlock(const std::string& uniqueId, bool block) {
  cache_[uniqueId] = block ? icon_block : nullptr;
}

void IconCache::UpdateCacheMine(std::string_view png) {
  if (Icon picture = IconPicture::Decode(png)) cache_[AppServerData::instance().userId()] = picture;
}

void IconCache::ResetCacheMine() {
  cache_[AppServerData::instance().userId()] = nullptr;
}

// An id last looked up at 0:10 is 50 minutes old at a 1:00 sweep and stays; at 2:00 it goes, map
// entry and stamp together.
void IconCache::Sweep() {
  const DateTime limit = DeviceClock::LocalNow() - std::chrono::hours(1);
  for (auto it = timeStamps_.begin(); it != timeStamps_.end();) {
    if (it->second < limit) {
      cache_.erase(it->first);
      it = timeStamps_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace daifugo
