#include "foundation/storage/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace daifugo {

std::string DemangledBareName(const char* mangled) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> out(
      abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  std::string full = status == 0 && out ? std::string(out.get()) : std::string(mangled);
  // Template arguments would hide the class name's own "::"; records are plain classes.
  const auto colon = full.rfind("::");
  return colon == std::string::npos ? full : full.substr(colon + 2);
}

}  // namespace daifugo
