// The help-text asset read from its XML form: taken, or refused with std::invalid_argument;
// every key of a document taken finds a text, and an unknown key is std::out_of_range.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "FuzzSupport.h"
#include "foundation/HelpTexts.h"

namespace daifugo::fuzz {
namespace {

void GenerateSeeds(Seeds& seeds) {
  seeds.Add(
      "<HelpTexts><keys><string>kakumei</string><string>hikitugi</string></keys>"
      "<texts><string>革命の説明</string><string>[FFFF00]引き継ぎ[-]\r\n</string></texts>"
      "</HelpTexts>");
  seeds.Add("<HelpTexts><keys/><texts/></HelpTexts>");
}

}  // namespace
}  // namespace daifugo::fuzz

DAIFUGO_FUZZ_SEEDS(daifugo::fuzz::GenerateSeeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace daifugo;
  using namespace daifugo::fuzz;
  try {
    const HelpTexts texts = HelpTexts::FromXml(AsText(data, size));
    FUZZ_CHECK(texts.keys().size() == texts.texts().size());
    for (const std::string& key : texts.keys()) (void)texts.GetText(key);
    try {
      (void)texts.GetText(std::string(AsText(data, size)) + "\x01unlisted");
    } catch (const std::out_of_range&) {
    }
  } catch (const std::invalid_argument&) {
  }
  return 0;
}
