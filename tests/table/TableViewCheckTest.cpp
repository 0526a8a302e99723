// The self-check's reports: a mismatch goes to the bug report once while it lasts, again when
// it comes back after the views agreed, and no more than the cap per table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "table/TableViewCheck.h"

namespace daifugo::testing {
namespace {

using table::TableViewCheck;

// The message alone decides whether a mismatch is new; the event goes only into the error text.
// The second note repeats the first message under another event and is dropped, while a different
// message is reported without an agreement in between.
TEST(TableViewCheckTest, AMismatchIsReportedOnceWhileItLastsAndAgainWhenItComesBack) {
  TableViewCheck check;
  std::vector<std::string> reports;
  const auto report = [&](const std::string& message) { reports.push_back(message); };
  check.Note("", "event START_TURN", report);
  check.Note("seat 1 counts 9M of 8M", "event MELD", report);
  check.Note("seat 1 counts 9M of 8M", "event START_TURN", report);
  check.Note("seat 2 counts 3M of 4M", "event MELD", report);
  // An empty message means that the views agree and clears the memory, so the next line counts as
  // new although its text was reported before.
  check.Note("", "event START_TURN", report);
  check.Note("seat 2 counts 3M of 4M", "event PASS", report);
  EXPECT_EQ(reports, (std::vector<std::string>{"table view: seat 1 counts 9M of 8M",
                                               "table view: seat 2 counts 3M of 4M",
                                               "table view: seat 2 counts 3M of 4M"}));
  EXPECT_EQ(check.errors(), (std::vector<std::string>{"seat 1 counts 9M of 8M after event MELD",
                                                      "seat 2 counts 3M of 4M after event MELD",
                                                      "seat 2 counts 3M of 4M after event PASS"}));
}

TEST(TableViewCheckTest, ReportsStopAtTheCap) {
  TableViewCheck check;
  int reports = 0;
  for (std::size_t i = 0; i < TableViewCheck::kMaxReports + 5; ++i) {
    // Each message differs from the one before it, so the rule against repeats lets them all
    // through and only the cap can stop the last five.
    check.Note("the pile shows " + std::to_string(i) + " cards", "",
               [&](const std::string&) { ++reports; });
  }
  EXPECT_EQ(reports, static_cast<int>(TableViewCheck::kMaxReports));
  EXPECT_EQ(check.errors().size(), TableViewCheck::kMaxReports);
  // The oldest errors are the ones kept. An empty event name still leaves the word "after" and its
  // trailing space.
  EXPECT_EQ(check.errors().front(), "the pile shows 0 cards after ");
}

}  // namespace
}  // namespace daifugo::testing
