// The window's date and time: the machine's.
#include "platform/shared/machine_calendar.h"

namespace os {

void GetLocalTime(LocalTime* out) {
    ReadMachineLocalTime(out);
}

}  // namespace os
