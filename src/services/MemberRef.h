#pragma once
// A weak reference to a room member: it reads as none from the moment the member is destroyed,
// so a view may keep it across frames while the roster that owns the member frees it whenever
// the member leaves or the room ends.

#include <memory>

namespace daifugo::services {

class RoomMember;

class MemberRef {
 public:
  MemberRef() = default;
  explicit MemberRef(std::weak_ptr<RoomMember* const> life) : life_(std::move(life)) {}

  // The member, or none once it is gone (or when nothing was bound).
  RoomMember* get() const {
    const std::shared_ptr<RoomMember* const> alive = life_.lock();
    return alive ? *alive : nullptr;
  }
  explicit operator bool() const { return get() != nullptr; }
  void Reset() { life_.reset(); }

 private:
  std::weak_ptr<RoomMember* const> life_;
};

}  // namespace daifugo::services
