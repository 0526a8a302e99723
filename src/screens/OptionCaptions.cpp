/*
 * Looks up the Japanese title of an option by its key in one fixed table. Of and Has share the
 * same search, so they agree on which keys are known. Of hands back the key itself when there is
 * no title, which lets a row show something for an option not yet listed.
 */
#include "screens/OptionCaptions.h"

#include <utility>

namespace daifugo {
namespace {

using Entry = std::pair<std::string_view, std::string_view>;

// Keys must match the callers' spelling exactly, including case and a leading underscore: "_999"
// finds its title, while "999" does not. The views point at string literals, so they stay valid
// for the whole run.
constexpr Entry kCaptions[] = {
    // Rule options.
    {"playerNum", "人数"},
    {"kakumei", "革命"},
    {"kakumeiPair", "4枚革命"},
    {"kakumeiKaidan", "階段革命"},
    {"kakumeiJk", "ジョーカー革命"},
    {"kakumeiConfirm", "革命の確認"},
    {"kakumeiGaeshi", "革命返し"},
    {"_999", "999革命"},
    {"_666", "666革命"},
    {"_777", "777革命"},
    {"kaidan", "階段"},
    {"kaidanMai", "階段の枚数"},
    {"kaidanCanOverlap", "階段の重なり"},
    {"kaidanKouka", "階段の効果"},
    {"emperor", "エンペラー"},
    {"shibari", "しばり"},
    {"shibariSuit", "マークしばり"},
    {"shibariKazu", "数字しばり"},
    {"shibariGeki", "激しばり"},
    {"ryouShiba", "両しばり"},
    {"shibariMai", "しばりの回数"},
    {"hatigiri", "8切り"},
    {"_4tome", "4止め"},
    {"sunaArashi", "砂嵐"},
    {"_99Sya", "救急車"},
    {"_66", "66流し"},
    {"jBack", "11バック"},
    {"jReturn", "11バックの継続"},
    {"kinshi", "禁止上がり"},
    {"kinshi2or3", "2・3上がり"},
    {"kinshi8giri", "8切り上がり"},
    {"kinshiJback", "11バック上がり"},
    {"kinshiJk", "ジョーカー上がり"},
    {"kinshiSupe3", "スペ3上がり"},
    {"kinshi7watashi", "7渡し上がり"},
    {"kinshi10sute", "10捨て上がり"},
    {"kinshi12Bomber", "12ボンバー上がり"},
    {"miyakoOti", "都落ち"},
    {"gekokujyou", "下剋上"},
    {"jkNum", "ジョーカーの枚数"},
    {"jkKouka", "ジョーカーの効果"},
    {"spade3", "スペ3返し"},
    {"reverse", "リバース"},
    {"_9Reverse", "9リバース"},
    {"_12Reverse", "Qリバース"},
    {"skip", "スキップ"},
    {"_5Skip", "5スキップ"},
    {"_13Skip", "Kスキップ"},
    {"_7Watashi", "7渡し"},
    {"watashiNumManual", "渡す枚数を選ぶ"},
    {"_10Sute", "10捨て"},
    {"suteNumManual", "捨てる枚数を選ぶ"},
    {"_12Bomber", "12ボンバー"},
    {"downNumber", "ダウンナンバー"},
    {"swapType", "カード交換"},
    {"tenpen", "天変地異"},
    {"chooseDaihinmin", "下位も選ぶ"},
    {"swapWithoutJk", "ジョーカー以外"},
    {"ai", "CPUの強さ"},
    {"allottedTime", "持ち時間"},
    {"startType", "最初の親"},
    {"sekiGae", "席替え"},
    {"agariNagashi", "上がり流し"},
    {"passOnce", "パスで終わり"},
    {"blindCard", "ブラインドカード"},
    {"shuffle", "シャッフル"},
    // Settings.
    {"sound", "サウンド"},
    {"soundBgm", "BGM"},
    {"soundSe", "効果音"},
    {"vibration", "バイブレーション"},
    {"autoPass", "オートパス"},
    {"chat2", "チャット"},
    {"tefudaOpen", "手札公開"},
    {"banner", "広告"},
    {"pushNotification", "プッシュ通知"},
    {"voiceChat", "ボイスチャット"},
    {"voiceChatVolume", "ボイス音量"},
    // Guides.
    {"hikitugi", "データ引継ぎ"},
};

// Scans from the top, so if a key were listed twice the first entry would win. Whole keys are
// compared, so "kakumei" does not match "kakumeiPair". The loop takes entries by reference because
// the returned pointer must point into the table, not at a copy.
const Entry* Find(std::string_view key) {
  for (const Entry& e : kCaptions)
    if (e.first == key) return &e;
  return nullptr;
}

}  // namespace

std::string OptionCaptions::Of(std::string_view key) {
  const Entry* e = Find(key);
  return std::string(e != nullptr ? e->second : key);
}

// Tells a missing title apart from a title that happens to equal its key, which the result of Of
// alone cannot show.
bool OptionCaptions::Has(std::string_view key) {
  return Find(key) != nullptr;
}

}  // namespace daifugo
