// SPDX-License-Identifier: MIT
#include "launcher/config_text_guard.h"

#include <cstdio>
#include <string>

#include "launcher/utf8.h"

namespace launcher {
namespace {

constexpr char32_t kByteOrderMark = 0xFEFF;
// A multi-line string ends at three quotes; up to two more just before them are its own.
constexpr size_t kDelimiter = 3, kLongestClose = 5;

// Where a character stands as the TOML grammar sees it.
enum class Place { kBare, kComment, kBasic, kLiteral, kMultiBasic, kMultiLiteral };

std::string ControlName(char32_t code) {
  char name[8];
  std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(code));
  return name;
}

bool IsBlank(char32_t code) {
  return code == ' ' || code == '\t';
}

bool IsKeyStart(char32_t code) {
  return (code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z') ||
         (code >= '0' && code <= '9') || code == '-' || code == '_' || code == '"' ||
         code == '\'' || code == ']';
}

// What may begin next outside strings: a key (at a line's start, after '.', '{' or a ',' in
// an inline table), a value (after '=', '[' or a ',' in an array), or neither (after a value).
enum class Expect { kKey, kValue, kNothing };

// One pass over the text, knowing at each character whether it stands in a string, a comment or
// outside, and outside what may begin next.
class Scanner {
 public:
  explicit Scanner(std::string_view text) : text_(text) {}

  std::optional<TextFault> Run() {
    while (at_ < text_.size()) {
      const Utf8Char c = DecodeUtf8(text_, at_);
      if (c.length == 0) return Fault("a byte that is not UTF-8");
      if (IsControl(c.code) && !AllowedControl(c.code))
        return Fault("a control character (" + ControlName(c.code) + ") is not allowed");
      std::optional<TextFault> fault;
      if (place_ == Place::kBare) fault = CheckBare(c.code);
      if (place_ == Place::kMultiBasic) fault = CheckMultiBasic(c.code);
      if (fault) return fault;
      Step(c);
    }
    if (valueRun_ && IsDateAndNoTime()) return Fault("a date followed by no full time");
    return std::nullopt;
  }

 private:
  // Tab anywhere, a line feed, and a carriage return only as the start of a Windows line end;
  // the C1 controls only inside strings and comments (as non-ASCII characters).
  bool AllowedControl(char32_t code) const {
    if (code == '\r') return at_ + 1 < text_.size() && text_[at_ + 1] == '\n';
    return code == '\t' || code == '\n' || (code >= 0x80 && place_ != Place::kBare);
  }

  // Outside strings and comments, following the grammar as far as the library's assumptions
  // need: where a key, a value or neither may begin, and how deep in arrays and inline tables.
  std::optional<TextFault> CheckBare(char32_t code) {
    if (code == kByteOrderMark && at_ == 0) return std::nullopt;
    if (code >= 0x80) return Fault("a non-ASCII character outside a quoted string or a comment");
    if (valueRun_) {
      if (!IsTerminator(code)) {
        if (code == '"' || code == '\'') return Fault("a quote where no string may begin");
        return std::nullopt;
      }
      if (IsDateAndNoTime()) return Fault("a date followed by no full time");
      if (code == ' ' && IsDateThenDigit()) {
        // The library reads a time after the space, one value with the date.
        if (at_ + 2 < text_.size() && IsTerminator(static_cast<unsigned char>(text_[at_ + 2])))
          return Fault("a date followed by no full time");
        return std::nullopt;
      }
      valueRun_ = false;
      expect_ = Expect::kNothing;
    }
    if (IsBlank(code) || code == '\r') return std::nullopt;
    if (nameAhead_) return TableName(code);
    if (code == '#') return std::nullopt;
    if (code == '\n') return NewLine(), std::nullopt;
    const bool lineStart = lineStart_;
    lineStart_ = false;
    switch (code) {
      case '=':
        expect_ = Expect::kValue;
        break;
      case '.':
        expect_ = Expect::kKey;
        break;
      case '[':
        if (lineStart && open_.empty()) {
          inHeader_ = nameAhead_ = true;
          arrayOfTables_ = false;
        } else {
          Push('[', Expect::kValue);
        }
        break;
      case '{':
        Push('{', Expect::kKey);
        break;
      case ',':
        expect_ = open_.empty()         ? Expect::kNothing
                  : open_.back() == '[' ? Expect::kValue
                                        : Expect::kKey;
        break;
      case '}':
        if (expect_ == Expect::kValue) return Fault("a '}' where a value must begin");
        [[fallthrough]];
      case ']':
        if (code == ']' && inHeader_) {
          inHeader_ = false;
        } else if (!open_.empty()) {
          open_.pop_back();
        }
        expect_ = Expect::kNothing;
        break;
      case '"':
      case '\'':
        if (expect_ == Expect::kNothing) return Fault("a quote where no string may begin");
        break;
      default:
        // A bare value (a number, a date, true) is read by the library up to a terminator,
        // whatever stands between.
        valueRun_ = expect_ == Expect::kValue;
        runStart_ = at_;
        break;
    }
    return std::nullopt;
  }

  // The library's value terminators: whitespace and line ends, ']', '}', ',' and '#'.
  static bool IsTerminator(char32_t code) {
    return IsBlank(code) || (code >= '\n' && code <= '\r') || code == ']' || code == '}' ||
           code == ',' || code == '#';
  }

  void NewLine() {
    if (!open_.empty()) return;  // an array goes on over lines
    lineStart_ = true;
    expect_ = Expect::kKey;
  }

  void Push(char bracket, Expect next) {
    open_.push_back(bracket);
    expect_ = next;
  }

  // A table's name begins as a key does; the library takes that for granted.
  std::optional<TextFault> TableName(char32_t code) {
    const bool secondBracket = code == '[' && !arrayOfTables_;
    arrayOfTables_ = arrayOfTables_ || secondBracket;
    nameAhead_ = secondBracket;
    expect_ = Expect::kKey;
    if (!secondBracket && !IsKeyStart(code))
      return Fault("a table's name must begin with a letter, a digit, '-', '_' or a quote");
    if (code == ']') inHeader_ = false;
    return std::nullopt;
  }

  // "1979-05-27T" and anything but a digit: the library reads a time there and assumes its
  // first digit. The value runs from runStart_ to here.
  bool IsDateAndNoTime() const {
    const std::string_view run = text_.substr(runStart_, at_ - runStart_);
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    for (const size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
      if (i >= run.size() || !digit(run[i])) return false;
    return run[4] == '-' && run[7] == '-' && run.size() > 10 &&
           (run[10] == 'T' || run[10] == 't') && (run.size() == 11 || !digit(run[11]));
  }

  // "1979-05-27" (underscores aside, as the library counts) with a space and a digit after it:
  // the library reads on past the space for a time, and assumes more than one digit of it.
  bool IsDateThenDigit() const {
    std::string date;
    for (size_t i = runStart_; i < at_; ++i)
      if (text_[i] != '_') date += text_[i];
    return date.size() == 10 && date[0] >= '0' && date[0] <= '9' && date[4] == '-' &&
           date[7] == '-' && at_ + 1 < text_.size() && text_[at_ + 1] >= '0' &&
           text_[at_ + 1] <= '9';
  }

  std::optional<TextFault> CheckMultiBasic(char32_t code) {
    const bool lineEnd = IsBlank(code) || code == '\n' || code == '\r';
    if (escaped_ && code >= 0x80) return Fault("a non-ASCII character right after a backslash");
    if (trimming_ && code >= 0x80)
      return Fault("a non-ASCII character first after a line-ending backslash");
    trimming_ = (trimming_ || escaped_) && lineEnd;
    return std::nullopt;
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

  void MoveTo(Place to, size_t bytes) {
    place_ = to;
    Advance(bytes);
  }

  void Open(char quote, Place single, Place multi) {
    const bool isMulti = Run(quote) >= kDelimiter;
    MoveTo(isMulti ? multi : single, isMulti ? kDelimiter : 1);
  }

  // Back outside, where nothing may begin until a '=', a '.', a ',' or a line's end.
  void Close(size_t bytes) {
    expect_ = Expect::kNothing;
    MoveTo(Place::kBare, bytes);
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
        if (c.code == '\n') {
          NewLine();
          return MoveTo(Place::kBare, 1);
        }
        break;
      case Place::kBasic:
      case Place::kLiteral: {
        const char quote = place_ == Place::kBasic ? '"' : '\'';
        // An unclosed string ends at its line's end, where the parser reports it.
        if ((c.code == static_cast<char32_t>(quote) && !escaped) || c.code == '\n') return Close(1);
        escaped_ = place_ == Place::kBasic && c.code == '\\' && !escaped;
        break;
      }
      case Place::kMultiBasic:
      case Place::kMultiLiteral: {
        const char quote = place_ == Place::kMultiBasic ? '"' : '\'';
        const size_t quotes = c.code == static_cast<char32_t>(quote) && !escaped ? Run(quote) : 0;
        if (quotes >= kDelimiter) return Close(quotes < kLongestClose ? quotes : kLongestClose);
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
  bool escaped_ = false, trimming_ = false;
  // Outside strings and comments.
  Expect expect_ = Expect::kKey;
  std::string open_;  // the arrays ('[') and inline tables ('{') open, innermost last
  bool lineStart_ = true, valueRun_ = false;
  size_t runStart_ = 0;
  bool inHeader_ = false, nameAhead_ = false, arrayOfTables_ = false;
};

}  // namespace

std::optional<TextFault> FindTextFault(std::string_view text) {
  return Scanner(text).Run();
}

}  // namespace launcher
