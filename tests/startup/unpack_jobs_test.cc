#include "startup/unpack_jobs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

namespace korvant {
namespace {

// The option wins over the environment variable, which wins over the processors; a value
// that is no whole number from 1 to 64 is named in the error, the other source unheeded.
TEST(UnpackJobsTest, TheOptionThenTheEnvironmentThenTheProcessors) {
  const int processors = std::max(1, std::min(static_cast<int>(std::thread::hardware_concurrency()), kMostUnpackJobs));
  struct Case {
    std::optional<std::string> option;
    std::string environment;
    std::optional<int> jobs;
    std::string error;
  };
  const Case cases[] = {
      {std::nullopt, "", processors, ""},
      {std::nullopt, "3", 3, ""},
      {"1", "3", 1, ""},
      {"64", "", 64, ""},
      {"65", "3", std::nullopt, "--jobs must be a whole number from 1 to 64"},
      {"0", "", std::nullopt, "--jobs must be a whole number from 1 to 64"},
      {"", "", std::nullopt, "--jobs must be a whole number from 1 to 64"},
      {"-2", "", std::nullopt, "--jobs must be a whole number from 1 to 64"},
      {"2x", "", std::nullopt, "--jobs must be a whole number from 1 to 64"},
      {std::nullopt, "many", std::nullopt, "KORVANT_JOBS must be a whole number from 1 to 64"},
      {"2", "many", 2, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option.value_or("(none)") + " / " + c.environment);
    std::string error;
    EXPECT_EQ(ChooseUnpackJobs(c.option, c.environment, error), c.jobs);
    EXPECT_EQ(error, c.error);
  }
}

}  // namespace
}  // namespace korvant
