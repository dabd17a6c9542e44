// SPDX-License-Identifier: MIT
#include "launcher/bounded_file.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace launcher {
namespace {

namespace fs = std::filesystem;

constexpr size_t kChunk = 64 * 1024;

FileRead Refused(std::string error) {
  return {false, {}, std::move(error)};
}

// Why a name that is no regular file cannot be read.
std::string NotAFile(fs::file_type type) {
  switch (type) {
    case fs::file_type::directory:
      return "it is a folder";
    case fs::file_type::fifo:
      return "it is a pipe, not a file";
    case fs::file_type::character:
    case fs::file_type::block:
      return "it is a device, not a file";
    case fs::file_type::socket:
      return "it is a socket, not a file";
    default:
      return "it is not a regular file";
  }
}

constexpr size_t kMegabyte = 1024 * 1024;

std::string TooLarge(size_t limit) {
  const std::string shown = limit % kMegabyte == 0 ? std::to_string(limit / kMegabyte) + " MB"
                                                   : std::to_string(limit) + " bytes";
  return "it is larger than the limit of " + shown;
}

std::string LastSystemError() {
  return errno != 0 ? std::strerror(errno) : "a read error";
}

}  // namespace

FileRead ReadBoundedFile(const std::string& path, size_t limit) {
  std::error_code error;
  const fs::file_status status = fs::status(path, error);
  if (error) return Refused(error.message());
  if (status.type() != fs::file_type::regular) return Refused(NotAFile(status.type()));
  errno = 0;
  // With no exceptions asked for, a failing read sets badbit instead of throwing.
  std::ifstream in(path, std::ios::binary);
  if (!in) return Refused(LastSystemError());
  // Read up to one byte past the limit, whatever size the file claims: those of /proc claim
  // none, and a file may grow while it is read.
  std::string text;
  while (in && text.size() <= limit) {
    const size_t had = text.size();
    text.resize(had + kChunk);
    in.read(text.data() + had, static_cast<std::streamsize>(kChunk));
    text.resize(had + static_cast<size_t>(in.gcount()));
  }
  if (in.bad()) return Refused(LastSystemError());
  if (text.size() > limit) return Refused(TooLarge(limit));
  return {true, std::move(text), {}};
}

}  // namespace launcher
