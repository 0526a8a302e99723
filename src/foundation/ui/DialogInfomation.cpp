/*
 * Shows a balloon with guidance for the player. The specific Open variants pick or format a text
 * and pass it to Open(text), which sets the label and calls the plain Open to activate the object
 * and start the unfolding animation. The GetMessage functions are static in use: they touch no
 * state, so texts can be had without showing anything.
 */
#include "foundation/ui/DialogInfomation.h"

#include <cstdlib>
#include <stdexcept>

#include "engine/Object.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Sprite.h"
#include "foundation/TextFormat.h"
#include "foundation/Utility.h"
#include "foundation/tween/MyTween.h"
#include "foundation/ui/UiBuild.h"

namespace daifugo {
namespace {

// "{0}" replaced by the number in full-width digits.
std::string WithNumber(std::string text, long long n) {
  return TextFormat::Fill(text, {Utility::HankakuNumberToZenkaku(std::to_string(n))});
}

}  // namespace

// The switch has no default, so a value cast from outside the enumeration falls through to the
// throw instead of yielding an empty text.
std::string DialogInfomation::GetMessage(Id id) {
  switch (id) {
    case Id::Offline:
      return "コンピューターと\r\n練習を開始します。";
    case Id::Audience:
      return "観戦中です。\r\n対戦者の準備完了を\r\n待っています。";
    case Id::ReadyGame:
      return "他の参加者を待っています。\r\n全員の準備が完了すると\r\n足りない人数に\r\nコンピューターをいれて\r\n対戦を開始します。";
    case Id::ReadyGameFull:
      return "全員の準備が完了すると\r\n対戦を開始します。";
    case Id::WaitMasterClient:
      return "対戦情報を取得しています。\r\nしばらくお待ちください。";
  }
  throw std::invalid_argument("id=" + std::to_string(static_cast<int>(id)));
}

// The sign selects the wording: 2 asks the player to choose two cards, -2 says that two chosen
// cards will be exchanged, and 0 says that others are still exchanging.
std::string DialogInfomation::GetMessageSwap(int swapNum) {
  if (swapNum == 0) return "他のプレイヤーの\r\n交換を待っています。";
  if (swapNum < 0)
    return WithNumber("選ばれたカードが\r\n{0}枚交換されます。", -static_cast<long long>(swapNum));
  return WithNumber("交換するカードを\r\n{0}枚選んでください。", swapNum);
}

// With manual set the number is an upper limit ("まで", up to); otherwise it is the exact count.
// GetMessageSuteru follows the same pattern for discarding.
std::string DialogInfomation::GetMessageWatasu(int num, bool manual) {
  return WithNumber(manual ? "渡すカードを{0}枚まで\r\n選んでください。"
                           : "渡すカードを{0}枚\r\n選んでください。",
                    num);
}

std::string DialogInfomation::GetMessageSuteru(int num, bool manual) {
  return WithNumber(manual ? "捨てるカードを{0}枚まで\r\n選んでください。"
                           : "捨てるカードを{0}枚\r\n選んでください。",
                    num);
}

void DialogInfomation::Open() {
  object().SetActive(true);
  // The task is not awaited, so Open returns while the balloon is still unfolding and the text is
  // hidden.
  OpenAnimation();
}

void DialogInfomation::Open(const std::string& text) {
  if (engine::ui::Label* l = message.get()) l->SetText(text);
  Open();
}

void DialogInfomation::Open(Id id) {
  Open(GetMessage(id));
}

void DialogInfomation::OpenSwapWait() {
  // A wording of its own, about waiting for input; GetMessageSwap(0) speaks of waiting for an
  // exchange.
  Open("他のプレイヤーの\r\n入力を待っています。");
}

void DialogInfomation::OpenSwap(int swapNum) {
  Open(GetMessageSwap(swapNum));
}

void DialogInfomation::OpenWatasu(int num, bool manual) {
  Open(GetMessageWatasu(num, manual));
}

void DialogInfomation::OpenSuteru(int num, bool manual) {
  Open(GetMessageSuteru(num, manual));
}

// Hides the balloon at once, with no closing animation or callback.
void DialogInfomation::Close() {
  object().SetActive(false);
}

// Unfolds the window from zero height to full scale and keeps the label hidden meanwhile, so the
// text is not seen squashed.
engine::Task DialogInfomation::OpenAnimation() {
  if (engine::ui::Label* l = message.get()) l->object().SetActive(false);
  if (engine::Object* w = window.get()) {
    w->SetLocalScale({1, 0, 1});
    MyTween::Add(*w, 0.2f, 0, MyTween::Loop::ONCE).Scale({1, 1, 1}, MyTween::EaseExpoOut);
  }
  // Matches the 0.2 s of the scale tween; change both together, or the text appears too early or
  // too late. The label is fetched again afterwards because it may have gone during the wait.
  co_await engine::Seconds(0.2);
  if (engine::ui::Label* l = message.get()) l->object().SetActive(true);
}

// The 420 by 200 text area leaves a margin of 20 on each side within the 460 by 240 frame. The
// root is switched off last and stays hidden until Open.
void DialogInfomation::Build(engine::Object& root) {
  using namespace uibuild;
  root.AddComponent<engine::ui::Panel>()->depth = 50;
  auto* balloon = root.AddComponent<DialogInfomation>();
  engine::Object* window = Child(root, "Window");
  SpriteChild(*window, "Frame", "ui", "balloon", 460, 240, 1);
  engine::ui::Label* text = LabelChild(*window, "Message", "", 28, 420, 200, 2, 0, 6);
  text->SetColor(kTextDark);
  text->spacingY = 4;
  balloon->message = text;
  balloon->window = window;
  root.SetActive(false);
}

}  // namespace daifugo
