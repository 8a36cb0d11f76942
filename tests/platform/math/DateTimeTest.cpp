/*
 * Checks Engine::DateTime, a count of ticks since the start of year 1 with a kind of Utc, Local or
 * Unspecified, and the TimeSpan arithmetic around it. Text, calendar parts and ticks are converted
 * into one another and compared with known values, including leap years, carries and both ends of
 * the range. Tests that involve local time first create a LocalZone and keep it for their whole
 * run, because the expected offsets of +01:00 in winter and +02:00 in summer depend on it.
 */
#include "platform/math/DateTime.h"

#include "platform/math/LocalZone.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ctime>

namespace Engine {
namespace {

constexpr std::int64_t kSecond = TimeSpan::TicksPerSecond;

// Parsing must give the exact ticks and kind, and writing must give the canonical form, which can
// differ from the input: trailing zeros of the fraction go, and an offset is rewritten as the
// local one.
TEST(DateTimeTest, StoredTextReadsAndWritesBack) {
    LocalZone zone;
    struct Case {
        const char* text;
        std::int64_t ticks;
        DateTimeKind kind;
        const char* written;  // the canonical form written back
    };
    // In the leap-day row half a second is kSecond / 2, and .5000 is written back as .5. In the
    // last row 12:00 at +05 is 07:00 UTC, which is 09:00 in summer here. The offset is accepted as
    // +0200 and +05 as well as with a colon.
    const Case cases[] = {
        {"0001-01-01T00:00:00", 0, DateTimeKind::Unspecified, "0001-01-01T00:00:00"},
        {"9999-12-31T23:59:59.9999999Z", DateTime::MaxTicks, DateTimeKind::Utc, "9999-12-31T23:59:59.9999999Z"},
        {"1970-01-01T00:00:00Z", 621'355'968'000'000'000, DateTimeKind::Utc, "1970-01-01T00:00:00Z"},
        {"1900-03-01T00:00:00Z", 599'317'056'000'000'000, DateTimeKind::Utc, "1900-03-01T00:00:00Z"},
        {"2024-02-29T12:00:00.5000Z", 638'447'616'000'000'000 + 12 * 3'600 * kSecond + kSecond / 2, DateTimeKind::Utc,
         "2024-02-29T12:00:00.5Z"},
        // Digits below a tick are dropped, not rounded.
        {"2026-12-23T10:15:30.123456789Z", 639'335'808'000'000'000 + (10 * 3'600 + 15 * 60 + 30) * kSecond + 1'234'567,
         DateTimeKind::Utc, "2026-12-23T10:15:30.1234567Z"},
        // An offset reads as local time: 00:30 at -01:00 is 01:30 UTC, 02:30 in winter here.
        {"2026-01-01T00:30:00-01:00", DateTime(2026, 1, 1, 2, 30, 0).Ticks(), DateTimeKind::Local,
         "2026-01-01T02:30:00+01:00"},
        {"2026-06-01T12:00:00+0200", DateTime(2026, 6, 1, 12, 0, 0).Ticks(), DateTimeKind::Local,
         "2026-06-01T12:00:00+02:00"},
        {"2026-06-01T12:00:00+05", DateTime(2026, 6, 1, 9, 0, 0).Ticks(), DateTimeKind::Local,
         "2026-06-01T09:00:00+02:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<DateTime> date = DateTime::Parse(c.text);
        // Must hold before date is dereferenced below, since an empty optional has no value to
        // read.
        ASSERT_TRUE(date.has_value());
        EXPECT_EQ(date->Ticks(), c.ticks);
        EXPECT_EQ(date->Kind(), c.kind);
        EXPECT_EQ(date->ToString(), c.written);
    }
}

// Each text breaks one part of the format or the calendar. Some sit just past a limit, such as
// hour 24, minute 60 or month 13.
TEST(DateTimeTest, TextThatIsNotAStoredDateIsRefused) {
    const char* texts[] = {
        "",
        "2026-12-23",
        "2026-12-23 10:15:30Z",
        "2026-12-23T10:15Z",
        "0000-01-01T00:00:00Z",
        "2026-13-01T00:00:00Z",
        "2026-02-29T00:00:00Z",  // not a leap year
        "1900-02-29T00:00:00Z",  // centuries are not, unless divisible by 400
        "2026-04-31T00:00:00Z",
        "2026-12-23T24:00:00Z",
        "2026-12-23T10:60:00Z",
        "2026-12-23T10:15:30.Z",
        "2026-12-23T10:15:30Zjunk",
        "2026-12-23T10:15:30+15:00",
        "2026-12-23T10:15:30+1",
        "2026-12-23T10:15:30 ",
        "+2026-12-23T10:15:30Z",
    };
    for (const char* text : texts) {
        EXPECT_FALSE(DateTime::Parse(text).has_value()) << text;
    }
    // The counterpart of the refused 1900-02-29: 2000 is divisible by 400, so it is a leap year.
    EXPECT_TRUE(DateTime::Parse("2000-02-29T00:00:00Z").has_value());
}

TEST(DateTimeTest, CalendarPartsAgreeWithTicksAcrossTheWholeRange) {
    // Steps of 997 days sample the range in under 4,000 rounds, landing on varied months and days.
    // The product that ends the loop is about 3.2e18, still within 64 bits.
    for (std::int64_t day = 0; day * TimeSpan::TicksPerDay <= DateTime::MaxTicks; day += 997) {
        // 3,723 seconds is 3,600 + 2 * 60 + 3. A time other than midnight gives Date() something
        // to strip.
        const DateTime date(day * TimeSpan::TicksPerDay + 3'723 * kSecond);  // 01:02:03
        ASSERT_EQ(DateTime(date.Year(), date.Month(), date.Day(), 1, 2, 3).Ticks(), date.Ticks()) << date.ToString();
        ASSERT_EQ(date.Date().Ticks(), day * TimeSpan::TicksPerDay);
    }
    const DateTime known(2026, 12, 23, 10, 15, 30);
    EXPECT_EQ(known.Ticks(), 639'335'808'000'000'000 + (10 * 3'600 + 15 * 60 + 30) * kSecond);
    EXPECT_EQ(known.Year(), 2026);
    EXPECT_EQ(known.Month(), 12);
    EXPECT_EQ(known.Day(), 23);
    EXPECT_EQ(known.Hour(), 10);
    EXPECT_EQ(known.Minute(), 15);
    EXPECT_EQ(known.Second(), 30);
}

// Parts are offsets rather than checked values: month 0 is the December before, day 0 is the last
// day of the previous month (29 February in 2024), and 49 hours is two days and one hour.
TEST(DateTimeTest, PartsPastTheirRangeCarryOver) {
    EXPECT_EQ(DateTime(2026, 13, 1), DateTime(2027, 1, 1));
    EXPECT_EQ(DateTime(2026, 0, 1), DateTime(2025, 12, 1));
    EXPECT_EQ(DateTime(2026, 1, 32), DateTime(2026, 2, 1));
    EXPECT_EQ(DateTime(2024, 3, 0), DateTime(2024, 2, 29));
    EXPECT_EQ(DateTime(2026, 3, 1, 0, 0, -1), DateTime(2026, 2, 28, 23, 59, 59));
    EXPECT_EQ(DateTime(2026, 1, 1, 49), DateTime(2026, 1, 3, 1));
}

TEST(DateTimeTest, ArithmeticAndComparison) {
    const DateTime start(2026, 12, 31, 23, 59, 0, DateTimeKind::Utc);
    // 90 seconds from 23:59:00 crosses the minute, day, month and year at once, and the kind must
    // survive the addition.
    const DateTime later = start.AddSeconds(90);
    EXPECT_EQ(later.ToString(), "2027-01-01T00:00:30Z");
    EXPECT_EQ(later.Kind(), DateTimeKind::Utc);
    EXPECT_DOUBLE_EQ((later - start).TotalSeconds(), 90.0);
    EXPECT_DOUBLE_EQ((start - later).TotalSeconds(), -90.0);
    EXPECT_LT(start, later);
    EXPECT_GT(later, start);
    EXPECT_EQ(start.AddDays(1).AddDays(-1), start);
    // A day and a half is 36 hours, so 23:59 on 31 December becomes 11:59 on 2 January.
    EXPECT_EQ(start.AddDays(1.5).ToString(), "2027-01-02T11:59:00Z");
    EXPECT_EQ(start.AddHours(-24).AddMinutes(1).ToString(), "2026-12-31T00:00:00Z");
    EXPECT_EQ((start + TimeSpan::FromSeconds(0.25)).Ticks() - start.Ticks(), kSecond / 4);
    EXPECT_EQ(start - TimeSpan::FromDays(1), start.AddDays(-1));
    EXPECT_DOUBLE_EQ(TimeSpan::FromHours(1.5).TotalMinutes(), 90.0);
    EXPECT_DOUBLE_EQ(TimeSpan::FromDays(2).TotalHours(), 48.0);

    // The ends of the range hold instead of wrapping.
    EXPECT_EQ(start.AddDays(1e7).Ticks(), DateTime::MaxTicks);
    // 1e300 seconds is far too large for a 64-bit integer, so the limit has to be applied before
    // the value is converted to ticks.
    EXPECT_EQ(start.AddSeconds(-1e300).Ticks(), 0);
    EXPECT_EQ(DateTime(-5).Ticks(), 0);

    // Comparison looks at ticks alone, as the stored dates are compared.
    EXPECT_EQ(DateTime(100, DateTimeKind::Utc), DateTime(100, DateTimeKind::Local));
}

TEST(DateTimeTest, LocalAndUniversalConversionsFollowTheZoneRules) {
    LocalZone zone;
    // Summer time begins on 2026-03-29 at 01:00 UTC.
    const DateTime before(2026, 3, 29, 0, 59, 59, DateTimeKind::Utc);
    const DateTime after(2026, 3, 29, 1, 0, 0, DateTimeKind::Utc);
    EXPECT_EQ(before.ToLocalTime().ToString(), "2026-03-29T01:59:59+01:00");
    // One UTC second after the previous case, local time jumps from 01:59:59 to 03:00:00. The hour
    // between does not exist on that day.
    EXPECT_EQ(after.ToLocalTime().ToString(), "2026-03-29T03:00:00+02:00");
    // The way back must pick the offset in force at that moment, one hour before the change and
    // two after it.
    EXPECT_EQ(before.ToLocalTime().ToUniversalTime().Ticks(), before.Ticks());
    EXPECT_EQ(after.ToLocalTime().ToUniversalTime().Ticks(), after.Ticks());
    EXPECT_EQ(after.ToLocalTime().ToUniversalTime().Kind(), DateTimeKind::Utc);

    // Unspecified counts as UTC going to local, and as local going to UTC.
    const DateTime plain(2026, 12, 23, 12, 0, 0);
    EXPECT_EQ(plain.ToLocalTime().ToString(), "2026-12-23T13:00:00+01:00");
    EXPECT_EQ(plain.ToUniversalTime().ToString(), "2026-12-23T11:00:00Z");
    // Already in the asked kind: unchanged.
    EXPECT_EQ(before.ToUniversalTime().ToString(), before.ToString());
}

TEST(DateTimeTest, NowReadsTheClock) {
    LocalZone zone;
    const DateTime utc = DateTime::UtcNow();
    const DateTime local = DateTime::Now();
    EXPECT_EQ(utc.Kind(), DateTimeKind::Utc);
    EXPECT_EQ(local.Kind(), DateTimeKind::Local);
    // The local time is converted first so that both values are in UTC; their ticks would
    // otherwise differ by the zone's offset. Five seconds leaves room for the delay between the
    // two clock readings.
    EXPECT_LT(std::abs((local.ToUniversalTime() - utc).TotalSeconds()), 5.0);
    // Subtracting 1970-01-01 gives Unix time, which can be compared with std::time as an
    // independent reading of the clock.
    const double unixSeconds = (utc - DateTime(1970, 1, 1, 0, 0, 0, DateTimeKind::Utc)).TotalSeconds();
    EXPECT_LT(std::abs(unixSeconds - static_cast<double>(std::time(nullptr))), 5.0);
}

}  // namespace
}  // namespace Engine
