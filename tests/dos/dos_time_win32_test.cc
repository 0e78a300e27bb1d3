#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "dos/dos_services.h"
#include "dos/dos_time.h"
#include "support/temp_dir.h"

namespace korvant {
namespace {

uint32_t Packed(int year, int month, int day, int hour, int minute) {
  return static_cast<uint32_t>(((year - 1980) << 9 | month << 5 | day) << 16 | (hour << 11 | minute << 5));
}

// Whether the system's zone is central Europe's (scripts/windows.sh gives wine that zone).
bool CentralEurope() {
  TIME_ZONE_INFORMATION zone;
  DWORD kind = GetTimeZoneInformation(&zone);
  return kind != TIME_ZONE_ID_INVALID && zone.Bias == -60 && zone.DaylightBias == -60 &&
         zone.DaylightDate.wMonth == 3 && zone.StandardDate.wMonth == 10;
}

// Each stamp is read with its own date's daylight saving time, on both sides of both clock
// changes of a year, and written back as it was, through a file's own time stamp too.
TEST(DosTimeWindowsTest, StampsFollowTheirOwnDatesDaylightSavingTime) {
  if (!CentralEurope()) GTEST_SKIP() << "needs the time zone of central Europe (TZ=Europe/Prague under wine)";
  EXPECT_EQ(UnpackDosDateTime(Packed(2026, 1, 15, 12, 0)), 1768474800);  // 11:00 UTC
  EXPECT_EQ(UnpackDosDateTime(Packed(2026, 7, 15, 12, 0)), 1784109600);  // 10:00 UTC
  // The hour that the spring change skips is read with the offset before it.
  EXPECT_EQ(UnpackDosDateTime(Packed(2026, 3, 29, 2, 30)), UnpackDosDateTime(Packed(2026, 3, 29, 3, 30)));
  for (auto [month, day] : {std::pair{3, 29}, {10, 25}}) {
    for (int minute_of_day = 0; minute_of_day < 24 * 60; minute_of_day += 15) {
      int hour = minute_of_day / 60, minute = minute_of_day % 60;
      if (month == 3 && hour == 2) continue;  // no such local time
      uint32_t packed = Packed(2026, month, day, hour, minute);
      EXPECT_EQ(PackDosDateTime(UnpackDosDateTime(packed)), packed)
          << month << "-" << day << " " << hour << ":" << minute;
    }
  }

  testing::TempDir temp;
  DriveMap drives;
  drives.Map('C', temp.path());
  DosServices dos(std::move(drives));
  for (uint32_t packed : {Packed(2026, 1, 15, 12, 0), Packed(2026, 7, 15, 12, 0), Packed(2026, 10, 25, 1, 58)}) {
    DosFile file = dos.Create("C:\\STAMP.TXT");
    ASSERT_TRUE(file.is_open());
    ASSERT_TRUE(file.SetDateTime(packed));
    file.Close();
    FindState state;
    FoundFile found;
    ASSERT_TRUE(dos.FindFirst("C:\\STAMP.TXT", 0, state, found));
    EXPECT_EQ(found.date_time, packed);
  }
}

}  // namespace
}  // namespace korvant
