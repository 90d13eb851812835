// The headless date and time: the calendar clock of headless.h read in UTC, so a run shows the
// same date on every machine.
#include <time.h>

#include "platform/headless/headless_state.h"
#include "platform/system.h"

namespace os {

void GetLocalTime(LocalTime* out) {
    const time_t seconds = static_cast<time_t>(headless::detail::gCalendarTime);
    tm utc{};
    ::gmtime_r(&seconds, &utc);
    *out = LocalTime{utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_wday, utc.tm_mday,
                     utc.tm_hour,        utc.tm_min,     utc.tm_sec,  0};
}

}  // namespace os
