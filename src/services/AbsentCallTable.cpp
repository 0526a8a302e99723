/*
 * Drops each incoming networked call after reporting its method name through AbsentReader, without
 * running anything.
 */
#include "services/AbsentCallTable.h"

#include "engine/net/NetTypes.h"
#include "services/AbsentReader.h"

namespace daifugo::services {

void AbsentCallTable::Receive(const engine::net::NetCall& call) {
  AbsentReader::ReportHook("networked call table for " + call.method);
}

}  // namespace daifugo::services
