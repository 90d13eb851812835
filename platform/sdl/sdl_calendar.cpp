// The window's date and time: the machine's.
#include "platform/common/machine_calendar.h"

namespace os {

void GetLocalTime(LocalTime* out) {
    ReadMachineLocalTime(out);
}

}  // namespace os
