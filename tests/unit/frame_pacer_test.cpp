// SPDX-License-Identifier: MIT
// The frame pacer that keeps presentation at the refresh rate where the renderer cannot wait for
// the retrace: it paces from the start for renderers known not to wait, learns it for renderers
// that claim to wait but return at once, and sleeps to deadlines one period apart.
#include <gtest/gtest.h>

#include "soft/frame_pacer.h"

namespace {

constexpr int kRefreshRate = 100;
constexpr int64_t kPeriod = 10'000'000;  // nanoseconds at 100 Hz

TEST(FramePacer, PeriodFollowsTheRefreshRateWithSixtyWhenUnknown) {
  soft::FramePacer pacer;
  pacer.Configure(kRefreshRate, false);
  EXPECT_EQ(pacer.Period(), kPeriod);
  pacer.Configure(0, false);
  EXPECT_EQ(pacer.Period(), 1'000'000'000 / 60);
}

TEST(FramePacer, PacesAtOnceWhenTheRendererCannotWait) {
  soft::FramePacer pacer;
  pacer.Configure(kRefreshRate, false);
  EXPECT_TRUE(pacer.IsPacing());
}

TEST(FramePacer, LearnsThatARendererClaimingToWaitDoesNot) {
  soft::FramePacer pacer;
  pacer.Configure(kRefreshRate, true);
  EXPECT_FALSE(pacer.IsPacing());
  // Presentations returning back to back: a renderer that waited could not do that.
  for (int i = 0; i < 100 && !pacer.IsPacing(); ++i) {
    pacer.BeforePresent();
    pacer.AfterPresent();
  }
  EXPECT_TRUE(pacer.IsPacing());
}

TEST(FramePacer, RendererThatWaitsIsTrusted) {
  soft::FramePacer pacer;
  pacer.Configure(kRefreshRate, true);
  for (int i = 0; i < 12; ++i) {
    pacer.BeforePresent();
    soft::SleepUntil(soft::MonotonicNanoseconds() + kPeriod);  // as a real retrace wait does
    pacer.AfterPresent();
  }
  EXPECT_FALSE(pacer.IsPacing());
}

TEST(FramePacer, PacedPresentationsAreAtLeastOnePeriodApart) {
  soft::FramePacer pacer;
  pacer.Configure(kRefreshRate, false);
  constexpr int kPresentations = 6;
  const int64_t start = soft::MonotonicNanoseconds();
  for (int i = 0; i < kPresentations; ++i) pacer.BeforePresent();
  // The first presentation starts the cadence, each further one waits for its deadline.
  EXPECT_GE(soft::MonotonicNanoseconds() - start, (kPresentations - 1) * kPeriod);
}

TEST(FramePacer, SkippedPresentationRestartsTheCadence) {
  soft::FramePacer pacer;
  pacer.Configure(kRefreshRate, false);
  pacer.BeforePresent();
  pacer.Skip();
  const int64_t start = soft::MonotonicNanoseconds();
  pacer.BeforePresent();  // starts afresh: no wait
  pacer.BeforePresent();  // one period later
  EXPECT_GE(soft::MonotonicNanoseconds() - start, kPeriod);
}

}  // namespace
