/*
 * Checks that nested FixedScope objects pin AppClock::Now() to their own time and restore the
 * clock in force before them.
 */
#include "base/AppClock.h"

#include <gtest/gtest.h>

TEST(AppClock, ScopesFixTheTimeAndRestoreTheClockTheyFound)
{
    const wxDateTime outer(1, wxDateTime::Mar, 2030, 9, 30);
    const wxDateTime inner(31, wxDateTime::Dec, 2024, 23, 59, 59);
    {
        AppClock::FixedScope fixOuter(outer);
        EXPECT_EQ(AppClock::Now(), outer);
        {
            AppClock::FixedScope fixInner(inner);
            EXPECT_EQ(AppClock::Now(), inner);
        }
        EXPECT_EQ(AppClock::Now(), outer);
    }
    // With no scope left, Now() must fall between two system-clock readings.
    const wxDateTime before = wxDateTime::Now();
    const wxDateTime now = AppClock::Now();
    EXPECT_TRUE(now.IsValid());
    EXPECT_GE(now, before);
    EXPECT_LE(now, wxDateTime::Now());
}
