#pragma once
// The operator's news text, shown at most once per run at the title's start-up and again on
// request from the options screen. inOpend holds from Open until the close animation ends.

#include <string>
#include <string_view>

#include "engine/Ref.h"
#include "engine/ui/Label.h"
#include "screens/title/DialogScrollText.h"

namespace daifugo {

class DialogNews : public DialogScrollText {
 public:
  static constexpr const char* kTemplate = "DialogNews";
  static constexpr std::string_view kNoNews = "お知らせはありません。";

  engine::Ref<engine::ui::Label> newsLabel;

  void Open(const std::string& news);
  void Close() override;

  static void Build(engine::Object& root);
  static void RegisterTemplate();
};

}  // namespace daifugo
