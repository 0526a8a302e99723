#pragma once
// The controller of the "Tutorial" scene: a scripted two-round lesson on the table's own views
// and hand input, driven by a real rules engine for which this controller is the listener. The
// deals are fixed, every move is scripted, and the user must make exactly the scripted move
// before the lesson goes on; a wrong move brings a correction and the same step again. Engine
// effects (8-cut, 11-back, revolution) are shown once the card animation of their move ends.

#include <array>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Task.h"
#include "engine/audio/AudioClip.h"
#include "foundation/storage/PreferenceKeys.h"
#include "foundation/ui/DialogInfomation.h"
#include "foundation/ui/TemplateCache.h"
#include "online/PlayerInfo.h"
#include "rules/DfAI.h"
#include "rules/DfGame.h"
#include "rules/DfMeld.h"
#include "screens/rules/WindowRule.h"
#include "screens/tutorial/TutorialArrow.h"
#include "screens/tutorial/TutorialScript.h"
#include "table/ButtonInGame.h"
#include "table/CardSprite.h"
#include "table/FieldStatusView.h"
#include "table/PlayerInfoView.h"
#include "table/PopupView.h"
#include "table/SutefudaView.h"
#include "table/TweenList.h"
#include "table/UserInput.h"

namespace daifugo {

class Dialog;

class TutorialController : public engine::Component, public DfGame::DfEventListener {
 public:
  static constexpr std::string_view kSceneName = "Tutorial";
  static constexpr std::string_view KEY_WITCHED = PreferenceKeys::kTutorialStarted;
  // Engine steps allowed for one target phase.
  static constexpr int kProcessLimit = 102;
  static constexpr double kDialogBigGuardSeconds = 1;
  // The panel depth of the rule window, above the balloons (50 to 55).
  static constexpr int kWindowDepth = 65;
  static constexpr std::string_view kPassCorrection = "[パス]をしてください。";
  static constexpr std::string_view kMeldCorrection = "[{0}]を\r\n出してください。";
  static constexpr std::string_view kSwapCorrection = "[{0}]を\r\n選んでください。";

  // Set before the scene loads: the lesson returns to "Config" when true, else to "Title".
  static inline bool fromSceneConfig = false;
  static const std::map<DfCard::Suit, std::string_view> suitMap;
  static const std::map<DfCard::Number, std::string_view> numberMap;

  struct SwapInfo {
    std::vector<CardSprite*> spsFugo;
    std::vector<CardSprite*> spsHinmin;
  };

  // ---- set in the scene ----
  std::shared_ptr<engine::AudioClip> sePass;
  std::string windowConfigTemplate;
  std::string windowRuleTemplate;
  std::string roundResultTemplate;
  std::string arrowTemplate;
  engine::Ref<ButtonInGame> buttonExitRoom;
  engine::Ref<ButtonInGame> buttonReady;
  engine::Ref<ButtonInGame> buttonPass;
  engine::Ref<engine::Object> buttonRule;
  std::vector<engine::Ref<PlayerInfoView>> playerViews;
  engine::Ref<SutefudaView> sutefuda;
  engine::Ref<UserInput> userInput;
  engine::Ref<PopupView> popup;
  engine::Ref<FieldStatusView> fieldStatus;
  engine::Ref<DialogInfomation> dialogCenter;
  engine::Ref<DialogInfomation> dialogTop;
  engine::Ref<DialogInfomation> dialogCenterBig;

  // ---- run time ----
  std::unique_ptr<DfGame> game;
  std::array<DfAI, 4> ais;
  std::vector<std::unique_ptr<PlayerInfo>> playerInfos;
  std::array<std::string, 4> dealCardsStr;
  DfGame::Action nextAction = DfGame::Action::THINKING;
  DfMeld nextMeld;
  bool clearField = false;
  std::vector<DfPlayer*> finishPlayers;
  std::map<const DfPlayer*, DfGame::CardList> swapCards;
  std::vector<SwapInfo> swapInfos;
  TweenList animeTweens;
  std::deque<std::function<void()>> chainAnimeQueue;
  engine::Ref<PlayerInfoView> playerInfoLast;
  bool waitFlag = false;
  bool createArrow = false;
  engine::Ref<WindowRule> windowRule;
  engine::Ref<TemplateCache> templateCache;
  bool skipRound1 = false;
  bool debugSkip = false;

  // What the lesson did, one line per step and effect ("row 1 5", "arrow Card", "clear",
  // "effect JBACK on", "correction ...", "error ..."), for checks and bug reports.
  std::vector<std::string> journal;
  // The round (1 or 2) and the script row that runs; 0 outside the rounds.
  int scriptRound = 0;
  int scriptRow = 0;
  bool finished() const { return finished_; }

  // ---- texts ----
  // Each "[" becomes "[FFFF00][" and each "]" becomes "][FFFFFF]".
  static std::string HilightCardText(std::string_view message);
  static std::string CardToString(const DfCard* card);
  // The cards by CardToString, joined with ",".
  static std::string CardsToString(std::span<const DfCard* const> cards);

  // A scripted move of that seat: "auto" asks the computer player, "pass" passes, otherwise
  // the cards must be exactly one meld of the hand, else "actionStr=..., hand=..." is thrown.
  static DfGame::Action ResolveMove(DfPlayer& player, std::string_view actionStr, DfAI& ai,
                                    DfMeld& meld);

  Dialog* dialog();
  void ExitTutorial();

  // ---- buttons ----
  void OnButtonRule();
  void OnButtonConfig();
  void OnButtonReadyGame();
  void OnButtonExitRoom();
  void OnWindowCenterBigBg();

  // ---- DfGame::DfEventListener ----
  void onEvent(DfGame::EventId id) override;
  void onFinish(DfPlayer& player) override;
  DfGame::Action getAction(int actionId, DfPlayer& player, DfMeld& meld, bool& doKakumei) override;
  std::optional<DfGame::CardList> getCards(int actionId, DfPlayer& player, int num,
                                           DfGame::GetCardsType type) override;
  int32_t getRandomSeed() override { return 0; }
  void OnSwap(DfPlayer& player1, DfPlayer& player2, const DfGame::CardList& cards1,
              const DfGame::CardList& cards2) override;
  void OnWatashi(DfPlayer& playerFrom, DfPlayer& playerTo, const DfGame::CardList& cards) override;
  void OnSute(DfPlayer& player, const DfGame::CardList& cards) override;
  void OnBomber(const std::vector<DfCard::Number>& numbers,
                const DfGame::BomberTable& dic) override;
  void OnDeal() override;
  void OnSekigae() override;

  // ---- steps of the scripts ----
  engine::Task TutorialDeal(const TutorialScript::Deal& dealStr);
  engine::Task TutorialRoundStart();
  engine::Task TutorialAction(int playerIndex, std::string actionStr);
  engine::Task TutorialActionUser(std::string actionStr, std::string messageTop, bool withArrow);
  engine::Task TutorialActionAuto();
  engine::Task TutorialSwap(std::string cardsDaifugo, std::string cardsFugo,
                            std::string messageTop);
  engine::Task TutorialRuleButton(std::string message);
  engine::Task TutorialRoundEnd();
  engine::Task TutorialRoundResult();
  engine::Task DispDialogBig(std::string message);
  engine::Task DispDialogInfomation(std::string message);

  void ProsessGame(DfGame::Phase phaseEnd);
  void CreateGame();
  void CreatePlayerInfos();

  // The scene: the table's views, buttons and the three balloons (registered as "Tutorial").
  static void BuildScene();

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Task Tutorial();
  engine::Task Lesson();
  engine::Task PlayRound(int round, const TutorialScript::Deal& deal,
                         std::span<const TutorialScript::Row> rows);
  engine::Task RunRow(const TutorialScript::Row& row, const TutorialScript::Deal& deal);
  engine::Task TutorialActionInput();
  engine::Task TutorialSwapInput(DfPlayer& playerUser, DfGame::CardList swapCardsUser);
  engine::Task TutorialActionFinish(DfPlayer& player);
  engine::Task ClearField();
  engine::Task WaitAnime(bool enableSkip);
  engine::Task DispDialogInfomation(std::string message, DialogInfomation& balloon, double waitSec);
  engine::Task Correct(std::string text);
  void InitRound2();
  void ResetAis();
  TutorialArrow* CreateArrow(engine::Object& parent, TutorialArrow::Type type);
  void QueueEffect(DfGame::EventId id);
  void Banner(DfGame::EventId id, bool isKakumei);
  bool PileMoving() const;
  PlayerInfoView& ViewOf(const DfPlayer& player) const;
  DfPlayer& User() const;
  void Note(std::string line);

  engine::Ref<TutorialArrow> arrow_;
  bool finished_ = false;
};

}  // namespace daifugo
