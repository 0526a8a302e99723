#pragma once
// The parameters a slot gives its adapter, as the configuration reply lists them: texts
// (unit ids, api keys), an integer (the nend banner's spot id) or in-house banner records.

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "ads/KestrelAdInfo.h"

namespace kestrel::ad {

using AdParameter = std::variant<std::string, std::int32_t, KestrelAdInfo>;
using AdParameterList = std::vector<AdParameter>;

// The text of a parameter as logs show it.
std::string ParameterText(const AdParameter& parameter);

}  // namespace kestrel::ad
