#pragma once
// The support mail of a kind ("Option", "Boot", "Inherited", "Ban", "Error"): the app's
// version, the kind, the device, the account's id and name under a fixed request text, opened
// in the device's mail composer. The device id is the account's only credential, so without a
// user code the mail carries its one-way digest, never the id itself.

#include <string>
#include <string_view>

namespace daifugo {

class SupportMail {
 public:
  static constexpr std::string_view kProductTitle = "Tessaly";

  struct Facts {
    std::string appVersion;
    std::string messageType;
    std::string deviceModel;
    std::string operatingSystem;
    std::string userCode;
    std::string deviceId;
    std::string invalidDeviceId;
    std::string userName;
    std::string mailDomain;
    bool tcp = false;
  };

  // The ID line's value: the user code; else "Invalid Id(" + marker + ")" for the marker;
  // else the device id's SHA-256 digest in hexadecimal.
  static std::string IdText(const Facts& facts);
  static std::string Subject();
  static std::string Body(const Facts& facts);
  // Gathers the facts of this device and account and opens the mail.
  static void Open(std::string_view messageType);
};

}  // namespace daifugo
