// SPDX-License-Identifier: MIT
#include "host/sdl/command_line.h"

namespace host::sdl {
namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

class Splitter {
 public:
  explicit Splitter(std::string_view text) : text_(text) {}

  std::vector<std::string> Run() {
    while (pos_ < text_.size()) {
      if (IsBlank(text_[pos_]) && !quoted_) {
        EndArgument();
        ++pos_;
      } else if (text_[pos_] == '\\') {
        Backslashes();
      } else if (text_[pos_] == '"') {
        Quote();
      } else {
        Append(text_[pos_++]);
      }
    }
    EndArgument();
    return std::move(arguments_);
  }

 private:
  void Append(char c) {
    current_.push_back(c);
    started_ = true;
  }

  void EndArgument() {
    // Tests started_, not the length, so "" yields an empty argument while a run of blanks yields
    // none.
    if (started_) arguments_.push_back(std::move(current_));
    current_.clear();
    started_ = false;
  }

  void Backslashes() {
    size_t count = 0;
    while (pos_ < text_.size() && text_[pos_] == '\\') ++count, ++pos_;
    const bool beforeQuote = pos_ < text_.size() && text_[pos_] == '"';
    if (!beforeQuote) {
      current_.append(count, '\\');
      started_ = true;
      return;
    }
    // Three backslashes and a quote: 3 / 2 leaves one backslash, and the odd one makes the quote
    // literal. With two, the quote stays for Quote.
    current_.append(count / 2, '\\');
    started_ = true;
    if (count % 2 == 1) Append(text_[pos_++]);  // an escaped, literal quote
  }

  void Quote() {
    started_ = true;
    const bool doubled = pos_ + 1 < text_.size() && text_[pos_ + 1] == '"';
    if (quoted_ && doubled) {
      Append('"');
      pos_ += 2;
      return;
    }
    quoted_ = !quoted_;
    ++pos_;
  }

  std::string_view text_;
  size_t pos_ = 0;
  bool quoted_ = false;
  bool started_ = false;
  std::string current_;
  std::vector<std::string> arguments_;
};

}  // namespace

std::vector<std::string> SplitCommandLine(std::string_view text) {
  return Splitter(text).Run();
}

}  // namespace host::sdl
