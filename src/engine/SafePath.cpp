/*
 * Checks text before it is used as a relative path or file name, by walking its parts from one
 * slash to the next.
 */
#include "engine/SafePath.h"

namespace engine {

bool IsSafeRelativePath(std::string_view path) {
  if (path.empty() || path.size() > 1024 || path.front() == '/') return false;
  std::size_t start = 0;
  // The <= matters for a trailing slash: "a/" leaves start at 2, equal to the size, and the empty
  // last part is then refused.
  while (start <= path.size()) {
    const auto slash = path.find('/', start);
    const std::string_view part = path.substr(
        start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    if (part.empty() || part == "." || part == "..") return false;
    for (char ch : part) {
      if (ch == '\\' || ch == '\0') return false;
    }
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return true;
}

bool IsSafeFileName(std::string_view name) {
  return IsSafeRelativePath(name) && name.find('/') == std::string_view::npos;
}

}  // namespace engine
