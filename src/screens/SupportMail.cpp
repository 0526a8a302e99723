/*
 * Opens a mail to support with the subject and body already written. Open collects the facts about
 * the app, device and user, and the text is then built from those facts alone, so Body and IdText
 * ask no other service.
 */
#include "screens/SupportMail.h"

#include "foundation/Utility.h"
#include "foundation/platform/UtilityPlugin.h"
#include "server/AppServerData.h"
#include "server/ClientDevice.h"
#include "server/URLDefinition.h"
#include "wire/Sha256.h"

namespace daifugo {
namespace {

std::string DomainOf(const std::string& address) {
  const std::size_t at = address.find('@');
  // Without an @ the whole text is used, so the sentence in the body still names something.
  return at == std::string::npos ? address : address.substr(at + 1);
}

}  // namespace

// The user code comes first, as it is there only when it is not empty. Failing that, a device id
// equal to the known invalid one is marked as such, and any other id is sent only as its SHA-256
// hash.
std::string SupportMail::IdText(const Facts& facts) {
  if (!facts.userCode.empty()) return facts.userCode;
  // The empty test keeps an empty device id from matching an invalid id that was never set.
  if (!facts.invalidDeviceId.empty() && facts.deviceId == facts.invalidDeviceId)
    return "Invalid Id(" + facts.deviceId + ")";
  return engine::net::wire::Sha256Hex(facts.deviceId);
}

std::string SupportMail::Subject() {
  return "お問い合わせ(" + std::string(kProductTitle) + ")";
}

std::string SupportMail::Body(const Facts& f) {
  const std::string title(kProductTitle);
  // The lines from Ver on are for support to read, and the text asks the user to leave them as
  // they are.
  return "この度は「" + title +
         "」をご遊戯いただき、ありがとうございます。\r\nお問い合わせ内容をご記入ください。\r\n\r\nお問い合わせ内容：\r\n\r\n\r\n\r\n※迷惑メール設定などで返信メールを受け取れないことがございます。\r\n※「" +
         f.mailDomain +
         "」からのメールを受け取れるように設定してください。\r\n※以下の情報は問い合わせの確認時に利用いたしますので、そのままにして送信をお願いします。\r\nVer:" +
         f.appVersion + " Type:" + f.messageType + "\r\nDevice:" + f.deviceModel +
         " OS:" + f.operatingSystem + "\r\nID:" + IdText(f) + " Name:" + f.userName +
         "\r\npp:" + (f.tcp ? "t" : "u");
}

void SupportMail::Open(std::string_view messageType) {
  const ClientDevice device = ClientDevice::Read();
  Facts f;
  f.appVersion = device.appVersion;
  f.messageType = std::string(messageType);
  f.deviceModel = device.deviceModel;
  f.operatingSystem = device.operatingSystem;
  f.userCode = AppServerData::instance().userIdHashed();
  f.deviceId = UtilityPlugin::GetUniqueId();
  f.invalidDeviceId = UtilityPlugin::invalidDeviceId();
  f.userName = AppServerData::instance().userName();
  f.mailDomain = DomainOf(URLDefinition::SUPPORT_MAIL());
  Utility::OpenMail(URLDefinition::SUPPORT_MAIL(), Subject(), Body(f));
}

}  // namespace daifugo
