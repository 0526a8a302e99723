/*
 * Checks that a ticket made by Sign yields its user id again through Verify under the same secret,
 * and that altered tickets or another secret yield nullopt. A ticket is the id, a dot and the
 * HMAC-SHA256 of the id as 64 lowercase hex digits. Sign reports a refusal with an empty string.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "wire/OnlineTicket.h"

using engine::net::wire::OnlineTicket;

namespace {

constexpr const char* kSecret = "relay-secret";

TEST(OnlineTicket, SignedTicketVerifiesToItsUserId) {
  // An id may hold dots itself, so a ticket cannot be cut at its first dot. The 128-character id
  // is accepted, and 129 is refused further down.
  for (const std::string& id :
       {std::string("u1"), std::string("user.with.dots"), std::string(128, 'x')}) {
    const std::string ticket = OnlineTicket::Sign(id, kSecret);
    ASSERT_FALSE(ticket.empty()) << id;
    EXPECT_EQ(OnlineTicket::Verify(ticket, kSecret), id);
  }
}

TEST(OnlineTicket, TicketIsPrintableAndStable) {
  const std::string ticket = OnlineTicket::Sign("alice", kSecret);
  EXPECT_EQ(ticket, OnlineTicket::Sign("alice", kSecret));
  EXPECT_EQ(ticket.rfind("alice.", 0), 0u);
  for (char c : ticket) EXPECT_TRUE(c >= 0x20 && c < 0x7f);
}

TEST(OnlineTicket, KnownVector) {
  // HMAC-SHA256 test case 2 of RFC 4231: key "Jefe", data "what do ya want for nothing?".
  EXPECT_EQ(OnlineTicket::Sign("what do ya want for nothing?", "Jefe"),
            "what do ya want for nothing?."
            "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
}

TEST(OnlineTicket, RefusesBadInputToSign) {
  EXPECT_EQ(OnlineTicket::Sign("", kSecret), "");
  EXPECT_EQ(OnlineTicket::Sign("alice", ""), "");
  EXPECT_EQ(OnlineTicket::Sign(std::string(129, 'x'), kSecret), "");
}

TEST(OnlineTicket, RejectsForgedOrMalformedTickets) {
  const std::string good = OnlineTicket::Sign("alice", kSecret);
  std::string flipped = good;
  // Picks a different hex digit whatever the last one was, so the ticket stays well formed but its
  // signature is wrong.
  flipped.back() = flipped.back() == '0' ? '1' : '0';
  std::string renamed = good;
  renamed[0] = 'b';
  std::string upper = good;
  for (auto& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // The last 64 characters are the signature, so "." before them makes a ticket with an empty id.
  // Index 5 is the dot after "alice", which the last case replaces.
  const std::string cases[] = {
      "",
      "alice",
      "alice.",
      good.substr(0, good.size() - 1),
      good + "0",
      flipped,
      renamed,
      upper,
      "." + good.substr(good.size() - 64),
      good.substr(0, 5) + "!" + good.substr(6),
  };
  for (const auto& ticket : cases) {
    EXPECT_EQ(OnlineTicket::Verify(ticket, kSecret), std::nullopt) << ticket;
  }
  EXPECT_EQ(OnlineTicket::Verify(good, "other-secret"), std::nullopt);
  EXPECT_EQ(OnlineTicket::Verify(good, ""), std::nullopt);
}

}  // namespace
