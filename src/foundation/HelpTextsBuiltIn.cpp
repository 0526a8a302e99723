// The help texts shipped with the app, one per rule option (keyed by the option's field
// name), per setting (keyed by the setting's field name) and the account-transfer guide.
#include <utility>

#include "foundation/HelpTexts.h"

namespace daifugo {
namespace {

using Entry = std::pair<const char*, const char*>;

// Each row pairs a lookup key with its text, and the row order becomes the order of keys() and
// texts(). GetText compares keys exactly, so a leading underscore is part of the key: "_999" finds
// a row while "999" throws. A key should occur once over all three tables, because the first match
// wins and GetText would never return the later row.
constexpr Entry kRuleTexts[] = {
    {"allottedTime", "1ターンの持ち時間（秒）です。\r\n0にすると時間制限なしになります。"},
    {"playerNum", "1つのテーブルで遊ぶ人数です。\r\n2人から5人まで選べます。"},
    {"jkNum",
     "山札に入れるジョーカーの枚数です。\r\nジョーカーはどのカードの代わりにもなり、単体では最強です。"},
    {"kakumei", "革命のルールをまとめて切り替えます。\r\n革命中はカードの強さが逆になります。"},
    {"kakumeiPair", "同じ数字を4枚以上出すと革命になります。"},
    {"kakumeiKaidan", "4枚以上の階段を出すと革命になります。"},
    {"kakumeiJk", "ジョーカーを含む組み合わせでも革命になります。"},
    {"kakumeiConfirm", "革命になる組み合わせを出すとき、革命するかどうかを選べます。"},
    {"_999", "9を3枚出すと革命になります。"},
    {"_666", "6を3枚出すと革命になります。"},
    {"_777", "7を3枚出すと革命になります。"},
    {"emperor", "4種類のマークを1枚ずつ使った階段（エンペラー）を出せます。"},
    {"kakumeiGaeshi", "革命返しの扱いです。\r\n革命中にさらに革命を起こすと元の強さに戻ります。"},
    {"spade3", "ジョーカー1枚に対して、スペードの3を1枚で出して勝てます。"},
    {"sunaArashi", "3を3枚出すと、どのカードにも勝てます（砂嵐）。"},
    {"hatigiri", "8を含むカードを出すと場が流れ、出した人から再開します（8切り）。"},
    {"_99Sya", "9を2枚出すと場が流れます（救急車）。"},
    {"_66", "6を2枚出すと場が流れます。"},
    {"jBack", "Jを出すと、場が流れるまでカードの強さが逆になります（11バック）。"},
    {"jReturn", "11バックの効果が場が流れた後も続きます。"},
    {"shibari",
     "しばりのルールをまとめて切り替えます。\r\n同じ条件のカードが続くと、以後はその条件のカードしか出せません。"},
    {"shibariSuit", "同じマークが続くと、そのマークしか出せなくなります（マークしばり）。"},
    {"shibariKazu", "数字が1つずつ続くと、続きの数字しか出せなくなります（数字しばり）。"},
    {"shibariGeki", "マークと数字が両方続くと、両方の条件でしばられます（激しばり）。"},
    {"shibariMai", "しばりになるまでに、同じ条件で続けて出す回数です。"},
    {"ryouShiba", "2枚以上の組み合わせでのマークしばりの扱いです。"},
    {"downNumber",
     "同じマークで1つ弱い数字を出すと、場の強さに関係なく出せます（ダウンナンバー）。"},
    {"kinshi",
     "禁止上がりのルールをまとめて切り替えます。\r\n禁止された出し方で上がると最下位になります。"},
    {"kinshi8giri", "8切りで上がることを禁止します。"},
    {"kinshiJback", "11バックで上がることを禁止します。"},
    {"kinshi7watashi", "7渡しで上がることを禁止します。"},
    {"kinshi10sute", "10捨てで上がることを禁止します。"},
    {"kinshi2or3", "最強の数字（2、革命中は3）で上がることの扱いです。"},
    {"kinshiJk", "ジョーカーで上がることの扱いです。"},
    {"kinshiSupe3", "スペードの3で上がることの扱いです。"},
    {"kinshi12Bomber", "12ボンバーで上がることの扱いです。"},
    {"miyakoOti", "前のラウンドの大富豪が1番に上がれないと、大貧民に落ちます（都落ち）。"},
    {"gekokujyou", "前のラウンドの大貧民が1番に上がると、全員の順位が入れ替わります（下剋上）。"},
    {"kaidan", "同じマークの連続した数字（階段）を出せるようにします。"},
    {"kaidanMai", "階段にするのに必要な最少の枚数です。"},
    {"kaidanCanOverlap", "場の階段と数字が重なる階段でも出せます。"},
    {"kaidanKouka", "階段の中の8や11などにも、その数字の効果があります。"},
    {"startType", "ラウンドを最初に始める人の決め方です。"},
    {"_4tome", "8切りに対して4を出すと、8切りを止められます（4止め）。"},
    {"_7Watashi", "7を出すと、出した枚数まで手札を次の人に渡せます（7渡し）。"},
    {"reverse", "順番が逆回りになるルールをまとめて切り替えます。"},
    {"_9Reverse", "9を出すと順番が逆回りになります。"},
    {"_12Reverse", "Qを出すと順番が逆回りになります。"},
    {"_10Sute", "10を出すと、出した枚数まで手札を捨てられます（10捨て）。"},
    {"skip", "次の人を飛ばすルールをまとめて切り替えます。"},
    {"_5Skip", "5を出すと、出した枚数だけ次の人を飛ばします（5スキップ）。"},
    {"_13Skip", "Kを出すと、出した枚数だけ次の人を飛ばします。"},
    {"agariNagashi", "誰かが上がると場が流れます。"},
    {"swapType", "ラウンドの間のカード交換の方法です。"},
    {"chooseDaihinmin", "下位の人も渡すカードを自分で選べます。"},
    {"swapWithoutJk", "下位の人が渡すカードにジョーカーを含めません。"},
    {"passOnce", "一度パスすると、場が流れるまで出せません。"},
    {"sekiGae", "ラウンドの間の席替えの方法です。"},
    {"watashiNumManual", "7渡しで渡す枚数を自分で選べます。"},
    {"suteNumManual", "10捨てで捨てる枚数を自分で選べます。"},
    {"jkKouka", "ジョーカーが数字の効果を持つかどうかです。"},
    {"tenpen", "交換の代わりに、手札をまるごと入れ替えることがあります（天変地異）。"},
    {"blindCard", "配られずに残るカード（ブラインドカード）を作ります。"},
    {"_12Bomber", "Qを出すと、指定した数字のカードを全員の手札から捨てさせます（12ボンバー）。"},
    {"ai", "コンピューターの強さです。"},
    {"shuffle", "山札の準備の仕方です。"},
};

// These rows follow the rule texts in the combined lists and share one set of keys with them: a
// setting named like a rule option would get the option's text.
constexpr Entry kSettingTexts[] = {
    {"sound", "音楽と効果音をまとめてオン・オフします。"},
    {"soundBgm", "音楽の音量です。"},
    {"soundSe", "効果音の音量です。"},
    {"vibration", "イベントのときに端末を振動させます。"},
    {"autoPass", "出せるカードがないとき、自動でパスします。"},
    {"chat2",
     "ルームでのチャットの設定です。\r\n「フレンドのみ」ではフレンド・あいことばのルームだけで使えます。"},
    {"tefudaOpen", "上がった後、他の人に自分の手札を見せます。"},
    {"banner", "バナー広告を表示します。"},
    {"pushNotification", "プッシュ通知を受け取ります。"},
    {"voiceChat", "ボイスチャットの設定です。\r\nフレンドのルームでだけ使えます。"},
    {"voiceChatVolume", "他のプレイヤーの声の音量です。"},
};

// The key here is a fixed word, not a field name. The table is appended last, so this row is the
// final entry of the built-in lists.
constexpr Entry kGuideTexts[] = {
    {"hikitugi",
     "機種変更のときに、今のデータを新しい端末に引き継げます。\r\n1. 今の端末で引継ぎコードを発行します。\r\n2. 新しい端末で引継ぎコードを入力します。\r\n引継ぎが終わると、今の端末のデータは使えなくなります。"},
};

// Taking the array by reference lets the compiler deduce N, 11 for the settings and 1 for the
// guide, so a row can be added without a count to keep up to date.
template <std::size_t N>
void Append(std::vector<std::string>& keys, std::vector<std::string>& texts,
            const Entry (&entries)[N]) {
  for (const auto& [key, text] : entries) {
    // Key and text are added in the same pass, which keeps both vectors equally long and index i
    // of one belonging to index i of the other.
    keys.emplace_back(key);
    texts.emplace_back(text);
  }
}

HelpTexts MakeBuiltIn() {
  std::vector<std::string> keys;
  std::vector<std::string> texts;
  Append(keys, texts, kRuleTexts);
  Append(keys, texts, kSettingTexts);
  Append(keys, texts, kGuideTexts);
  // Moving the vectors avoids a second copy of the strings taken from the tables. The
  // constructor's length check holds because Append adds in pairs.
  return HelpTexts(std::move(keys), std::move(texts));
}

}  // namespace

const HelpTexts& HelpTexts::BuiltIn() {
  // Built on the first call; C++ runs this initialization once even when several threads arrive
  // together. Later calls return the same object, so references obtained through GetText stay
  // valid until static objects are destroyed at exit.
  static const HelpTexts texts = MakeBuiltIn();
  return texts;
}

}  // namespace daifugo
