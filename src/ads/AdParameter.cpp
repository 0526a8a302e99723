/*
 * Gives text as it is, the number 12 as "12" and a banner record as its bannerUrl; adapters also
 * read their own settings through it.
 */
#include "ads/AdParameter.h"

namespace kestrel::ad {

std::string ParameterText(const AdParameter& parameter) {
  if (const auto* text = std::get_if<std::string>(&parameter)) return *text;
  if (const auto* number = std::get_if<std::int32_t>(&parameter)) return std::to_string(*number);
  return std::get<KestrelAdInfo>(parameter).bannerUrl;
}

}  // namespace kestrel::ad
