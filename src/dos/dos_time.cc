#include "dos/dos_time.h"

#include <algorithm>

#include "dos/host_clock.h"

namespace korvant {
namespace {

// The moment whose local time is `local`, as mktime finds it with tm_isdst -1. mktime reads
// the zone anew on each call (a stat of /etc/localtime when TZ is unset), which unpacking
// would pay for every file; the host's local time keeps the zone as it was read once.
std::time_t LocalToTime(std::tm local) {
  std::time_t as_if_utc = TimeOfUtc(local);
  if (as_if_utc == -1) return -1;
  // The offset near the wanted moment, then the offset at the moment it gives: the date's own
  // daylight saving time counts. Of the two moments of an hour that a clock change repeats,
  // this finds one.
  long offset = LocalOffsetAt(as_if_utc - LocalOffsetAt(as_if_utc));
  std::time_t moment = as_if_utc - offset;
  long offset_there = LocalOffsetAt(moment);
  if (offset_there == offset) return moment;
  // A time that a clock change skips is read with the offset before the change, so that
  // 02:30 becomes 03:30 as with mktime.
  std::time_t before_change = std::min(moment, as_if_utc - offset_there);
  return as_if_utc - LocalOffsetAt(before_change);
}

}  // namespace

uint32_t PackDosDateTime(std::time_t t) {
  std::tm local{};
  LocalTimeAt(t, local);
  int year = local.tm_year + 1900;
  if (year < 1980) return ((1u << 5) | 1u) << 16;  // 1980-01-01 00:00, the earliest DOS moment
  if (year > 2107) year = 2107;
  uint32_t date = static_cast<uint32_t>(((year - 1980) << 9) | ((local.tm_mon + 1) << 5) | local.tm_mday);
  uint32_t time = static_cast<uint32_t>((local.tm_hour << 11) | (local.tm_min << 5) | (local.tm_sec / 2));
  return (date << 16) | time;
}

std::time_t UnpackDosDateTime(uint32_t packed) {
  uint32_t date = packed >> 16, time = packed & 0xFFFF;
  std::tm local{};
  local.tm_year = static_cast<int>((date >> 9) & 0x7F) + 80;
  local.tm_mon = static_cast<int>((date >> 5) & 0x0F) - 1;
  local.tm_mday = static_cast<int>(date & 0x1F);
  local.tm_hour = static_cast<int>((time >> 11) & 0x1F);
  local.tm_min = static_cast<int>((time >> 5) & 0x3F);
  local.tm_sec = static_cast<int>((time & 0x1F) * 2);
  if (local.tm_mon < 0 || local.tm_mon > 11 || local.tm_mday < 1 || local.tm_hour > 23 ||
      local.tm_min > 59 || local.tm_sec > 59) {
    return -1;
  }
  return LocalToTime(local);
}

}  // namespace korvant
