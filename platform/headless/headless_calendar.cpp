// The headless date and time: the calendar clock of headless.h read in UTC, so a run shows the
// same date on every machine.
#include "platform/common/machine_calendar.h"
#include "platform/headless/headless_state.h"

namespace os {

void GetLocalTime(LocalTime* out) {
    ReadCalendarTimeInUtc(headless::detail::gCalendarTime, out);
}

}  // namespace os
