// The friend counter: confirmed friends against 99.
#pragma once

#include "screens/friends/NumberOfList.h"

namespace daifugo {

class NumberOfFriend : public NumberOfList {
 protected:
  int Count() const override;
  int Capacity() const override;
  engine::Event<>* Updates() const override;
};

}  // namespace daifugo
