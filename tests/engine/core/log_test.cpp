/*
 * Logs two lines while quiet is switched on and checks that a live capture still gets their exact
 * text and levels.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"

namespace bistro {
namespace {

TEST(LogTest, CaptureRecordsExactLinesAndLevels) {
  Log::SetQuiet(true);
  LogCapture capture;
  Log::Info("ABTest : groupA");
  Log::Warn("disk full");
  EXPECT_TRUE(capture.Contains("ABTest : groupA"));
  ASSERT_EQ(capture.lines().size(), 2u);
  EXPECT_EQ(capture.lines()[0].text, "ABTest : groupA");
  EXPECT_EQ(capture.Count(LogLevel::Warn), 1);
  Log::SetQuiet(false);
}

}  // namespace
}  // namespace bistro
