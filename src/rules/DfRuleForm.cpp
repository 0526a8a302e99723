// The versioned bit-packed rule form of DfRule and its debug map.
#include <array>

#include "rules/BinaryReader.h"
#include "rules/BinaryWriter.h"
#include "rules/BitPacking.h"
#include "rules/DataError.h"
#include "rules/DfRule.h"

namespace daifugo {

namespace {

// One field of the form: its width in bits (1 for a flag) and the first version that has it.
struct LayoutEntry {
  // Must be a name that DfRule::FindField knows, because the pointer it yields is dereferenced for
  // every entry.
  std::string_view name;
  int width;
  int sinceVersion;
};

// The version 6 layout; older versions leave out the fields newer than themselves, and
// version 2 has the computer strength as one flag at the very end instead (see ReadSub).
constexpr LayoutEntry kLayout[] = {
    {"allottedTime", 6, 2},
    {"playerNum", 3, 2},
    {"jkNum", 2, 2},
    {"kakumeiGaeshi", 2, 2},
    {"shibariMai", 2, 2},
    {"ryouShiba", 2, 2},
    {"kinshi2or3", 2, 2},
    {"kinshiJk", 2, 2},
    {"kinshiSupe3", 2, 2},
    {"kinshi12Bomber", 2, 2},
    {"kaidanMai", 2, 2},
    {"startType", 3, 2},
    {"swapType", 2, 2},
    {"sekiGae", 2, 2},
    {"jkKouka", 2, 2},
    {"blindCard", 2, 2},
    {"ai", 2, 3},
    {"shuffle", 2, 6},
    {"kakumei", 1, 2},
    {"kakumeiPair", 1, 2},
    {"kakumeiKaidan", 1, 2},
    {"kakumeiJk", 1, 2},
    {"kakumeiConfirm", 1, 2},
    {"_999", 1, 2},
    {"_666", 1, 2},
    {"_777", 1, 2},
    {"emperor", 1, 2},
    {"spade3", 1, 2},
    {"sunaArashi", 1, 2},
    {"hatigiri", 1, 2},
    {"_99Sya", 1, 2},
    {"_66", 1, 2},
    {"jBack", 1, 2},
    {"jReturn", 1, 2},
    {"shibari", 1, 2},
    {"shibariSuit", 1, 2},
    {"shibariKazu", 1, 2},
    {"shibariGeki", 1, 2},
    {"downNumber", 1, 2},
    {"kinshi", 1, 2},
    {"kinshi8giri", 1, 2},
    {"kinshiJback", 1, 2},
    {"kinshi7watashi", 1, 2},
    {"kinshi10sute", 1, 2},
    {"miyakoOti", 1, 2},
    {"gekokujyou", 1, 2},
    {"kaidan", 1, 2},
    {"kaidanCanOverlap", 1, 2},
    {"kaidanKouka", 1, 4},
    {"_4tome", 1, 2},
    {"_7Watashi", 1, 2},
    {"reverse", 1, 2},
    {"_9Reverse", 1, 2},
    {"_12Reverse", 1, 2},
    {"_10Sute", 1, 2},
    {"skip", 1, 2},
    {"_5Skip", 1, 2},
    {"_13Skip", 1, 2},
    {"agariNagashi", 1, 2},
    {"chooseDaihinmin", 1, 5},
    {"swapWithoutJk", 1, 5},
    {"passOnce", 1, 2},
    {"watashiNumManual", 1, 2},
    {"suteNumManual", 1, 2},
    {"tenpen", 1, 2},
    {"_12Bomber", 1, 2},
};

// 18 wider fields and 48 flags, together 90 bits in version 6. The form stores neither names nor
// positions, so the order of the table is part of the format: moving an entry shifts the bits of
// those after it.
constexpr size_t kLayoutSize = std::size(kLayout);
static_assert(kLayoutSize == 66);

// A layout entry with its name replaced by the field's accessors, so that reading and writing need
// no lookup by name.
struct ResolvedEntry {
  const DfRuleField* field;
  int width;
  int sinceVersion;
};

// The layout with its fields looked up once; immutable afterwards.
const std::array<ResolvedEntry, kLayoutSize>& Layout() {
  // Built on the first call, and once only even if several threads arrive together, as C++
  // guarantees for a local static.
  static const std::array<ResolvedEntry, kLayoutSize> resolved = [] {
    std::array<ResolvedEntry, kLayoutSize> out{};
    for (size_t i = 0; i < kLayoutSize; ++i) {
      out[i] = {DfRule::FindField(kLayout[i].name), kLayout[i].width, kLayout[i].sinceVersion};
    }
    return out;
  }();
  return resolved;
}

// Turns a known version string into its number, or 0 for any other text, which Read rejects. The
// whole text must match, but the number comes from the first character alone, so this works for
// one-digit versions.
int VersionNumber(std::string_view text) {
  for (std::string_view v : {DfRule::DATA_VERSION, DfRule::DATA_VERSION_v5, DfRule::DATA_VERSION_v4,
                             DfRule::DATA_VERSION_v3, DfRule::DATA_VERSION_v2}) {
    if (text == v) return v[0] - '0';
  }
  return 0;
}

}  // namespace

void DfRule::Write(BinaryWriter& w, RuleFormOptions options) const {
  // Version 5 drops the two shuffle bits, giving 88 bits instead of 90.
  const std::string_view version = options.bwChooseShuffle ? DATA_VERSION_v5 : DATA_VERSION;
  w.WriteString(version);
  WriteSub(w, version[0] - '0');
}

void DfRule::WriteSub(BinaryWriter& w, int version) const {
  std::vector<bool> bits;
  bits.reserve(96);
  for (const ResolvedEntry& e : Layout()) {
    // ReadSub must skip by the same test, or each later field would be read from the wrong bits.
    if (version >= e.sinceVersion) BitPacking::AddToBools(bits, e.width, e.field->get(*this));
  }
  const std::vector<uint8_t> bytes = BitPacking::ToBytes(bits);
  // The length travels as a single byte, so the packed form must stay within 255 bytes.
  w.WriteByte(static_cast<uint8_t>(bytes.size()));
  w.WriteBytes(bytes);
}

void DfRule::Read(BinaryReader& r) {
  const std::string text = r.ReadString();
  const int version = VersionNumber(text);
  if (version == 0) {
    throw DataError(DataError::Kind::UnknownVersion, "unknown version=" + text);
  }
  ReadSub(r, version);
}

void DfRule::ReadSub(BinaryReader& r, int version) {
  const uint8_t n = r.ReadByte();
  const std::vector<bool> bits = BitPacking::FromBytes(r.ReadBytesUpTo(n));
  // Decoded into a copy so that a bad form leaves this record as it was.
  DfRule next = *this;
  int position = 0;
  for (const ResolvedEntry& e : Layout()) {
    if (version < e.sinceVersion) continue;
    const int32_t value = BitPacking::ReadBitArray(bits, e.width, position);
    // A width can hold more values than the field accepts: 3 bits reach 7, whatever the field's
    // own limit.
    if (!e.field->IsValid(value)) {
      throw DataError(DataError::Kind::OutOfRange,
                      "invalid " + std::string(e.field->name) + "=" + std::to_string(value));
    }
    e.field->set(next, value);
  }
  // Older forms say nothing of these fields, so they get fixed values here instead of whatever the
  // record held before.
  if (version < 5) {
    next.chooseDaihinmin = false;
    next.swapWithoutJk = false;
  }
  if (version < 4) next.kaidanKouka = true;
  if (version < 3) {
    // Version 2 skipped the ai entry in the loop, so position now stands after the last flag,
    // where its single strength bit lies.
    next.ai = BitPacking::ReadBitArray(bits, 1, position) != 0 ? EnumAI::Weak : EnumAI::Strong;
  }
  *this = next;
}

std::vector<std::pair<std::string, std::string>> DfRule::ToJson() const {
  std::vector<std::pair<std::string, std::string>> map;
  // Names the current version, even where Write would choose version 5.
  map.emplace_back("DATA_VERSION", std::string(DATA_VERSION));
  const auto add = [&](const DfRuleField& f) {
    std::string value = f.FormatValue(f.get(*this));
    if (f.kind == DfRuleField::Kind::Bool) value = value == "true" ? "True" : "False";
    // The key for miyakoOti carries a trailing space, so a lookup without it finds nothing.
    map.emplace_back(f.name == "miyakoOti" ? "miyakoOti " : std::string(f.name), value);
  };
  for (const ResolvedEntry& e : Layout()) {
    // Wider fields come first and flags second, each in layout order; ai and shuffle are held back
    // for the end.
    if (e.width > 1 && e.field->name != "ai" && e.field->name != "shuffle") add(*e.field);
  }
  for (const ResolvedEntry& e : Layout()) {
    if (e.width == 1) add(*e.field);
  }
  add(*FindField("ai"));
  add(*FindField("shuffle"));
  return map;
}

}  // namespace daifugo
