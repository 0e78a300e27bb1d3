/*
 * Converts between time_t and the packed DOS date and time: the date in the high 16 bits, the time
 * in the low, seconds in two-second steps.
 */
#include "platform/dos/dos_time.h"

namespace korvant {

uint32_t PackDosDateTime(std::time_t t) {
  std::tm local{};
  localtime_r(&t, &local);
  int year = local.tm_year + 1900;
  if (year < 1980) return ((1u << 5) | 1u) << 16;  // 1980-01-01 00:00, the earliest DOS moment
  // The year field has 7 bits, so 2107 is the last year it holds.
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
  local.tm_isdst = -1;
  // Values the bit fields can hold but no date has, such as month 0 or hour 24, give -1 rather
  // than being normalised by mktime.
  if (local.tm_mon < 0 || local.tm_mon > 11 || local.tm_mday < 1 || local.tm_hour > 23 ||
      local.tm_min > 59 || local.tm_sec > 59) {
    return -1;
  }
  return std::mktime(&local);
}

}  // namespace korvant
