/*
 * Answers each calendar question with the reentrant POSIX calls, so no shared static result is
 * touched.
 */
#include "dos/host_clock.h"

namespace korvant {

bool LocalTimeAt(std::time_t t, std::tm& local) { return localtime_r(&t, &local) != nullptr; }

bool UtcTimeAt(std::time_t t, std::tm& utc) { return gmtime_r(&t, &utc) != nullptr; }

long LocalOffsetAt(std::time_t t) {
  std::tm local{};
  // An unknown zone counts as UTC, an offset of 0.
  if (localtime_r(&t, &local) == nullptr) return 0;
  return local.tm_gmtoff;
}

std::time_t TimeOfUtc(std::tm utc) { return timegm(&utc); }

}  // namespace korvant
