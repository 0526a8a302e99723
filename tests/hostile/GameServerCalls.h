#pragma once
// Game-server requests of the hostile tests, spelled out field by field as any client could
// send them, and their decoded answers.

#include <string>

#include "wire/ProtocolValue.h"

namespace daifugo::hostile {

using engine::net::wire::ProtocolValue;

// A request body of device `termId` with the top-level `fields` besides the "user" block.
std::string CallBody(const std::string& termId, ProtocolValue::Map fields = {});
// Posts `body` from `source` and decodes the answer (an empty array when there was none).
ProtocolValue Call(const std::string& source, int port, const std::string& action,
                   const std::string& body);

// The answer's "result"."text" and "result"."status" ("" and -1 when it has none).
std::string ResultText(const ProtocolValue& answer);
int ResultStatus(const ProtocolValue& answer);
bool HasError(const ProtocolValue& answer);
inline constexpr int kResultOk = 1;

// A new account of `termId` (its status fetched) named `nickname`; its user id as text.
std::string NewAccount(const std::string& source, int port, const std::string& termId,
                       const std::string& nickname = "");

// A PNG of `side` × `side` pixels: of noise from `seed` (all but incompressible) or of one
// colour.
std::string NoisePng(int side, unsigned seed);
std::string PlainPng(int side);

}  // namespace daifugo::hostile
