/*
 * Gives the readers of friend, block and phrase data, and the palette reset, default bodies that
 * ignore the answer and report the duty to AbsentReader.
 */
#include "services/Social.h"

#include "services/AbsentReader.h"

namespace daifugo::services {

void Social::FriendsParseResponse(const MessagePackData&) {
  AbsentReader::Report("friend lists");
}

void Social::BlockListParseResponse(const MessagePackData&) {
  AbsentReader::Report("block list");
}

void Social::ChatParseDefaultMessages(const MessagePackData&) {
  AbsentReader::Report("default chat phrases");
}

void Social::ChatMessagesInit() {
  AbsentReader::ReportHook("chat phrase palette");
}

}  // namespace daifugo::services
