/*
 * Splits a time into the calendar fields of a LocalTime: the system clock in the machine's time
 * zone, or given seconds since 1970 in UTC.
 */
#include "platform/shared/machine_calendar.h"

#include <time.h>

namespace os {

void ReadMachineLocalTime(LocalTime* out) {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    // tm counts years from 1900 and months from 0: 124 and 0 become 2024 and 1.
    tm local{};
    ::localtime_r(&now.tv_sec, &local);
    *out = LocalTime{local.tm_year + 1900, local.tm_mon + 1,
                     local.tm_wday,        local.tm_mday,
                     local.tm_hour,        local.tm_min,
                     local.tm_sec,         static_cast<int>(now.tv_nsec / 1000000)};
}

void ReadCalendarTimeInUtc(uint32_t seconds, LocalTime* out) {
    const time_t t = static_cast<time_t>(seconds);
    tm utc{};
    ::gmtime_r(&t, &utc);
    *out = LocalTime{utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_wday, utc.tm_mday,
                     utc.tm_hour,        utc.tm_min,     utc.tm_sec,  0};
}

}  // namespace os
