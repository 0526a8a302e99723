/*
 * Walks through the window that moves an account to another device, from issuing a code to taking
 * over an account, and the notice shown on the old device. Button handlers are called directly,
 * the loopback server answers by request path, and Settle runs frames until the window is no
 * longer busy. Tests choose the server's replies through foundId_, execStatus_ and execText_.
 * Deletions and support mails are not carried out but noted in cleared_, so that both their
 * presence and their order can be checked.
 */
#include <gtest/gtest.h>

#include "CannedAnswer.h"
#include "CannedHttpServer.h"
#include "ClientReset.h"
#include "DataFolderScope.h"
#include "UiScene.h"
#include "engine/http/HttpClient.h"
#include "engine/http/HttpEngineBinding.h"
#include "foundation/ui/Dialog.h"
#include "foundation/ui/FoundationTemplates.h"
#include "foundation/ui/TemplateCache.h"
#include "server/DialogInherited.h"
#include "server/WindowHikitugiCode.h"
#include "services/AbsentRecords.h"
#include "services/AbsentScreens.h"
#include "services/AbsentSocial.h"
#include "services/OnlinePlay.h"
#include "services/Records.h"
#include "services/Screens.h"
#include "services/Social.h"

namespace daifugo {
namespace {

using State = WindowHikitugiCode::State;
using Reply = testing::CannedHttpServer::Reply;

struct Cleared {
  std::vector<std::string> what;
};
// This and the next two types hold a reference to the log, which is why the fixture declares
// cleared_ before them.
struct HookedSocial : services::AbsentSocial {
  explicit HookedSocial(Cleared& c) : cleared(c) {}
  void FriendsDelete() override { cleared.what.push_back("friends"); }
  void BlockListDelete() override { cleared.what.push_back("blocks"); }
  Cleared& cleared;
};
struct HookedRecords : services::AbsentRecords {
  explicit HookedRecords(Cleared& c) : cleared(c) {}
  void HistoryClear() override { cleared.what.push_back("history"); }
  Cleared& cleared;
};
struct HookedScreens : services::AbsentScreens {
  explicit HookedScreens(Cleared& c) : cleared(c) {}
  void DeleteSaveData() override { cleared.what.push_back("save data"); }
  void DeleteFriendsSelection() override { cleared.what.push_back("selection"); }
  void MailToSupport(const std::string& kind) override { cleared.what.push_back("mail " + kind); }
  Cleared& cleared;
};

// Builds the status answer from which the client learns its own account. An empty code means that
// none has been issued yet.
MessagePackData Status(const std::string& id, const std::string& name, const std::string& code) {
  MessagePackData answer;
  answer.Set("user", testing::TextBlock({{"user_id", id}, {"user_code", "c"}, {"friend_id", "1"}}));
  answer.Set("game", testing::TextBlock({{"nickname", name}, {"inherit_code", code}}));
  answer.Set("ccu_limit", "1");
  return answer;
}

class TransferWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server_ = std::make_unique<testing::CannedHttpServer>(
        [this](const std::string& path, const std::string&) { return Answer(path); });
    testing::ResetClientState(server_->base(), "device-old");
    services::Services::Install(&social_);
    services::Services::Install(&records_);
    services::Services::Install(&screens_);
    // Makes this device account 42 without a code; later tests depend on both when they look up
    // their own account or ask for a code.
    AppServerData::instance().ParseResponse(Status("42", "たろう", ""));
    FoundationTemplates::EnsureRegistered();
    WindowHikitugiCode::RegisterTemplate();
    // The template cache must exist on the tagged controller object before OfScene is asked for
    // the window.
    engine::Object* controller = engine::Object::Create("Controller");
    controller->SetTag("GameController");
    controller->AddComponent<TemplateCache>();
    window_ = TemplateCache::OfScene()->Get<WindowHikitugiCode>(WindowHikitugiCode::kTemplate);
    window_->Open();
    Frames(2);
  }
  // The services point to members of the fixture, so they are removed while those members still
  // exist.
  void TearDown() override { services::Services::UninstallAll(); }

  // Tells the requests apart by the end of the path. Whatever is neither a code request nor a user
  // lookup gets the result of the transfer itself.
  Reply Answer(const std::string& path) {
    std::lock_guard lock(mutex_);
    if (path.ends_with("get_inherit_code")) {
      return {200, testing::OkAnswer([](MessagePackData& a) {
                a.Set("game", testing::TextBlock({{"inherit_code", "ABCDEFGHJKLM"}}));
              })};
    }
    if (path.ends_with("get_user_list")) {
      return {
          200, testing::OkAnswer([this](MessagePackData& a) {
            // With no account to find, the answer carries a message and no user_list, although its
            // status is 1 as in a success. The window therefore has to go by the missing list.
            if (foundId_.empty()) {
              a.Set("result", testing::TextBlock({{"status", "1"}, {"text", "見つかりません"}}));
              return;
            }
            MessagePackData list;
            list.Set("0", testing::TextBlock({{"user_id", foundId_},
                                              {"nickname", "たろう"},
                                              {"friend_id", "2"},
                                              {"user_code", "u"}}));
            a.Set("user_list", list);
          })};
    }
    return {200, testing::OkAnswer([this](MessagePackData& a) {
              a.Set("result", testing::TextBlock({{"status", execStatus_}, {"text", execText_}}));
            })};
  }
  void Frames(int n) { scene_.Frames(n); }
  void Settle() {
    // The earliest return is after the fourteenth frame (i = 13), even if the window is idle from
    // the start. A window still busy after 200 frames is left to the checks of the test.
    for (int i = 0; i < 200; ++i) {
      Frames(1);
      if (!window_->busy() && i > 12) return;
    }
  }
  void Type(const std::string& code) { window_->codeInput->SetValue(code); }
  Dialog* TheDialog() { return TemplateCache::OfScene()->Get<Dialog>(); }
  // Gives a fixed text for a closed dialog, so a dialog that did not open shows up as a readable
  // mismatch instead of old label text.
  std::string DialogText() {
    Dialog* d = TheDialog();
    return d->isOpen() ? d->messageLabel->text() : std::string("(closed)");
  }

  testing::DataFolderScope folder_;
  std::unique_ptr<testing::CannedHttpServer> server_;
  testing::UiScene scene_;
  engine::http::HttpEngineBinding http_{*scene_.app, engine::http::HttpClient::Instance()};
  Cleared cleared_;
  HookedSocial social_{cleared_};
  HookedRecords records_{cleared_};
  HookedScreens screens_{cleared_};
  WindowHikitugiCode* window_ = nullptr;
  std::mutex mutex_;
  std::string foundId_;
  std::string execStatus_ = "1";
  std::string execText_;
};

TEST_F(TransferWindowTest, IssuingACodeAsksFirstAndThenShowsIt) {
  EXPECT_EQ(window_->state(), State::Top);
  EXPECT_EQ(window_->codeName->value(), "たろう");
  window_->OnButtonRequest();
  EXPECT_EQ(window_->state(), State::RequestCode);
  // The code is requested only after this confirmation; the first button merely changes the state.
  window_->OnButtonYesRequest();
  Settle();
  EXPECT_EQ(window_->state(), State::DispCode);
  // The bracketed hex value is colour markup in the label text, so it is part of the expected
  // string.
  EXPECT_EQ(window_->codeLabelDisp->text(), "引き継ぎコード\r\n\r\n[ffff00]「ABCDEFGHJKLM」");
  EXPECT_EQ(server_->paths().size(), 1u);
  EXPECT_TRUE(scene_.Snapshot("transfer_code.png"));

  // With a code already, the request shows it without asking the server.
  window_->OnButtonBackDispCode();
  window_->OnButtonRequest();
  EXPECT_EQ(window_->state(), State::DispCode);
  EXPECT_EQ(server_->paths().size(), 1u);
}

TEST_F(TransferWindowTest, LookupDialogsForEmptyOwnAndWrongCodes) {
  window_->OnButtonInput();
  window_->OnButtonYesInput();
  EXPECT_EQ(DialogText(), "引き継ぎコードを\n入力してください。");
  // An empty field is caught on the device, before a request is made.
  EXPECT_TRUE(server_->paths().empty());
  // Closed before the next step, so that the text read afterwards belongs to the new dialog.
  TheDialog()->Close(nullptr, true);

  Type("WRONGCODE123");
  window_->OnButtonYesInput();
  Settle();
  // The server's own message comes first, followed by the typed code and the hint to check it.
  EXPECT_EQ(
      DialogText(),
      "見つかりません\r\n引き継ぎコード[ffff00]「WRONGCODE123」[ffffff]に\r\n間違いがないかご確認ください。");
  EXPECT_EQ(window_->state(), State::InputCode);
  TheDialog()->Close(nullptr, true);

  foundId_ = "42";  // the device's own account
  // The wrong code is still in the field, but the server now finds account 42, which equals the
  // own id from SetUp. The window must refuse it and stay at the input step.
  window_->OnButtonYesInput();
  Settle();
  EXPECT_NE(DialogText().find("この端末の引き継ぎコードです。"), std::string::npos);
  EXPECT_EQ(window_->state(), State::InputCode);
}

TEST_F(TransferWindowTest, ARefusedTransferShowsTheReasonAndDeletesNothing) {
  foundId_ = "77";
  window_->OnButtonInput();
  Type("ABCDEFGHJKLM");
  window_->OnButtonYesInput();
  Settle();
  ASSERT_EQ(window_->state(), State::DispInheritUserInfo);
  EXPECT_EQ(window_->playerInherit->uniqueId(), "77");
  EXPECT_TRUE(scene_.Snapshot("transfer_user.png"));
  // Status 2 refuses the transfer and execText_ gives the reason; the lookup before it had to
  // succeed first, so the change comes only now.
  execStatus_ = "2";
  execText_ = "ユーザーが見つかりませんでした。";
  window_->OnButtonYesUserInfo();
  Settle();
  EXPECT_EQ(DialogText(), "ユーザーが見つかりませんでした。");
  // A refusal must leave the local data alone, as the player goes on with the present account.
  EXPECT_TRUE(cleared_.what.empty());
  EXPECT_FALSE(scene_.app->quitRequested());
}

TEST_F(TransferWindowTest, ATransferClearsTheCachesAndQuitsAfterOk) {
  foundId_ = "77";
  window_->OnButtonInput();
  Type("ABCDEFGHJKLM");
  window_->OnButtonYesInput();
  Settle();
  window_->OnButtonYesUserInfo();
  Settle();
  // The full list in order. "save data" is absent, because the transfer does not call
  // DeleteSaveData; that belongs to the notice on the old device.
  EXPECT_EQ(cleared_.what, (std::vector<std::string>{"friends", "blocks", "history", "selection"}));
  EXPECT_EQ(DialogText(), "データを引き継ぎました。\r\n一度アプリを終了します。");
  // The app must wait for the player's OK, otherwise the message could not be read.
  EXPECT_FALSE(scene_.app->quitRequested());
  TheDialog()->OnButtonOk();
  Frames(15);  // after the close animation
  EXPECT_TRUE(scene_.app->quitRequested());
}

TEST_F(TransferWindowTest, TheNoticeOnTheOldDeviceStartsOverOnlyAfterDeletingTheData) {
  DialogInherited::RegisterTemplate();
  auto* notice = TemplateCache::OfScene()->Get<DialogInherited>(DialogInherited::kTemplate);
  bool restarted = false;
  // Checked inside the callback, because the order matters at this moment: the data must already
  // be gone when the game starts over. The support mail has been logged by then, so the log is not
  // empty.
  notice->onStart = [&] {
    restarted = true;
    EXPECT_EQ(cleared_.what.back(), "save data");
  };
  notice->Open();
  Frames(10);
  EXPECT_TRUE(scene_.Snapshot("transfer_notice.png"));
  notice->OnButtonSupport();
  // Writing to support is no answer to the notice, so the player can still start over afterwards.
  EXPECT_TRUE(notice->isOpen());  // the notice stays
  notice->OnButtonStart();
  EXPECT_TRUE(restarted);
  EXPECT_EQ(cleared_.what, (std::vector<std::string>{"mail Inherited", "save data"}));
}

}  // namespace
}  // namespace daifugo
