// The one error type of the rules layer's readers: every malformed or cut-short input from
// outside (bytes, rule strings, card names) ends in a DataError, never in undefined behaviour.
#pragma once

#include <stdexcept>
#include <string>

namespace daifugo {

class DataError : public std::runtime_error {
 public:
  enum class Kind {
    EndOfData,       // the input ended before a value was complete
    Format,          // bytes that no valid form produces (bad length prefix, bad Base64, ...)
    DuplicateKey,    // a dictionary form repeats a key
    Index,           // a bit or element position beyond the data (a rule form cut short)
    NotFound,        // a card name that names no card
    UnknownVersion,  // a rule form of a version this reader does not know
    OutOfRange,      // a field value outside its allowed range
  };

  DataError(Kind kind, const std::string& message) : std::runtime_error(message), kind_(kind) {}

  Kind kind() const { return kind_; }

  static DataError EndOfData() {
    return DataError(Kind::EndOfData, "Unable to read beyond the end of the stream.");
  }

 private:
  Kind kind_;
};

}  // namespace daifugo
