// The machine's local date and time, as the window and the page show it.
#pragma once
#include "platform/system.h"

namespace os {

void ReadMachineLocalTime(LocalTime* out);

}  // namespace os
