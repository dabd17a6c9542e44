// SPDX-License-Identifier: MIT
#include "host/host.h"
#include "support/host_test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr int kDraws = 20000;

std::vector<int> Sequence(uint32_t seed, int max, int count) {
  host::SeedRandom(seed);
  std::vector<int> values;
  for (int i = 0; i < count; ++i) values.push_back(host::RandomInt(max));
  return values;
}

class RandomRange : public ::testing::TestWithParam<int> {};

TEST_P(RandomRange, StaysInsideAndReachesBothEnds) {
  const int max = GetParam();
  host::SeedRandom(1234);
  std::set<int> seen;
  for (int i = 0; i < kDraws; ++i) {
    const int value = host::RandomInt(max);
    ASSERT_GE(value, 0);
    ASSERT_LE(value, max);
    seen.insert(value);
  }
  EXPECT_EQ(*seen.begin(), 0);
  EXPECT_EQ(*seen.rbegin(), max);
  EXPECT_EQ(static_cast<int>(seen.size()), max + 1);
}

INSTANTIATE_TEST_SUITE_P(Table, RandomRange, ::testing::Values(1, 2, 6, 99, 255));

TEST(Random, NonPositiveMaximaGiveZero) {
  host::SeedRandom(5);
  for (int max : {0, -1, -1000}) EXPECT_EQ(host::RandomInt(max), 0);
}

TEST(Random, TheSameSeedGivesTheSameSequence) {
  EXPECT_EQ(Sequence(42, 1000, 50), Sequence(42, 1000, 50));
  EXPECT_NE(Sequence(42, 1000, 50), Sequence(43, 1000, 50));
}

TEST(Random, TheSequenceIsTheSameOnEveryStandardLibrary) {
  // mt19937 is fixed by the standard (its 10000th output is 4123659995); our reduction to a
  // range is ours, so these values hold wherever the program is built.
  host::SeedRandom(5489);
  for (int i = 0; i < 9999; ++i) host::RandomInt(0x7FFFFFFF);
  // max = 2^31 − 1 accepts every draw and keeps its low 31 bits.
  EXPECT_EQ(host::RandomInt(0x7FFFFFFF), static_cast<int>(4123659995u % 0x80000000u));
}

TEST(Random, IsRoughlyUniform) {
  host::SeedRandom(99);
  std::vector<int> counts(10, 0);
  for (int i = 0; i < 100000; ++i) ++counts[host::RandomInt(9)];
  for (int count : counts) {
    EXPECT_GT(count, 9000);
    EXPECT_LT(count, 11000);
  }
}

constexpr const char* kDrawsVariable = "ZANTOLO_TEST_RANDOM_DRAWS";

// When this program is run again to draw unseeded numbers, it does that before anything else
// can seed them, and ends.
const bool drawnOnStart = [] {
  const char* file = std::getenv(kDrawsVariable);
  if (file == nullptr) return false;
  std::ofstream out(file);
  for (int i = 0; i < 8; ++i) out << host::RandomInt(1000000000) << ' ';
  out.close();
  _exit(0);
}();

// Drawn in a fresh run of this program, where nothing has seeded the numbers yet.
std::string UnseededDraws() {
  testsupport::TempDir dir;
  const std::string file = dir / "draws";
  testsupport::RunInChild([&] {
    setenv(kDrawsVariable, file.c_str(), 1);
    execl("/proc/self/exe", "draws", static_cast<char*>(nullptr));
    return 1;
  });
  return testsupport::ReadFile(file);
}

TEST(Random, IsSeededFromTheClockOnFirstUse) {
  const std::string first = UnseededDraws();
  const std::string second = UnseededDraws();
  EXPECT_FALSE(first.empty());
  EXPECT_NE(first, second);
}

}  // namespace
