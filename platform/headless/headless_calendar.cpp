// The headless date and time: the calendar clock of headless.h read in UTC, so a run shows the
// same date on every machine.
#include "platform/headless/headless_state.h"
#include "platform/shared/machine_calendar.h"

namespace os {

void GetLocalTime(LocalTime* out) {
    ReadCalendarTimeInUtc(headless::detail::gCalendarTime, out);
}

}  // namespace os
