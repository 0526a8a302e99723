/*
 * Registers the table's three template builders by name; repeated calls are harmless, since a name
 * already taken is skipped.
 */
#include "table/TableTemplates.h"

#include <string>

#include "engine/Templates.h"
#include "table/Anime12Bomber.h"
#include "table/CardSprite.h"
#include "table/RoundResult.h"

namespace daifugo {
namespace {

void RegisterOnce(std::string_view name, engine::Templates::Builder builder) {
  // The name arrives as a view, so Register is handed a string made from it.
  if (!engine::Templates::Exists(name)) engine::Templates::Register(std::string(name), builder);
}

}  // namespace

void TableTemplates::EnsureRegistered() {
  RegisterOnce(CardSprite::kTemplate, &CardSprite::Build);
  RegisterOnce(Anime12Bomber::kTemplate, &Anime12Bomber::Build);
  RegisterOnce(RoundResult::kTemplate, &RoundResult::Build);
}

}  // namespace daifugo
