// The chat windows: the width cut and the flow layout as tables, and the input window and the
// log over a practice table headless (phrases, nationwide input, the switch-on question, the
// lock text, the sent phrase moving to the front, the delivery of own, other and system lines
// with a seat's balloon, the log's scrolling, its chat button's colour and its spectator panel),
// each with a picture.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ScreenGolden.h"
#include "engine/HeadlessRunner.h"
#include "engine/LocalClock.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/render/FontLibrary.h"
#include "engine/ui/BoxCollider.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UiFrontEnd.h"
#include "engine/ui/UiSystem.h"
#include "foundation/Utility.h"
#include "foundation/storage/Config.h"
#include "foundation/ui/Dialog.h"
#include "foundation/ui/TemplateCache.h"
#include "foundation/ui/UiArt.h"
#include "online/CurrentLobbyMode.h"
#include "online/HubMatch.h"
#include "online/RPCManager.h"
#include "screens/chat/ChatMessage.h"
#include "screens/chat/ChatMessageChecker.h"
#include "screens/chat/ChatMessageSelect.h"
#include "screens/chat/ChatMessageView.h"
#include "screens/chat/ChatWindows.h"
#include "screens/chat/GridChatMessage.h"
#include "screens/chat/WindowChatLog.h"
#include "screens/chat/WindowChatSelect.h"
#include "server/AppServerData.h"
#include "server/DataFolderScope.h"
#include "server/MessagePackData.h"
#include "services/AbsentGameServer.h"
#include "services/AbsentOnlinePlay.h"
#include "services/AbsentRecords.h"
#include "services/AbsentScreens.h"
#include "services/GameServer.h"
#include "services/OnlinePlay.h"
#include "services/Records.h"
#include "services/Services.h"
#include "social/ChatManager.h"
#include "social/ChatMessages.h"
#include "social/SocialService.h"
#include "table/AudiencesInfo.h"
#include "table/GameControl.h"

namespace daifugo {
namespace {

TEST(ChatMessageChecker, CutsAsManyCharactersPerStepAsTheExcessSpansAtTheFontSize) {
  struct Case {
    int characters;
    float extra;  // beyond 20 units a character
    int kept;
    int steps;
  };
  const Case cases[] = {
      {29, 0, 24, 1},   // 100 too wide: 5 at once
      {24, 1, 23, 1},   // 1 too wide: one
      {25, 30, 22, 2},  // 50 too wide: 2, then 10 too wide: 1
      {24, 0, 24, 0},   // exactly the width
      {0, 0, 0, 0},     // empty
  };
  for (const Case& c : cases) {
    int steps = -1;
    ChatMessageChecker checker;
    checker.maxWidth = 480;
    checker.measure = [&](const std::string& text) {
      ++steps;
      int characters = 0;
      for (char ch : text) characters += (static_cast<unsigned char>(ch) & 0xC0) != 0x80;
      return 20.0f * static_cast<float>(characters) + (characters > 0 ? c.extra : 0);
    };
    std::string text;
    for (int i = 0; i < c.characters; ++i) text += "あ";
    const std::string cut = checker.CheckMessageLength(text);
    EXPECT_EQ(cut.size(), static_cast<std::size_t>(c.kept) * 3) << c.characters;
    EXPECT_EQ(std::max(steps, 0), c.steps) << c.characters;
  }
}

class FixedPhrase : public ChatMessage {
 public:
  float width = 0;
  float GetWidth() override { return width; }
  float GetHeight() override { return 40; }
};

TEST(GridChatMessage, PhrasesFlowIntoRowsOfTheRowWidth) {
  engine::HeadlessRunner runner;
  struct Case {
    std::vector<float> widths;
    std::vector<engine::Vec3> places;
  };
  const Case cases[] = {
      {{250, 250, 250, 100}, {{0, 0, 0}, {280, 0, 0}, {0, -50, 0}, {280, -50, 0}}},
      {{700, 100}, {{0, -50, 0}, {0, -100, 0}}},  // too wide for any row: a new row first
      {{600}, {{0, 0, 0}}},
  };
  for (const Case& c : cases) {
    std::vector<ChatMessage*> list;
    for (float w : c.widths) {
      auto* phrase = engine::Object::Create("Phrase")->AddComponent<FixedPhrase>();
      phrase->width = w;
      list.push_back(phrase);
    }
    GridChatMessage().Reposition(list);
    for (std::size_t i = 0; i < list.size(); ++i) {
      const engine::Vec3 at = list[i]->object().localPosition();
      EXPECT_EQ(at.x, c.places[i].x) << i;
      EXPECT_EQ(at.y, c.places[i].y) << i;
    }
  }
}

TEST(ChatMessageView, TimesAreHoursAndMinutesOfTheLocalClock) {
  const std::int64_t second = 10'000'000;
  EXPECT_EQ(ChatMessageView::ClockText(0), "00:00");
  EXPECT_EQ(ChatMessageView::ClockText((15 * 3600 + 5 * 60 + 59) * second), "15:05");
  EXPECT_EQ(ChatMessageView::ClockText((2 * 86400 + 23 * 3600 + 59 * 60) * second), "23:59");
}

class Account : public services::AbsentGameServer {
 public:
  services::Account OwnAccount() const override { return {"1", "わたし", "", false, "t"}; }
};

// Online play reduced to the lobby mode the lobby scene sets.
struct CurrentModeOnline : services::AbsentOnlinePlay {
  services::LobbyMode LobbyModeChosen() const override { return CurrentLobbyMode::mode(); }
};

// The screens reduced to the table's room chat windows.
struct RoomChatScreens : services::AbsentScreens {
  void ShowRoomChat() override { ChatWindows::Show(); }
};

class ChatLog : public services::AbsentRecords {
 public:
  std::vector<std::string> chats;
  void AddChat(std::int32_t senderId, std::string_view text) override {
    chats.push_back(std::to_string(senderId) + " " + std::string(text));
  }
};

// A practice table of four with the room chat of a hub in offline mode.
class ChatTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Logger::SetEcho(false);
    engine::Resources::SetAssetsFolder(std::string(DAIFUGO_BINARY_DIR) + "/assets");
    // The pile's scatter and the computer players' pauses, and the time on the log's lines:
    // the same on every run, so the pictures compare.
    engine::Random::Seed(7);
    engine::LocalClock::SetSource([] { return engine::LocalClock::FromUnixSeconds(kNoonUnix); });
    UiArt::Clear();
    AppServerData::instance().Clear();  // as a new process: no account from an earlier case
    Config::instance() = Config();
    ChatMessages::instance().messagesDefault = {"よろしく", "ナイス", "ありがとう"};
    ChatMessages::instance().messages = {"よろしくお願いします", "ナイス", "ありがとう",
                                         "また遊ぼう", "ドンマイ"};
    services::Services::Install(&account_);
    services::Services::Install(&social_);
    services::Services::Install(&records_);
    services::Services::Install(&online_);
    services::Services::Install(&screens_);
    RPCManager::ResetUniqueIdCache();
    RPCManager::TestSetup setup;
    setup.addGameManager = [this](engine::Object&) { return &match_; };
    RPCManager::SetForTesting(std::move(setup));
    engine::SceneManager::Register(std::string(GameControl::kSceneName), GameControl::BuildScene);
  }
  void TearDown() override {
    screen_.reset();
    runner_.reset();
    RPCManager::SetForTesting({});
    CurrentLobbyMode::SetMode(CurrentLobbyMode::Mode::Zenkoku);
    services::Services::UninstallAll();
    Config::instance() = Config();
    engine::LocalClock::SetSource(nullptr);
    engine::Random::SetSource(nullptr);
    engine::Logger::SetEcho(true);
  }

  static constexpr double kNoonUnix = 1767268800;  // 2026-01-01 12:00

  // The table of that mode until its chat windows exist.
  void OpenTable(CurrentLobbyMode::Mode mode) {
    CurrentLobbyMode::SetMode(mode);
    table::PracticeSettings settings;
    settings.seed = 7;
    settings.rounds = 1;
    GameControl::Configure(settings);
    runner_ = std::make_unique<engine::HeadlessRunner>(GameControl::kSceneName);
    screen_ = engine::ui::UiFrontEnd::Headless(runner_->app());
    screen_->ui().SetRenderEachFrame(false);
    RPCManager::instance();
    RPCManager::SetOfflineMode(true);
    ASSERT_TRUE(runner_->RunUntil([] { return ChatWindows::Log() != nullptr; }, 300));
    chat_ = ChatManager::instance();
    ASSERT_NE(chat_, nullptr);
    // The round's start line comes first.
    ASSERT_TRUE(runner_->RunUntil([this] { return !Log().messageViews.empty(); }, 600));
    EXPECT_EQ(Log().messageViews.front()->message->text(), "1ラウンドを開始しました。");
    Seconds(2);  // the round's banner has gone
  }
  WindowChatSelect& Select() { return *ChatWindows::Select(); }
  WindowChatLog& Log() { return *ChatWindows::Log(); }
  void Seconds(double s) { runner_->RunSeconds(s); }
  void Snapshot(const std::string& name) {
    screen_->ui().Render();
    if (engine::FontLibrary::Shared().Get(30) == nullptr) return;
    EXPECT_TRUE(testing::SaveScreen(screen_->display().frame(), name));
  }
  void OpenInput() {
    Select().OnButtonChat();
    Seconds(0.5);
    ASSERT_TRUE(Select().isOpen());
    ASSERT_FALSE(Select().animating);
  }
  std::vector<std::string> Phrases() {
    std::vector<std::string> texts;
    for (ChatMessageSelect* m : Select().messages) texts.push_back(m->text());
    return texts;
  }
  void Line(std::int32_t id, const std::string& name, const std::string& text, bool system) {
    chat_->messageInfoQueue.push_back({id, name, text, 0, system});
  }

  testing::DataFolderScope folder_;
  Account account_;
  SocialService social_;
  ChatLog records_;
  CurrentModeOnline online_;
  RoomChatScreens screens_;
  HubMatch match_;
  std::unique_ptr<engine::HeadlessRunner> runner_;
  std::unique_ptr<engine::ui::UiFrontEnd> screen_;
  ChatManager* chat_ = nullptr;
};

TEST_F(ChatTableTest, APasswordRoomOffersThePaletteAndASentTypedTextTakesTheLastPlace) {
  OpenTable(CurrentLobbyMode::Mode::Password);
  OpenInput();
  EXPECT_EQ(Phrases(), ChatMessages::instance().messages);
  // Picking a phrase puts it into the input.
  Select().messages[1]->OnClick();
  EXPECT_EQ(Select().input->value(), "ナイス");
  Snapshot("chat_input_palette.png");

  chat_->okWords.insert("こんにちは");
  Select().input->SetValue("こんにちは");
  Select().OnButtonSend();
  EXPECT_EQ(Select().input->value(), "");
  Seconds(0.5);
  EXPECT_EQ(Phrases(), (std::vector<std::string>{"こんにちは", "よろしくお願いします", "ナイス",
                                                 "ありがとう", "また遊ぼう"}));
  EXPECT_EQ(ChatMessages::instance().messages, Phrases());
  // A phrase already there moves to the front; the first one stays.
  Select().input->SetValue("ナイス");
  Select().OnButtonSend();
  Seconds(1.5);
  EXPECT_EQ(Phrases().front(), "ナイス");
  EXPECT_EQ(Phrases().size(), 5u);
}

TEST_F(ChatTableTest, ANationwideRoomOffersTheDefaultsWithoutAKeyboard) {
  OpenTable(CurrentLobbyMode::Mode::Zenkoku);
  Config::instance().chat2 = Config::EnumChat::ON;
  OpenInput();
  EXPECT_EQ(Phrases(), ChatMessages::instance().messagesDefault);
  engine::ui::InputField& input = *Select().input;
  EXPECT_EQ(input.label->text(), WindowChatSelect::kNoKeyboard);
  input.Insert("x");
  EXPECT_EQ(input.value(), "");
  Snapshot("chat_input_nationwide.png");
  Select().OnButtonClose();
  Seconds(0.5);
  EXPECT_FALSE(Select().isOpen());
  EXPECT_FALSE(Select().object().activeSelf());
}

TEST_F(ChatTableTest, ChatSwitchedOffAsksToSwitchItOnAndALockedAccountSeesTheLockText) {
  OpenTable(CurrentLobbyMode::Mode::Friends);
  Config::instance().chat2 = Config::EnumChat::OFF;
  OpenInput();
  EXPECT_FALSE(Select().enableObjects.front()->activeSelf());
  EXPECT_TRUE(Select().chatConfirmRoot->activeSelf());
  Snapshot("chat_input_switch_on.png");
  Select().OnButtonConfirmYes();
  EXPECT_EQ(Config::instance().chat2, Config::EnumChat::ON_Friend);
  EXPECT_TRUE(Select().enableObjects.front()->activeSelf());
  EXPECT_FALSE(Select().disableObjects.front()->activeSelf());
}

// The account record of a status answer with the server's chat lock.
void LockChat(bool locked) {
  MessagePackData user;
  user.Set("user_id", "1");
  user.Set("user_code", "c");
  user.Set("friend_id", "f");
  MessagePackData game;
  game.Set("nickname", "わたし");
  game.Set("inherit_code", "i");
  MessagePackData answer;
  answer.setUser(user);
  answer.setGame(game);
  answer.Set("ccu_limit", "0");
  answer.Set("lock_chat", locked ? "1" : "0");
  AppServerData::instance().ParseResponse(answer);
}

TEST_F(ChatTableTest, ANationwideAccountUnderTheLockSeesTheLockTextAndNoQuestion) {
  LockChat(true);
  OpenTable(CurrentLobbyMode::Mode::Zenkoku);
  Config::instance().chat2 = Config::EnumChat::OFF;
  OpenInput();
  EXPECT_EQ(Select().disableLabel->text(), WindowChatSelect::kLockText);
  EXPECT_TRUE(Select().disableObjects.front()->activeSelf());
  EXPECT_FALSE(Select().chatConfirmRoot->activeSelf());
  Snapshot("chat_input_locked.png");
  // Switched on, the lock still holds.
  Select().OnButtonConfirmYes();
  EXPECT_EQ(Config::instance().chat2, Config::EnumChat::ON);
  EXPECT_FALSE(Select().enableObjects.front()->activeSelf());
  LockChat(false);
}

TEST_F(ChatTableTest, LinesReachTheActionLogTheBalloonsAndTheLogNewestFirst) {
  OpenTable(CurrentLobbyMode::Mode::Friends);
  // The seat on the left.
  PlayerInfoView& seat = *Utility::FindWithTag<GameControl>()->panels[3];
  const std::int32_t opponent = seat.playerInfo()->uniqueId();
  Line(1, "わたし", "よろしくお願いします", false);
  Line(opponent, "サトシ", "ナイス", false);
  Line(1, "わたし", "1ラウンドを開始しました。", true);
  Line(424242, "観戦者", "見てます", false);
  // One line each 0.5 s, a balloon holding the next one 0.5 s more.
  Seconds(1.6);
  EXPECT_TRUE(seat.chatRoot->object().activeSelf());
  EXPECT_EQ(seat.chatLabel->text(), "ナイス");
  Snapshot("chat_balloon.png");
  Seconds(2.5);
  EXPECT_FALSE(chat_->hasMessage());
  EXPECT_EQ(records_.chats,
            (std::vector<std::string>{"1 よろしくお願いします",
                                      std::to_string(opponent) + " ナイス", "424242 見てます"}));
  ASSERT_EQ(Log().messageViews.size(), 5u);
  EXPECT_EQ(Log().messageViews.front()->message->text(), "見てます");
  EXPECT_TRUE(Log().messageViews[1]->isSystemMessage);
  EXPECT_EQ(Log().messageViews.back()->object().name(), "ChatLineOwn");
  Log().OnButtonLog();
  Seconds(0.6);
  Snapshot("chat_log.png");

  // Chat switched off: members' lines hide, the system line stays.
  Config::instance().chat2 = Config::EnumChat::OFF;
  Log().UpdateEnableChat();
  int shown = 0;
  for (const auto& view : Log().messageViews) shown += view->object().activeSelf();
  EXPECT_EQ(shown, 2);
}

TEST_F(ChatTableTest, WithChatOffMembersLinesReachOnlyTheActionLog) {
  OpenTable(CurrentLobbyMode::Mode::Friends);
  Config::instance().chat2 = Config::EnumChat::OFF;
  PlayerInfoView& seat = *Utility::FindWithTag<GameControl>()->panels[1];
  Line(seat.playerInfo()->uniqueId(), "サトシ", "ナイス", false);
  Seconds(1.2);
  EXPECT_FALSE(seat.chatRoot->object().activeSelf());
  EXPECT_EQ(records_.chats.size(), 1u);
  ASSERT_EQ(Log().messageViews.size(), 2u);
  EXPECT_FALSE(Log().messageViews.front()->object().activeSelf());
}

TEST_F(ChatTableTest, TheLogKeepsTheLast30Lines) {
  OpenTable(CurrentLobbyMode::Mode::Friends);
  for (int i = 0; i < 33; ++i) Line(1, "わたし", "line " + std::to_string(i), true);
  Seconds(17);
  ASSERT_EQ(Log().messageViews.size(), WindowChatLog::kLinesMax);
  EXPECT_EQ(Log().messageViews.front()->message->text(), "line 32");
  EXPECT_EQ(Log().messageViews.back()->message->text(), "line 3");
}

// Where a line rests in the log's scroll view and whether the clip shows its balloon.
struct LinePlace {
  float y;
  bool inClip;
};
LinePlace PlaceOf(WindowChatLog& log, std::size_t k) {
  const engine::ui::Panel& panel = *log.scrollView->panel();
  const float y =
      log.messageRoot->localPosition().y + log.messageViews[k]->object().localPosition().y;
  const engine::RectF clip = panel.finalClipRegion();
  return {y, y - 30 >= clip.y && y + 30 <= clip.Top()};
}

TEST_F(ChatTableTest, TheOpenLogScrollsItsLinesInsideTheBackgroundAndRestsOnTheNewest) {
  OpenTable(CurrentLobbyMode::Mode::Friends);
  // System lines between a spectator's lines (no seat, so no balloon holds them up).
  for (int i = 0; i < 14; ++i) {
    if (i % 2 == 0) Line(1, "わたし", std::to_string(i + 1) + "ラウンドを開始しました。", true);
    if (i % 2 == 1) Line(424242, "観戦者", "見てます " + std::to_string(i), false);
  }
  Seconds(8);
  ASSERT_EQ(Log().messageViews.size(), 15u);
  engine::ui::ScrollView& scroll = *Log().scrollView;
  engine::ui::Panel& panel = *scroll.panel();
  EXPECT_FALSE(scroll.enabled());
  EXPECT_FALSE(panel.clipping);

  Log().OnButtonLog();
  Seconds(0.2);  // still moving: no scrolling yet
  EXPECT_FALSE(scroll.enabled());
  EXPECT_FALSE(Log().back->enabled());
  Seconds(0.4);
  EXPECT_TRUE(scroll.enabled());
  EXPECT_TRUE(panel.clipping);
  EXPECT_TRUE(Log().back->enabled());
  EXPECT_TRUE(PlaceOf(Log(), 0).inClip);    // the newest line at the bottom
  EXPECT_FALSE(PlaceOf(Log(), 14).inClip);  // the oldest beyond the top
  const float restY = scroll.object().localPosition().y;

  // A drag down brings the oldest line in and stops there; a drag up stops at the newest.
  scroll.MoveRelative({0, -5000});
  EXPECT_TRUE(PlaceOf(Log(), 14).inClip);
  EXPECT_FALSE(PlaceOf(Log(), 0).inClip);
  Snapshot("chat_log_scrolled.png");
  scroll.MoveRelative({0, 5000});
  EXPECT_FLOAT_EQ(scroll.object().localPosition().y, restY);
  EXPECT_TRUE(PlaceOf(Log(), 0).inClip);

  // Closing resets the scroll and turns it off; reopening rests on the newest line again.
  scroll.MoveRelative({0, -400});
  Log().OnButtonClose();
  EXPECT_FLOAT_EQ(scroll.object().localPosition().y, restY);
  EXPECT_FALSE(scroll.enabled());
  EXPECT_FALSE(panel.clipping);
  EXPECT_FALSE(Log().back->enabled());
  Seconds(0.6);
  // Closed, nothing is cut, so the lines stay below the screen.
  const float screenBottom = -0.5f * 1136;
  const float windowY = Log().object().localPosition().y;
  const float topLine = windowY + scroll.object().localPosition().y +
                        Log().messageRoot->localPosition().y +
                        Log().messageViews.back()->object().localPosition().y + 50;
  EXPECT_LT(topLine, screenBottom);

  // Closed again before the move ended: the scroll stays off.
  Log().OnButtonLog();
  Seconds(0.2);
  Log().OnButtonClose();
  Seconds(0.6);
  EXPECT_FALSE(scroll.enabled());
  EXPECT_FALSE(Log().isOpen);
}

TEST_F(ChatTableTest, ANewLineWhileTheLogIsOpenTakesTheBottomPlace) {
  OpenTable(CurrentLobbyMode::Mode::Friends);
  for (int i = 0; i < 9; ++i) Line(1, "わたし", "line " + std::to_string(i), true);
  Seconds(5);
  Log().OnButtonLog();
  Seconds(0.6);
  const LinePlace before = PlaceOf(Log(), 0);
  Line(1, "わたし", "newest", true);
  Seconds(1.2);
  EXPECT_EQ(Log().messageViews.front()->message->text(), "newest");
  EXPECT_NEAR(PlaceOf(Log(), 0).y, before.y, 3);
  EXPECT_TRUE(PlaceOf(Log(), 0).inClip);
  EXPECT_NEAR(PlaceOf(Log(), 1).y, before.y + WindowChatLog::kLineHeight, 3);
}

TEST_F(ChatTableTest, TheLogsChatButtonTakesTheColourOfItsStateAsTheLogOpens) {
  OpenTable(CurrentLobbyMode::Mode::Friends);
  engine::ui::Button& button = *Log().buttonChatOnWindow;
  auto& target = *button.object().GetComponent<engine::ui::Widget>();
  struct Case {
    const char* what;
    bool enabled;
    engine::Color left;  // shown while the log was closed
    engine::Color expected;
  };
  const Case cases[] = {
      {"pressed, then enabled", true, button.pressedColor, button.defaultColor},
      {"disabled, shown as default", false, button.defaultColor, button.disabledColor},
      {"enabled, shown as disabled", true, button.disabledColor, button.defaultColor},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    button.SetEnabled(c.enabled);
    target.SetColor(c.left);
    Log().OnButtonLog();
    Seconds(0.1);
    EXPECT_EQ(target.color(), c.expected);
    Log().OnButtonClose();
    Seconds(0.6);
  }
}

TEST_F(ChatTableTest, TheSpectatorPanelShowsWithTheOpenLogOnly) {
  OpenTable(CurrentLobbyMode::Mode::Friends);
  engine::Object& audience = *Log().audienceRoot;
  ASSERT_NE(audience.GetComponentInChildren<AudiencesInfo>(true), nullptr);
  EXPECT_FALSE(audience.activeSelf());
  Log().OnButtonLog();
  Seconds(0.6);
  EXPECT_TRUE(audience.activeSelf());
  EXPECT_TRUE(Log().buttonsRoot->activeSelf());
  // Nobody watches the practice table: the panel hides itself.
  EXPECT_FALSE(audience.GetComponentInChildren<AudiencesInfo>(true)->object().activeSelf());
  Log().OnButtonClose();
  EXPECT_FALSE(audience.activeSelf());
  EXPECT_FALSE(Log().buttonsRoot->activeSelf());
}

}  // namespace
}  // namespace daifugo
