#pragma once
// The operator's news text, shown at most once per run at the title's start-up and again on
// request from the options screen. inOpend holds from Open until the close animation ends.

#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"

namespace daifugo {

class DialogNews : public engine::Component {
 public:
  static constexpr const char* kTemplate = "DialogNews";
  static constexpr std::string_view kNoNews = "お知らせはありません。";

  engine::Ref<engine::ui::Label> newsLabel;
  engine::Ref<engine::ui::ScrollView> scrollView;
  bool inOpend = false;

  void Open(const std::string& news);
  void Close();

  static void Build(engine::Object& root);
  static void RegisterTemplate();
};

}  // namespace daifugo
