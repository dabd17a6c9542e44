// SPDX-License-Identifier: MIT
#include "host/host.h"

#include <knownfolders.h>
#include <objbase.h>
#include <shlobj.h>

#include <cstdlib>

namespace host {
namespace {

constexpr const char* kConfigPath = "\\zantolo\\zantolo.toml";

// In the code page the narrow file functions use, so that the path opens as it is.
std::string Narrow(const wchar_t* wide) {
  // The count includes the terminating null: four single-byte characters give 5, cut back to 4
  // below; 0 is a failure and 1 an empty string.
  const int size = WideCharToMultiByte(CP_ACP, 0, wide, -1, nullptr, 0, nullptr, nullptr);
  if (size <= 1) return {};
  std::string narrow(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_ACP, 0, wide, -1, narrow.data(), size, nullptr, nullptr);
  narrow.resize(static_cast<size_t>(size) - 1);
  return narrow;
}

std::string RoamingAppData() {
  PWSTR folder = nullptr;
  std::string path;
  if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &folder)))
    path = Narrow(folder);
  // Needed after a failure too; freeing nullptr does nothing.
  CoTaskMemFree(folder);
  if (!path.empty()) return path;
  const char* variable = std::getenv("APPDATA");
  return variable != nullptr ? std::string(variable) : std::string();
}

}  // namespace

std::string UserConfigFile() {
  const std::string folder = RoamingAppData();
  return folder.empty() ? std::string() : folder + kConfigPath;
}

}  // namespace host
