#pragma once
// Open connections by client address, under a limit per address and one in all. Safe from any
// thread.

#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

namespace daifugo::gameserver {

class ConnectionCounter {
 public:
  ConnectionCounter(std::size_t perAddress, std::size_t total)
      : perAddress_(perAddress), total_(total) {}

  // One counted connection, given back when it ends.
  class Lease {
   public:
    Lease(ConnectionCounter& counter, std::string address)
        : counter_(&counter), address_(std::move(address)) {}
    Lease(Lease&& other) noexcept
        : counter_(std::exchange(other.counter_, nullptr)), address_(std::move(other.address_)) {}
    Lease& operator=(Lease&&) = delete;
    ~Lease() {
      if (counter_ != nullptr) counter_->Close(address_);
    }

   private:
    ConnectionCounter* counter_;
    std::string address_;
  };

  // A lease for one more connection from `address`, or nothing when a limit is reached.
  std::optional<Lease> Open(const std::string& address);

 private:
  void Close(const std::string& address);

  const std::size_t perAddress_;
  const std::size_t total_;
  std::mutex mutex_;
  std::unordered_map<std::string, std::size_t> open_;
  std::size_t openTotal_ = 0;
};

}  // namespace daifugo::gameserver
