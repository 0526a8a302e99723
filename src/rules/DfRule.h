// The record of the 66 house-rule options of one table. Field names are an interface: the
// rules screens and the command-line tool bind options by name through Fields(). The stored
// and transmitted form is a versioned bit-packed form (Write/Read); see RuleString for its
// Base64 text.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "rules/DfRuleField.h"
#include "rules/RuleFormOptions.h"

namespace daifugo {

class BinaryReader;
class BinaryWriter;
class DfCard;

class DfRule {
 public:
  enum class EnumJkNum : int32_t { _0 = 0, _1 = 1, _2 = 2 };
  enum class EnumKakumeiGaeshi : int32_t { NONE = 0, NORMAL = 1, DELAY_KAKUMEI = 2, ANYTHING = 3 };
  enum class EnumShibariMai : int32_t { _1 = 1, _2 = 2 };
  enum class EnumRyouShiba : int32_t { OFF = 0, ON = 1, KATA = 2 };
  enum class EnumKinsh : int32_t { OFF = 0, NORMAL = 1, HARD = 2 };
  enum class EnumKaidanMai : int32_t { _2 = 2, _3 = 3 };
  enum class EnumStartType : int32_t { D3 = 1, H3 = 2, C3 = 3, S3 = 4, DAIHINMIN = 5 };
  enum class EnumSwapType : int32_t { OFF = 0, DOUJI = 1, MORAU_WATASU = 2 };
  enum class EnumSekiGae : int32_t { OFF = 0, F2H = 1, H2F = 2, Random = 3 };
  enum class EnumJkKouka : int32_t { OFF = 0, LIMITED = 1, ALL = 2 };
  enum class EnumBlindCard : int32_t { OFF = 0, ON = 1, ON_13 = 2 };
  enum class EnumAI : int32_t { Weak = 0, Normal = 1, Strong = 2 };
  enum class EnumShuffle : int32_t { Reality = 0, Random = 1, Separate2 = 2, Separate3 = 3 };

  static constexpr std::string_view DATA_VERSION = "6";
  static constexpr std::string_view DATA_VERSION_v5 = "5";
  static constexpr std::string_view DATA_VERSION_v4 = "4";
  static constexpr std::string_view DATA_VERSION_v3 = "3";
  static constexpr std::string_view DATA_VERSION_v2 = "2";

  // Options in declaration order, with their defaults.
  int32_t allottedTime = 60;
  int32_t playerNum = 4;
  EnumJkNum jkNum = EnumJkNum::_1;
  bool kakumei = true;
  bool kakumeiPair = true;
  bool kakumeiKaidan = true;
  bool kakumeiJk = true;
  bool kakumeiConfirm = false;
  bool _999 = false;
  bool _666 = false;
  bool _777 = false;
  bool emperor = false;
  EnumKakumeiGaeshi kakumeiGaeshi = EnumKakumeiGaeshi::NORMAL;
  bool spade3 = false;
  bool sunaArashi = false;
  bool hatigiri = true;
  bool _99Sya = false;
  bool _66 = false;
  bool jBack = true;
  bool jReturn = false;
  bool shibari = false;
  bool shibariSuit = true;
  bool shibariKazu = false;
  bool shibariGeki = false;
  EnumShibariMai shibariMai = EnumShibariMai::_1;
  EnumRyouShiba ryouShiba = EnumRyouShiba::ON;
  bool downNumber = false;
  bool kinshi = false;
  bool kinshi8giri = true;
  bool kinshiJback = false;
  bool kinshi7watashi = false;
  bool kinshi10sute = false;
  EnumKinsh kinshi2or3 = EnumKinsh::NORMAL;
  EnumKinsh kinshiJk = EnumKinsh::NORMAL;
  EnumKinsh kinshiSupe3 = EnumKinsh::OFF;
  EnumKinsh kinshi12Bomber = EnumKinsh::OFF;
  bool miyakoOti = false;
  bool gekokujyou = false;
  bool kaidan = true;
  EnumKaidanMai kaidanMai = EnumKaidanMai::_3;
  bool kaidanCanOverlap = true;
  bool kaidanKouka = true;
  EnumStartType startType = EnumStartType::D3;
  bool _4tome = false;
  bool _7Watashi = false;
  bool reverse = false;
  bool _9Reverse = true;
  bool _12Reverse = false;
  bool _10Sute = false;
  bool skip = false;
  bool _5Skip = true;
  bool _13Skip = false;
  bool agariNagashi = false;
  EnumSwapType swapType = EnumSwapType::DOUJI;
  bool chooseDaihinmin = false;
  bool swapWithoutJk = false;
  bool passOnce = false;
  EnumSekiGae sekiGae = EnumSekiGae::OFF;
  bool watashiNumManual = true;
  bool suteNumManual = true;
  EnumJkKouka jkKouka = EnumJkKouka::OFF;
  bool tenpen = false;
  EnumBlindCard blindCard = EnumBlindCard::OFF;
  bool _12Bomber = false;
  EnumAI ai = EnumAI::Normal;
  EnumShuffle shuffle = EnumShuffle::Reality;

  DfRule() = default;
  // Defaults, then the rule form read over them (options the stored version lacks keep
  // their defaults).
  explicit DfRule(BinaryReader& r);

  // The copy that passes through the current rule form: written and read back, so while
  // forms are written as version "5" the copy's shuffle is Reality. (The C++ copy
  // constructor copies every option as it is.)
  static DfRule CopyThroughForm(const DfRule& source, RuleFormOptions options);

  // The rule form: version text ("6", or "5" under bwChooseShuffle), one length byte, the
  // bit bytes.
  void Write(BinaryWriter& w, RuleFormOptions options = {}) const;
  void WriteSub(BinaryWriter& w, int version) const;
  // Reads a form of version "2" to "6". An unknown version is a DataError::UnknownVersion
  // ("unknown version=" + text); a form cut short is a DataError::Index; a value outside its
  // option's range is a DataError::OutOfRange. On any error the record is left unchanged.
  void Read(BinaryReader& r);
  void ReadSub(BinaryReader& r, int version);

  // Derived values.
  float GetAllottedTime() const;
  bool isAllotedTimeInfinisy() const { return allottedTime == 0; }
  int32_t KaidanCount() const { return kaidan ? static_cast<int32_t>(kaidanMai) : 0; }
  bool Kakumei() const { return kakumei && (kakumeiPair || kakumeiKaidan); }
  bool KakumeiGaeshi() const { return kakumeiGaeshi != EnumKakumeiGaeshi::NONE; }
  bool KakumeiGaeshiDelay() const { return kakumeiGaeshi == EnumKakumeiGaeshi::DELAY_KAKUMEI; }
  int32_t JkNum() const { return static_cast<int32_t>(jkNum); }
  int32_t ShibariCount() const { return static_cast<int32_t>(shibariMai); }
  bool IsJkKoukaAll() const { return jkKouka == EnumJkKouka::ALL; }
  // The card whose holder leads; null for DAIHINMIN.
  const DfCard* GetStartCard() const;

  // Debug map: "DATA_VERSION", then the options (fixed-width ones in form order without ai
  // and shuffle, the flags in form order, then ai and shuffle). Values as digits, True/False
  // and member names.
  std::vector<std::pair<std::string, std::string>> ToJson() const;

  // Every option, in declaration order.
  static std::span<const DfRuleField> Fields();
  static const DfRuleField* FindField(std::string_view name);

  friend bool operator==(const DfRule&, const DfRule&) = default;
};

}  // namespace daifugo
