// The SHA-256 digest of a byte string, as 64 lower-case hexadecimal digits.
#pragma once

#include <string>
#include <string_view>

namespace engine::net::wire {

std::string Sha256Hex(std::string_view bytes);

}  // namespace engine::net::wire
