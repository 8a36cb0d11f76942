/*
 * Converts between tick counts, calendar dates, local time and ISO 8601 text. Calendar fields are
 * not stored: they are worked out from the ticks through a day count relative to 1970-01-01. Local
 * conversions ask the system for the zone offset at a given instant, and both ToString and Parse
 * rely on them. The current time comes from a replaceable clock, which Now shares with UtcNow.
 */
#include "platform/math/DateTime.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <utility>

namespace Engine {
namespace {

constexpr std::int64_t kTicksPerSecond = TimeSpan::TicksPerSecond;
constexpr std::int64_t kTicksPerDay = TimeSpan::TicksPerDay;
constexpr std::int64_t kDaysBeforeUnixEpoch = 719'162;  // 0001-01-01 .. 1970-01-01
constexpr std::int64_t kUnixEpochTicks = kDaysBeforeUnixEpoch * kTicksPerDay;

// C++ division rounds towards zero; this rounds down, so -1 / 12 gives -1 instead of 0. Dates
// before 1970 and months below 1 depend on it.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// Days since 1970-01-01 of a proleptic Gregorian date (month 1..12).
std::int64_t DaysFromCivil(std::int64_t year, int month, int day) {
    // Years are counted from March so that the leap day falls at the end; January and February
    // belong to the year before.
    year -= month <= 2;
    // The calendar repeats every 400 years, which is 146,097 days.
    const std::int64_t era = FloorDiv(year, 400);
    const std::int64_t yearOfEra = year - era * 400;
    // With March as month 0, (153 * m + 2) / 5 is the number of days before month m: 31 for April,
    // 61 for May.
    const std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // 719,468 days lie between 0000-03-01, where this count starts, and 1970-01-01.
    return era * 146'097 + dayOfEra - 719'468;
}

struct Civil {
    int year;
    int month;
    int day;
};

// The inverse of DaysFromCivil, using the same years that start in March.
Civil CivilFromDays(std::int64_t days) {
    days += 719'468;
    const std::int64_t era = FloorDiv(days, 146'097);
    const std::int64_t dayOfEra = days - era * 146'097;
    // Takes out the leap days before dividing by 365. The era's last day, 146,096, becomes 145,999
    // and so falls in year 399 rather than 400.
    const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1'460 + dayOfEra / 36'524 - dayOfEra / 146'096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // Month with March as 0: day 31 gives 157 / 153 = 1, April, and the next line makes it the
    // 1st.
    const std::int64_t mp = (5 * dayOfYear + 2) / 153;
    const int day = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
    const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February move back into the following calendar year.
    return {static_cast<int>(yearOfEra + era * 400 + (month <= 2)), month, day};
}

// Ticks in a DateTime are never negative, so plain division already rounds down.
Civil CivilOf(std::int64_t ticks) { return CivilFromDays(ticks / kTicksPerDay - kDaysBeforeUnixEpoch); }

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// `month` must be 1..12, as it indexes the table.
int DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// The machine's offset from UTC, in seconds, at a UTC instant.
std::int64_t LocalOffsetAt(std::int64_t utcTicks) {
    // Rounded down so that a fraction of a second before 1970 stays in its own second.
    const std::time_t seconds = static_cast<std::time_t>(FloorDiv(utcTicks - kUnixEpochTicks, kTicksPerSecond));
    std::tm local{};
    if (localtime_r(&seconds, &local) == nullptr) return 0;
    // Seconds east of UTC, with daylight saving included.
    return local.tm_gmtoff;
}

// Local wall-clock ticks to UTC: guess the offset from the wall time itself, then take the
// offset in force at the guessed instant (right everywhere but inside a clock change).
std::int64_t LocalToUtc(std::int64_t localTicks) {
    const std::int64_t guess = localTicks - LocalOffsetAt(localTicks) * kTicksPerSecond;
    // Take a zone that goes from +1 to +2 at 01:00 UTC. For wall time 01:30 the first lookup gives
    // +2 and the guess 23:30 UTC the day before; the offset there is +1, so the result is the
    // correct 00:30 UTC.
    return localTicks - LocalOffsetAt(guess) * kTicksPerSecond;
}

std::int64_t UtcToLocal(std::int64_t utcTicks) { return utcTicks + LocalOffsetAt(utcTicks) * kTicksPerSecond; }

// Reads exactly `count` digits at `at`.
bool ReadDigits(std::string_view text, std::size_t& at, std::size_t count, int& value) {
    if (at + count > text.size()) return false;
    value = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const char c = text[at + i];
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    // `at` moves only on success, though `value` may already be overwritten on failure.
    at += count;
    return true;
}

// A mismatch leaves `at` alone, so Parse can also use this to test for optional characters.
bool ReadChar(std::string_view text, std::size_t& at, char expected) {
    if (at >= text.size() || text[at] != expected) return false;
    ++at;
    return true;
}

}  // namespace

TimeSpan TimeSpan::FromSeconds(double seconds) {
    const double ticks = seconds * static_cast<double>(TicksPerSecond);
    if (std::isnan(ticks)) return TimeSpan(0);
    // 2^63 as a double; anything at or past it saturates.
    constexpr double kLimit = 9'223'372'036'854'775'808.0;
    // Checked before llround, whose result is unspecified when it does not fit.
    if (ticks >= kLimit) return TimeSpan(std::numeric_limits<std::int64_t>::max());
    if (ticks <= -kLimit) return TimeSpan(std::numeric_limits<std::int64_t>::min());
    return TimeSpan(std::llround(ticks));
}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, DateTimeKind kind) {
    std::int64_t y = year;
    std::int64_t m = month - 1;
    // Month 0 gives m = -1, so the year drops by one and m becomes 11, December. Month 13 gives
    // January of the next year.
    y += FloorDiv(m, 12);
    m -= FloorDiv(m, 12) * 12;
    // Counts from the first of the month and adds the days after it, so a day past the month's end
    // runs on into the next.
    const std::int64_t days = DaysFromCivil(y, static_cast<int>(m) + 1, 1) + kDaysBeforeUnixEpoch + (day - 1);
    const std::int64_t seconds = (static_cast<std::int64_t>(hour) * 60 + minute) * 60 + second;
    *this = DateTime(days * kTicksPerDay + seconds * kTicksPerSecond, kind);
}

namespace {
std::function<DateTime()>& ClockOverride() {
    static std::function<DateTime()> clock;
    return clock;
}
}  // namespace

void DateTime::SetClockOverride(std::function<DateTime()> utcNow) { ClockOverride() = std::move(utcNow); }

DateTime DateTime::UtcNow() {
    // The override should return kind Utc: an Unspecified time would be taken as local and
    // shifted.
    if (const auto& clock = ClockOverride()) return clock().ToUniversalTime();
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    const auto ticks = std::chrono::duration_cast<std::chrono::duration<std::int64_t, std::ratio<1, kTicksPerSecond>>>(sinceEpoch);
    return DateTime(kUnixEpochTicks + ticks.count(), DateTimeKind::Utc);
}

DateTime DateTime::Now() { return UtcNow().ToLocalTime(); }

int DateTime::Year() const { return CivilOf(m_ticks).year; }
int DateTime::Month() const { return CivilOf(m_ticks).month; }
int DateTime::Day() const { return CivilOf(m_ticks).day; }

DateTime DateTime::ToUniversalTime() const {
    if (m_kind == DateTimeKind::Utc) return *this;
    return DateTime(LocalToUtc(m_ticks), DateTimeKind::Utc);
}

DateTime DateTime::ToLocalTime() const {
    if (m_kind == DateTimeKind::Local) return *this;
    return DateTime(UtcToLocal(m_ticks), DateTimeKind::Local);
}

DateTime DateTime::operator+(TimeSpan span) const {
    // Comparing with the room left avoids overflowing the sum; it works because m_ticks lies
    // within [0, MaxTicks].
    if (span.Ticks() > MaxTicks - m_ticks) return DateTime(MaxTicks, m_kind);
    if (span.Ticks() < -m_ticks) return DateTime(0, m_kind);
    return DateTime(m_ticks + span.Ticks(), m_kind);
}

std::string DateTime::ToString() const {
    const Civil date = CivilOf(m_ticks);
    const std::int64_t ofDay = TicksOfDay();
    char text[48];
    int length = std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", date.year, date.month, date.day,
                               Hour(), Minute(), Second());
    std::string out(text, static_cast<std::size_t>(length));

    // 1,230,000 ticks print as ".1230000" and are cut to ".123". The fraction is not zero, so a
    // digit always remains after the dot.
    if (const std::int64_t fraction = ofDay % kTicksPerSecond; fraction != 0) {
        std::snprintf(text, sizeof text, ".%07lld", static_cast<long long>(fraction));
        std::string digits(text);
        digits.erase(digits.find_last_not_of('0') + 1);
        out += digits;
    }

    if (m_kind == DateTimeKind::Utc) {
        out += 'Z';
    } else if (m_kind == DateTimeKind::Local) {
        const std::int64_t offsetMinutes = LocalOffsetAt(LocalToUtc(m_ticks)) / 60;
        // The sign is printed separately, so -90 minutes becomes "-01:30".
        const std::int64_t magnitude = std::llabs(offsetMinutes);
        length = std::snprintf(text, sizeof text, "%c%02lld:%02lld", offsetMinutes < 0 ? '-' : '+',
                               static_cast<long long>(magnitude / 60), static_cast<long long>(magnitude % 60));
        out.append(text, static_cast<std::size_t>(length));
    }
    return out;
}

std::optional<DateTime> DateTime::Parse(std::string_view text) {
    std::size_t at = 0;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (!ReadDigits(text, at, 4, year) || !ReadChar(text, at, '-') || !ReadDigits(text, at, 2, month) ||
        !ReadChar(text, at, '-') || !ReadDigits(text, at, 2, day) || !ReadChar(text, at, 'T') ||
        !ReadDigits(text, at, 2, hour) || !ReadChar(text, at, ':') || !ReadDigits(text, at, 2, minute) ||
        !ReadChar(text, at, ':') || !ReadDigits(text, at, 2, second)) {
        return std::nullopt;
    }
    // The month is checked before DaysInMonth uses it as an index.
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) || hour > 23 ||
        minute > 59 || second > 59) {
        return std::nullopt;
    }

    std::int64_t fraction = 0;
    if (ReadChar(text, at, '.')) {
        // Seven digits are ticks; further digits are below a tick and dropped.
        std::size_t digits = 0;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
            // Digits past the seventh are counted but not added, which also keeps the number from
            // overflowing.
            if (digits < 7) fraction = fraction * 10 + (text[at] - '0');
            ++digits;
            ++at;
        }
        if (digits == 0) return std::nullopt;
        // Pads to seven digits: ".5" becomes 5,000,000 ticks.
        for (std::size_t i = digits; i < 7; ++i) fraction *= 10;
    }

    const std::int64_t wall = DateTime(year, month, day, hour, minute, second).Ticks() + fraction;
    if (at == text.size()) return DateTime(wall, DateTimeKind::Unspecified);
    if (ReadChar(text, at, 'Z')) {
        if (at != text.size()) return std::nullopt;
        return DateTime(wall, DateTimeKind::Utc);
    }

    // Text is certain to remain here, since the end was handled above.
    const char sign = text[at++];
    int offsetHours = 0, offsetMinutes = 0;
    if ((sign != '+' && sign != '-') || !ReadDigits(text, at, 2, offsetHours)) return std::nullopt;
    if (at < text.size()) {
        // The colon is optional and so are the minutes: "+01", "+0100" and "+01:00" all pass.
        ReadChar(text, at, ':');
        if (!ReadDigits(text, at, 2, offsetMinutes)) return std::nullopt;
    }
    if (at != text.size() || offsetHours > 14 || offsetMinutes > 59) return std::nullopt;
    const std::int64_t offset = (offsetHours * 60 + offsetMinutes) * 60 * kTicksPerSecond;
    // A positive offset is ahead of UTC, so it is subtracted: 11:15:30+01:00 is 10:15:30 UTC.
    const std::int64_t utc = sign == '+' ? wall - offset : wall + offset;
    // The offset in the text is not kept; the same instant is expressed in the machine's zone.
    return DateTime(UtcToLocal(utc), DateTimeKind::Local);
}

}  // namespace Engine
