#include "social/ConnectorExexCheckWord.h"

namespace daifugo {

engine::Task ConnectorExexCheckWord::Connect(std::string text, std::function<void()> onFinish,
                                             bool isName) {
  const CheckType type = isName ? CheckType::Name : CheckType::Text;
  engine::Task request = AppServerConnector::Connect(
      "exec_check_word",
      [type, text = std::move(text)](MessagePackData& form) {
        form.Set("check_type", static_cast<std::int32_t>(type));
        form.Set("check_string", text);
      },
      nullptr, std::move(onFinish));
  co_await request;
}

}  // namespace daifugo
