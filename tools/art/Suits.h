// The four suit symbols as vector shapes.
#pragma once

#include "Colour.h"
#include "Path.h"

namespace daifugo::art {

enum class Suit { kSpade, kClub, kHeart, kDiamond };

// The symbol `size` pixels tall centred on `centre`; `flipped` turns it upside down.
Path SuitPath(Suit suit, Vec2 centre, double size, bool flipped = false);
Colour SuitColour(Suit suit);
// Suit from the card-name letter S, C, H or D.
bool SuitFromLetter(char letter, Suit& out);

}  // namespace daifugo::art
