/*
 * Throws a fatal disk-read error and checks its code and its one-line report of code, message and
 * file; falling through to FAIL means nothing was thrown.
 */
#include "dos/fatal_error.h"

#include <gtest/gtest.h>

namespace korvant {
namespace {

TEST(FatalErrorTest, ReportCarriesCodeWhatAndFile) {
  try {
    ThrowFatal(kRtDiskRead, "disk read error", "A:\\SETUP1.PAK");
  } catch (const FatalError& error) {
    EXPECT_EQ(error.code(), 100);
    EXPECT_EQ(error.Report(), "Runtime error 100: disk read error A:\\SETUP1.PAK");
    return;
  }
  FAIL() << "nothing thrown";
}

}  // namespace
}  // namespace korvant
