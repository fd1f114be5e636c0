// Today's UTC date as the toolkit stores it: a year and a day of the year (1..366).
//
//     UtcDate today = UtcDate::Today();
//     int packed = today.Packed();          // day of year + year * 1000, e.g. 2024032
//     UtcDate::SetToday(UtcDate{2024, 32}); // tests pin the date; SetToday(std::nullopt) reads the clock
#pragma once

#include <optional>

namespace StudioWorbel::Tools {

struct UtcDate {
    int year = 1970;
    int dayOfYear = 1;

    int Packed() const { return dayOfYear + year * 1000; }
    static UtcDate FromPacked(int packed) { return UtcDate{packed / 1000, packed % 1000}; }
    bool operator==(const UtcDate&) const = default;

    static UtcDate Today();
    static void SetToday(std::optional<UtcDate> pinned);
};

}  // namespace StudioWorbel::Tools
