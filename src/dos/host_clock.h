#pragma once
// The host's calendar: broken-down local and UTC time of a moment, each moment with the
// daylight-saving rule of its own date. One file per host behind it.

#include <ctime>

namespace korvant {

// The local time at `t`; false when the host cannot tell.
bool LocalTimeAt(std::time_t t, std::tm& local);
// The UTC time at `t`; false when the host cannot tell.
bool UtcTimeAt(std::time_t t, std::tm& utc);
// How many seconds the local clock is ahead of UTC at moment `t`.
long LocalOffsetAt(std::time_t t);
// The moment whose UTC time is `utc` (its day of week and of year are ignored); -1 when it
// names none.
std::time_t TimeOfUtc(std::tm utc);

}  // namespace korvant
