/*
 * Answers calendar questions through FILETIME and SYSTEMTIME conversions, applying the current
 * zone's daylight-saving rule for each moment's own date.
 */
#include <windows.h>

#include <cstdint>
#include <ctime>

#include "dos/host_clock.h"

namespace korvant {
namespace {

constexpr int64_t kEpochDifference = 116444736000000000LL;  // 1601 to 1970 in 100 ns steps

FILETIME FileTimeOf(std::time_t t) {
  // For example, t = 1 gives kEpochDifference + 10000000 ticks; the high and low halves fill the
  // two DWORDs.
  int64_t ticks = static_cast<int64_t>(t) * 10000000 + kEpochDifference;
  return {static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
}

std::time_t TimeOf(const FILETIME& time) {
  int64_t ticks = (static_cast<int64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
  // The division truncates toward zero, so a moment before 1970 with a fraction of a second rounds
  // up to the later whole second.
  return static_cast<std::time_t>((ticks - kEpochDifference) / 10000000);
}

void Fill(const SYSTEMTIME& time, std::tm& fields) {
  fields = std::tm{};
  fields.tm_year = time.wYear - 1900;
  fields.tm_mon = time.wMonth - 1;
  fields.tm_mday = time.wDay;
  fields.tm_hour = time.wHour;
  fields.tm_min = time.wMinute;
  fields.tm_sec = time.wSecond;
  fields.tm_wday = time.wDayOfWeek;
  // SYSTEMTIME does not say whether daylight saving applies, so it is marked unknown.
  fields.tm_isdst = -1;
}

bool UtcSystemTime(std::time_t t, SYSTEMTIME& utc) {
  // FILETIME cannot hold a moment before its 1601 epoch, which lies this many seconds before 1970.
  if (t < -11644473600LL) return false;  // before 1601
  FILETIME file_time = FileTimeOf(t);
  return FileTimeToSystemTime(&file_time, &utc) != 0;
}

// The local time of the moment, with the daylight-saving rule of the zone for its own date.
bool LocalSystemTime(std::time_t t, SYSTEMTIME& local) {
  SYSTEMTIME utc;
  // A null zone means the current one, applied with the rule for the moment's own date rather than
  // today's.
  return UtcSystemTime(t, utc) && SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local) != 0;
}

}  // namespace

bool LocalTimeAt(std::time_t t, std::tm& local) {
  SYSTEMTIME time;
  if (!LocalSystemTime(t, time)) return false;
  Fill(time, local);
  return true;
}

bool UtcTimeAt(std::time_t t, std::tm& utc) {
  SYSTEMTIME time;
  if (!UtcSystemTime(t, time)) return false;
  Fill(time, utc);
  utc.tm_isdst = 0;
  return true;
}

long LocalOffsetAt(std::time_t t) {
  SYSTEMTIME local;
  FILETIME local_as_file_time;
  if (!LocalSystemTime(t, local) || !SystemTimeToFileTime(&local, &local_as_file_time)) return 0;
  // The local wall time is read back as though it were UTC, and the gap is the offset: local 14:00
  // for UTC 12:00 gives 7200.
  return static_cast<long>(TimeOf(local_as_file_time) - t);
}

std::time_t TimeOfUtc(std::tm utc) { return static_cast<std::time_t>(_mkgmtime64(&utc)); }

}  // namespace korvant
