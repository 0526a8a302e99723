/*
 * Holds the lesson as constant tables: who is dealt what, what happens row by row, and the texts
 * shown. The deals and the rows depend on each other, since every scripted move must find its
 * cards in the hand that the deal, the exchange and the earlier moves have left. Changing one card
 * therefore means replaying the whole round by hand. The accessors hand out views of static data,
 * which callers may keep.
 */
#include "screens/tutorial/TutorialScript.h"

// clang-format off
namespace daifugo {
namespace {

using Row = TutorialScript::Row;
using Step = TutorialScript::Step;

// A row's number must equal its position, because the robot reads row n at index n - 1; inserting
// a row means renumbering those after it, along with the rows the robot names by number. Seat 0
// plays all 14 of its cards by row 41: D3, D9, D2, two 7s, two aces, H3 to H5, S13 with JK1 and
// S2, then S10. Row 43 then starts with C13 at seat 1, H02 at seat 2, and S03 and D04 at seat 3.
constexpr Row kRound1[] = {
    {1, Step::Deal, -1, "", "", "", false},
    {2, Step::RoundStart, -1, "", "", "", false},
    {3, Step::DialogBig, -1, "", "", "【大富豪とはどんなゲーム？】\r\n\r\n大富豪とは順番にカードを出していき、\r\n手札がなくなったプレイヤーが\r\n勝利するゲームです。", false},
    {4, Step::DialogBig, -1, "", "", "【ゲームの開始】\n\nカードが配られたら、\n[♦３]を持っているプレイヤーから\n順番をはじめます。", false},
    {5, Step::ActionUser, 0, "D3", "", "あなたの番です。\r\n[♦３]を出してみましょう。", true},
    {6, Step::Action, 1, "C5", "", "", false},
    {7, Step::Action, 2, "H6", "", "", false},
    {8, Step::Action, 3, "S7", "", "", false},
    {9, Step::DialogBig, -1, "", "", "【カードの出し方】\r\n\r\n場に出すカードは、\r\n前の人が出したカードより\r\n強いカードでなければいけません。", false},
    {10, Step::DialogBig, -1, "", "", "【カードの強さ】\r\n\r\n[３]が一番弱く、\r\n数が大きい程に強くなります。\r\nただし、[１３]＜[１]＜[２]の\r\n順に強くなります。\r\n[ジョーカー]が一番強いカードです。", false},
    {11, Step::ActionUser, 0, "D9", "", "あなたの番です。\r\n前の人が出した[♠７]より\r\n強いカードでなければいけません。\r\n[♦９]を出してみましょう。", true},
    {12, Step::Action, 1, "C10", "", "", false},
    {13, Step::Action, 2, "S12", "", "", false},
    {14, Step::Action, 3, "D13", "", "", false},
    {15, Step::DialogBig, -1, "", "", "【[パス]について】\r\n\r\n手札を出さずに、自分の順番を\r\n[パス]することもできます。\r\n出せる手札がない場合や、手札を温存\r\nしたい場合には[パス]をしましょう。", false},
    {16, Step::ActionUser, 0, "pass", "", "あなたの番です。\r\n[パス]をしましょう。\r\n[パス]ボタンをタップしてください。", true},
    {17, Step::Action, 1, "pass", "", "", false},
    {18, Step::Action, 2, "S01", "", "", false},
    {19, Step::Action, 3, "pass", "", "", false},
    {20, Step::ActionUser, 0, "D2", "", "あなたの番です。\r\n[パス]の後でもカードを出せます。\r\n[♦２]を出してみましょう。", false},
    {21, Step::DialogBig, -1, "", "", "【場が流れる】\r\n\r\n自分以外が[パス]をして、\r\nカードを出せずに一回りすると\r\n場が流れます。\r\n（場のカードを取り除きます。）", false},
    {22, Step::Action, 1, "pass", "", "", false},
    {23, Step::Action, 2, "pass", "", "", false},
    {24, Step::Action, 3, "pass", "", "", false},
    {25, Step::ActionUser, 0, "C7,H7", "", "【複数枚出し[ペア]について】\r\n\r\n同じ数字のカードは一度に出せます。\r\n[♣７,♥７]を出してみましょう。", false},
    {26, Step::Action, 1, "S9,C9", "", "", false},
    {27, Step::Action, 2, "H10,D10", "", "", false},
    {28, Step::Action, 3, "D12,C12", "", "", false},
    {29, Step::ActionUser, 0, "D1,C1", "", "あなたの番です。\r\n前の人が出した[♦１２,♣１２]と同じ枚数で\nかつ、強いカードでなければ出せません。\n[♣１,♦１]を出してみましょう。", false},
    {30, Step::Action, 1, "pass", "", "", false},
    {31, Step::Action, 2, "pass", "", "", false},
    {32, Step::Action, 3, "pass", "", "", false},
    {33, Step::ActionUser, 0, "H3,H4,H5", "", "【複数枚出し[階段]について】\r\n続き数字は同じマークで\r\n３枚以上であれば、一度に出せます。\r\n[♥３,♥４,♥５]を出してみましょう。", false},
    {34, Step::Action, 1, "S4,S5,S6", "", "", false},
    {35, Step::Action, 2, "D5,D6,D7", "", "", false},
    {36, Step::Action, 3, "H12,H13,H1", "", "", false},
    {37, Step::ActionUser, 0, "S13,JK1,S2", "", "【[Joker]について】\r\n\r\n[Joker]は好きなカードの代わりにできます。\r\n[♠１３,Joker,♠２]を出してみましょう。", false},
    {38, Step::Action, 1, "pass", "", "", false},
    {39, Step::Action, 2, "pass", "", "", false},
    {40, Step::Action, 3, "pass", "", "", false},
    {41, Step::ActionUser, 0, "S10", "", "あなたの番です。\r\n手札がなくなると上がりです。\n[♠１０]を出してみましょう。", false},
    {42, Step::DialogBig, -1, "", "", "【順位について】\r\n\nおめでとうございます。一番最初に\n上がったので[大富豪](１位)です。\r\n順位は１位から順に\n[大富豪],[富豪],[貧民],[大貧民]\nと呼びます。", false},
    {43, Step::ActionAuto, -1, "auto", "", "", false},
    {44, Step::RoundEnd, -1, "", "", "", false},
};

// Row 5 relies on round 1's ranks: seat 0 first and seat 1, which holds C03, second. Seat 0 gives
// H04 and D05 and needs S02 and JK1 from seat 3, or the four 2s of row 22 and the joker of row 30
// could not be played. Seat 3 in turn needs H04 for row 11. Row 22 follows row 21 with no other
// seat between them because the 8 clears the field and seat 0 leads again. Rows 8 to 13 and 26 to
// 29 run downwards, 11, 7, 6, 4, 3 and 7, 6, 5, 3, as the order is reversed there.
constexpr Row kRound2[] = {
    {1, Step::Deal, -1, "", "", "", false},
    {2, Step::DialogBig, -1, "", "", "【カードの交換】\r\n\r\n２ラウンド目からは\r\n前のラウンドの順位に応じて\r\n手札を交換します。", false},
    {3, Step::DialogBig, -1, "", "", "【カードの交換】\r\n\r\n[大富豪](１位)は[大貧民](４位)から\r\n強いカードを[２枚]もらい、\r\nいらないカードを[２枚]渡します。", false},
    {4, Step::DialogBig, -1, "", "", "【カードの交換】\r\n\r\n[富豪](２位)と[貧民](３位)も、\r\n同様に[１枚]のカードを交換します。", false},
    {5, Step::Swap, -1, "H04,D05", "C03", "あなたは前回[大富豪]です。\r\nいらないカードを２枚選んで\r\n[大貧民]に渡しましょう。\r\n今回は[♥４,♦５]を渡しましょう。", false},
    {6, Step::RoundStart, -1, "", "", "", false},
    {7, Step::DialogBig, -1, "", "", "【特殊なカード効果】\r\n\r\n特定のカードを場に出すと\r\n特殊な効果が発生します。", false},
    {8, Step::ActionUser, 0, "D11", "", "特殊な効果[１１バック]\r\n[１１]を出すと、場が流れるまで\r\nカードの強さが逆になります。\r\n[♦１１]を出してみましょう。", false},
    {9, Step::Action, 1, "D7", "", "", false},
    {10, Step::Action, 2, "H6", "", "", false},
    {11, Step::Action, 3, "H4", "", "", false},
    {12, Step::DialogBig, -1, "", "", "【カードの強さが逆になる】\r\n\r\nカードの強さが逆になると\r\n[３]が強いカードになり、\r\n[２]が弱いカードなります。\r\nただし、[ジョーカー]の強さは\r\n変わらず一番強いカードです。", false},
    {13, Step::ActionUser, 0, "D3", "", "あなたの番です。\r\n[１１バック]の効果で\r\nカードの強さが逆になっています。\r\n[♦３]を出してみましょう。", false},
    {14, Step::Action, 1, "pass", "", "", false},
    {15, Step::Action, 2, "pass", "", "", false},
    {16, Step::Action, 3, "pass", "", "", false},
    {17, Step::ActionUser, 0, "S3", "", "あなたの番です。\r\n場が流れると[１１バック]の効果はなくなり、カードの強さは元に戻ります。\r\n[♠３]を出してみましょう。", false},
    {18, Step::Action, 1, "C5", "", "", false},
    {19, Step::Action, 2, "C6", "", "", false},
    {20, Step::Action, 3, "C7", "", "", false},
    {21, Step::ActionUser, 0, "S8", "", "特殊な効果[８切り]\r\n\r\n[８]を出すと、すぐに場が流れます。\r\n[♠８]を出してみましょう。", false},
    {22, Step::ActionUser, 0, "S2,C2,H2,D2", "", "特殊な効果[革命]\r\n一度に４枚以上のカードを出すと\r\n以後、カードの強さが逆になります。\r\n[２]を[４枚]出してみましょう。", false},
    {23, Step::Action, 1, "pass", "", "", false},
    {24, Step::Action, 2, "pass", "", "", false},
    {25, Step::Action, 3, "pass", "", "", false},
    {26, Step::ActionUser, 0, "H7", "", "[革命]は場が流れても\r\nカードの強さは逆のままです。\r\n[♥７]を出してみましょう。", false},
    {27, Step::Action, 1, "S6", "", "", false},
    {28, Step::Action, 2, "S5", "", "", false},
    {29, Step::Action, 3, "H3", "", "", false},
    {30, Step::ActionUser, 0, "JK1", "", "あなたの番です。\r\n[ジョーカー]を出してみましょう。", false},
    {31, Step::Action, 1, "pass", "", "", false},
    {32, Step::Action, 2, "pass", "", "", false},
    {33, Step::Action, 3, "pass", "", "", false},
    {34, Step::DialogBig, -1, "", "", "【ローカルルール】\r\n\n[１１バック][８切り][革命]の他にも\n様々なローカルルールがあります。\r\nどのルールを有効にするかは\r\n対戦前にプレイヤーが選べます。", false},
    {35, Step::RuleButton, -1, "", "", "ルールを確認しましょう。\r\nルールボタンを\nタップしてください。\nルールの詳細は、ルール名をタップすると表示されます。", false},
    {36, Step::ActionUser, 0, "D6", "", "あなたの番です。\r\n手札がなくなると上がりです。\n[♦６]を出してみましょう。", false},
    {37, Step::ActionAuto, -1, "auto", "", "", false},
    {38, Step::RoundEnd, -1, "", "", "", false},
};

// Shown in this order. The first three are playing tips; the fourth says that the tutorial is
// finished, so it has to stay last.
constexpr std::string_view kClosing[] = {
    "【大富豪のコツ：カードを覚える】\r\n\r\n場に出されたカードを覚えましょう。\r\nまだ場に出されていない[２]や\r\n[ジョーカー]が何枚あるか知ることは\r\n作戦を立てる上で重要です。",
    "【大富豪のコツ：一番弱いカード】\r\n\r\n[３]などの手札で一番弱いカードは\r\n[１１バック]や[革命]の際に\r\n役に立ちます。\r\nすぐに出さずに温存しましょう。",
    "【大富豪のコツ：時には諦めも肝心】\r\n\n大富豪は運の要素が大きいゲームです。一位になれそうにない手札の場合は\n次のラウンドで有利に戦うために\r\n[一つでも上の順位]を狙いましょう。",
    "お疲れ様でした。\nこれでチュートリアルは終了です。\n\r\nもう一度見る場合は[オプション]から\n[チュートリアル]を選んでください。\nチャットなどのその他の機能は\r\n[一人で練習]でご確認ください。",
};

}  // namespace
// clang-format on

const TutorialScript::Deal& TutorialScript::Round1Deal() {
  // Indexed by seat, with seat 0 the user. The hands are uneven, 14, 8, 9 and 9 cards, because
  // they hold what the script plays plus a few cards for the automatic finish. No card may appear
  // twice across the seats.
  static const Deal deal = {
      "H03,D03,H04,H05,C07,H07,D09,S10,S13,C01,D01,S02,D02,JK1",
      "S04,S05,C05,S06,S09,C09,C10,C13",
      "D05,H06,D06,D07,H10,D10,S12,S01,H02",
      "S03,D04,S07,C12,H12,D12,H13,D13,H01",
  };
  return deal;
}

const TutorialScript::Deal& TutorialScript::Round2Deal() {
  // These are the hands before the exchange, 11, 4, 4 and 4 cards. Seat 0 has only three 2s here
  // and gets the fourth, S02, from seat 3. The exchange swaps equal numbers, so seat 0 still has
  // 11 cards, exactly what its scripted moves use up.
  static const Deal deal = {
      "S03,D03,H04,D05,D06,H07,S08,D11,C02,H02,D02",
      "C03,C05,S06,D07",
      "S05,C06,H06,H13",
      "H03,C07,S02,JK1",
  };
  return deal;
}

std::span<const TutorialScript::Row> TutorialScript::Round1() {
  // The span takes its length from the array, so an added row needs no separate count.
  return kRound1;
}

std::span<const TutorialScript::Row> TutorialScript::Round2() {
  return kRound2;
}

std::span<const std::string_view> TutorialScript::Closing() {
  return kClosing;
}

}  // namespace daifugo
