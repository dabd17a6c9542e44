// SPDX-License-Identifier: MIT
// The config reader with any bytes, and the parameter splitter with any text. The reader answers
// with settings or with one short printable line, and a text it refuses changes nothing; what it
// accepts holds no NUL. The splitter's arguments come from the text alone: without quotes they
// are the text cut at its blanks and tabs.
#include <string>
#include <string_view>
#include <vector>

#include "entries/entries.h"
#include "entries/rule.h"
#include "host/sdl/command_line.h"
#include "launcher/config_file.h"

namespace fuzzentries {
namespace {

// Far past the longest honest message (a path, a line, a key cut short and the parser's few
// words), far below a key or value echoed whole.
constexpr size_t kLongestMessage = 4096;
const std::string kBefore = "before";

// No C0 control, DEL or C1 control (U+0080 to U+009F, C2 80 to C2 9F in UTF-8).
bool OnePrintableLine(std::string_view text) {
  for (size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x20 || byte == 0x7F) return false;
    if (byte == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) < 0xA0)
      return false;
  }
  return true;
}

std::vector<std::string> CutAtBlanks(std::string_view text) {
  std::vector<std::string> words;
  std::string word;
  for (const char c : text) {
    if (c != ' ' && c != '\t') {
      word += c;
    } else if (!word.empty()) {
      words.push_back(word);
      word.clear();
    }
  }
  if (!word.empty()) words.push_back(word);
  return words;
}

void CheckSplit(std::string_view text) {
  const std::vector<std::string> arguments = host::sdl::SplitCommandLine(text);
  size_t characters = 0;
  for (const std::string& argument : arguments) characters += argument.size();
  FUZZ_RULE(characters <= text.size());
  if (text.find('"') == std::string_view::npos) FUZZ_RULE(arguments == CutAtBlanks(text));
}

void CheckConfig(std::string_view text) {
  launcher::LaunchSettings settings;
  settings.playerProgram = kBefore;
  const launcher::LaunchSettings before = settings;
  const auto error = launcher::ApplyConfigText(text, "fuzz.toml", settings);
  if (error) {
    FUZZ_RULE(OnePrintableLine(error->message));
    FUZZ_RULE(error->message.size() <= kLongestMessage);
    FUZZ_RULE(settings == before);
    return;
  }
  for (const std::string* value :
       {&settings.playerProgram, &settings.playerParameters, &settings.emulatorProgram,
        &settings.windowedParameters, &settings.fullScreenParameters}) {
    FUZZ_RULE(value->find('\0') == std::string::npos);
  }
  for (const std::string* parameters :
       {&settings.playerParameters, &settings.windowedParameters, &settings.fullScreenParameters})
    CheckSplit(*parameters);
}

}  // namespace

void FeedConfig(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  CheckConfig(text);
  CheckSplit(text);
}

}  // namespace fuzzentries
