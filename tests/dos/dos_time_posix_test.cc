#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "dos/dos_time.h"

namespace korvant {
namespace {

// The zone for the duration of a test: a POSIX TZ rule, so that no zone files are needed.
class ZoneForTest {
 public:
  explicit ZoneForTest(const char* rule) {
    if (const char* old = std::getenv("TZ")) old_ = old;
    ::setenv("TZ", rule, 1);
    ::tzset();
  }
  ~ZoneForTest() {
    if (old_) {
      ::setenv("TZ", old_->c_str(), 1);
    } else {
      ::unsetenv("TZ");
    }
    ::tzset();
  }

 private:
  std::optional<std::string> old_;
};

uint32_t Packed(int year, int month, int day, int hour, int minute) {
  return static_cast<uint32_t>(((year - 1980) << 9 | month << 5 | day) << 16 | (hour << 11 | minute << 5));
}

// Each stamp is read with its own date's daylight saving time, in zones east and west of
// Greenwich and in the south, across both clock changes of a year: as mktime reads it,
// except where mktime may take either moment of an hour that is repeated.
TEST(DosTimeTest, StampsFollowTheirOwnDatesDaylightSavingTime) {
  struct Zone { const char* rule; int spring_month, spring_day, autumn_month, autumn_day; };
  const Zone zones[] = {
      {"CET-1CEST,M3.5.0,M10.5.0/3", 3, 29, 10, 25},  // 2026: 02:00 -> 03:00, 03:00 -> 02:00
      {"EST5EDT,M3.2.0,M11.1.0", 3, 8, 11, 1},
      {"<+1030>-10:30<+11>-11,M10.1.0,M4.1.0", 10, 4, 4, 5},  // half an hour, in the south
  };
  for (const Zone& zone : zones) {
    ZoneForTest guard(zone.rule);
    for (auto [month, day] : {std::pair{1, 15}, {zone.spring_month, zone.spring_day},
                              {zone.autumn_month, zone.autumn_day}, {7, 15}}) {
      for (int minute_of_day = 0; minute_of_day < 24 * 60; minute_of_day += 15) {
        int hour = minute_of_day / 60, minute = minute_of_day % 60;
        uint32_t packed = Packed(2026, month, day, hour, minute);
        std::time_t t = UnpackDosDateTime(packed);
        std::tm wanted{};
        wanted.tm_year = 2026 - 1900;
        wanted.tm_mon = month - 1;
        wanted.tm_mday = day;
        wanted.tm_hour = hour;
        wanted.tm_min = minute;
        wanted.tm_isdst = -1;
        std::time_t by_mktime = std::mktime(&wanted);
        auto shows_stamp = [&](std::time_t moment) {
          std::tm local{};
          localtime_r(&moment, &local);
          return local.tm_hour == hour && local.tm_min == minute;
        };
        std::string where = std::string(zone.rule) + " " + std::to_string(month) + "-" + std::to_string(day) +
                            " " + std::to_string(hour) + ":" + std::to_string(minute);
        if (shows_stamp(t)) EXPECT_EQ(PackDosDateTime(t), packed) << where;
        bool repeated_hour = shows_stamp(t) && shows_stamp(by_mktime);
        if (!repeated_hour) EXPECT_EQ(t, by_mktime) << where;
      }
    }
  }
  ZoneForTest central_europe("CET-1CEST,M3.5.0,M10.5.0/3");
  EXPECT_EQ(UnpackDosDateTime(Packed(2026, 1, 15, 12, 0)), 1768474800);  // 11:00 UTC
  EXPECT_EQ(UnpackDosDateTime(Packed(2026, 7, 15, 12, 0)), 1784109600);  // 10:00 UTC
  EXPECT_EQ(UnpackDosDateTime(Packed(2026, 3, 29, 2, 30)), UnpackDosDateTime(Packed(2026, 3, 29, 3, 30)));
}

}  // namespace
}  // namespace korvant
