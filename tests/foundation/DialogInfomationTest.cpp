// The table balloon's texts (full-width numbers) and its unfolding.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "foundation/ui/CreateTemplate.h"
#include "foundation/ui/DialogInfomation.h"

namespace daifugo::testing {
namespace {

using Id = DialogInfomation::Id;

// The sign of the swap count picks the sentence: -2 reports two cards already chosen, 0 asks to
// wait, and a positive count asks for a choice. Digits are converted one by one, so 12 becomes １２.
// A true second argument adds まで, "up to", after the number.
TEST(DialogInfomationTextTest, MessagesWithFullWidthNumbers) {
  struct Case {
    std::string got, expected;
  };
  const Case cases[] = {
      {DialogInfomation::GetMessageSwap(-2), "選ばれたカードが\r\n２枚交換されます。"},
      {DialogInfomation::GetMessageSwap(0), "他のプレイヤーの\r\n交換を待っています。"},
      {DialogInfomation::GetMessageSwap(12), "交換するカードを\r\n１２枚選んでください。"},
      {DialogInfomation::GetMessageWatasu(3, true), "渡すカードを３枚まで\r\n選んでください。"},
      {DialogInfomation::GetMessageWatasu(3, false), "渡すカードを３枚\r\n選んでください。"},
      {DialogInfomation::GetMessageSuteru(1, true), "捨てるカードを１枚まで\r\n選んでください。"},
      {DialogInfomation::GetMessageSuteru(2, false), "捨てるカードを２枚\r\n選んでください。"},
      {DialogInfomation::GetMessage(Id::ReadyGameFull),
       "全員の準備が完了すると\r\n対戦を開始します。"},
      {DialogInfomation::GetMessage(Id::ReadyGame),
       "他の参加者を待っています。\r\n全員の準備が完了すると\r\n足りない人数に\r\nコンピューターをいれて\r\n対戦を開始します。"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.expected);
  try {
    // A value outside the enumerators must throw, and the exception text carries the number.
    DialogInfomation::GetMessage(static_cast<Id>(7));
    FAIL();
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "id=7");
  }
}

// The balloon is created by a member initializer, which runs after the UiFixture constructor.
class DialogInfomationTest : public UiFixture {
 protected:
  DialogInfomation* balloon = CreateTemplate::Create<DialogInfomation>("DialogInfomation");
  bool LabelShown() { return balloon->message->object().activeSelf(); }
};

// The window starts at a vertical scale of 0 and is above 0.9 after three frames, but the label
// stays hidden until the unfolding is over.
TEST_F(DialogInfomationTest, UnfoldsThenShowsItsText) {
  Frames(1);
  balloon->Open(Id::Offline);
  EXPECT_TRUE(balloon->object().activeSelf());
  EXPECT_FALSE(LabelShown());
  EXPECT_EQ(balloon->window->localScale().y, 0);
  Frames(3);
  EXPECT_GT(balloon->window->localScale().y, 0.9f);
  EXPECT_FALSE(LabelShown());
  Frames(3);
  EXPECT_TRUE(LabelShown());
  EXPECT_EQ(balloon->message->text(), "コンピューターと\r\n練習を開始します。");
}

// Closing after two frames must also drop the pending showing of the label, or the text would
// appear on a closed balloon. Opening again sets the new text immediately, while the label waits
// for the unfolding.
TEST_F(DialogInfomationTest, CloseDuringUnfoldingLeavesTheLabelHidden) {
  balloon->OpenSwapWait();
  Frames(2);
  balloon->Close();
  Frames(10);
  EXPECT_FALSE(LabelShown());
  balloon->Open();
  EXPECT_EQ(balloon->message->text(), "他のプレイヤーの\r\n入力を待っています。");
  EXPECT_FALSE(LabelShown());
  Frames(7);
  EXPECT_TRUE(LabelShown());
}

}  // namespace
}  // namespace daifugo::testing
