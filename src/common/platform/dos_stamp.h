// The clock a test fixes, which each build's Now gives when set.
#pragma once

#include <ctime>
#include <optional>

namespace platform {

const std::optional<std::time_t>& FixedClock();

}  // namespace platform
