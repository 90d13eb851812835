// Dates and times of day: the machine's local ones, as the window and the page show them, and
// those of a calendar time read in UTC, the same on every machine.
#pragma once
#include <cstdint>

#include "platform/system.h"

namespace os {

void ReadMachineLocalTime(LocalTime* out);
void ReadCalendarTimeInUtc(uint32_t seconds, LocalTime* out);

}  // namespace os
