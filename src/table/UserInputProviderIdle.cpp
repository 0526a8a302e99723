/*
 * Makes every card of the hand selectable on each refresh, whatever is selected at the time.
 */
#include "table/UserInputProviderIdle.h"

#include "table/CardInput.h"
#include "table/UserInput.h"

namespace daifugo {

void UserInputProviderIdle::UpdateCardsState() {
  UserInput* hub = userInput.get();
  if (!hub) return;
  for (CardInput* input : hub->cardInputs()) input->SetSelectable(true, true);
}

}  // namespace daifugo
