#include "launcher/config_text_guard.h"

#include <cstdio>

#include "launcher/utf8.h"

namespace launcher {
namespace {

constexpr char32_t kByteOrderMark = 0xFEFF;
// A multi-line string ends at three quotes; up to two more just before them are its own.
constexpr size_t kDelimiter = 3, kLongestClose = 5;

// Where a character stands as the TOML grammar sees it; only kBare lets a key begin.
enum class Place { kBare, kComment, kBasic, kLiteral, kMultiBasic, kMultiLiteral };

std::string ControlName(char32_t code) {
  char name[8];
  std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(code));
  return name;
}

class Scanner {
 public:
  explicit Scanner(std::string_view text) : text_(text) {}

  std::optional<TextFault> Run() {
    while (at_ < text_.size()) {
      const Utf8Char c = DecodeUtf8(text_, at_);
      if (c.length == 0) return Fault("a byte that is not UTF-8");
      if (IsControl(c.code) && !AllowedControl(c.code))
        return Fault("a control character (" + ControlName(c.code) + ") is not allowed");
      if (c.code >= 0x80 && place_ == Place::kBare && !(c.code == kByteOrderMark && at_ == 0))
        return Fault("a non-ASCII character outside a quoted string or a comment");
      Step(c);
    }
    return std::nullopt;
  }

 private:
  // Tab anywhere, a line feed, and a carriage return only as the start of a Windows line end.
  bool AllowedControl(char32_t code) const {
    if (code == '\r') return at_ + 1 < text_.size() && text_[at_ + 1] == '\n';
    return code == '\t' || code == '\n' || (code >= 0x80 && place_ != Place::kBare);
  }

  size_t Run(char quote) const {
    size_t count = 0;
    while (at_ + count < text_.size() && text_[at_ + count] == quote) ++count;
    return count;
  }

  void Advance(size_t bytes) {
    for (size_t i = 0; i < bytes; ++i) {
      const auto byte = static_cast<unsigned char>(text_[at_ + i]);
      if (byte == '\n') {
        ++line_, column_ = 1;
      } else if ((byte & 0xC0) != 0x80) {
        ++column_;
      }
    }
    at_ += bytes;
  }

  void Open(char quote, Place single, Place multi) {
    const bool isMulti = Run(quote) >= kDelimiter;
    place_ = isMulti ? multi : single;
    Advance(isMulti ? kDelimiter : 1);
  }

  void MoveTo(Place to, size_t bytes) {
    place_ = to;
    Advance(bytes);
  }

  void Step(const Utf8Char& c) {
    const bool escaped = escaped_;
    escaped_ = false;
    switch (place_) {
      case Place::kBare:
        if (c.code == '#') return MoveTo(Place::kComment, 1);
        if (c.code == '"') return Open('"', Place::kBasic, Place::kMultiBasic);
        if (c.code == '\'') return Open('\'', Place::kLiteral, Place::kMultiLiteral);
        break;
      case Place::kComment:
        if (c.code == '\n') return MoveTo(Place::kBare, 1);
        break;
      case Place::kBasic:
      case Place::kLiteral: {
        const char quote = place_ == Place::kBasic ? '"' : '\'';
        // An unclosed string ends at its line's end, where the parser reports it.
        if ((c.code == static_cast<char32_t>(quote) && !escaped) || c.code == '\n')
          return MoveTo(Place::kBare, 1);
        escaped_ = place_ == Place::kBasic && c.code == '\\' && !escaped;
        break;
      }
      case Place::kMultiBasic:
      case Place::kMultiLiteral: {
        const char quote = place_ == Place::kMultiBasic ? '"' : '\'';
        const size_t quotes = c.code == static_cast<char32_t>(quote) && !escaped ? Run(quote) : 0;
        if (quotes >= kDelimiter)
          return MoveTo(Place::kBare, quotes < kLongestClose ? quotes : kLongestClose);
        if (quotes > 0) return Advance(quotes);
        escaped_ = place_ == Place::kMultiBasic && c.code == '\\' && !escaped;
        break;
      }
    }
    Advance(c.length);
  }

  std::optional<TextFault> Fault(std::string what) const {
    return TextFault{line_, column_, std::move(what)};
  }

  std::string_view text_;
  size_t at_ = 0;
  size_t line_ = 1, column_ = 1;
  Place place_ = Place::kBare;
  bool escaped_ = false;
};

}  // namespace

std::optional<TextFault> FindTextFault(std::string_view text) {
  return Scanner(text).Run();
}

}  // namespace launcher
