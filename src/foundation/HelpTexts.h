// The help-text asset: two parallel lists, keys (an option's or setting's field name, or
// "hikitugi") and their texts. The help window looks a text up by its row's field name.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace daifugo {

class HelpTexts {
 public:
  // Throws std::invalid_argument when the lists differ in length: a text would belong to
  // the wrong key, so such an asset is refused when it loads rather than when it is read.
  HelpTexts(std::vector<std::string> keys, std::vector<std::string> texts);

  // Reads the asset's XML form:
  //   <HelpTexts><keys><string>k</string>...</keys><texts><string>t</string>...</texts></HelpTexts>
  // Throws std::invalid_argument for a document of another shape.
  static HelpTexts FromXml(std::string_view xml);
  // The texts shipped with the app: every rule option, every setting and "hikitugi".
  static const HelpTexts& BuiltIn();

  // The text of the first entry whose key equals `key` exactly. Throws
  // std::out_of_range("key not found! key=" + key) for a key that is not listed.
  const std::string& GetText(std::string_view key) const;

  const std::vector<std::string>& keys() const { return keys_; }
  const std::vector<std::string>& texts() const { return texts_; }

 private:
  std::vector<std::string> keys_;
  std::vector<std::string> texts_;
};

}  // namespace daifugo
