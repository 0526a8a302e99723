#include "server/ClientDevice.h"

namespace daifugo {

ClientDevice& ClientDevice::Current() {
  static ClientDevice device;
  return device;
}

}  // namespace daifugo
