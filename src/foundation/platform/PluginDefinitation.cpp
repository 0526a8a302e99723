/*
 * Holds one process-wide string in a function-local static; reads return a reference to it, so a
 * later set shows through references already handed out.
 */
#include "foundation/platform/PluginDefinitation.h"

namespace daifugo {
namespace {

std::string& Name() {
  static std::string name = "jp.daifugo.plugin";
  return name;
}

}  // namespace

const std::string& PluginDefinitation::packegeName() {
  return Name();
}

void PluginDefinitation::SetPackegeName(std::string name) {
  Name() = std::move(name);
}

}  // namespace daifugo
