/*
 * Checks what a rule set allows on a given field: which melds may be laid, which last melds count
 * as a forbidden finish, and how jokers count for card effects. The tests set the rule, field and
 * status members of a bare DfGame by hand, without init, players or a listener, and then call its
 * queries. In the table, laying is asked three ways, through canLay and both forms of filterMeld,
 * and the answers must agree. The last test compares two static number comparisons with each
 * other, so it needs no game at all.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineScript.h"
#include "rules/DfGame.h"

namespace daifugo {
namespace {

using Status = DfGame::FieldStatus;
using Type = DfMeld::Type;
using test::MakeMeld;

// The map pairs a joker with the card it stands for: S06,S07,JK1 with JK1 as S05 is the run 5-6-7.
// Without jokers the map stays empty.
DfMeld Seq(const std::string& names,
           std::vector<std::pair<const DfCard*, const DfCard*>> map = {}) {
  DfMeld meld = MakeMeld(names, Type::SEQ);
  for (auto [jk, card] : map) meld.addJkMap(jk, card);
  return meld;
}

// One field and one meld to lay on it. The two defaulted members come last so that rows can leave
// them out; a row that locks suits has to write nullptr for setup to reach locked.
struct LegalityCase {
  const char* name;
  DfMeld last;
  // Copied straight into fieldStatus, so a row can combine statuses without playing the melds that
  // cause them.
  std::vector<Status> statuses;
  DfMeld meld;
  bool expected;
  std::function<void(DfRule&)> setup = nullptr;
  // The suits that bind a SHIBARI_SUIT row. With spade and heart locked, S07,JK1 fits because the
  // joker fills in for the heart, while S07,C07 does not.
  std::vector<DfCard::Suit> locked = {};
};

TEST(DfGameLegalityTest, Table) {
  using S = DfCard::Suit;
  // Related rows differ in one point. On a K, an ace is legal, fails under a revolution, and is
  // legal again when J-back is added, because two reversals cancel. After 4-5-6 the run 5-6-7 is
  // legal by default, but with kaidanCanOverlap off it is refused, while 7-8-9, which starts past
  // the 6, is legal. Under a number lock a 6 takes a 7 but not an 8.
  const std::vector<LegalityCase> cases = {
      {"A on K", MakeMeld("S13", Type::SINGLE), {}, MakeMeld("H01", Type::SINGLE), true},
      {"Q on K", MakeMeld("S13", Type::SINGLE), {}, MakeMeld("H12", Type::SINGLE), false},
      {"joker on K", MakeMeld("S13", Type::SINGLE), {}, MakeMeld("JK1", Type::SINGLE), true},
      {"Q on K, revolution",
       MakeMeld("S13", Type::SINGLE),
       {Status::KAKUMEI},
       MakeMeld("H12", Type::SINGLE),
       true},
      {"A on K, revolution",
       MakeMeld("S13", Type::SINGLE),
       {Status::KAKUMEI},
       MakeMeld("H01", Type::SINGLE),
       false},
      {"joker on K, revolution",
       MakeMeld("S13", Type::SINGLE),
       {Status::KAKUMEI},
       MakeMeld("JK1", Type::SINGLE),
       true},
      {"Q on K, J-back",
       MakeMeld("S13", Type::SINGLE),
       {Status::JBACK},
       MakeMeld("H12", Type::SINGLE),
       true},
      {"A on K, revolution and J-back",
       MakeMeld("S13", Type::SINGLE),
       {Status::KAKUMEI, Status::JBACK},
       MakeMeld("H01", Type::SINGLE),
       true},
      {"2 on joker", MakeMeld("JK1", Type::SINGLE), {}, MakeMeld("S02", Type::SINGLE), false},
      {"spade 3 on joker, rule off",
       MakeMeld("JK1", Type::SINGLE),
       {},
       MakeMeld("S03", Type::SINGLE),
       false},
      {"spade 3 on joker",
       MakeMeld("JK1", Type::SINGLE),
       {},
       MakeMeld("S03", Type::SINGLE),
       true,
       [](DfRule& r) { r.spade3 = true; }},
      {"club 3 on joker",
       MakeMeld("JK1", Type::SINGLE),
       {},
       MakeMeld("C03", Type::SINGLE),
       false,
       [](DfRule& r) { r.spade3 = true; }},
      {"pair on single", MakeMeld("S05", Type::SINGLE), {}, MakeMeld("S06,H06", Type::PAIR), false},
      {"pair of three on pair of two",
       MakeMeld("S05,H05", Type::PAIR),
       {},
       MakeMeld("S06,H06,D06", Type::PAIR),
       false},
      {"pair with joker",
       MakeMeld("S05,H05", Type::PAIR),
       {},
       MakeMeld("S06,JK1", Type::PAIR),
       true},
      {"overlapping sequence", Seq("H04,H05,H06"), {}, Seq("H05,H06,H07"), true},
      {"overlapping sequence, overlap off",
       Seq("H04,H05,H06"),
       {},
       Seq("H05,H06,H07"),
       false,
       [](DfRule& r) { r.kaidanCanOverlap = false; }},
      {"sequence beyond the end, overlap off",
       Seq("H04,H05,H06"),
       {},
       Seq("S07,S08,S09"),
       true,
       [](DfRule& r) { r.kaidanCanOverlap = false; }},
      {"joker sequence",
       Seq("H04,H05,H06"),
       {},
       Seq("S06,S07,JK1", {{DfCard::JK1, DfCard::S05}}),
       true},
      {"suit lock, matching pair",
       MakeMeld("S06,H06", Type::PAIR),
       {Status::SHIBARI_SUIT},
       MakeMeld("S07,H07", Type::PAIR),
       true,
       nullptr,
       {S::SPADE, S::HEART}},
      {"suit lock, spade and joker",
       MakeMeld("S06,H06", Type::PAIR),
       {Status::SHIBARI_SUIT},
       MakeMeld("S07,JK1", Type::PAIR),
       true,
       nullptr,
       {S::SPADE, S::HEART}},
      {"suit lock, spade and club",
       MakeMeld("S06,H06", Type::PAIR),
       {Status::SHIBARI_SUIT},
       MakeMeld("S07,C07", Type::PAIR),
       false,
       nullptr,
       {S::SPADE, S::HEART}},
      {"number lock, 7 on 6",
       MakeMeld("S06", Type::SINGLE),
       {Status::SHIBARI_NUMBER},
       MakeMeld("C07", Type::SINGLE),
       true},
      {"number lock, 8 on 6",
       MakeMeld("S06", Type::SINGLE),
       {Status::SHIBARI_NUMBER},
       MakeMeld("C08", Type::SINGLE),
       false},
      {"number lock, joker on 6",
       MakeMeld("S06", Type::SINGLE),
       {Status::SHIBARI_NUMBER},
       MakeMeld("JK1", Type::SINGLE),
       true},
      {"down number, same suit",
       MakeMeld("S08", Type::SINGLE),
       {},
       MakeMeld("S07", Type::SINGLE),
       true,
       [](DfRule& r) { r.downNumber = true; }},
      {"down number, other suit",
       MakeMeld("S08", Type::SINGLE),
       {},
       MakeMeld("C07", Type::SINGLE),
       false,
       [](DfRule& r) { r.downNumber = true; }},
      {"999 return: three 6s",
       MakeMeld("S09,H09,D09", Type::PAIR),
       {Status::_999_GAESHI},
       MakeMeld("S06,H06,D06", Type::PAIR),
       true},
      {"999 return: three 10s",
       MakeMeld("S09,H09,D09", Type::PAIR),
       {Status::_999_GAESHI},
       MakeMeld("S10,H10,D10", Type::PAIR),
       false},
      {"only 333: three 3s",
       MakeMeld("S08", Type::SINGLE),
       {Status::ONLY_333},
       MakeMeld("S03,H03,D03", Type::PAIR),
       true,
       [](DfRule& r) { r.sunaArashi = true; }},
      {"only 333: a 2",
       MakeMeld("S08", Type::SINGLE),
       {Status::ONLY_333},
       MakeMeld("S02", Type::SINGLE),
       false,
       [](DfRule& r) { r.sunaArashi = true; }},
      {"sand storm on anything",
       MakeMeld("S02,H02,D02", Type::PAIR),
       {},
       MakeMeld("S03,H03,D03", Type::PAIR),
       true,
       [](DfRule& r) { r.sunaArashi = true; }},
      {"4-stop on a pair of 8s",
       MakeMeld("S08,H08", Type::PAIR),
       {Status::_4TOME},
       MakeMeld("S04,H04,C04,D04", Type::PAIR),
       true,
       [](DfRule& r) { r._4tome = true; }},
      {"only a 4-stop while waiting",
       MakeMeld("S08,H08", Type::PAIR),
       {Status::_4TOME},
       MakeMeld("S09,H09", Type::PAIR),
       false,
       [](DfRule& r) { r._4tome = true; }},
      {"revolution return of another type",
       MakeMeld("S05,H05,C05,D05", Type::PAIR),
       {Status::KAKUMEI, Status::KAKUMEI_GAESHI},
       Seq("S09,S10,S11,S12"),
       true,
       [](DfRule& r) { r.kakumeiGaeshi = DfRule::EnumKakumeiGaeshi::ANYTHING; }},
  };
  for (const LegalityCase& c : cases) {
    // A new engine for each row, so rules and statuses set by one row cannot leak into the next.
    DfGame game;
    if (c.setup) c.setup(game.rule);
    game.field.push_back(c.last);
    game.fieldStatus = c.statuses;
    game.shibariSuit = c.locked;
    EXPECT_EQ(game.canLay(c.meld), c.expected) << c.name;
    std::vector<const DfMeld*> melds{&c.meld};
    game.filterMeld(melds);
    EXPECT_EQ(melds.size(), c.expected ? 1u : 0u) << c.name;
    // The copying form keeps what the filter keeps, and nothing left over from before.
    const DfMeld other = MakeMeld("S04", Type::SINGLE);
    // The output starts with a foreign pointer that must be gone afterwards. The input is built
    // anew below because the in-place filter may have emptied melds.
    std::vector<const DfMeld*> legal{&other};
    const std::vector<const DfMeld*> from{&c.meld};
    game.filterMeld(from, legal);
    // Compares pointers, so the copying form has to return the same meld object, not an equal one.
    EXPECT_EQ(legal, melds) << c.name;
  }
}

TEST(DfGameLegalityTest, EmptyFieldAllowsEveryMeld) {
  DfGame game;
  // In the table this status refuses a lone 2 on an 8; with nothing on the field it must not hold
  // back a lone 5.
  game.fieldStatus = {Status::ONLY_333};
  const DfMeld meld = MakeMeld("S05", Type::SINGLE);
  std::vector<const DfMeld*> melds{&meld};
  game.filterMeld(melds);
  EXPECT_EQ(melds.size(), 1u);
  std::vector<const DfMeld*> legal;
  game.filterMeld(melds, legal);
  EXPECT_EQ(legal, melds);
}

TEST(DfGameLegalityTest, DelayedRevolutionKeepsTheOldDirectionOnItsField) {
  DfGame game;
  game.rule.kakumeiGaeshi = DfRule::EnumKakumeiGaeshi::DELAY_KAKUMEI;
  // The revolution is on, but KAKUMEI_GAESHI is still set for this field. With DELAY_KAKUMEI the
  // direction then comes from preKakumei, false here, so isReverse() must say no.
  game.fieldStatus = {Status::KAKUMEI, Status::KAKUMEI_GAESHI};
  game.preKakumei = false;
  EXPECT_FALSE(game.isReverse());
  // Once that status is gone, KAKUMEI itself decides.
  game.fieldStatus = {Status::KAKUMEI};
  EXPECT_TRUE(game.isReverse());
}

TEST(DfGameLegalityTest, ForbiddenFinishes) {
  struct Case {
    const char* name;
    DfMeld meld;
    bool kakumei;
    bool expected;
    std::function<void(DfRule&)> setup = nullptr;
  };
  // The forbidden number follows the direction: 2 normally, 3 under a revolution. HARD reaches
  // cards inside a bigger meld: K-A-2 and S05,JK1 pass with the default setting and are forbidden
  // with HARD. For the spade 3, HARD forbids it even alone, while NORMAL forbids it on a lone
  // joker, which is tested after the loop.
  const std::vector<Case> cases = {
      {"pair of 2s", MakeMeld("S02,H02", Type::PAIR), false, true},
      {"sequence K-A-2", Seq("S13,S01,S02"), false, false},
      {"sequence K-A-2, hard", Seq("S13,S01,S02"), false, true,
       [](DfRule& r) { r.kinshi2or3 = DfRule::EnumKinsh::HARD; }},
      {"3 under revolution", MakeMeld("S03", Type::SINGLE), true, true},
      {"2 under revolution", MakeMeld("S02", Type::SINGLE), true, false},
      {"8-cut", MakeMeld("S08", Type::SINGLE), false, true},
      {"8-cut, option off", MakeMeld("S08", Type::SINGLE), false, false,
       [](DfRule& r) { r.kinshi8giri = false; }},
      {"J-back", MakeMeld("S11", Type::SINGLE), false, true,
       [](DfRule& r) { r.kinshiJback = true; }},
      {"lone joker", MakeMeld("JK1", Type::SINGLE), false, true},
      {"pair with joker, normal", MakeMeld("S05,JK1", Type::PAIR), false, false},
      {"pair with joker, hard", MakeMeld("S05,JK1", Type::PAIR), false, true,
       [](DfRule& r) { r.kinshiJk = DfRule::EnumKinsh::HARD; }},
      {"spade 3 alone, hard", MakeMeld("S03", Type::SINGLE), false, true,
       [](DfRule& r) { r.kinshiSupe3 = DfRule::EnumKinsh::HARD; }},
      {"spade 3 alone, normal", MakeMeld("S03", Type::SINGLE), false, false,
       [](DfRule& r) { r.kinshiSupe3 = DfRule::EnumKinsh::NORMAL; }},
      {"plain 5", MakeMeld("S05", Type::SINGLE), false, false},
  };
  for (const Case& c : cases) {
    DfGame game;
    game.rule.kinshi = true;
    if (c.setup) c.setup(game.rule);
    EXPECT_EQ(game.checkKinshiAgari(c.meld, c.kakumei, nullptr), c.expected) << c.name;
    // kinshi is the main switch: with it off, a row's own options must not forbid anything.
    game.rule.kinshi = false;
    EXPECT_FALSE(game.checkKinshiAgari(c.meld, c.kakumei, nullptr)) << c.name;
  }
  // The spade 3 on a lone joker, with the option on.
  DfGame game;
  game.rule.kinshi = true;
  game.rule.spade3 = true;
  game.rule.kinshiSupe3 = DfRule::EnumKinsh::NORMAL;
  const DfMeld joker = MakeMeld("JK1", Type::SINGLE);
  // The third argument is the meld being answered. The same S03 under NORMAL was allowed in the
  // table, where that argument is null.
  EXPECT_TRUE(game.checkKinshiAgari(MakeMeld("S03", Type::SINGLE), false, &joker));
}

TEST(DfGameLegalityTest, EffectCountsWithJokers) {
  DfGame game;
  // LIMITED lets the joker beside S07 count as a second 7, but gives no 8-cut to a joker standing
  // for the 8 in 7-8-9.
  game.rule.jkKouka = DfRule::EnumJkKouka::LIMITED;
  game.rule._7Watashi = true;
  const DfMeld pair = MakeMeld("S07,JK1", Type::PAIR);
  EXPECT_EQ(game.GetNumEffect(pair, DfCard::Number::_07), 2);
  EXPECT_TRUE(game.check7Watashi(pair));
  // A joker standing for the 8 of a sequence cuts only when jokers count fully.
  const DfMeld seq = Seq("S07,S09,JK1", {{DfCard::JK1, DfCard::S08}});
  EXPECT_FALSE(game.check8giri(seq));
  game.rule.jkKouka = DfRule::EnumJkKouka::ALL;
  EXPECT_TRUE(game.check8giri(seq));
  game.rule.jkKouka = DfRule::EnumJkKouka::OFF;
  // With OFF the joker adds nothing, and the real S07 is left as the one 7.
  EXPECT_EQ(game.GetNumEffect(pair, DfCard::Number::_07), 1);
}

TEST(DfGameLegalityTest, BeatingNumbersAgreeWithCheckNumber) {
  // The filter's bit set of beating numbers against the one-number test, for every pair of
  // numbers in both orders.
  for (const bool reverse : {false, true}) {
    for (int last = 0; last <= static_cast<int>(DfCard::Number::JK); ++last) {
      // Bit n of the result is set when number n beats last, so one shift and mask gives what
      // checkNumber answers for a single pair.
      const uint32_t beating = DfGame::BeatingNumbers(last, reverse);
      // Runs past JK up to 31 to cover the whole 32-bit word, so a stray high bit that checkNumber
      // does not confirm is caught too.
      for (int next = 0; next < 32; ++next) {
        EXPECT_EQ(((beating >> next) & 1u) != 0, DfGame::checkNumber(last, next, reverse))
            << "last=" << last << " next=" << next << " reverse=" << reverse;
      }
    }
  }
}

}  // namespace
}  // namespace daifugo
