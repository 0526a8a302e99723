// The option table of DfRule: names, kinds, ranges and accessors.
#include <algorithm>

#include "rules/DfRule.h"

namespace daifugo {

namespace {

// The member tables pair each enumerator's name with its value. The names are the text that
// ParseValue matches exactly, and the values must agree with the enumerations in DfRule. Keep each
// table in ascending order, because EnumField takes the range from its first and last entries.
constexpr DfRuleField::Member kEnumJkNum[] = {{"_0", 0}, {"_1", 1}, {"_2", 2}};
constexpr DfRuleField::Member kEnumKakumeiGaeshi[] = {
    {"NONE", 0}, {"NORMAL", 1}, {"DELAY_KAKUMEI", 2}, {"ANYTHING", 3}};
// No entry for 0, so IsValid(0) is false for this option; kEnumKaidanMai and kEnumStartType
// exclude 0 in the same way.
constexpr DfRuleField::Member kEnumShibariMai[] = {{"_1", 1}, {"_2", 2}};
constexpr DfRuleField::Member kEnumRyouShiba[] = {{"OFF", 0}, {"ON", 1}, {"KATA", 2}};
constexpr DfRuleField::Member kEnumKinsh[] = {{"OFF", 0}, {"NORMAL", 1}, {"HARD", 2}};
constexpr DfRuleField::Member kEnumKaidanMai[] = {{"_2", 2}, {"_3", 3}};
constexpr DfRuleField::Member kEnumStartType[] = {
    {"D3", 1}, {"H3", 2}, {"C3", 3}, {"S3", 4}, {"DAIHINMIN", 5}};
constexpr DfRuleField::Member kEnumSwapType[] = {{"OFF", 0}, {"DOUJI", 1}, {"MORAU_WATASU", 2}};
constexpr DfRuleField::Member kEnumSekiGae[] = {{"OFF", 0}, {"F2H", 1}, {"H2F", 2}, {"Random", 3}};
constexpr DfRuleField::Member kEnumJkKouka[] = {{"OFF", 0}, {"LIMITED", 1}, {"ALL", 2}};
constexpr DfRuleField::Member kEnumBlindCard[] = {{"OFF", 0}, {"ON", 1}, {"ON_13", 2}};
constexpr DfRuleField::Member kEnumAI[] = {{"Weak", 0}, {"Normal", 1}, {"Strong", 2}};
constexpr DfRuleField::Member kEnumShuffle[] = {
    {"Reality", 0}, {"Random", 1}, {"Separate2", 2}, {"Separate3", 3}};

// The member pointer is a template argument, so the lambdas capture nothing and convert to the
// plain function pointers that DfRuleField holds. The setter stores what it is given; a caller
// with an unchecked value has to ask IsValid first.
template <int32_t DfRule::*M>
constexpr DfRuleField IntField(std::string_view name, int32_t minValue, int32_t maxValue) {
  return {name,
          DfRuleField::Kind::Int,
          minValue,
          maxValue,
          {},
          [](const DfRule& r) { return r.*M; },
          [](DfRule& r, int32_t v) { r.*M = v; }};
}

template <bool DfRule::*M>
constexpr DfRuleField BoolField(std::string_view name) {
  // The setter turns every nonzero value into true and the getter gives back only 0 or 1, so
  // setting 2 reads back as 1.
  return {name,
          DfRuleField::Kind::Bool,
          0,
          1,
          {},
          [](const DfRule& r) { return r.*M ? int32_t{1} : int32_t{0}; },
          [](DfRule& r, int32_t v) { r.*M = v != 0; }};
}

// N is deduced from the table passed in, and E is recovered from the member itself so that the
// setter can cast back to the right enumeration. Nothing ties the table to E: a row naming another
// enumeration's table would still compile, so check the pair when adding one.
template <auto M, size_t N>
constexpr DfRuleField EnumField(std::string_view name, const DfRuleField::Member (&members)[N]) {
  using E = std::remove_reference_t<decltype(std::declval<DfRule&>().*M)>;
  // The range comes from the ends of the table: kEnumStartType gives 1 to 5. The span refers to
  // the table without copying it, which works because the tables live as long as the program. The
  // setter casts without a membership check.
  return {name,
          DfRuleField::Kind::Enum,
          members[0].value,
          members[N - 1].value,
          std::span<const DfRuleField::Member>(members, N),
          [](const DfRule& r) { return static_cast<int32_t>(r.*M); },
          [](DfRule& r, int32_t v) { r.*M = static_cast<E>(v); }};
}

// One row per option, in the declaration order of DfRule, which Fields() promises. The text in
// each row is the name that other code binds to, so changing it breaks that binding even if the
// member keeps its name. For example, the kaidanMai row parses "_3" to 3, and its set then stores
// EnumKaidanMai::_3; "3" is refused because it is no member name.
constexpr DfRuleField kFields[] = {
    IntField<&DfRule::allottedTime>("allottedTime", 0, 63),
    IntField<&DfRule::playerNum>("playerNum", 2, 5),
    EnumField<&DfRule::jkNum>("jkNum", kEnumJkNum),
    BoolField<&DfRule::kakumei>("kakumei"),
    BoolField<&DfRule::kakumeiPair>("kakumeiPair"),
    BoolField<&DfRule::kakumeiKaidan>("kakumeiKaidan"),
    BoolField<&DfRule::kakumeiJk>("kakumeiJk"),
    BoolField<&DfRule::kakumeiConfirm>("kakumeiConfirm"),
    BoolField<&DfRule::_999>("_999"),
    BoolField<&DfRule::_666>("_666"),
    BoolField<&DfRule::_777>("_777"),
    BoolField<&DfRule::emperor>("emperor"),
    EnumField<&DfRule::kakumeiGaeshi>("kakumeiGaeshi", kEnumKakumeiGaeshi),
    BoolField<&DfRule::spade3>("spade3"),
    BoolField<&DfRule::sunaArashi>("sunaArashi"),
    BoolField<&DfRule::hatigiri>("hatigiri"),
    BoolField<&DfRule::_99Sya>("_99Sya"),
    BoolField<&DfRule::_66>("_66"),
    BoolField<&DfRule::jBack>("jBack"),
    BoolField<&DfRule::jReturn>("jReturn"),
    BoolField<&DfRule::shibari>("shibari"),
    BoolField<&DfRule::shibariSuit>("shibariSuit"),
    BoolField<&DfRule::shibariKazu>("shibariKazu"),
    BoolField<&DfRule::shibariGeki>("shibariGeki"),
    EnumField<&DfRule::shibariMai>("shibariMai", kEnumShibariMai),
    EnumField<&DfRule::ryouShiba>("ryouShiba", kEnumRyouShiba),
    BoolField<&DfRule::downNumber>("downNumber"),
    BoolField<&DfRule::kinshi>("kinshi"),
    BoolField<&DfRule::kinshi8giri>("kinshi8giri"),
    BoolField<&DfRule::kinshiJback>("kinshiJback"),
    BoolField<&DfRule::kinshi7watashi>("kinshi7watashi"),
    BoolField<&DfRule::kinshi10sute>("kinshi10sute"),
    EnumField<&DfRule::kinshi2or3>("kinshi2or3", kEnumKinsh),
    EnumField<&DfRule::kinshiJk>("kinshiJk", kEnumKinsh),
    EnumField<&DfRule::kinshiSupe3>("kinshiSupe3", kEnumKinsh),
    EnumField<&DfRule::kinshi12Bomber>("kinshi12Bomber", kEnumKinsh),
    BoolField<&DfRule::miyakoOti>("miyakoOti"),
    BoolField<&DfRule::gekokujyou>("gekokujyou"),
    BoolField<&DfRule::kaidan>("kaidan"),
    EnumField<&DfRule::kaidanMai>("kaidanMai", kEnumKaidanMai),
    BoolField<&DfRule::kaidanCanOverlap>("kaidanCanOverlap"),
    BoolField<&DfRule::kaidanKouka>("kaidanKouka"),
    EnumField<&DfRule::startType>("startType", kEnumStartType),
    BoolField<&DfRule::_4tome>("_4tome"),
    BoolField<&DfRule::_7Watashi>("_7Watashi"),
    BoolField<&DfRule::reverse>("reverse"),
    BoolField<&DfRule::_9Reverse>("_9Reverse"),
    BoolField<&DfRule::_12Reverse>("_12Reverse"),
    BoolField<&DfRule::_10Sute>("_10Sute"),
    BoolField<&DfRule::skip>("skip"),
    BoolField<&DfRule::_5Skip>("_5Skip"),
    BoolField<&DfRule::_13Skip>("_13Skip"),
    BoolField<&DfRule::agariNagashi>("agariNagashi"),
    EnumField<&DfRule::swapType>("swapType", kEnumSwapType),
    BoolField<&DfRule::chooseDaihinmin>("chooseDaihinmin"),
    BoolField<&DfRule::swapWithoutJk>("swapWithoutJk"),
    BoolField<&DfRule::passOnce>("passOnce"),
    EnumField<&DfRule::sekiGae>("sekiGae", kEnumSekiGae),
    BoolField<&DfRule::watashiNumManual>("watashiNumManual"),
    BoolField<&DfRule::suteNumManual>("suteNumManual"),
    EnumField<&DfRule::jkKouka>("jkKouka", kEnumJkKouka),
    BoolField<&DfRule::tenpen>("tenpen"),
    EnumField<&DfRule::blindCard>("blindCard", kEnumBlindCard),
    BoolField<&DfRule::_12Bomber>("_12Bomber"),
    EnumField<&DfRule::ai>("ai", kEnumAI),
    EnumField<&DfRule::shuffle>("shuffle", kEnumShuffle),
};

// Stops the build when a row is added or dropped without updating the count. It checks the number
// only, not the order, the names or whether a row repeats.
static_assert(std::size(kFields) == 66);

}  // namespace

// The span views the constant table itself, so it stays valid for the whole run and callers may
// keep pointers to its rows.
std::span<const DfRuleField> DfRule::Fields() {
  return kFields;
}

// Compares names exactly, including case and leading underscores, walking the rows in order. The
// result points into the table and is not owned by the caller; an unknown name gives null, which
// must be tested before use.
const DfRuleField* DfRule::FindField(std::string_view name) {
  const auto it = std::find_if(std::begin(kFields), std::end(kFields),
                               [&](const DfRuleField& f) { return f.name == name; });
  return it == std::end(kFields) ? nullptr : &*it;
}

}  // namespace daifugo
