/*
 * Captures the call stack as text and demangles each frame's name where it can, falling back to
 * the raw line.
 */
#include "engine/StackText.h"

#include <cxxabi.h>
#include <execinfo.h>

#include <cstdlib>
#include <memory>

namespace engine {
namespace {

// backtrace_symbols gives "binary(mangled+0x1f) [0x...]"; show the demangled name when there is
// one.
std::string PrettyFrame(const char* raw) {
  std::string line(raw);
  const auto open = line.find('(');
  // Starting at the parenthesis skips a plus in the binary's path. In "app(_Z3foov+0x1f)" open is
  // 3 and plus is 11, so 7 characters are cut out and become "foo()"; "app(+0x1f)" has no name and
  // stays raw.
  const auto plus = line.find('+', open == std::string::npos ? 0 : open);
  if (open == std::string::npos || plus == std::string::npos || plus == open + 1) return line;
  const std::string mangled = line.substr(open + 1, plus - open - 1);
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> out(
      abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status), std::free);
  return status == 0 && out ? std::string(out.get()) : line;
}

}  // namespace

std::string CaptureStackText(int skip) {
  constexpr int kMaxFrames = 24;
  void* frames[kMaxFrames];
  const int n = backtrace(frames, kMaxFrames);
  std::unique_ptr<char*, void (*)(void*)> symbols(backtrace_symbols(frames, n), std::free);
  std::string text;
  if (!symbols) return text;
  // Frame 0 is this function itself, hence the 1; TracedError skips one more for its constructor.
  for (int i = 1 + skip; i < n; ++i) {
    text += "  at ";
    text += PrettyFrame(symbols.get()[i]);
    text += '\n';
  }
  return text;
}

}  // namespace engine
