/*
 * Writes the configured test marks into the account store, in one pass over the listed devices at
 * start and then for one account at a time as accounts are made. Both ways go through the store by
 * user id, so an Account the caller already holds shows its marks only once it is read again.
 */
#include "TestSeeds.h"

#include <algorithm>

namespace daifugo::gameserver {
namespace {

bool Listed(const std::vector<std::string>& ids, std::string_view termId) {
  return std::find(ids.begin(), ids.end(), termId) != ids.end();
}

void MarkAccount(AccountStore& store, const ServerSettings& settings, std::int64_t userId,
                 std::string_view termId) {
  for (const auto& [flag, ids] : settings.accountFlags) {
    if (Listed(ids, termId)) store.SetOperatorFlag(userId, flag);
  }
}

}  // namespace

void TestSeeds::AtStart(AccountStore& store, const ServerSettings& settings, std::string_view now) {
  // Before any account is made here, so that theirs follow the seed too.
  if (settings.friendIdSeed > 0) store.SeedFriendIds(settings.friendIdSeed);
  // Runs before the flags below, so a device listed in both already has its account when they are
  // set.
  for (const std::string& termId : settings.movedTermIds) {
    if (!store.FindByTermId(termId)) store.Create(termId, "");
    store.MarkMoved(termId);
  }
  for (const auto& [flag, ids] : settings.accountFlags) {
    for (const std::string& termId : ids) {
      if (const auto account = store.FindByTermId(termId))
        store.SetOperatorFlag(account->userId, flag);
    }
  }
  for (const auto& [number, notice] : settings.notices) {
    // The first bar splits the text: "A|B" gives "A" and "B". Without a bar, find returns npos and
    // npos + 1 wraps to 0, so both parts are the whole text.
    const auto bar = notice.find('|');
    store.AddNotice(now, notice.substr(0, bar), notice.substr(bar + 1));
  }
}

void TestSeeds::OnCreate(AccountStore& store, const ServerSettings& settings, Account& account) {
  if (settings.accountFlags.empty()) return;
  MarkAccount(store, settings, account.userId, account.termId);
  if (const auto marked = store.FindByUserId(account.userId)) account = *marked;
}

bool TestSeeds::Renews(const ServerSettings& settings, std::string_view termId) {
  return Listed(settings.renewTermIds, termId);
}

}  // namespace daifugo::gameserver
