/*
 * Keeps the constants in one function-local static; Load overwrites it in place, so references
 * handed out earlier see the new values.
 */
#include "server/BuildConst.h"

namespace daifugo {
namespace {

BuildConstData& Data() {
  static BuildConstData data;
  return data;
}

}  // namespace

const BuildConstData& BuildConst::constdata() {
  return Data();
}
void BuildConst::Load(const BuildConstData& data) {
  Data() = data;
}

}  // namespace daifugo
