/*
 * Supplies the current UTC date from the system clock unless a pinned date is set, which the stop
 * hook clears.
 */
#include "toolkit/misc/utc_date.h"

#include <ctime>

#include "engine/core/runtime.h"

namespace StudioWorbel::Tools {

namespace {
std::optional<UtcDate> pinnedDate;
[[maybe_unused]] const bool registeredReset = [] {
    Engine::Runtime::RegisterLifetimeHooks([] {}, [] { pinnedDate.reset(); });
    return true;
}();
}  // namespace

UtcDate UtcDate::Today() {
    if (pinnedDate) return *pinnedDate;
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    // tm_year counts from 1900 and tm_yday from 0, so 1 February 2024 arrives as 124 and 31 and
    // becomes 2024 and 32.
    return UtcDate{utc.tm_year + 1900, utc.tm_yday + 1};
}

void UtcDate::SetToday(std::optional<UtcDate> pinned) {
    pinnedDate = pinned;
}

}  // namespace StudioWorbel::Tools
