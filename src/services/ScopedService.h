#pragma once
// Installs one implementation for as long as this object lives, then puts the safe default
// back: the form tests and the composition root use so no installed pointer outlives its
// object.

#include "services/Services.h"

namespace daifugo::services {

template <typename Interface>
class ScopedService {
 public:
  explicit ScopedService(Interface& implementation) { Services::Install(&implementation); }
  ~ScopedService() { Services::Install(static_cast<Interface*>(nullptr)); }
  ScopedService(const ScopedService&) = delete;
  ScopedService& operator=(const ScopedService&) = delete;
};

}  // namespace daifugo::services
