// The clock a test fixes, which each build's Now gives when set, and the
// DOS date and time of a broken-down local time.
#pragma once

#include <ctime>
#include <optional>

#include "common/platform/dos_time.h"

namespace platform {

const std::optional<std::time_t>& FixedClock();

// A leap second shows as second 59, as DOS has no 60.
DosDateTime DateTimeOfTm(const std::tm& tmv);

}  // namespace platform
