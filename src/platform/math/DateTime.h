#pragma once
// Dates as records store them: ticks (100 ns units since 0001-01-01T00:00:00) and a kind
// saying whether the ticks count UTC, the machine's local time, or neither. Stored as
// ISO 8601 text: "2026-12-23T10:15:30.1234567Z" (Utc), "2026-12-23T11:15:30.1234567+01:00"
// (Local, with the machine's offset at that moment), "2026-12-23T10:15:30.1234567"
// (Unspecified); the fraction is cut after its last non-zero digit and left out when zero.
// Reading gives Utc for "Z", Local (converted to the machine's local time) for an offset,
// Unspecified for neither.
//
// Comparison and differences use the ticks alone, whatever the kinds; convert first when
// the kinds differ. Arithmetic saturates at 0001-01-01 and 9999-12-31T23:59:59.9999999.
// Local time follows the process time zone (TZ); a program that changes TZ calls tzset().

#include <compare>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

enum class DateTimeKind { Unspecified, Utc, Local };

class TimeSpan {
public:
    static constexpr std::int64_t TicksPerSecond = 10'000'000;
    static constexpr std::int64_t TicksPerDay = 86'400 * TicksPerSecond;

    constexpr TimeSpan() = default;
    constexpr explicit TimeSpan(std::int64_t ticks) : m_ticks(ticks) {}

    // Rounded to the nearest tick.
    static TimeSpan FromSeconds(double seconds);
    static TimeSpan FromMinutes(double minutes) { return FromSeconds(minutes * 60.0); }
    static TimeSpan FromHours(double hours) { return FromSeconds(hours * 3'600.0); }
    static TimeSpan FromDays(double days) { return FromSeconds(days * 86'400.0); }

    constexpr std::int64_t Ticks() const { return m_ticks; }
    double TotalSeconds() const { return static_cast<double>(m_ticks) / TicksPerSecond; }
    double TotalMinutes() const { return TotalSeconds() / 60.0; }
    double TotalHours() const { return TotalSeconds() / 3'600.0; }
    double TotalDays() const { return static_cast<double>(m_ticks) / TicksPerDay; }

    constexpr TimeSpan operator-() const { return TimeSpan(-m_ticks); }
    constexpr TimeSpan operator+(TimeSpan other) const { return TimeSpan(m_ticks + other.m_ticks); }
    constexpr TimeSpan operator-(TimeSpan other) const { return TimeSpan(m_ticks - other.m_ticks); }
    constexpr auto operator<=>(const TimeSpan&) const = default;

private:
    std::int64_t m_ticks = 0;
};

class DateTime {
public:
    static constexpr std::int64_t MaxTicks = 3'155'378'975'999'999'999;  // 9999-12-31T23:59:59.9999999

    constexpr DateTime() = default;  // 0001-01-01T00:00:00, Unspecified
    // Ticks outside [0, MaxTicks] are clamped.
    constexpr explicit DateTime(std::int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified)
        : m_ticks(ticks < 0 ? 0 : (ticks > MaxTicks ? MaxTicks : ticks)), m_kind(kind) {}
    // A calendar date and time of day; values past their range carry over (day 32 of
    // January is February 1st, month 13 is January of the next year).
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
             DateTimeKind kind = DateTimeKind::Unspecified);

    // The wall clock: the system's, unless a run fixed its own (`--now`, tests); then every
    // caller sees that clock. Main thread only while an override is set or changed.
    static DateTime UtcNow();
    static DateTime Now();  // local time
    // `utcNow` returns the current UTC time; an empty function restores the system clock.
    static void SetClockOverride(std::function<DateTime()> utcNow);

    // The stored text form (see the top of this file); nullopt when `text` is not one.
    static std::optional<DateTime> Parse(std::string_view text);
    std::string ToString() const;

    constexpr std::int64_t Ticks() const { return m_ticks; }
    constexpr DateTimeKind Kind() const { return m_kind; }
    int Year() const;
    int Month() const;  // 1..12
    int Day() const;    // 1..31
    int Hour() const { return static_cast<int>(TicksOfDay() / (3'600 * TimeSpan::TicksPerSecond)); }
    int Minute() const { return static_cast<int>(TicksOfDay() / (60 * TimeSpan::TicksPerSecond) % 60); }
    int Second() const { return static_cast<int>(TicksOfDay() / TimeSpan::TicksPerSecond % 60); }
    DateTime Date() const { return DateTime(m_ticks - TicksOfDay(), m_kind); }  // midnight, same kind

    // Unspecified counts as local here, as the system's dates do.
    DateTime ToUniversalTime() const;
    // Unspecified counts as UTC here.
    DateTime ToLocalTime() const;

    DateTime AddSeconds(double seconds) const { return *this + TimeSpan::FromSeconds(seconds); }
    DateTime AddMinutes(double minutes) const { return *this + TimeSpan::FromMinutes(minutes); }
    DateTime AddHours(double hours) const { return *this + TimeSpan::FromHours(hours); }
    DateTime AddDays(double days) const { return *this + TimeSpan::FromDays(days); }

    DateTime operator+(TimeSpan span) const;
    DateTime operator-(TimeSpan span) const { return *this + (-span); }
    TimeSpan operator-(DateTime other) const { return TimeSpan(m_ticks - other.m_ticks); }
    constexpr bool operator==(const DateTime& other) const { return m_ticks == other.m_ticks; }
    constexpr std::strong_ordering operator<=>(const DateTime& other) const { return m_ticks <=> other.m_ticks; }

private:
    std::int64_t TicksOfDay() const { return m_ticks % TimeSpan::TicksPerDay; }

    std::int64_t m_ticks = 0;
    DateTimeKind m_kind = DateTimeKind::Unspecified;
};

}  // namespace Engine
