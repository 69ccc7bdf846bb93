/*
 * Converts between calendar fields and signed milliseconds since 1970-01-01 by way of a day
 * number, which two inverse helpers turn into a date and back. toMs() does not check its input, so
 * valid() has to come first for a LocalTime that may be out of range.
 */
#include "CivilTime.h"

namespace unitkernel {

namespace {

// Days since 1970-01-01 of a proleptic Gregorian date (era-based day counting).
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d)
{
    // Years start in March here, which puts the leap day at the end. 1970-01-01 counts as 1969
    // with era 4, yoe 369, doy 306 and doe 135080, and 4 * 146097 + 135080 - 719468 gives 0.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void civilFromDays(std::int64_t z, std::int64_t& y, unsigned& m, unsigned& d)
{
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes the leap days out before dividing. The last term keeps the final day of an era in year
    // 399: doe 146096 becomes 145999, and 145999 / 365 is 399.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y += m <= 2;
}

bool leap(unsigned y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

}  // namespace

bool CivilTime::valid(const LocalTime& t)
{
    static const unsigned days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (t.year < 1601 || t.year > 30827 || t.month < 1 || t.month > 12)
        return false;
    unsigned max = days[t.month - 1] + ((t.month == 2 && leap(t.year)) ? 1 : 0);
    return t.day >= 1 && t.day <= max && t.hour < 24 && t.minute < 60 && t.second < 60 && t.milliseconds < 1000;
}

std::int64_t CivilTime::toMs(const LocalTime& t)
{
    std::int64_t days = daysFromCivil(t.year, t.month, t.day);
    return ((days * 24 + t.hour) * 60 + t.minute) * 60000LL + t.second * 1000LL + t.milliseconds;
}

LocalTime CivilTime::fromMs(std::int64_t ms)
{
    // Rounds down for negative input so that rest stays within 0 to 86399999: ms -1 gives day -1
    // and 23:59:59.999.
    std::int64_t days = ms >= 0 ? ms / 86400000 : -((-ms + 86399999) / 86400000);
    std::int64_t rest = ms - days * 86400000;
    std::int64_t y = 0;
    unsigned m = 0, d = 0;
    civilFromDays(days, y, m, d);
    LocalTime t;
    t.year = static_cast<std::uint16_t>(y);
    t.month = static_cast<std::uint16_t>(m);
    t.day = static_cast<std::uint16_t>(d);
    // days % 7 may be as low as -6; adding 11 keeps the sum positive and maps day 0 to 4.
    t.dayOfWeek = static_cast<std::uint16_t>(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday
    t.hour = static_cast<std::uint16_t>(rest / 3600000);
    t.minute = static_cast<std::uint16_t>(rest / 60000 % 60);
    t.second = static_cast<std::uint16_t>(rest / 1000 % 60);
    t.milliseconds = static_cast<std::uint16_t>(rest % 1000);
    return t;
}

}  // namespace unitkernel
