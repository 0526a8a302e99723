#pragma once
// The controller of the "History" scene, a stand-in until the match history gets its own
// screen: a label saying so and a back button ("戻る", also on the back key) to "Title", on a
// UI root of a 480 x 720 design size. The recorded rounds are shown by the result scene.

#include <string_view>

#include "engine/Component.h"

namespace daifugo {

class HistoryController : public engine::Component {
 public:
  static constexpr std::string_view kSceneName = "History";
  static constexpr std::string_view kBackCaption = "戻る";
  static constexpr std::string_view kPlaceholderText = "対戦履歴：未実装";
  static constexpr int kDesignWidth = 480;
  static constexpr int kDesignHeight = 720;

  // Loads "Title".
  void OnButtonBack();

  // Builds the scene: the UI root, the label, the back button and the controller tagged
  // "GameController" (registered as "History" by the app).
  static void BuildScene();
};

}  // namespace daifugo
