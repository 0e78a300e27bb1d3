/*
 * Picks the unpack job count: a given option wins, else a non-empty environment value, else the
 * processor count, with a bad value reported in `error`.
 */
#include "startup/unpack_jobs.h"

#include <algorithm>
#include <thread>

namespace korvant {
namespace {

std::optional<int> ParseJobs(const std::string& text) {
  // At most two digits, so stoi cannot throw; "0" and "00" are dropped by the range check.
  if (text.empty() || text.size() > 2 || text.find_first_not_of("0123456789") != std::string::npos) {
    return std::nullopt;
  }
  int jobs = std::stoi(text);
  if (jobs < 1 || jobs > kMostUnpackJobs) return std::nullopt;
  return jobs;
}

}  // namespace

std::optional<int> ChooseUnpackJobs(const std::optional<std::string>& option, const std::string& environment,
                                    std::string& error) {
  const std::string range = " must be a whole number from 1 to " + std::to_string(kMostUnpackJobs);
  if (option) {
    std::optional<int> jobs = ParseJobs(*option);
    if (!jobs) error = "--jobs" + range;
    return jobs;
  }
  // An empty value counts as not set.
  if (!environment.empty()) {
    std::optional<int> jobs = ParseJobs(environment);
    if (!jobs) error = "KORVANT_JOBS" + range;
    return jobs;
  }
  // hardware_concurrency gives 0 when unknown, which means one job; 128 processors give
  // kMostUnpackJobs, 64.
  unsigned processors = std::thread::hardware_concurrency();
  return processors == 0 ? 1 : std::min<int>(static_cast<int>(processors), kMostUnpackJobs);
}

}  // namespace korvant
