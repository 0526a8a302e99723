#pragma once

#include <string_view>

namespace engine {

// A relative path of plain names joined by "/": no empty, "." or ".." part, no backslash, no
// NUL, not absolute. What outside text must be before it names a file of ours.
bool IsSafeRelativePath(std::string_view path);
// One plain file name: a safe relative path without "/".
bool IsSafeFileName(std::string_view name);

}  // namespace engine
