// The block counter: blocked players against 99 (the server's list may hold more).
#pragma once

#include "screens/friends/NumberOfList.h"

namespace daifugo {

class NumberOfBlock : public NumberOfList {
 protected:
  int Count() const override;
  int Capacity() const override;
  engine::Event<>* Updates() const override;
};

}  // namespace daifugo
