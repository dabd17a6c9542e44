// SPDX-License-Identifier: MIT
// Every input a fuzzer found a fault with (tests/regressions/<entry>/) and every committed seed,
// replayed through the same entries the fuzzers drive. An entry aborts on a broken rule and the
// sanitizer build stops at any memory or undefined-behaviour fault, so a fault that comes back
// fails here.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "entries/entries.h"

namespace {

namespace fs = std::filesystem;

const fs::path kSource = ZANTOLO_SOURCE_DIR;

std::vector<uint8_t> ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Feeds every file under dir/<entry>/ to its entry; the number of files fed.
int FeedEveryFile(const fs::path& dir) {
  int fed = 0;
  for (const fs::directory_entry& folder : fs::directory_iterator(dir)) {
    fuzzentries::Entry entry = fuzzentries::EntryNamed(folder.path().filename().string());
    EXPECT_NE(entry, nullptr) << "no entry for " << folder.path();
    if (entry == nullptr) continue;
    for (const fs::directory_entry& file : fs::directory_iterator(folder.path())) {
      SCOPED_TRACE(file.path().string());
      // Said before the call: an entry that aborts names no test line.
      std::fprintf(stderr, "feeding %s\n", file.path().c_str());
      std::vector<uint8_t> bytes = ReadAll(file.path());
      entry(bytes.data(), bytes.size());
      ++fed;
    }
  }
  return fed;
}

TEST(FuzzRegressions, EveryFoundFaultStaysMended) {
  EXPECT_GT(FeedEveryFile(kSource / "tests/regressions"), 0);
}

TEST(FuzzRegressions, TheSeedsKeepEveryRule) {
  const fs::path seeds = kSource / "fuzz/seeds";
  for (const char* entry : {"image_info", "sprite"}) {
    SCOPED_TRACE(entry);
    for (const fs::directory_entry& file : fs::directory_iterator(seeds / "pictures")) {
      std::vector<uint8_t> bytes = ReadAll(file.path());
      fuzzentries::EntryNamed(entry)(bytes.data(), bytes.size());
    }
  }
  for (const fs::directory_entry& picture : fs::directory_iterator(seeds / "pictures")) {
    for (const fs::directory_entry& request : fs::directory_iterator(seeds / "requests")) {
      SCOPED_TRACE(picture.path().string() + " + " + request.path().string());
      std::vector<uint8_t> bytes = ReadAll(picture.path());
      std::vector<uint8_t> ask = ReadAll(request.path());
      ASSERT_EQ(ask.size(), fuzzentries::kTextureRequestBytes);
      bytes.insert(bytes.end(), ask.begin(), ask.end());
      fuzzentries::FeedTexture(bytes.data(), bytes.size());
    }
  }
  for (const fs::directory_entry& text : fs::directory_iterator(seeds / "texts")) {
    std::vector<uint8_t> bytes = ReadAll(text.path());
    fuzzentries::FeedScroller(bytes.data(), bytes.size());
  }
  for (const fs::directory_entry& program : fs::directory_iterator(seeds / "meshes")) {
    SCOPED_TRACE(program.path().string());
    std::vector<uint8_t> bytes = ReadAll(program.path());
    fuzzentries::EntryNamed("mesh")(bytes.data(), bytes.size());
  }
  for (const fs::directory_entry& config : fs::directory_iterator(seeds / "configs")) {
    SCOPED_TRACE(config.path().string());
    std::vector<uint8_t> bytes = ReadAll(config.path());
    fuzzentries::FeedConfig(bytes.data(), bytes.size());
  }
}

}  // namespace
