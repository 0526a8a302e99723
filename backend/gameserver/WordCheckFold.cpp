#include "WordCheckFold.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/uspoof.h>

#include <stdexcept>

namespace daifugo::gameserver {
namespace {

// Format characters that NFKC case folding keeps but a reader does not see.
bool IsInvisible(UChar32 c) {
  return u_hasBinaryProperty(c, UCHAR_DEFAULT_IGNORABLE_CODE_POINT) ||
         u_charType(c) == U_FORMAT_CHAR;
}

icu::UnicodeString WithoutInvisible(const icu::UnicodeString& text) {
  icu::UnicodeString out;
  for (int32_t i = 0; i < text.length();) {
    const UChar32 c = text.char32At(i);
    if (!IsInvisible(c)) out.append(c);
    i += U16_LENGTH(c);
  }
  return out;
}

}  // namespace

void WordCheckFold::SpoofCloser::operator()(USpoofChecker* checker) const {
  uspoof_close(checker);
}

WordCheckFold::WordCheckFold() {
  UErrorCode status = U_ZERO_ERROR;
  spoof_.reset(uspoof_open(&status));
  if (U_FAILURE(status)) throw std::runtime_error("word check: no confusables table");
  // Both sides of a comparison are folded: a skeleton of any script is wanted.
  uspoof_setChecks(spoof_.get(), USPOOF_CONFUSABLE, &status);
  icu::Normalizer2::getNFKCCasefoldInstance(status);
  if (U_FAILURE(status)) throw std::runtime_error("word check: no NFKC case folding");
}

WordCheckFold::~WordCheckFold() = default;

std::string WordCheckFold::Fold(std::string_view text) const {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* nfkc = icu::Normalizer2::getNFKCCasefoldInstance(status);
  const icu::UnicodeString source = icu::UnicodeString::fromUTF8(
      icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
  icu::UnicodeString folded = WithoutInvisible(nfkc->normalize(source, status));
  icu::UnicodeString skeleton;
  uspoof_getSkeletonUnicodeString(spoof_.get(), 0, folded, skeleton, &status);
  if (U_FAILURE(status)) throw std::runtime_error("word check: text could not be folded");
  // The skeleton decomposes; compose again so that a word and a text compare alike.
  skeleton = nfkc->normalize(skeleton, status);
  std::string out;
  WithoutInvisible(skeleton).toUTF8String(out);
  return out;
}

}  // namespace daifugo::gameserver
