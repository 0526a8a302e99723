/*
 * Converts a list of string pairs to a JSON object and back. Writing escapes quotes, backslashes
 * and control characters and passes other bytes through unchanged. Reading moves a single cursor
 * forward through the text, decodes escapes into UTF-8 as it goes and never backs up: the first
 * mismatch makes Read return nullopt, so no partial result gets out.
 */
#include "foundation/FlatJson.h"

#include <cstdint>

namespace daifugo {
namespace {

void AppendEscaped(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  out.push_back('"');
  for (const char c : text) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          out += "\\u00";
          out.push_back(kHex[(c >> 4) & 0xF]);
          out.push_back(kHex[c & 0xF]);
        } else {
          out.push_back(c);
        }
    }
  }
  out.push_back('"');
}

// Splits the code point into six-bit groups behind a first byte that marks the length: U+3042
// becomes E3 81 82. Surrogates are not checked here; Unicode keeps them out.
void AppendUtf8(std::string& out, std::uint32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

// A cursor over the text with the few productions a flat object needs.
class Parser {
 public:
  explicit Parser(std::string_view text) : text_(text) {}

  void SkipBlanks() {
    while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t' ||
                                   text_[pos_] == '\n' || text_[pos_] == '\r')) {
      ++pos_;
    }
  }
  // Skips blanks first and consumes `c` only on a match, so a failed call can be followed by a
  // test for another character.
  bool Take(char c) {
    SkipBlanks();
    if (pos_ < text_.size() && text_[pos_] == c) {
      ++pos_;
      return true;
    }
    return false;
  }
  bool AtEnd() {
    SkipBlanks();
    return pos_ == text_.size();
  }

  // Blanks before the opening quote are skipped, those inside are content. Text that ends before
  // the closing quote gives nullopt.
  std::optional<std::string> String() {
    if (!Take('"')) return std::nullopt;
    std::string out;
    while (pos_ < text_.size()) {
      const char c = text_[pos_++];
      if (c == '"') return out;
      // JSON wants control characters escaped, so a raw line break or tab inside a string is
      // refused.
      if (static_cast<unsigned char>(c) < 0x20) return std::nullopt;
      if (c != '\\') {
        out.push_back(c);
        continue;
      }
      if (!Escape(out)) return std::nullopt;
    }
    return std::nullopt;
  }

 private:
  bool Escape(std::string& out) {
    if (pos_ >= text_.size()) return false;
    const char e = text_[pos_++];
    switch (e) {
      case '"':
        out.push_back('"');
        return true;
      case '\\':
        out.push_back('\\');
        return true;
      case '/':
        out.push_back('/');
        return true;
      case 'b':
        out.push_back('\b');
        return true;
      case 'f':
        out.push_back('\f');
        return true;
      case 'n':
        out.push_back('\n');
        return true;
      case 'r':
        out.push_back('\r');
        return true;
      case 't':
        out.push_back('\t');
        return true;
      case 'u':
        return Unicode(out);
      default:
        return false;
    }
  }

  std::optional<std::uint32_t> Hex4() {
    // Checked once for all four digits, so the loop can index without a test of its own.
    if (pos_ + 4 > text_.size()) return std::nullopt;
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
      const char c = text_[pos_++];
      v <<= 4;
      if (c >= '0' && c <= '9') {
        v |= static_cast<std::uint32_t>(c - '0');
      } else if (c >= 'a' && c <= 'f') {
        v |= static_cast<std::uint32_t>(c - 'a' + 10);
      } else if (c >= 'A' && c <= 'F') {
        v |= static_cast<std::uint32_t>(c - 'A' + 10);
      } else {
        return std::nullopt;
      }
    }
    return v;
  }

  bool Unicode(std::string& out) {
    const auto unit = Hex4();
    if (!unit) return false;
    std::uint32_t cp = *unit;
    // A low surrogate is valid only as the second half of a pair.
    if (cp >= 0xDC00 && cp <= 0xDFFF) return false;
    if (cp >= 0xD800 && cp <= 0xDBFF) {
      if (pos_ + 2 > text_.size() || text_[pos_] != '\\' || text_[pos_ + 1] != 'u') return false;
      pos_ += 2;
      const auto low = Hex4();
      if (!low || *low < 0xDC00 || *low > 0xDFFF) return false;
      // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
      cp = 0x10000 + ((cp - 0xD800) << 10) + (*low - 0xDC00);
    }
    AppendUtf8(out, cp);
    return true;
  }

  std::string_view text_;
  std::size_t pos_ = 0;
};

}  // namespace

// Members keep their order. Keys must differ from each other for Read to accept the result.
std::string FlatJson::Write(const Members& members) {
  std::string out = "{";
  bool first = true;
  for (const auto& [key, value] : members) {
    if (!first) out.push_back(',');
    first = false;
    AppendEscaped(out, key);
    out.push_back(':');
    AppendEscaped(out, value);
  }
  out.push_back('}');
  return out;
}

std::optional<FlatJson::Members> FlatJson::Read(std::string_view text) {
  Parser parser(text);
  if (!parser.Take('{')) return std::nullopt;
  Members members;
  // An empty object closes at once. Otherwise a comma must be followed by another member, so
  // {"a":"b",} is refused.
  if (!parser.Take('}')) {
    do {
      auto key = parser.String();
      if (!key || !parser.Take(':')) return std::nullopt;
      auto value = parser.String();
      if (!value) return std::nullopt;
      for (const auto& member : members) {
        if (member.first == *key) return std::nullopt;
      }
      members.emplace_back(std::move(*key), std::move(*value));
    } while (parser.Take(','));
    if (!parser.Take('}')) return std::nullopt;
  }
  if (!parser.AtEnd()) return std::nullopt;
  return members;
}

}  // namespace daifugo
