/*
 * Runs a scripted practice game as one long coroutine over a real DfGame. Start launches Tutorial,
 * which catches what Lesson throws; Lesson creates the game and the seats, then plays two script
 * tables through PlayRound, and RunRow turns each row into a step to await. The ready button and
 * the big window do not advance the script themselves: they lower waitFlag. The normal end, the
 * exit button and the config window leave through ExitTutorial, and OnDestroy detaches the views
 * before the game is freed.
 */
#include "screens/tutorial/TutorialController.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <stdexcept>

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/ui/Panel.h"
#include "foundation/storage/PreferenceValueBool.h"
#include "foundation/ui/Dialog.h"
#include "foundation/ui/TemplateCache.h"
#include "online/CurrentLobbyMode.h"
#include "online/PlayerInfo.h"
#include "rules/DfPlayer.h"
#include "screens/TransitionScene.h"
#include "screens/rules/WindowRule.h"
#include "server/AppServerData.h"
#include "services/Ads.h"
#include "services/OnlinePlay.h"
#include "services/Screens.h"
#include "services/Services.h"
#include "table/ActionTimer.h"
#include "table/ButtonInGame.h"
#include "table/PlayerInfoView.h"

namespace daifugo {

using Suit = DfCard::Suit;
using Number = DfCard::Number;

const std::map<Suit, std::string_view> TutorialController::suitMap = {
    {Suit::SPADE, "♠"}, {Suit::CLUB, "♣"}, {Suit::HEART, "♥"}, {Suit::DIAMOND, "♦"}};

const std::map<Number, std::string_view> TutorialController::numberMap = {
    {Number::_03, "３"},   {Number::_04, "４"},   {Number::_05, "５"},   {Number::_06, "６"},
    {Number::_07, "７"},   {Number::_08, "８"},   {Number::_09, "９"},   {Number::_10, "１０"},
    {Number::_11, "１１"}, {Number::_12, "１２"}, {Number::_13, "１３"}, {Number::_01, "１"},
    {Number::_02, "２"}};

// ---- texts ----

std::string TutorialController::HilightCardText(std::string_view message) {
  // Puts colour codes around bracketed card names and keeps the brackets: "[♠３]" becomes
  // "[FFFF00][♠３][FFFFFF]". Going byte by byte is fine for UTF-8, whose multi-byte characters
  // never contain the bytes of '[' or ']'. Each pair adds 16 bytes, so the reserve covers two
  // pairs.
  std::string text;
  text.reserve(message.size() + 32);
  for (char c : message) {
    if (c == '[') {
      text += "[FFFF00][";
    } else if (c == ']') {
      text += "][FFFFFF]";
    } else {
      text.push_back(c);
    }
  }
  return text;
}

std::string TutorialController::CardToString(const DfCard* card) {
  // The joker is answered before the lookups, because at() throws for a suit or number the maps do
  // not hold.
  if (card->isJK()) return "ジョーカー";
  return std::string(suitMap.at(card->suit)) + std::string(numberMap.at(card->number));
}

std::string TutorialController::CardsToString(std::span<const DfCard* const> cards) {
  std::string text;
  for (const DfCard* card : cards) {
    if (!text.empty()) text.push_back(',');
    text += CardToString(card);
  }
  return text;
}

// Turns a script move into an action and, for a meld, copies the cards into meld. "auto" asks the
// AI and "pass" passes, both in any letter case; other text is read as a list of cards. On a pass,
// meld is left empty.
DfGame::Action TutorialController::ResolveMove(DfPlayer& player, std::string_view actionStr,
                                               DfAI& ai, DfMeld& meld) {
  std::string lower(actionStr);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  meld.clear();
  if (lower == "auto") {
    const DfMeld* chosen = nullptr;
    const DfGame::Action action = ai.getAction(chosen);
    if (action == DfGame::Action::MELD && chosen) meld = *chosen;
    // Whatever the AI returns other than a meld with cards counts as a pass.
    return action == DfGame::Action::MELD && chosen ? action : DfGame::Action::PASS;
  }
  if (lower == "pass") return DfGame::Action::PASS;
  // Parsed from the original text; the lower-case copy serves only the two keywords.
  DfGame::CardList cards = DfCard::GetCards(actionStr);
  // Sorted by id so that the order in which the script names the cards does not matter.
  std::sort(cards.begin(), cards.end(), DfCard::CompareById);
  for (const DfMeld* candidate : player.GetMelds()) {
    if (candidate->equalCards(cards)) {
      meld = *candidate;
      return DfGame::Action::MELD;
    }
  }
  // The script and the dealt hand disagree. The message carries both, and Tutorial writes it to
  // the log and the journal.
  throw std::runtime_error("actionStr=" + std::string(actionStr) +
                           ", hand=" + DfCard::ArrayToString(player.hand));
}

// ---- set-up ----

void TutorialController::Awake() {
  finishPlayers.reserve(4);
  templateCache = object().AddComponent<TemplateCache>();
  CurrentLobbyMode::SetMode(CurrentLobbyMode::Mode::Standalone);
  // The lesson counts as seen as soon as it opens.
  PreferenceValueBool(std::string(KEY_WITCHED), false, true).value(true);
}

void TutorialController::Start() {
  services::Services::Ad().SetVisible(false);
  Tutorial();
}

void TutorialController::OnDestroy() {
  // The views were given raw pointers to the entries of playerInfos, so they let go of them before
  // those entries are destroyed with this object.
  for (const auto& view : playerViews) {
    if (view) view->RemovePlayerInfo();
  }
  if (game) game->ClearReference();
  game.reset();
}

void TutorialController::CreateGame() {
  DfRule rule;
  rule.allottedTime = 0;
  game = std::make_unique<DfGame>();
  game->init(rule, this);
  // List position, seat id and panel index are the same from here on.
  std::sort(game->players.begin(), game->players.end(),
            [](const auto& a, const auto& b) { return a->id < b->id; });
  ResetAis();
}

void TutorialController::ResetAis() {
  for (const auto& player : game->players) {
    // Seat ids serve as indices into ais, so each id must lie within it. This runs after every
    // init, so that the AIs are tied to the game's current players.
    ais[static_cast<std::size_t>(player->id)].Reset(game.get(), player.get(), DfAI::Type::None);
  }
}

void TutorialController::InitRound2() {
  // Copied first, so that init does not receive a reference into the very game it is resetting.
  const DfRule rule = game->rule;
  game->init(rule, this);
  ResetAis();
}

void TutorialController::CreatePlayerInfos() {
  const int playerNum = game->rule.playerNum;
  playerInfos.clear();
  for (int i = 0; i < playerNum; ++i) {
    auto info = std::make_unique<PlayerInfo>();
    if (i == 0) {
      info->SetOwn(services::Services::Online().GetUniqueId(), 0,
                   AppServerData::instance().userName());
    } else {
      // NPC numbers start at 0 while their seats start at 1: seat 1 is NPC 0 and seat 3 is NPC 2.
      info->SetNpc(i - 1, i, DfRule::EnumAI::Strong);
    }
    playerInfos.push_back(std::move(info));
    if (i < static_cast<int>(playerViews.size())) {
      if (PlayerInfoView* view = playerViews[static_cast<std::size_t>(i)].get()) {
        view->object().SetActive(true);
        // The view gets a raw pointer. It stays valid while the vector grows, because each entry
        // is a separate heap object held by unique_ptr.
        view->SetPlayerInfo(playerInfos.back().get(), false, playerNum);
      }
    }
  }
}

Dialog* TutorialController::dialog() {
  return templateCache ? templateCache->Get<Dialog>() : nullptr;
}

void TutorialController::ExitTutorial() {
  finished_ = true;
  Note("exit");
  TransitionScene::LoadLevel(fromSceneConfig ? "Config" : "Title", false);
}

// ---- buttons ----

void TutorialController::OnButtonRule() {
  if (!game) return;
  WindowRule* window = WindowRule::Build();
  if (!window) return;
  // Above the lesson's balloons, which stay open under it.
  if (!window->GetComponent<engine::ui::Panel>()) {
    window->object().AddComponent<engine::ui::Panel>()->depth = kWindowDepth;
  }
  windowRule = window;
  window->Open(game->rule, game->rule);
  Note("rule window");
}

void TutorialController::OnButtonConfig() {
  // The window's callback may come after this controller is gone; the Ref then gives null and
  // nothing happens.
  engine::Ref<TutorialController> self(this);
  services::Services::Screen().OpenTutorialConfigWindow([self] {
    if (TutorialController* c = self.get()) c->ExitTutorial();
  });
}

void TutorialController::OnButtonReadyGame() {
  // Disabled at the first press, so that a second press cannot lower waitFlag again during a later
  // wait.
  if (ButtonInGame* b = buttonReady.get()) b->SetEnabled(false);
  waitFlag = false;
}

void TutorialController::OnButtonExitRoom() {
  if (ButtonInGame* b = buttonExitRoom.get()) b->SetEnabled(false);
  ExitTutorial();
}

void TutorialController::OnWindowCenterBigBg() {
  waitFlag = false;
}

// ---- the lesson ----

engine::Task TutorialController::Tutorial() {
  // Start does not keep the task, so this is the last place to catch a failed step. The lesson
  // then stops where it is, with the reason logged, and does not change scene.
  try {
    co_await Lesson();
  } catch (const std::exception& e) {
    Note(std::string("error ") + e.what());
    engine::Logger::Write(engine::LogType::Error, std::string("tutorial: ") + e.what());
  }
}

engine::Task TutorialController::Lesson() {
  CreateGame();
  CreatePlayerInfos();
  if (buttonReady) buttonReady->SetActive(true);
  if (buttonExitRoom) buttonExitRoom->SetActive(true);
  engine::Task intro =
      DispDialogInfomation(HilightCardText(TutorialScript::kIntro), *dialogCenter, 0);
  co_await intro;
  if (buttonReady) buttonReady->SetActive(false);
  if (buttonExitRoom) buttonExitRoom->SetActive(false);
  if (ActionTimer* timer = userInput ? userInput->actionTimer.get() : nullptr) {
    timer->Init(true, game->rule.isAllotedTimeInfinisy());
    timer->SetTimeAddMax(game->rule.GetAllottedTime());
  }
  {
    // A debug run may hurry through round 1: the moves are still made, nothing is asked.
    const bool skip = debugSkip;
    // With debugSkip false and skipRound1 true, the flag is true for round 1 and false again for
    // round 2. If debugSkip was already true, it stays true throughout.
    debugSkip = debugSkip || skipRound1;
    co_await PlayRound(1, TutorialScript::Round1Deal(), TutorialScript::Round1());
    debugSkip = skip;
  }
  if (!skipRound1) co_await TutorialRoundResult();
  // Must follow the result step, because it starts the game over for the next deal.
  InitRound2();
  co_await PlayRound(2, TutorialScript::Round2Deal(), TutorialScript::Round2());
  for (std::string_view text : TutorialScript::Closing()) {
    engine::Task big = DispDialogBig(std::string(text));
    co_await big;
  }
  ExitTutorial();
}

engine::Task TutorialController::PlayRound(int round, const TutorialScript::Deal& deal,
                                           std::span<const TutorialScript::Row> rows) {
  scriptRound = round;
  for (const TutorialScript::Row& row : rows) {
    // Uses the row's own number, not its position in the table, so journal lines such as "row 1 5"
    // can be matched with the script.
    scriptRow = row.number;
    Note("row " + std::to_string(round) + " " + std::to_string(row.number));
    co_await RunRow(row, deal);
  }
  // Both numbers return to 0 to show that no script row is running, as during the round result and
  // the closing texts.
  scriptRow = 0;
  scriptRound = 0;
}

engine::Task TutorialController::RunRow(const TutorialScript::Row& row,
                                        const TutorialScript::Deal& deal) {
  // Each step is made first and awaited after, so no temporary of the call spans the wait.
  using Step = TutorialScript::Step;
  engine::Task step;
  // A row's fields count only for the steps that read them: Action takes seat and move, Swap takes
  // two moves and a message, and RoundEnd takes nothing from the row.
  switch (row.step) {
    case Step::Deal:
      step = TutorialDeal(deal);
      break;
    case Step::RoundStart:
      step = TutorialRoundStart();
      break;
    case Step::DialogBig:
      step = DispDialogBig(std::string(row.message));
      break;
    case Step::ActionUser:
      step = TutorialActionUser(std::string(row.move), std::string(row.message), row.arrow);
      break;
    case Step::Action:
      step = TutorialAction(row.seat, std::string(row.move));
      break;
    case Step::ActionAuto:
      step = TutorialActionAuto();
      break;
    case Step::Swap:
      step =
          TutorialSwap(std::string(row.move), std::string(row.moveFugo), std::string(row.message));
      break;
    case Step::RuleButton:
      step = TutorialRuleButton(std::string(row.message));
      break;
    case Step::RoundEnd:
      step = TutorialRoundEnd();
      break;
  }
  co_await step;
}

// Steps the game until process() reports phaseEnd. It is called at least once, even if the game is
// already in that phase. The limit turns a phase that is never reached into an exception instead
// of an endless loop that would freeze the frame; reaching it on the very last permitted call
// still succeeds.
void TutorialController::ProsessGame(DfGame::Phase phaseEnd) {
  for (int cnt = 1; cnt <= kProcessLimit; ++cnt) {
    if (game->process() == phaseEnd) return;
  }
  throw std::runtime_error("cnt=" + std::to_string(kProcessLimit));
}

void TutorialController::Note(std::string line) {
  journal.push_back(std::move(line));
}

}  // namespace daifugo
