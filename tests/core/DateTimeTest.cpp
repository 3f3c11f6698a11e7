/*
 * Checks conversion between date or time values and text, first through the field struct and its
 * pattern letters, then through the timestamp, time and date classes. Text is written, read back
 * and compared, and rejected input is followed by a look at what the target object holds
 * afterwards. The stopwatch test checks only the order of its readings, since real durations vary
 * from run to run.
 */
#include "core/cDate.h"
#include "core/cTime.h"
#include "core/cTimestamp.h"
#include "core/sDateTimeFields.h"
#include "core/sStopwatch.h"

#include <gtest/gtest.h>

#include <regex>

using namespace zopCore;

TEST(DateTimePatternTest, FormatsAndReadsTheUsedLetters)
{
    sDateTimeFields const f{2026, 3, 7, 14, 5, 9, 42};
    EXPECT_EQ(f.format("MM/dd/yyyy_HH:mm:ss:SSS"), "03/07/2026_14:05:09:042");
    EXPECT_EQ(f.format("h:mm a 'at' yy"), "2:05 PM at 26");
    // Passing true forces the 24-hour letters, so hh becomes HH; with false hh stays as it is. In
    // both cases ll becomes SSS and tt becomes a.
    EXPECT_EQ(translateTimePattern("hh:mm:ss:ll tt", true), "HH:mm:ss:SSS a");
    EXPECT_EQ(translateTimePattern("hh:mm tt", false), "hh:mm a");

    sDateTimeFields read;
    EXPECT_TRUE(read.parse("12:30 am", "hh:mm a"));
    EXPECT_EQ(read.hour, 0);
    EXPECT_TRUE(read.parse("2/29/2024", "MM/dd/yyyy"));
    EXPECT_EQ(read.day, 29);
    // Three failing reads follow: a day that February lacks, trailing text, and hour 24. The copy
    // proves that none of them leaves partly read fields behind.
    sDateTimeFields const before = read;
    EXPECT_FALSE(read.parse("02/30/2025", "MM/dd/yyyy"));
    EXPECT_FALSE(read.parse("01/01/2025x", "MM/dd/yyyy"));
    EXPECT_FALSE(read.parse("24:00:00:000", "HH:mm:ss:SSS"));
    EXPECT_EQ(read, before);
}

TEST(cTimestampTest, TextRoundTrip)
{
    cTimestamp const now;
    EXPECT_TRUE(now.isValid());
    std::string const text = now.toString().toStdString();
    EXPECT_TRUE(std::regex_match(text, std::regex(R"(\d\d/\d\d/\d{4}_\d\d:\d\d:\d\d:\d{3})"))) << text;

    cTimestamp read;
    read.fromString(cString("12/31/1999_23:59:58:007"));
    EXPECT_TRUE(read.isValid());
    EXPECT_EQ(read.toString(), "12/31/1999_23:59:58:007");
    cTimestamp again;
    again.fromString(read.toString());
    EXPECT_EQ(again, read);
    again.fromString(now.toString());
    EXPECT_EQ(again, now);
}

TEST(cTimestampTest, ReadingFailuresAndTextWithoutSeparator)
{
    cTimestamp t;
    t.fromString(cString("12/31/1999_23:59:58:007"));
    cTimestamp const before = t;
    // The two failures differ: without the underscore the old value stays, while month 13 behind a
    // correct separator leaves the timestamp invalid.
    t.fromString(cString("12/31/1999 23:59:58:007"));
    EXPECT_EQ(t, before);
    t.fromString(cString("13/31/1999_23:59:58:007"));
    EXPECT_FALSE(t.isValid());
}

TEST(cTimeTest, MillisecondsOfDayAndFormat)
{
    cTime const null;
    EXPECT_TRUE(null.isNull());
    EXPECT_EQ(null.format(cString("HH:mm"), true), "");

    cTime time;
    time.setMillisecondsOfDay(13 * 3600000LL + 4 * 60000 + 5 * 1000 + 6);
    EXPECT_EQ(time.hour(), 13);
    EXPECT_EQ(time.minute(), 4);
    EXPECT_EQ(time.getMillisecondsOfDay(), 13 * 3600000LL + 4 * 60000 + 5 * 1000 + 6);
    EXPECT_EQ(time.format(cString("hh:mm:ss:ll"), true), "13:04:05:006");
    EXPECT_EQ(time.format(cString("h:mm tt"), false), "1:04 PM");

    // Values beyond one day wrap, so 26 hours becomes hour 2.
    time.setMillisecondsOfDay(26 * 3600000LL);
    EXPECT_EQ(time.hour(), 2);
    EXPECT_FALSE(cTime::currentTime().isNull());
}

TEST(cDateTest, TodayHasAPlausibleYear)
{
    EXPECT_GE(cDate().getYear(), 2024);
}

TEST(sStopwatchTest, LapsAndStopMeasureForward)
{
    sStopwatch watch;
    watch.start();
    float const lap = watch.lap();
    float const total = watch.stop();
    EXPECT_GE(lap, 0);
    EXPECT_GE(total, lap);
    EXPECT_GE(watch.mStop, watch.mLap);
    watch.reset();
    EXPECT_EQ(watch.mStart + watch.mLap + watch.mStop, 0);
}
