// SPDX-License-Identifier: MIT
#include "launcher/config_file.h"

#include <toml++/toml.h>

#include <vector>

#include "launcher/bounded_file.h"
#include "launcher/config_text_guard.h"
#include "launcher/printable_text.h"

namespace launcher {
namespace {

struct ConfigKey {
  std::string_view table;
  std::string_view name;
  // A pointer to member, so one loop can assign any of the settings without a branch per key.
  std::string LaunchSettings::*field;
};

// The lookups and the key lists in the messages are built from these rows, so a new key in an
// existing table needs only its field and a row here.
constexpr ConfigKey kKeys[] = {
    {"player", "program", &LaunchSettings::playerProgram},
    {"player", "parameters", &LaunchSettings::playerParameters},
    {"emulator", "program", &LaunchSettings::emulatorProgram},
    {"emulator", "windowed", &LaunchSettings::windowedParameters},
    {"emulator", "full_screen", &LaunchSettings::fullScreenParameters},
};

// Written by hand for the messages; a table added to kKeys must be added here as well.
constexpr std::string_view kTables = "[player] and [emulator]";

// The phrases finish a sentence of the form "must be a string in quotes, not an integer", hence
// the articles.
std::string_view TypeName(toml::node_type type) {
  switch (type) {
    case toml::node_type::table:
      return "a table";
    case toml::node_type::array:
      return "an array";
    case toml::node_type::string:
      return "a string";
    case toml::node_type::integer:
      return "an integer";
    case toml::node_type::floating_point:
      return "a number";
    case toml::node_type::boolean:
      return "a boolean";
    case toml::node_type::date:
    case toml::node_type::time:
    case toml::node_type::date_time:
      return "a date or time";
    case toml::node_type::none:
      break;
  }
  return "nothing";
}

bool IsTableName(std::string_view name) {
  for (const ConfigKey& key : kKeys)
    if (key.table == name) return true;
  return false;
}

const ConfigKey* FindKey(std::string_view table, std::string_view name) {
  for (const ConfigKey& key : kKeys)
    if (key.table == table && key.name == name) return &key;
  // A null result means the key is unknown; any other result points into kKeys and stays valid for
  // the whole run.
  return nullptr;
}

// "program and parameters", "program, windowed and full_screen".
std::string KeysOf(std::string_view table) {
  std::vector<std::string_view> names;
  for (const ConfigKey& key : kKeys)
    if (key.table == table) names.push_back(key.name);
  std::string list;
  for (size_t i = 0; i < names.size(); ++i) {
    // For the three emulator keys, index 1 gets ", " and index 2, the last, gets " and ". With two
    // names the only separator is " and ".
    if (i > 0) list += i + 1 == names.size() ? " and " : ", ";
    list += names[i];
  }
  return list;
}

// A key's line, or its value's when the parser kept none for the key itself.
toml::source_index LineOf(const toml::key& key, const toml::node& value) {
  // Parsed lines count from 1, so 0 means that no position was recorded.
  return key.source().begin.line != 0 ? key.source().begin.line : value.source().begin.line;
}

// fileName is already printable; a key is the file's own text.
ConfigError ErrorAt(const std::string& fileName, toml::source_index line, std::string_view key,
                    std::string_view what) {
  return {fileName + ":" + std::to_string(line) + ": " + Printable(key, kEchoLimit) + ": " +
          std::string(what)};
}

ConfigError SyntaxError(const std::string& fileName, size_t line, size_t column,
                        std::string_view what) {
  return {fileName + ":" + std::to_string(line) + ":" + std::to_string(column) +
          ": syntax error: " + std::string(what)};
}

std::optional<ConfigError> ApplyTable(const toml::table& table, std::string_view tableName,
                                      const std::string& fileName, LaunchSettings& settings) {
  for (const auto& [key, value] : table) {
    const std::string dotted = std::string(tableName) + "." + std::string(key.str());
    const ConfigKey* known = FindKey(tableName, key.str());
    if (known == nullptr) {
      return ErrorAt(
          fileName, LineOf(key, value), dotted,
          "unknown key; the keys of [" + std::string(tableName) + "] are " + KeysOf(tableName));
    }
    const std::optional<std::string> text = value.value_exact<std::string>();
    if (!text) {
      return ErrorAt(fileName, LineOf(key, value), dotted,
                     "must be a string in quotes, not " + std::string(TypeName(value.type())));
    }
    // A program's name and its arguments end at a NUL, so the rest would be dropped unseen.
    if (text->find('\0') != std::string::npos)
      return ErrorAt(fileName, LineOf(key, value), dotted, "must not hold a NUL character");
    settings.*known->field = *text;
  }
  return std::nullopt;
}

std::optional<ConfigError> ApplyDocument(const toml::table& document, const std::string& fileName,
                                         LaunchSettings& settings) {
  for (const auto& [key, value] : document) {
    const std::string name(key.str());
    const toml::table* table = value.as_table();
    // The name is tested before the type: a stray program = "x" at the top is an unknown key,
    // while player = 3 is a known table of the wrong type.
    if (!IsTableName(name)) {
      const std::string what =
          table != nullptr ? "unknown table; the tables are " : "unknown key outside the tables ";
      return ErrorAt(fileName, LineOf(key, value), name, what + std::string(kTables));
    }
    // [[player]] ends here too, since it makes an array of tables.
    if (table == nullptr) {
      return ErrorAt(
          fileName, LineOf(key, value), name,
          "must be a table, written [" + name + "], not " + std::string(TypeName(value.type())));
    }
    if (auto error = ApplyTable(*table, name, fileName, settings)) return error;
  }
  return std::nullopt;
}

}  // namespace

std::optional<ConfigError> ApplyConfigText(std::string_view text, const std::string& fileName,
                                           LaunchSettings& settings) {
  const std::string shownName = Printable(fileName);
  if (const std::optional<TextFault> fault = FindTextFault(text))
    return SyntaxError(shownName, fault->line, fault->column, fault->what);
  toml::table document;
  try {
    document = toml::parse(text, fileName);
  } catch (const toml::parse_error& error) {
    const toml::source_position where = error.source().begin;
    return SyntaxError(shownName, where.line, where.column, PrintableQuoting(error.description()));
  }
  LaunchSettings changed = settings;
  if (auto error = ApplyDocument(document, shownName, changed)) return error;
  settings = std::move(changed);
  return std::nullopt;
}

std::optional<ConfigError> ApplyConfigFile(const std::string& path, LaunchSettings& settings) {
  const FileRead file = ReadBoundedFile(path, kConfigFileLimit);
  if (!file.ok) return ConfigError{Printable(path) + ": cannot be read: " + file.error};
  return ApplyConfigText(file.text, path, settings);
}

}  // namespace launcher
